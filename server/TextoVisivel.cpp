#include "server/TextoVisivel.h"

namespace TextoVisivel
{

QString escapa(const QString& texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\\') {
            saida += QStringLiteral("\\\\");
        } else if (u == u'\n') {
            saida += QStringLiteral("\\n");
        } else if (u == u'\r') {
            saida += QStringLiteral("\\r");
        } else if (u == u'\t') {
            saida += QStringLiteral("\\t");
        } else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || c.category() == QChar::Other_Format ||
                   u == 0x2028 || u == 0x2029) {
            // C0, DEL, C1 (0x9b alone starts a terminal sequence), and the
            // invisible marks that reorder or hide text.
            saida += QStringLiteral("\\x{%1}").arg(u, 2, 16, QLatin1Char('0'));
        } else {
            saida += c;
        }
    }
    return saida;
}

} // namespace TextoVisivel
