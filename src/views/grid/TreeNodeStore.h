// The nodes of a tree list: a plain tree of values keyed by the caller's ids,
// with no Qt model signals (TreeListModel wraps every change in them).
#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

// How a node's text is drawn; a default style leaves the view's own.
struct TreeNodeStyle {
    bool bold = false;
    QColor foreground;  // invalid = the palette's text colour
    QColor background;  // invalid = the view's own background

    friend bool operator==(const TreeNodeStyle&, const TreeNodeStyle&) = default;
};

struct TreeNode {
    QString id;
    QVariantList values;  // one per column; missing or null values show empty
    QVariant user;        // whatever the caller wants to find again
    int image = -1;       // index into the model's image list, -1 = none
    TreeNodeStyle style;
    bool expanded = false;

    TreeNode* parent = nullptr;
    int row = 0;  // index among the parent's children, kept current by the store
    std::vector<std::unique_ptr<TreeNode>> children;

    QVariant value(int column) const { return column >= 0 && column < values.size() ? values[column] : QVariant(); }
};

class TreeNodeStore {
public:
    TreeNodeStore();

    TreeNode& root() { return *root_; }
    const TreeNode& root() const { return *root_; }
    // The invisible root is found by its id too, so callers can name it as a parent.
    TreeNode* find(const QString& id) const;
    std::size_t size() const { return byId_.size(); }  // without the root

    // Null when the id is empty or already taken (ids are the caller's keys and must stay unique).
    TreeNode* insert(TreeNode& parent, int row, const QString& id);
    // Removes the node with its whole subtree.
    void remove(TreeNode& node);
    // Moves a node (with its subtree) to `row` of `parent` (row counted after taking it out).
    void move(TreeNode& node, TreeNode& parent, int row);
    // Removes every node but the root.
    void clear();
    // Orders every list of children below `from` (stable: equal nodes keep their order).
    void sortBelow(TreeNode& from, const std::function<bool(const TreeNode&, const TreeNode&)>& less);

    // True when `node` lies below `ancestor` (a node is not its own descendant).
    static bool isDescendantOf(const TreeNode& node, const TreeNode& ancestor);
    // Every node below `from`, depth first, parents before their children.
    static void forEachBelow(const TreeNode& from, const std::function<void(const TreeNode&)>& visit);

    // Gives the root's id, so that the root can carry a value of the caller (e.g. a root record's id).
    bool setRootId(const QString& id);

private:
    static void renumber(TreeNode& parent, int fromRow);
    void forget(const TreeNode& node);

    std::unique_ptr<TreeNode> root_;
    QHash<QString, TreeNode*> byId_;
};
