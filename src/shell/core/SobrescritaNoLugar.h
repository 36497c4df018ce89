#pragma once

#include <QByteArray>
#include <QString>

// Rewrites an existing file in place, for a folder where no new file can be
// made beside it (a folder the user may not write, a full disk): the old
// bytes are overwritten, never cut first, and put back when the new ones
// cannot all be written, so a failure leaves the file as it was.
// `antigo` is what the file holds now.
bool SobrescreveNoLugar(const QString& caminho, const QByteArray& antigo, const QByteArray& novo);
