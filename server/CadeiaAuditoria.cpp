/*
 * Builds and checks the audit chain. textoMomento fixes the text of a moment, elo hashes the
 * previous link and every field of a row under the key, and verifica recomputes the links in id
 * order against the stored ones. leChave turns a key file into the key these calls take.
 */
#include "server/CadeiaAuditoria.h"

#include "server/DigitosIso.h"

#include <QFile>

#include <sodium.h>

namespace
{

// For example "ab" appends "2:ab", and an empty field appends "0:".
void acrescenta(QByteArray& mensagem, const QByteArray& campo)
{
    // Length first, so no two different rows hash the same bytes.
    mensagem += QByteArray::number(campo.size());
    mensagem += ':';
    mensagem += campo;
}

} // namespace

namespace CadeiaAuditoria
{

QByteArray textoMomento(const QDateTime& momento)
{
    // Written by hand: one per save, twice, and Qt's formatter goes
    // through printf. Years outside four digits take Qt's own way.
    const QDateTime utc = momento.timeSpec() == Qt::UTC ? momento : momento.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // Invalid moments and years that do not fit the fixed 24-byte layout fall back to Qt's text.
    if (!d.isValid() || !t.isValid() || d.year() < 1 || d.year() > 9999)
        return utc.toString(Qt::ISODateWithMs).toUtf8();
    // The date fills bytes 0 to 9, then T at 10, hours at 11, minutes at 14, seconds at 17,
    // milliseconds at 20 and Z at 23.
    char b[24];
    DigitosIso::data(b, d.year(), d.month(), d.day());
    b[10] = 'T';
    DigitosIso::digitos(b + 11, t.hour(), 2);
    b[13] = ':';
    DigitosIso::digitos(b + 14, t.minute(), 2);
    b[16] = ':';
    DigitosIso::digitos(b + 17, t.second(), 2);
    b[19] = '.';
    DigitosIso::digitos(b + 20, t.msec(), 3);
    b[23] = 'Z';
    return QByteArray(b, 24);
}

QByteArray elo(const QByteArray& chave, const QByteArray& anterior, const EntradaAuditoria& e)
{
    QByteArray m;
    // A UTF-16 unit takes at most three UTF-8 bytes, so the two record texts fit without
    // regrowing; 256 covers the short fields.
    m.reserve(256 + anterior.size() + 3 * (e.antes.size() + e.depois.size()));
    // The order of the fields is part of every stored link: changing it makes every existing row
    // fail verification.
    acrescenta(m, anterior);
    acrescenta(m, QByteArray::number(e.id));
    acrescenta(m, textoMomento(e.momento));
    acrescenta(m, e.usuario.toUtf8());
    acrescenta(m, QByteArray::number(e.departamento));
    acrescenta(m, QByteArray::number(e.comando));
    acrescenta(m, QByteArray::number(e.numero));
    acrescenta(m, e.antes.toUtf8());
    acrescenta(m, e.depois.toUtf8());
    acrescenta(m, e.endereco.toUtf8());
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), static_cast<size_t>(digest.size()),
                       reinterpret_cast<const unsigned char*>(m.constData()), static_cast<unsigned long long>(m.size()),
                       chave.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(chave.constData()),
                       static_cast<size_t>(chave.size()));
    // Hex, so that it can be compared with the link stored as text.
    return digest.toHex();
}

QByteArray leChave(const QString& caminho, QString* erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("Não foi possível ler o arquivo da chave da auditoria: %1").arg(caminho);
        return QByteArray();
    }
    // At most 64 KiB is read; a file shorter than 16 bytes is refused.
    QByteArray conteudo = f.read(64 * 1024);
    if (conteudo.size() < 16) {
        *erro = QStringLiteral("A chave da auditoria deve ter ao menos 16 bytes: %1").arg(caminho);
        return QByteArray();
    }
    // An unkeyed digest of the file's contents turns a key file of any length into exactly
    // crypto_generichash_KEYBYTES bytes; the raw contents are wiped afterwards.
    QByteArray chave(crypto_generichash_KEYBYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(chave.data()), static_cast<size_t>(chave.size()),
                       reinterpret_cast<const unsigned char*>(conteudo.constData()),
                       static_cast<unsigned long long>(conteudo.size()), nullptr, 0);
    sodium_memzero(conteudo.data(), static_cast<size_t>(conteudo.size()));
    return chave;
}

Verificacao verifica(const QByteArray& chave, const QList<EntradaAuditoria>& linhas)
{
    Verificacao v;
    // Empty for the first row, as elo expects.
    QByteArray anterior;
    for (const EntradaAuditoria& e : linhas) {
        ++v.linhas;
        const QByteArray esperado = elo(chave, anterior, e);
        // Only the first mismatch is kept; later rows are still counted in linhas.
        if (!v.primeiraQuebra && esperado != e.elo)
            v.primeiraQuebra = e.id;
        // Each row is checked against the link stored before it: the first
        // break is where the tampering is.
        anterior = e.elo;
    }
    // The stored link of the last row, or empty when there are no rows.
    v.ultimoElo = anterior;
    return v;
}

} // namespace CadeiaAuditoria
