#include "shell/core/ArquivoPerfil.h"

#include "protocol/GravacaoInteira.h"
#include "protocol/Windows1252.h"
#include "shell/core/SobrescritaNoLugar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace
{

const QByteArray bom("\xEF\xBB\xBF");

struct Linha {
    qsizetype inicio = 0;  // first byte of the line
    qsizetype fim = 0;     // first byte of its line end (or of the next line)
    qsizetype proxima = 0; // first byte of the next line
    QString texto;
};

// How the file's bytes are read and how new text is written into it.
struct Codificacao {
    bool utf8 = false;
    qsizetype inicio = 0; // bytes of a byte-order mark

    static Codificacao de(const QByteArray& conteudo)
    {
        Codificacao c;
        if (conteudo.startsWith(bom)) {
            c.utf8 = true;
            c.inicio = bom.size();
            return c;
        }
        // Plain ASCII stays Windows-1252, so accented text written later is
        // in the code page the other programs of the treasury read.
        const bool soAscii = std::all_of(conteudo.cbegin(), conteudo.cend(), [](char b) { return (b & 0x80) == 0; });
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texto = utf8.decode(semCaractereCortadoNoFim(conteudo));
        c.utf8 = !soAscii && !utf8.hasError();
        return c;
    }

    // A file cut short inside its last character is still the UTF-8 file it
    // was: that one character alone must not turn the rest to Windows-1252.
    static QByteArrayView semCaractereCortadoNoFim(QByteArrayView bytes)
    {
        for (qsizetype voltas = 1; voltas <= std::min<qsizetype>(3, bytes.size()); ++voltas) {
            const auto b = static_cast<unsigned char>(bytes[bytes.size() - voltas]);
            if ((b & 0xC0) == 0x80)
                continue; // a continuation byte: look further back
            const qsizetype precisa = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            return precisa > voltas ? bytes.first(bytes.size() - voltas) : bytes;
        }
        return bytes;
    }

    QString decodifica(QByteArrayView bytes) const
    {
        if (!utf8)
            return Windows1252::decode(bytes);
        QStringDecoder d(QStringDecoder::Utf8);
        return d.decode(bytes);
    }

    std::optional<QByteArray> codifica(const QString& texto) const
    {
        if (utf8)
            return texto.toUtf8();
        if (!Windows1252::canEncode(texto))
            return std::nullopt;
        return Windows1252::encode(texto);
    }
};

QList<Linha> linhas(const QByteArray& conteudo, const Codificacao& cod)
{
    QList<Linha> resultado;
    qsizetype i = cod.inicio;
    while (i < conteudo.size()) {
        Linha l;
        l.inicio = i;
        qsizetype nl = conteudo.indexOf('\n', i);
        if (nl < 0)
            nl = conteudo.size();
        l.proxima = nl < conteudo.size() ? nl + 1 : nl;
        l.fim = nl > i && conteudo.at(nl - 1) == '\r' ? nl - 1 : nl;
        l.texto = cod.decodifica(QByteArrayView(conteudo).sliced(l.inicio, l.fim - l.inicio));
        resultado.append(l);
        i = l.proxima;
    }
    return resultado;
}

bool mesmoNome(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section a header line opens, or nothing for other lines.
std::optional<QString> secaoDaLinha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype fecha = t.indexOf(u']');
    return t.mid(1, (fecha < 0 ? t.size() : fecha) - 1).trimmed();
}

// The key of a "key=value" line, or nothing for comments and other lines.
std::optional<QString> chaveDaLinha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'#') || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype igual = t.indexOf(u'=');
    if (igual < 0)
        return std::nullopt;
    return t.left(igual).trimmed();
}

