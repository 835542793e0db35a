/*
 * Presents a store of nodes, looked up by id, to Qt views as an item model, with sorting,
 * refilling and drag and drop. An index carries a pointer to its node, and the node's row and
 * parent give the rest; the root node has no index and stands for the invalid one. Edits are
 * announced row by row, while between beginRefill and endRefill the model reports no rows and ends
 * with one reset. With a sort column set, nodes are placed by key and a requested row is ignored.
 * Drops do not change the tree: they are checked and passed on as signals.
 */
#include "views/grid/TreeListModel.h"

#include "views/grid/GridMime.h"
#include "views/grid/TreeNodeMime.h"

#include <QFont>
#include <QMimeData>
#include <QUuid>

#include <algorithm>
#include <climits>

namespace {

// Nulls sort last whatever the order, so that rows without a key never hide the ordered ones.
int CompareKeys(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal, so they keep their order among themselves.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? 1 : -1);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return a.toString().compare(b.toString());  // unlike types: compare their texts
}

}  // namespace

// The token marks drags that start in this model; readDrop compares it to refuse nodes dragged
// from another tree.
TreeListModel::TreeListModel(QObject* parent)
    : QAbstractItemModel(parent), dragToken_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

void TreeListModel::setColumns(QList<TreeListColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    // The sort column is a position, not a name: with three new columns, position 2 is kept and
    // position 3 turns sorting off.
    if (sortColumn_ >= columns_.size())
        sortColumn_ = -1;
    endResetModel();
}

void TreeListModel::setSortColumn(int column, Qt::SortOrder order)
{
    // A column out of range turns sorting off; resort then returns at once and the rows stay in
    // their present order.
    sortColumn_ = column >= 0 && column < columns_.size() ? column : -1;
    sortOrder_ = order;
    resort();
}

bool TreeListModel::sortsBefore(const TreeNode& a, const TreeNode& b) const
{
    const QVariant ka = a.value(sortColumn_);
    const QVariant kb = b.value(sortColumn_);
    const int c = CompareKeys(ka, kb);
    // Nulls are settled before the order is looked at, or descending would put them first. The
    // keys 3, null and 7 sort descending as 7, 3, null.
    if (ka.isNull() || kb.isNull())
        return c < 0;
    return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
}

// The row `node` belongs at among `parent`'s children other than itself: after its equals.
int TreeListModel::sortedRow(const TreeNode& parent, const TreeNode& node) const
{
    // The other children must already be in order, since the search stops at the first one that
    // sorts after the node. Among the keys 1, 3, 3, 5 a new 3 passes three children and gets row
    // 3.
    int row = 0;
    for (const auto& child : parent.children) {
        if (child.get() == &node)
            continue;
        if (sortsBefore(node, *child))
            break;
        ++row;
    }
    return row;
}

