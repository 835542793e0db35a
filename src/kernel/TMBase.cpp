#include "kernel/TMBase.h"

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

bool TTMBaseItem::ParseIdText(const QString& text, QUuid* id)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: read by hand, since every id of a
    // database passes through here when it loads.
    if (text.size() != 38)
        return false;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    if (p[0] != u'{' || p[37] != u'}')
        return false;
    uchar bytes[16];
    int nibble = 0;
    for (int i = 1; i < 37; ++i) {
        const char16_t c = p[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != u'-')
                return false;
            continue;
        }
        int v;
        if (c >= u'0' && c <= u'9')
            v = c - u'0';
        else if (c >= u'a' && c <= u'f')
            v = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            v = c - u'A' + 10;
        else
            return false;
        if (nibble % 2 == 0)
            bytes[nibble / 2] = static_cast<uchar>(v << 4);
        else
            bytes[nibble / 2] |= static_cast<uchar>(v);
        ++nibble;
    }
    *id = QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes), 16));
    return true;
}

QUuid TTMBaseItem::NewId()
{
    return QUuid::createUuid();
}
