#include "kernel/TMBase.h"

TTMBaseItem::TTMBaseItem()
    : m_id(NewId())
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
    if (text.size() != 38 || text.front() != QLatin1Char('{') || text.back() != QLatin1Char('}'))
        return false;
    for (int i = 1; i < 37; ++i) {
        const QChar c = text.at(i);
        const bool dash = (i == 9 || i == 14 || i == 19 || i == 24);
        if (dash ? c != QLatin1Char('-') : !isxdigit(c.toLatin1()) || c.unicode() > 0x7F)
            return false;
    }
    *id = QUuid::fromString(text);
    return true;
}

QUuid TTMBaseItem::NewId()
{
    return QUuid::createUuid();
}