void TreeListModel::resort()
{
    if (sortColumn_ < 0 || refilling_)
        return;  // a refill sorts when it ends
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes hold the view's selection, current item and expansion. They are collected
    // before the sort; their nodes stay the same objects, so each node's new row gives the
    // replacement index. Without this, the selection would stick to row numbers and end up on
    // other nodes.
    const QModelIndexList before = persistentIndexList();
    store_.sortBelow(store_.root(), [this](const TreeNode& a, const TreeNode& b) { return sortsBefore(a, b); });
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const auto* n = static_cast<const TreeNode*>(index.internalPointer());
        after.push_back(createIndex(n->row, index.column(), n));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool TreeListModel::setRoot(const QString& id, const QVariantList& values)
{
    if (!store_.setRootId(id))
        return false;
    // No signal is needed, because the root has no row that a view could show.
    store_.root().values = values;
    return true;
}

TreeNode* TreeListModel::parentFor(const QString& parentId)
{
    // An empty id means the root; an unknown id gives null, which the callers refuse.
    return parentId.isEmpty() ? &store_.root() : store_.find(parentId);
}

bool TreeListModel::addNode(const QString& parentId, const QString& id, const QVariantList& values, int row)
{
    TreeNode* parent = parentFor(parentId);
    // Ids must be unique and not empty, as nodes are found by id and an empty one stands for the
    // root.
    if (!parent || id.isEmpty() || store_.find(id))
        return false;
    // The reset begun by beginRefill covers these insertions, so they send no signals of their
    // own. INT_MAX asks for a place behind the last child, and a node whose id was expanded before
    // the refill gets its flag back.
    if (refilling_) {
        TreeNode* n = store_.insert(*parent, row < 0 ? INT_MAX : row, id);
        n->values = values;
        n->expanded = expandedBeforeRefill_.contains(id);
        return true;
    }
    // Where the new node goes is decided before it exists, for beginInsertRows.
    TreeNode probe;
    probe.values = values;
    const int count = static_cast<int>(parent->children.size());
    // Without a sort column, a negative or too large row means the end: with three children, both
    // -1 and 7 give row 3.
    const int at = sortColumn_ >= 0 ? sortedRow(*parent, probe) : (row < 0 || row > count ? count : row);
    beginInsertRows(indexOf(*parent), at, at);
    store_.insert(*parent, at, id)->values = values;
    endInsertRows();
    // With its first child the parent stops being a leaf, so its empty state image must be
    // replaced.
    if (count == 0)
        emitStateImageChanged(*parent);
    return true;
}

bool TreeListModel::removeNode(const QString& id)
{
    TreeNode* n = store_.find(id);
    if (!n || !n->parent)
        return false;
    // The parent is noted first, because the node must not be used once the store has removed it.
    TreeNode* parent = n->parent;
    beginRemoveRows(indexOf(*parent), n->row, n->row);
    store_.remove(*n);
    endRemoveRows();
    if (parent->children.empty())
        emitStateImageChanged(*parent);
    return true;
}

bool TreeListModel::moveNode(const QString& id, const QString& newParentId, int row)
{
    TreeNode* n = store_.find(id);
    TreeNode* target = parentFor(newParentId);
    // The root cannot move, and a node cannot go below itself or its own descendants, which would
    // cut the branch off from the tree.
    if (!n || !n->parent || !target || target == n || TreeNodeStore::isDescendantOf(*target, *n))
        return false;
    TreeNode* oldParent = n->parent;
    const int from = n->row;
    int count = static_cast<int>(target->children.size());
    if (target == oldParent)
        --count;  // rows counted without the moving node
    const int to = sortColumn_ >= 0 ? sortedRow(*target, *n) : (row < 0 || row > count ? count : row);
    if (target == oldParent && to == from)
        return true;  // already there
    // beginMoveRows counts the destination before the node leaves its place.
    const int destination = target == oldParent && to > from ? to + 1 : to;
    if (!beginMoveRows(indexOf(*oldParent), from, from, indexOf(*target), destination))
        return false;
    // The store gets the row counted without the moving node, not the destination given to Qt.
    store_.move(*n, *target, to);
    endMoveRows();
    if (oldParent != target) {
        if (oldParent->children.empty())
            emitStateImageChanged(*oldParent);
        // One child after the move means that the target was a leaf before it.
        if (target->children.size() == 1)
            emitStateImageChanged(*target);
    }
    return true;
}

void TreeListModel::placeBySortKey(TreeNode& n)
{
    // The node must have a parent. Just this node's key may be out of order, so moving it alone
    // restores the sorting and keeps the selection without a full layout change.
    TreeNode* parent = n.parent;
    const int from = n.row;
    const int to = sortedRow(*parent, n);
    if (to == from)
        return;
    const QModelIndex parentIndex = indexOf(*parent);
    beginMoveRows(parentIndex, from, from, parentIndex, to > from ? to + 1 : to);
    store_.move(n, *parent, to);
    endMoveRows();
}

bool TreeListModel::setValue(const QString& id, int column, const QVariant& value)
{
    TreeNode* n = store_.find(id);
    if (!n || column < 0 || column >= columns_.size())
        return false;
    // Nullness is compared as well, since a null can compare equal to a plain value such as 0 and
    // yet sorts last and is left out of sums.
    if (n->value(column) == value && n->value(column).isNull() == value.isNull())
        return true;
    // A node may have fewer values than there are columns; the gap is filled with nulls.
    while (n->values.size() <= column)
        n->values.push_back(QVariant());
    n->values[column] = value;
    if (!n->parent)
        return true;  // the invisible root has no row
    // The whole row is announced, not one cell, because the display text hook receives the node
    // and may use this value in another column.
    emitRowChanged(*n);
    // During a refill the order is left to endRefill, which sorts once.
    if (column == sortColumn_ && !refilling_)
        placeBySortKey(*n);
    return true;
}

bool TreeListModel::setUserData(const QString& id, const QVariant& user)
{
    TreeNode* n = store_.find(id);
    if (!n)
        return false;
    n->user = user;
    return true;
}

bool TreeListModel::setImage(const QString& id, int image)
{
    TreeNode* n = store_.find(id);
    if (!n)
        return false;
    if (n->image != image) {
        n->image = image;
        emitRowChanged(*n);
    }
    return true;
}

bool TreeListModel::setStyle(const QString& id, const TreeNodeStyle& style)
{
    TreeNode* n = store_.find(id);
    if (!n)
        return false;
    if (!(n->style == style)) {
        n->style = style;
        emitRowChanged(*n);
    }
    return true;
}

void TreeListModel::clear()
{
    beginResetModel();
    store_.clear();
    endResetModel();
}

void TreeListModel::beginRefill()
{
    // Refills do not nest: a second call is ignored, and the first endRefill ends the refill.
    if (refilling_)
        return;
    // The expanded ids must be collected before the store is cleared; addNode looks them up as the
    // nodes return.
    expandedBeforeRefill_.clear();
    TreeNodeStore::forEachBelow(store_.root(), [this](const TreeNode& n) {
        if (n.expanded)
            expandedBeforeRefill_.insert(n.id);
    });
    // Set before the reset begins, so that whoever reacts to it already sees an empty model and
    // gets no index to a node about to go.
    refilling_ = true;
    beginResetModel();
    store_.clear();
}

void TreeListModel::endRefill()
{
    if (!refilling_)
        return;
    // Cleared before endResetModel, because views read the rows as soon as the reset ends and
    // would otherwise find none.
    refilling_ = false;
    // Nodes added in a refill were appended; the sort column orders them now.
    if (sortColumn_ >= 0)
        store_.sortBelow(store_.root(), [this](const TreeNode& a, const TreeNode& b) { return sortsBefore(a, b); });
    endResetModel();
    // An expanded node that did not come back in this refill is forgotten here; if it is added
    // later, it starts without its flag.
    expandedBeforeRefill_.clear();
}

bool TreeListModel::setExpanded(const QString& id, bool expanded)
{
    TreeNode* n = store_.find(id);
    // The root has no row to expand, so it is refused like an unknown id.
    if (!n || !n->parent)
        return false;
    if (n->expanded != expanded) {
        n->expanded = expanded;
        // The signal repaints the state image; opening the branch in a view is left to the view's
        // owner.
        emitStateImageChanged(*n);
    }
    return true;
}

bool TreeListModel::isExpanded(const QString& id) const
{
    const TreeNode* n = store_.find(id);
    return n && n->expanded;
}

const TreeNode* TreeListModel::node(const QModelIndex& index) const
{
    // The internal pointer is a node just for indexes of this model, so an index from another
    // model must be turned away before the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<const TreeNode*>(index.internalPointer());
}

QModelIndex TreeListModel::indexOf(const QString& id, int column) const
{
    const TreeNode* n = store_.find(id);
    return n ? indexOf(*n, column) : QModelIndex();
}

QModelIndex TreeListModel::indexOf(const TreeNode& n, int column) const
{
    // The invalid index is also the right parent index for top-level rows, so callers can pass the
    // root here without a special case.
    if (!n.parent || refilling_)
        return {};
    return createIndex(n.row, column, &n);
}

QString TreeListModel::nodeId(const QModelIndex& index) const
{
    const TreeNode* n = node(index);
    return n ? n->id : QString();
}

void TreeListModel::setImages(QList<QIcon> images)
{
    images_ = std::move(images);
    if (!store_.root().children.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void TreeListModel::setStateImages(const QIcon& collapsed, const QIcon& expanded)
{
    collapsedImage_ = collapsed;
    expandedImage_ = expanded;
}

void TreeListModel::setDisplayTextHook(DisplayTextHook hook)
{
    displayText_ = std::move(hook);
}

void TreeListModel::emitRowChanged(const TreeNode& n)
{
    // The root has no row, a refill ends in a reset anyway, and without columns there is no cell
    // to name.
    if (!n.parent || refilling_ || columns_.isEmpty())
        return;
    emit dataChanged(indexOf(n, 0), indexOf(n, static_cast<int>(columns_.size()) - 1));
}

void TreeListModel::emitStateImageChanged(const TreeNode& n)
{
    if (!n.parent || refilling_ || columns_.isEmpty() || !hasStateImages())
        return;
    const QModelIndex cell = indexOf(n, 0);
    emit dataChanged(cell, cell, {StateImageRole});
}

double TreeListModel::sum(int column, TreeSumScope scope) const
{
    double total = 0;
    const auto add = [&total, column](const TreeNode& n) {
        // The flag stays false for nulls and for text that is no number, so both are skipped:
        // 12.5, null and "abc" add up to 12.5.
        bool ok = false;
        const QVariant v = n.value(column);
        const double d = v.isNull() ? 0 : v.toDouble(&ok);
        if (ok)
            total += d;
    };
    // Take top-level nodes of 10 and 5, where the first has children of 4 and 6. This scope gives
    // 15, the other 25, so it suits parents that already hold the totals of their children.
    if (scope == TreeSumScope::TopLevel) {
        for (const auto& child : store_.root().children)
            add(*child);
    } else {
        TreeNodeStore::forEachBelow(store_.root(), add);
    }
    return total;
}

QModelIndex TreeListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (refilling_ || column < 0 || column >= columns_.size() || row < 0)
        return {};
    const TreeNode* p = parent.isValid() ? node(parent) : &store_.root();
    // Children hang from column 0 alone, as Qt's tree views expect; rowCount keeps to the same
    // rule.
    if (!p || (parent.isValid() && parent.column() != 0) || row >= static_cast<int>(p->children.size()))
        return {};
    return createIndex(row, column, p->children[row].get());
}

QModelIndex TreeListModel::parent(const QModelIndex& child) const
{
    const TreeNode* n = node(child);
    // A parent without a parent of its own is the root, so this node is at the top level and its
    // parent index is invalid.
    if (!n || !n->parent || !n->parent->parent)
        return {};
    return createIndex(n->parent->row, 0, n->parent);
}

int TreeListModel::rowCount(const QModelIndex& parent) const
{
    // Nodes may already be in the store at this point, but during a refill views must not reach
    // them.
    if (refilling_)
        return 0;
    if (!parent.isValid())
        return static_cast<int>(store_.root().children.size());
    const TreeNode* n = node(parent);
    return n && parent.column() == 0 ? static_cast<int>(n->children.size()) : 0;
}

int TreeListModel::columnCount(const QModelIndex&) const
{
    return static_cast<int>(columns_.size());
}

bool TreeListModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant TreeListModel::data(const QModelIndex& index, int role) const
{
    const TreeNode* n = node(index);
    if (!n)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The hook changes what is shown and nothing else: sorting and sums read the stored
        // values.
        return displayText_ ? displayText_(*n, column) : n->value(column);
    case Qt::DecorationRole:
        if (column == 0 && n->image >= 0 && n->image < images_.size())
            return images_[n->image];
        return {};
    case StateImageRole:
        // The kind of empty answer matters to TreeListDelegate: an invalid value reserves no slot,
        // while the empty icon given for a leaf below keeps one free.
        if (column != 0 || !hasStateImages())
            return {};
        if (n->children.empty())
            return QIcon();
        return n->expanded ? expandedImage_ : collapsedImage_;
    case Qt::TextAlignmentRole:
        return static_cast<int>(columns_[column].alignment);
    case Qt::FontRole:
        if (n->style.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        // An invalid colour gives an empty variant, which leaves the view its palette colour.
        return n->style.foreground.isValid() ? QVariant(n->style.foreground) : QVariant();
    case Qt::BackgroundRole:
        return n->style.background.isValid() ? QVariant(n->style.background) : QVariant();
    case NodeIdRole:
        return n->id;
    case UserDataRole:
        return n->user;
    default:
        return {};
    }
}

QVariant TreeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].caption;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(columns_[section].alignment);
    return {};
}

