// The category tree: its nodes, the ordered child lists, and the manager that
// owns the tree, indexes every node by id and cascades deletions into tasks.
#pragma once

#include "base/ListenerList.h"
#include "kernel/ITMCategory.h"

#include <QHash>
#include <QMap>
#include <QUuid>

#include <memory>
#include <vector>

class TTMCategory;
class TTMCategoryManager;

// The children of one category in display order. It owns them, keeps their
// parent link and caches each child's position, so that asking a node where it
// stands (tree-order sorting asks that for every task) costs no search.
class TTMCategoryList {
public:
    TTMCategoryList(TTMCategory* owner, TTMCategoryManager* manager)
        : m_owner(owner)
        , m_manager(manager)
    {
    }
    TTMCategoryList(const TTMCategoryList&) = delete;
    TTMCategoryList& operator=(const TTMCategoryList&) = delete;

    TTMCategory* Owner() const { return m_owner; }
    TTMCategoryManager* Manager() const { return m_manager; }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    // None for a position outside the list.
    TTMCategory* Get(int index) const { return IsValidIndex(index) ? m_items[static_cast<size_t>(index)].get() : nullptr; }

    void Insert(int index, std::unique_ptr<TTMCategory> category);
    void Append(std::unique_ptr<TTMCategory> category) { Insert(Count(), std::move(category)); }
    // Takes the child out; it keeps no parent until it is inserted elsewhere.
    std::unique_ptr<TTMCategory> Take(int index);
    std::vector<std::unique_ptr<TTMCategory>> TakeAll();
    // The child at the larger position goes to the smaller one (neighbours swap).
    void MoveToSmaller(int from, int to);
    // By name, ignoring letter case.
    void SortByName();

private:
    void Renumber(int from);

    TTMCategory* const m_owner;
    TTMCategoryManager* const m_manager;
    std::vector<std::unique_ptr<TTMCategory>> m_items;
};

class TTMCategory : public ITMCategory {
public:
    ~TTMCategory() override;

    // Goes through the manager so that the id index follows the change.
    void SetIdText(const QString& text) override;

    bool GetExpanded(qint32 key) const override { return m_expanded.value(key, false); }
    void SetExpanded(qint32 key, bool expanded) override { m_expanded.insert(key, expanded); }
    bool IsRoot() const override;
    ITMCategory* Child(int index) const override { return m_children.Get(index); }
    int ChildCount() const override { return m_children.Count(); }
    ITMCategoryManager* GetManager() const override;
    ITMCategory* GetParent() const override { return m_parent; }
    qint32 GetImageIndex() const override { return m_imageIndex; }
    int IndexInParent() const override { return m_parent ? m_position : 0; }
    int Level() const override;
    qint32 NotDoneCount() const override { return m_notDoneCount; }
    qint32 CountTasks() override;
    void SetImageIndex(qint32 index) override { m_imageIndex = index; }
    ITMCategory* AddChild() override;
    void DeleteChild(int index) override;
    void MoveChild(int from, int to) override;
    void MoveChildUp(int index) override;
    void MoveChildDown(int index) override;
    void MoveUp() override;
    void MoveDown() override;
    void Outdent() override;
    void Indent() override;
    void SortChildren() override;
    QString PathText() const override;
    bool IsAncestor(const ITMCategory* category) const override;

    // Number of tasks in this category and below, as last counted by CountTasks
    // or by the manager's RefreshAllCounts.
    qint32 TotalCount() const { return m_totalCount; }
    TTMCategory* ParentCategory() const { return m_parent; }
    TTMCategory* ChildCategory(int index) const { return m_children.Get(index); }
    // For the file: every stored view key with its state.
    const QMap<qint32, bool>& ExpandedStates() const { return m_expanded; }
    void SetExpandedStates(const QMap<qint32, bool>& states) { m_expanded = states; }
    // Position + 1 of every level from the top-level ancestor down, each as five
    // digits: the second child of the first top-level category is "0000100002".
    QString TreeOrderKey() const;

private:
    friend class TTMCategoryList;
    friend class TTMCategoryManager;

