#pragma once

#include <QString>

// Text from users and strangers shown to the operator (listings, log):
// control characters come out as escapes, so a stored text can neither
// forge a line of a listing nor send codes to the terminal. A backslash is
// doubled, so every escape reads one way back. The stored bytes are not
// touched; only what is shown.
namespace TextoVisivel
{

QString escapa(const QString& texto);

} // namespace TextoVisivel