Qt::ItemFlags TreeListModel::flags(const QModelIndex& index) const
{
    // The space between top-level nodes takes drops too (before/after a node).
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (nodeDragEnabled_)
        result |= Qt::ItemIsDragEnabled;
    return result;
}

QStringList TreeListModel::mimeTypes() const
{
    return {TreeNodeMime::NodeIdsType, GridMime::RecordIdsType};
}

QStringList TreeListModel::withoutMovedDescendants(const QStringList& ids) const
{
    QStringList kept;
    for (const QString& id : ids) {
        const TreeNode* n = store_.find(id);
        // Unknown ids, the root and repeated ids are dropped.
        if (!n || !n->parent || kept.contains(id))
            continue;
        // A branch moves with its top node, so listing a descendant too would pull it out of its
        // place. If B lies below A, the ids A, B, C become A, C.
        const bool ancestorMoves = std::any_of(ids.begin(), ids.end(), [n, this](const QString& other) {
            const TreeNode* o = store_.find(other);
            return o && TreeNodeStore::isDescendantOf(*n, *o);
        });
        if (!ancestorMoves)
            kept.push_back(id);
    }
    return kept;
}

QMimeData* TreeListModel::mimeData(const QModelIndexList& indexes) const
{
    QStringList ids;
    // A drag may start from any cell of a row; each node counts once.
    for (const QModelIndex& index : indexes)
        if (const TreeNode* n = node(index); n && !ids.contains(n->id))
            ids.push_back(n->id);
    ids = withoutMovedDescendants(ids);
    // Without data the view starts no drag. Otherwise the caller takes ownership of the returned
    // object, as Qt's mimeData contract says.
    if (ids.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(TreeNodeMime::NodeIdsType, TreeNodeMime::Encode({dragToken_, ids}));
    return data;
}

Qt::DropActions TreeListModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions TreeListModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

std::optional<TreeListModel::DropTarget> TreeListModel::dropTarget(int row, const QModelIndex& parent) const
{
    if (parent.isValid() && parent.model() != this)
        return std::nullopt;
    auto* p = const_cast<TreeNode*>(parent.isValid() ? node(parent) : &store_.root());
    if (!p)
        return std::nullopt;
    const int count = static_cast<int>(p->children.size());
    // Over the empty space of the view there is no node to drop onto.
    if (row < 0 || count == 0)
        return p->parent ? std::optional<DropTarget>(DropTarget{p, TreeDropPosition::Onto}) : std::nullopt;
    // A gap is described by a neighbour: with three children, row 1 is before the second child,
    // and row 3 has no child after it, so it becomes after the third.
    if (row < count)
        return DropTarget{p->children[row].get(), TreeDropPosition::Before};
    return DropTarget{p->children.back().get(), TreeDropPosition::After};
}

std::optional<TreeListModel::Drop> TreeListModel::readDrop(const QMimeData* data, int row,
                                                            const QModelIndex& parent) const
{
    if (!data)
        return std::nullopt;
    // The checks while hovering and on the drop itself both come through here, so they follow the
    // same rules.
    const std::optional<DropTarget> target = dropTarget(row, parent);
    if (!target)
        return std::nullopt;
    if (data->hasFormat(TreeNodeMime::NodeIdsType)) {
        const TreeNodeMime::Payload payload = TreeNodeMime::Decode(data->data(TreeNodeMime::NodeIdsType));
        // Node ids mean something just in the tree they came from, hence the token check. Data in
        // this format is judged here alone and does not fall through to the record format.
        if (!nodeDragEnabled_ || payload.sourceToken != dragToken_ || payload.ids.isEmpty())
            return std::nullopt;
        for (const QString& id : payload.ids) {
            const TreeNode* moved = store_.find(id);
            // A node cannot go onto, beside or below itself.
            if (!moved || !moved->parent || moved == target->node || TreeNodeStore::isDescendantOf(*target->node, *moved))
                return std::nullopt;
        }
        // The list cannot become empty here: the ids were all found above, and the topmost of them
        // has no moving ancestor.
        return Drop{*target, withoutMovedDescendants(payload.ids), {}};
    }
    if (data->hasFormat(GridMime::RecordIdsType)) {
        const QStringList records = GridMime::DecodeRecordIds(data->data(GridMime::RecordIdsType));
        // Records are given to a node and have no place among its children, so a drop between
        // nodes is refused.
        if (!recordDropsEnabled_ || records.isEmpty() || target->position != TreeDropPosition::Onto)
            return std::nullopt;
        return Drop{*target, {}, records};
    }
    return std::nullopt;
}

bool TreeListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                    const QModelIndex& parent) const
{
    if (action != Qt::MoveAction && action != Qt::CopyAction)
        return false;
    // The action is not passed on: move and copy are judged alike.
    return readDrop(data, row, parent).has_value();
}

bool TreeListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                 const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Reading the value without a check is allowed because canDropMimeData has just accepted the
    // same data and position.
    const Drop drop = *readDrop(data, row, parent);
    // A drop holds either node ids or record ids, so the empty list tells which kind it is. The
    // tree is still unchanged when the signal goes out; the receiver decides whether to carry out
    // the move.
    if (!drop.nodeIds.isEmpty())
        emit nodesMoveRequested(drop.nodeIds, drop.target.node->id, drop.target.position);
    else
        emit recordsDropped(drop.recordIds, drop.target.node->id);
    return true;
}
