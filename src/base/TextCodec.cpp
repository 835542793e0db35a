#include "base/TextCodec.h"

#include <array>

namespace TextCodec {

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined
// map to the C1 control of the same value, as Windows does, so they round-trip.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character, or -1 when Windows-1252 has none.
int ByteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool HasNonAscii(QByteArrayView bytes)
{
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    }
    return false;
}

}  // namespace

bool FitsCp1252(const QString& text)
{
    for (QChar c : text) {
        if (ByteOf(c.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray EncodeCp1252(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (QChar c : text) {
        const int b = ByteOf(c.unicode());
        *p++ = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

QString DecodeCp1252(QByteArrayView bytes)
{
    // Latin-1 agrees with Windows-1252 everywhere but 0x80..0x9F.
    QString out = QString::fromLatin1(bytes);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (p[i] >= 0x80 && p[i] < 0xA0)
            p[i] = kHighTable[p[i] - 0x80];
    }
    return out;
}

bool IsValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QByteArray Encode(const QString& text)
{
    if (FitsCp1252(text)) {
        // A few Windows-1252 texts ("Ã©") happen to be valid UTF-8 bytes and would
        // read back as something else; those are written as UTF-8, which always
        // reads back unchanged.
        QByteArray bytes = EncodeCp1252(text);
        if (!(HasNonAscii(bytes) && IsValidUtf8(bytes)))
            return bytes;
    }
    return text.toUtf8();
}

QString Decode(QByteArrayView bytes)
{
    if (HasNonAscii(bytes) && IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return DecodeCp1252(bytes);
}

}  // namespace TextCodec
