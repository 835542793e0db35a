/*
 * Gives kernel items their ids and converts these to and from text. Writing always yields braces
 * and upper case, while reading accepts either letter case, so a text read and written again may
 * differ from the original. SetIdText replaces an unreadable text by a fresh id, whereas
 * ParseIdText reports failure and leaves the caller's id untouched.
 */
#include "kernel/TMBase.h"

#include <array>

TTMBaseItem::TTMBaseItem()
    : m_id(NewId())
{
}

TTMBaseItem::TTMBaseItem(const QUuid& id)
    : m_id(id)
{
}

QString TTMBaseItem::GetIdText() const
{
    return IdToText(m_id);
}

void TTMBaseItem::SetIdText(const QString& text)
{
    QUuid parsed;
    m_id = ParseIdText(text, &parsed) ? parsed : NewId();
}

QString TTMBaseItem::IdToText(const QUuid& id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

namespace {

// Where the 32 hex digits of a braced id text stand.
constexpr std::array<int, 32> kDigitAt = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 15, 16, 17, 18,
                                          20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// The value of a hex digit, or -1.
constexpr int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

}  // namespace

bool TTMBaseItem::ParseIdText(const QString& text, QUuid* id)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: read by hand, since every id of a
    // database passes through here when it loads.
    if (text.size() != 38)
        return false;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    if (p[0] != u'{' || p[37] != u'}' || p[9] != u'-' || p[14] != u'-' || p[19] != u'-' || p[24] != u'-')
        return false;
    uchar bytes[16];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        // The table skips the dashes: byte 4 takes its digits from places 10 and 11, as 9 holds a
        // dash.
        const int high = HexValue(p[kDigitAt[2 * i]]);
        const int low = HexValue(p[kDigitAt[2 * i + 1]]);
        // Digits give 0 to 15 and a failure -1, so the combined value is negative exactly when
        // either failed.
        if ((high | low) < 0)
            return false;
        bytes[i] = static_cast<uchar>(high << 4 | low);
    }
    *id = QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
    return true;
}

QUuid TTMBaseItem::NewId()
{
    return QUuid::createUuid();
}