    TTMCategory(TTMCategoryManager* manager, TTMCategory* parent);

    // Steps 1 to 3 of a deletion: the announcement, the category's tasks and
    // the followers (the working filter lets go of its id).
    void BeginDeletion(int index);
    // Steps 5 and 6: the (by now childless) child leaves and is freed.
    void FinishDeletion(TTMCategory* child);

    TTMCategoryManager* const m_manager;
    TTMCategory* m_parent;
    TTMCategoryList m_children;
    int m_position = 0;  // kept by the parent's list
    qint32 m_imageIndex = 0;
    QMap<qint32, bool> m_expanded;
    qint32 m_notDoneCount = 0;
    qint32 m_totalCount = 0;
};

class TTMCategoryManager : public ITMCategoryManager {
public:
    explicit TTMCategoryManager(ITMKernel* kernel);
    ~TTMCategoryManager() override;

    ITMCategory* Root() const override;
    int Count() const override { return static_cast<int>(m_index.size()); }
    ITMCategory* ByIndex(int index) const override;
    void AddListener(ICategoryEventListener* listener) override { m_listeners.Add(listener); }
    void RemoveListener(ICategoryEventListener* listener) override { m_listeners.Remove(listener); }
    TSubscription Subscribe(ICategoryEventListener* listener) override { return m_listeners.Subscribe(listener); }
    TSubscription SubscribeFollower(ICategoryFollower* follower) override { return m_followers.Subscribe(follower); }
    void NotifyAdded(ITMCategory* category) override;
    void NotifyChanged(ITMCategory* category) override;
    int CompareTreeOrder(const ITMCategory* a, const ITMCategory* b) const override;
    ITMCategory* FindOrCreateByName(const QString& name, bool* created) override;
    ITMCategory* FindById(const QString& idText) const override;
    int IndexOfId(const ITMCategory* category) const override;
    void CollectDescendantIds(const ITMCategory* category, QStringList* idTexts) const override;
    void Clear() override;
    void MoveInto(const QStringList& idTexts, const QString& targetIdText) override;

    ITMCategory* FindById(const QUuid& id) const { return Find(id); }
    TTMCategory* RootCategory() const { return m_root.get(); }
    // Counts the tasks of every category at once, with one pass over the tasks
    // and one over the tree: afterwards each category's NotDoneCount and
    // TotalCount are what its CountTasks would give.
    void RefreshAllCounts();

private:
    friend class TTMCategory;

    // Orders ids as their braced upper-case texts sort.
    struct IdTextOrder {
        bool operator()(const QUuid& a, const QUuid& b) const;
    };

    TTMCategory* Find(const QUuid& id) const;
    // The node a task's category stands for: itself when it is one of ours,
    // otherwise the node of the same id; none for no category or an unknown id.
    TTMCategory* NodeOf(const ITMCategory* category) const;
    // The index as a list for positional access, rebuilt after changes.
    const std::vector<TTMCategory*>& Ordered() const;
    // Enters the category under its id; an id that another category already
    // holds is replaced by a fresh one, so that no category drops out of the index.
    void Enter(TTMCategory* category);
    void Leave(TTMCategory* category);
    void ChangeId(TTMCategory* category, const QString& idText);

    // Hashed for the lookups of every task's category; the order of the id
    // texts is only built when a position is asked for.
    QHash<QUuid, TTMCategory*> m_index;
    mutable std::vector<TTMCategory*> m_ordered;
    mutable bool m_orderedStale = true;
    TListenerList<ICategoryEventListener> m_listeners;
    TListenerList<ICategoryFollower> m_followers;
    std::unique_ptr<TTMCategory> m_root;  // last: its tree leaves the index first
};
