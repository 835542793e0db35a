// What the grids put on a drag: the ids of the dragged records, one per line,
// under a type of our own, so that a tree list or another grid can accept them.
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringList>

namespace GridMime {

inline constexpr QLatin1StringView RecordIdsType{"application/x-tarvo-record-ids"};

inline QByteArray EncodeRecordIds(const QStringList& ids)
{
    return ids.join(QLatin1Char('\n')).toUtf8();
}

inline QStringList DecodeRecordIds(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace GridMime
