// The item model of a tree list: columns over a TreeNodeStore, children kept in
// the order of a (usually hidden) sort column, node images with a state image
// for expanded/collapsed, per-node styles, column sums, and drag and drop of
// nodes and of record ids from the table grid. It knows nothing of the kernel:
// moves and drops are only reported; the caller changes the nodes.
#pragma once

#include "views/grid/TreeNodeStore.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

struct TreeListColumn {
    QString name;     // the column's key (component name), never shown
    QString caption;  // the header's text
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;  // a hidden column still sorts
};

// Where dropped nodes go relative to the node under the mouse.
enum class TreeDropPosition { Onto, Before, After };

// Which nodes a column sum adds up: the top level suits values that already
// include their subtree (such as counts of a category and its subcategories).
enum class TreeSumScope { TopLevel, AllNodes };

class TreeListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        NodeIdRole = Qt::UserRole + 1,
        UserDataRole,
        StateImageRole,  // QIcon in column 0: expanded/collapsed image, empty for leaves
    };
    using DisplayTextHook = std::function<QVariant(const TreeNode&, int column)>;

    explicit TreeListModel(QObject* parent = nullptr);

    void setColumns(QList<TreeListColumn> columns);
    const QList<TreeListColumn>& columns() const { return columns_; }
    // Children are ordered by this column's values (nulls last, ties in insertion order);
    // -1 keeps the insertion order.
    void setSortColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const { return sortColumn_; }

    // The invisible root: its id and values (the top-level nodes are its children).
    bool setRoot(const QString& id, const QVariantList& values);
    const TreeNode& root() const { return store_.root(); }

    // Adds a node under `parentId` (empty or the root's id = top level). Without a sort
    // column it goes to `row` (-1 = last). Fails on an unknown parent or a taken id.
    bool addNode(const QString& parentId, const QString& id, const QVariantList& values, int row = -1);
    bool removeNode(const QString& id);
    // Moves a node with its subtree; fails onto itself or its own descendant.
    bool moveNode(const QString& id, const QString& newParentId, int row = -1);
    bool setValue(const QString& id, int column, const QVariant& value);
    bool setUserData(const QString& id, const QVariant& user);
    bool setImage(const QString& id, int image);
    bool setStyle(const QString& id, const TreeNodeStyle& style);
    void clear();

    // A refill replaces every node and keeps each id's expanded state:
    // beginRefill(), addNode()…, endRefill(). The view sees one reset.
    void beginRefill();
    void endRefill();

    // The node's expanded flag; the tree list keeps it in step with its view.
    bool setExpanded(const QString& id, bool expanded);
    bool isExpanded(const QString& id) const;

    const TreeNode* node(const QString& id) const { return store_.find(id); }
    const TreeNode* node(const QModelIndex& index) const;
    QModelIndex indexOf(const QString& id, int column = 0) const;
    QString nodeId(const QModelIndex& index) const;
    std::size_t nodeCount() const { return store_.size(); }

    void setImages(QList<QIcon> images);
    void setStateImages(const QIcon& collapsed, const QIcon& expanded);
    bool hasStateImages() const { return !collapsedImage_.isNull() || !expandedImage_.isNull(); }
    // What a cell shows (DisplayRole); by default its value, empty when null.
    void setDisplayTextHook(DisplayTextHook hook);

    // The sum of the column's numeric values; other values count as nothing.
    double sum(int column, TreeSumScope scope) const;

    void setNodeDragEnabled(bool enabled) { nodeDragEnabled_ = enabled; }
    void setRecordDropsEnabled(bool enabled) { recordDropsEnabled_ = enabled; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // Nodes of this tree dropped onto, before or after `targetId`; the moved ids never
    // include a node whose ancestor is moved too.
    void nodesMoveRequested(const QStringList& ids, const QString& targetId, TreeDropPosition position);
    // Record ids from the table grid dropped onto a node.
    void recordsDropped(const QStringList& recordIds, const QString& targetId);

private:
    struct DropTarget {
        TreeNode* node;
        TreeDropPosition position;
    };
    struct Drop {
        DropTarget target;
        QStringList nodeIds;    // a move of our own nodes, or
        QStringList recordIds;  // records from the grid
    };

    TreeNode* mutableNode(const QString& id) const { return store_.find(id); }
    TreeNode* parentFor(const QString& parentId);
    QModelIndex indexOf(const TreeNode& node, int column = 0) const;
    bool sortsBefore(const TreeNode& a, const TreeNode& b) const;
    int sortedRow(const TreeNode& parent, const TreeNode& node) const;
    void resort();
    void placeBySortKey(TreeNode& node);
    void emitRowChanged(const TreeNode& node);
    void emitStateImageChanged(const TreeNode& node);
    std::optional<DropTarget> dropTarget(int row, const QModelIndex& parent) const;
    std::optional<Drop> readDrop(const QMimeData* data, int row, const QModelIndex& parent) const;
    QStringList withoutMovedDescendants(const QStringList& ids) const;

    TreeNodeStore store_;
    QList<TreeListColumn> columns_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QList<QIcon> images_;
    QIcon collapsedImage_;
    QIcon expandedImage_;
    DisplayTextHook displayText_;
    bool nodeDragEnabled_ = true;
    bool recordDropsEnabled_ = true;
    bool refilling_ = false;
    QSet<QString> expandedBeforeRefill_;
    QString dragToken_;  // tells our own node drags from another tree's
};
