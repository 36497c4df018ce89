/*
 * Turns spreadsheet CSV bytes into records numbered by their starting line, and records back into
 * CSV text. decodifica picks UTF-8 or Windows-1252 for the whole buffer. le guesses the separator
 * from the first line, then walks the text one character at a time, keeping a field buffer, the
 * record being built and the current line. escreve quotes only the fields that need it.
 */
#include "protocol/LeitorCsv.h"

#include "protocol/ErroAplicacao.h"
#include "protocol/Windows1252.h"

#include <QStringDecoder>

namespace LeitorCsv
{

namespace
{

const QString fonte = QStringLiteral("LeitorCsv");

QChar separadorDe(const QString& texto)
{
    int pontoEVirgula = 0;
    int virgula = 0;
    bool entreAspas = false;
    for (const QChar c : texto) {
        // Quotes toggle, so separators and line breaks inside a quoted field are not counted. The
        // first unquoted line break ends the count.
        if (c == u'"')
            entreAspas = !entreAspas;
        else if (!entreAspas && (c == u'\n' || c == u'\r'))
            break;
        else if (!entreAspas && c == u';')
            ++pontoEVirgula;
        else if (!entreAspas && c == u',')
            ++virgula;
    }
    // Ties choose ';', including a line with neither separator. For example, "a,b;c" counts one of
    // each and gives ';'.
    return virgula > pontoEVirgula ? u',' : u';';
}

bool vazio(const QStringList& campos)
{
    // Only a record of one blank field is dropped. "  ;  " has two fields and is kept.
    return campos.size() == 1 && campos.constFirst().trimmed().isEmpty();
}

} // namespace

QString decodifica(const QByteArray& bytes)
{
    // Stateless, so the whole buffer is judged at once. Any invalid sequence sends all of it to
    // Windows-1252, where no BOM is removed.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        return Windows1252::decode(bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

QList<Registro> le(const QString& texto)
{
    const QChar sep = separadorDe(texto);
    QList<Registro> registros;
    Registro atual{1, {}};
    QString campo;
    int linha = 1;
    qsizetype i = 0;
    const qsizetype n = texto.size();
    auto fechaRegistro = [&] {
        atual.campos << campo;
        campo.clear();
        if (!vazio(atual.campos))
            registros << atual;
        // The next record starts on the line just counted, since linha is raised before
        // fechaRegistro runs.
        atual = Registro{linha, {}};
    };
    while (i < n) {
        const QChar c = texto[i];
        // A quote opens a quoted field only when the field so far is blank, and the blanks before
        // it are dropped. A quote after other text stays as a plain character.
        if (c == u'"' && campo.trimmed().isEmpty()) {
            // A quoted field: up to the closing quote, "" standing for one quote.
            const int linhaAbertura = linha;
            campo.clear();
            ++i;
            bool fechou = false;
            while (i < n) {
                const QChar d = texto[i];
                if (d == u'"') {
                    if (i + 1 < n && texto[i + 1] == u'"') {
                        campo += u'"';
                        i += 2;
                        continue;
                    }
                    fechou = true;
                    ++i;
                    break;
                }
                // Only LF counts a line inside quotes. A CR LF there adds one line, and a lone CR
                // adds none.
                if (d == u'\n')
                    ++linha;
                campo += d;
                ++i;
            }
            if (!fechou)
                throw ErroAplicacao(
                    fonte, QStringLiteral("linha %1: as aspas abertas não foram fechadas.").arg(linhaAbertura));
            // Blanks after the closing quote are skipped. The field is stored later by the
            // separator or line break that follows, or by the end of the text.
            while (i < n && (texto[i] == u' ' || texto[i] == u'\t'))
                ++i;
            if (i < n && texto[i] != sep && texto[i] != u'\n' && texto[i] != u'\r')
                throw ErroAplicacao(
                    fonte, QStringLiteral("linha %1: há texto depois das aspas que fecham o campo.").arg(linha));
            continue;
        }
        if (c == sep) {
            atual.campos << campo;
            campo.clear();
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line break. A lone CR or a lone LF also ends a record.
            if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
                ++i;
            ++i;
            ++linha;
            fechaRegistro();
        } else {
            campo += c;
            ++i;
        }
    }
    // Text without a final line break still closes its last record. After a final break nothing is
    // pending, so no extra record is added.
    if (!campo.isEmpty() || !atual.campos.isEmpty())
        fechaRegistro();
    return registros;
}

QString escreve(const QList<QStringList>& registros, QChar separador)
{
    QString saida;
    for (const QStringList& r : registros) {
        QStringList campos;
        for (const QString& campo : r) {
            // Fields with blanks at either edge are quoted too, so their blanks survive. Inner
            // quotes are doubled: a "b" becomes "a ""b""".
            if (campo.contains(separador) || campo.contains(u'"') || campo.contains(u'\n') || campo.contains(u'\r') ||
                campo != campo.trimmed()) {
                QString q = campo;
                q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                campos << u'"' + q + u'"';
            } else {
                campos << campo;
            }
        }
        saida += campos.join(separador) + QStringLiteral("\r\n");
    }
    return saida;
}

} // namespace LeitorCsv
