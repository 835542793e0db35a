/*
 * Keeps a tree in which each parent owns its children, beside a hash from id to node for direct
 * lookup. Inserting and removing update both; moving and sorting only rearrange the owning
 * pointers, so node addresses and hash entries stay valid. These four operations renumber the
 * affected children, because removing and moving use a node's stored row as its index.
 */
#include "views/grid/TreeNodeStore.h"

#include <algorithm>

TreeNodeStore::TreeNodeStore() : root_(std::make_unique<TreeNode>())
{
    // The root has no parent and is always expanded: its children are the top level.
    root_->expanded = true;
}

TreeNode* TreeNodeStore::find(const QString& id) const
{
    // The root is not in the hash, so its id is compared separately, and only once it has one.
    if (!root_->id.isEmpty() && id == root_->id)
        return root_.get();
    return byId_.value(id, nullptr);
}

bool TreeNodeStore::setRootId(const QString& id)
{
    if (!id.isEmpty() && byId_.contains(id))
        return false;
    root_->id = id;
    return true;
}

TreeNode* TreeNodeStore::insert(TreeNode& parent, int row, const QString& id)
{
    if (id.isEmpty() || find(id))
        return nullptr;
    // With three children, row 9 becomes 3 (append) and -1 becomes 0.
    row = std::clamp(row, 0, static_cast<int>(parent.children.size()));
    auto node = std::make_unique<TreeNode>();
    node->id = id;
    node->parent = &parent;
    TreeNode* raw = node.get();
    parent.children.insert(parent.children.begin() + row, std::move(node));
    renumber(parent, row);
    byId_.insert(id, raw);
    return raw;
}

void TreeNodeStore::forget(const TreeNode& node)
{
    byId_.remove(node.id);
    forEachBelow(node, [this](const TreeNode& below) { byId_.remove(below.id); });
}

void TreeNodeStore::remove(TreeNode& node)
{
    TreeNode* parent = node.parent;
    if (!parent)
        return;  // the root stays
    // The ids must leave the hash while the subtree is still alive to be walked.
    forget(node);
    const int row = node.row;
    parent->children.erase(parent->children.begin() + row);  // frees `node`
    renumber(*parent, row);
}

void TreeNodeStore::move(TreeNode& node, TreeNode& parent, int row)
{
    TreeNode* oldParent = node.parent;
    // Placed below itself, a subtree would own itself and be cut off from the root.
    if (!oldParent || &node == &parent || isDescendantOf(parent, node))
        return;
    // Taking ownership first leaves an empty slot, so the erase does not free the subtree.
    std::unique_ptr<TreeNode> owned = std::move(oldParent->children[node.row]);
    oldParent->children.erase(oldParent->children.begin() + node.row);
    renumber(*oldParent, 0);
    // Clamped after the removal: among A, B, C, moving A to row 2 gives B, C, A.
    row = std::clamp(row, 0, static_cast<int>(parent.children.size()));
    owned->parent = &parent;
    parent.children.insert(parent.children.begin() + row, std::move(owned));
    renumber(parent, 0);
}

void TreeNodeStore::clear()
{
    root_->children.clear();
    byId_.clear();
}

void TreeNodeStore::sortBelow(TreeNode& from, const std::function<bool(const TreeNode&, const TreeNode&)>& less)
{
    std::stable_sort(from.children.begin(), from.children.end(),
                     [&less](const auto& a, const auto& b) { return less(*a, *b); });
    renumber(from, 0);
    for (const auto& child : from.children)
        sortBelow(*child, less);
}

bool TreeNodeStore::isDescendantOf(const TreeNode& node, const TreeNode& ancestor)
{
    for (const TreeNode* up = node.parent; up; up = up->parent)
        if (up == &ancestor)
            return true;
    return false;
}

void TreeNodeStore::forEachBelow(const TreeNode& from, const std::function<void(const TreeNode&)>& visit)
{
    for (const auto& child : from.children) {
        visit(*child);
        forEachBelow(*child, visit);
    }
}

void TreeNodeStore::renumber(TreeNode& parent, int fromRow)
{
    for (int r = fromRow; r < static_cast<int>(parent.children.size()); ++r)
        parent.children[r]->row = r;
}
