/*
 * Packs a drag payload into UTF-8 lines and back, token first, so no item may contain a newline.
 */
#include "views/grid/TreeNodeMime.h"

namespace TreeNodeMime {

QByteArray Encode(const Payload& payload)
{
    QStringList lines{payload.sourceToken};
    lines += payload.ids;
    return lines.join(QLatin1Char('\n')).toUtf8();
}

Payload Decode(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    Payload payload;
    if (lines.isEmpty())
        return payload;
    // Empty bytes split into one empty line, giving an empty token.
    payload.sourceToken = lines.takeFirst();
    for (const QString& id : lines)
        if (!id.isEmpty())
            payload.ids.push_back(id);
    return payload;
}

}  // namespace TreeNodeMime
