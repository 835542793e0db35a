// What a tree list puts on a drag of its own nodes: the ids of the nodes under a
// type of our own, after a token of the tree they come from, so that a tree
// never takes another tree's ids (which may collide with its own) for a move.
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringList>

namespace TreeNodeMime {

inline constexpr QLatin1StringView NodeIdsType{"application/x-tarvo-tree-node-ids"};

struct Payload {
    QString sourceToken;
    QStringList ids;
};

QByteArray Encode(const Payload& payload);
// An empty token when the bytes carry none (then nobody accepts them as a move).
Payload Decode(const QByteArray& bytes);

}  // namespace TreeNodeMime
