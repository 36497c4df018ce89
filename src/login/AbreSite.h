#pragma once

#include <QUrl>

#include <functional>

// Opens a web address in the user's browser. Tests replace the opener so
// no browser starts.
namespace AbreSite
{

using Abridor = std::function<bool(const QUrl&)>;

// The site of the settings as an address ("www.x.com.br" becomes
// "http://www.x.com.br"); an empty URL when it is not a web address.
QUrl enderecoDoSite(const QString& texto);

// Opens the address through the desktop; false when nothing could open it
// (no browser on the computer).
bool abre(const QUrl& url);

// Replaces the opener; an empty one goes back to the desktop.
void defineAbridor(Abridor abridor);

} // namespace AbreSite
