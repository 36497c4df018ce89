#include "login/AbreSite.h"

#include <QDesktopServices>

namespace AbreSite
{

namespace
{

Abridor& abridorAtual()
{
    static Abridor abridor;
    return abridor;
}

} // namespace

QUrl enderecoDoSite(const QString& texto)
{
    const QUrl url = QUrl::fromUserInput(texto.trimmed());
    // Only a web page: the setting must not start programs or open files.
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != u"http" && esquema != u"https"))
        return QUrl();
    return url;
}

bool abre(const QUrl& url)
{
    if (abridorAtual())
        return abridorAtual()(url);
    return QDesktopServices::openUrl(url);
}

void defineAbridor(Abridor abridor)
{
    abridorAtual() = std::move(abridor);
}

} // namespace AbreSite
