#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Text on the wire travels as Windows-1252 single bytes, both ways,
// whatever the machine's own code page is.
namespace Windows1252
{

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

// Appends UTF-8 text to `out` as Windows-1252 bytes, without going through
// UTF-16 (the server's search replies); false, with `out` partly written,
// when the text is not UTF-8 or has a character without such a byte.
bool appendFromUtf8(QByteArrayView utf8, QByteArray& out);

// True when every character of the text has a Windows-1252 byte.
bool canEncode(QStringView text);
// The first character without a Windows-1252 byte, or a null QChar.
QChar firstUnencodable(QStringView text);

} // namespace Windows1252
