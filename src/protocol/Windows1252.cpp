/*
 * Converts between UTF-16 text and Windows-1252 bytes, one byte per character, and checks whether
 * text can be converted. byteFor is the shared lookup: ASCII and 0xA0 to 0xFF map to themselves,
 * and anything else is searched in highBlock. encode, appendFromUtf8 and firstUnencodable all go
 * through byteFor, while decode reads highBlock directly.
 */
#include "protocol/Windows1252.h"

#include <array>
#include <cstring>

namespace
{

// Bytes 0x80-0x9F; the five bytes Windows-1252 leaves undefined map to the
// C1 control of the same value, as Windows itself does, so they round-trip.
constexpr std::array<char16_t, 32> highBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char16_t c)
{
    // Every other unit, surrogate halves included, is found only if highBlock holds it, and
    // otherwise gets -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (highBlock[static_cast<size_t>(i)] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

namespace Windows1252
{

QByteArray encode(QStringView text)
{
    // One byte per UTF-16 unit. A unit without a byte becomes '?', so a surrogate pair gives two
    // of them.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // ASCII skips the call, which matters on long texts that are mostly ASCII.
        const int b = c < 0x80 ? c : byteFor(c);
        *dst++ = static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

QString decode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *dst++ = QChar(u >= 0x80 && u < 0xA0 ? highBlock[u - 0x80] : char16_t(u));
    }
    return out;
}

bool appendFromUtf8(QByteArrayView utf8, QByteArray& out)
{
    const qsizetype inicio = out.size();
    // The ASCII path and each decoded sequence write at most as many bytes as they read, so the
    // final resize can only shrink.
    out.resize(inicio + utf8.size()); // never longer than the UTF-8
    char* dst = out.data() + inicio;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const fim = p + utf8.size();
    while (p < fim) {
        // Records are mostly ASCII: eight bytes at a time while they are.
        while (fim - p >= 8) {
            quint64 oito;
            // memcpy reads the eight bytes with no alignment demand. The mask tests the top bit of
            // each one, and any set bit leaves the fast path.
            std::memcpy(&oito, p, 8);
            if (oito & 0x8080808080808080ULL)
                break;
            std::memcpy(dst, p, 8);
            dst += 8;
            p += 8;
        }
        if (p == fim)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            *dst++ = static_cast<char>(b);
            ++p;
            continue;
        }
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0 && fim - p >= 2 && (p[1] & 0xC0) == 0x80) {
            // For example, "é" is C3 A9: (0x03 << 6) | 0x29 = 0xE9, which byteFor keeps as it is.
            c = char32_t(b & 0x1F) << 6 | char32_t(p[1] & 0x3F);
            p += 2;
        } else if ((b & 0xF0) == 0xE0 && fim - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            c = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | char32_t(p[2] & 0x3F);
            p += 3;
        } else {
            // Four-byte sequences land here too, so any character beyond U+FFFF fails.
            return false; // malformed, or beyond the 16-bit range
        }
        const int byte = c > 0xFFFF ? -1 : byteFor(static_cast<char16_t>(c));
        if (byte < 0)
            return false;
        *dst++ = static_cast<char>(byte);
    }
    // Reached only on success. On false the resize is skipped, and out keeps its full enlarged
    // size.
    out.resize(dst - out.data());
    return true;
}

QChar firstUnencodable(QStringView text)
{
    for (const QChar ch : text) {
        // ASCII is skipped before the lookup. A null QChar in the text is below 0x80, so it is
        // never returned as a failure.
        if (ch.unicode() >= 0x80 && byteFor(ch.unicode()) < 0)
            return ch;
    }
    return QChar();
}

bool canEncode(QStringView text)
{
    return firstUnencodable(text).isNull();
}

} // namespace Windows1252