QString valorDaLinha(const QString& texto)
{
    QString v = texto.mid(texto.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

// Where a section's lines are: its header and the key lines under it.
struct Lugar {
    qsizetype cabecalho = -1;
    qsizetype chave = -1;
    qsizetype ultimaChave = -1;
};

Lugar procura(const QList<Linha>& ls, const QString& secao, const QString& chave)
{
    Lugar lugar;
    for (qsizetype i = 0; i < ls.size(); ++i) {
        if (const auto s = secaoDaLinha(ls[i].texto)) {
            if (lugar.cabecalho >= 0)
                break;
            if (mesmoNome(*s, secao))
                lugar.cabecalho = i;
            continue;
        }
        if (lugar.cabecalho < 0)
            continue;
        if (const auto k = chaveDaLinha(ls[i].texto)) {
            lugar.ultimaChave = i;
            if (lugar.chave < 0 && mesmoNome(*k, chave))
                lugar.chave = i;
        }
    }
    return lugar;
}

QByteArray fimDeLinha(const QByteArray& conteudo)
{
    const qsizetype nl = conteudo.indexOf('\n');
    if (nl > 0 && conteudo.at(nl - 1) == '\r')
        return QByteArrayLiteral("\r\n");
    if (nl >= 0)
        return QByteArrayLiteral("\n");
    return QByteArrayLiteral("\r\n");
}

bool cabeNumaLinha(const QString& texto)
{
    return !texto.contains(u'\n') && !texto.contains(u'\r');
}

} // namespace

ArquivoPerfil::ArquivoPerfil(QString caminho) : m_caminho(std::move(caminho)) {}

std::optional<QString> ArquivoPerfil::le(const QString& secao, const QString& chave) const
{
    QFile f(m_caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return leConteudo(f.readAll(), secao, chave);
}

bool ArquivoPerfil::grava(const QString& secao, const QString& chave, const QString& valor) const
{
    QByteArray conteudo;
    QFile atual(m_caminho);
    if (atual.exists()) {
        if (!atual.open(QIODevice::ReadOnly))
            return false;
        conteudo = atual.readAll();
        atual.close();
    } else if (!QDir().mkpath(QFileInfo(m_caminho).absolutePath())) {
        return false;
    }
    const std::optional<QByteArray> novo = gravaConteudo(conteudo, secao, chave, valor);
    if (!novo)
        return false;
    if (atual.exists() && *novo == conteudo)
        return true;
    QSaveFile arquivo(m_caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        // A file the user may write in a folder where no new file can be
        // made still gets written, in place and never left cut.
        return atual.exists() && SobrescreveNoLugar(m_caminho, conteudo, *novo);
    }
    return arquivo.write(*novo) == novo->size() && ConcluiGravacao(arquivo);
}

std::optional<QString> ArquivoPerfil::leConteudo(const QByteArray& conteudo, const QString& secao, const QString& chave)
{
    const QList<Linha> ls = linhas(conteudo, Codificacao::de(conteudo));
    const Lugar lugar = procura(ls, secao, chave);
    if (lugar.chave < 0)
        return std::nullopt;
    return valorDaLinha(ls[lugar.chave].texto);
}

std::optional<QByteArray> ArquivoPerfil::gravaConteudo(const QByteArray& conteudo, const QString& secao,
                                                       const QString& chave, const QString& valor)
{
    if (!cabeNumaLinha(secao) || !cabeNumaLinha(chave) || !cabeNumaLinha(valor) || secao.contains(u']') ||
        chave.contains(u'=') || chave.trimmed().isEmpty() || chave.trimmed().startsWith(u'[') ||
        chave.trimmed().startsWith(u';'))
        return std::nullopt;
    const Codificacao cod = Codificacao::de(conteudo);
    const std::optional<QByteArray> bytesValor = cod.codifica(valor);
    const std::optional<QByteArray> bytesChave = cod.codifica(chave);
    const std::optional<QByteArray> bytesSecao = cod.codifica(secao);
    if (!bytesValor || !bytesChave || !bytesSecao)
        return std::nullopt;

    const QList<Linha> ls = linhas(conteudo, cod);
    const Lugar lugar = procura(ls, secao, chave);
    const QByteArray eol = fimDeLinha(conteudo);
    QByteArray novo = conteudo;
    if (lugar.chave >= 0) {
        // Only the value changes: the key as the user spelled it stays.
        const Linha& l = ls[lugar.chave];
        const qsizetype depoisDoIgual = conteudo.indexOf('=', l.inicio) + 1;
        novo.replace(depoisDoIgual, l.fim - depoisDoIgual, *bytesValor);
        return novo;
    }
    const QByteArray linhaChave = *bytesChave + '=' + *bytesValor;
    if (lugar.cabecalho >= 0) {
        const Linha& apos = ls[lugar.ultimaChave >= 0 ? lugar.ultimaChave : lugar.cabecalho];
        if (apos.proxima == apos.fim) // the last line of the file, with no line end
            novo.insert(apos.proxima, eol + linhaChave);
        else
            novo.insert(apos.proxima, linhaChave + eol);
        return novo;
    }
    if (!novo.isEmpty() && !novo.endsWith('\n'))
        novo += eol;
    novo += '[' + *bytesSecao + ']' + eol + linhaChave + eol;
    return novo;
}
