// The category tree as the rest of the kernel sees it: nodes, their manager and
// the listeners that hear about changes to the tree.
#pragma once

#include "base/Subscription.h"
#include "kernel/TMBase.h"

#include <QStringList>

class ITMCategoryManager;

class ITMCategory : public TTMBaseItem {
public:
    // Key 0: the main category tree; key 1: the drop-down category pickers.
    virtual bool GetExpanded(qint32 key) const = 0;
    virtual void SetExpanded(qint32 key, bool expanded) = 0;
    virtual bool IsRoot() const = 0;
    virtual ITMCategory* Child(int index) const = 0;
    virtual int ChildCount() const = 0;
    virtual ITMCategoryManager* GetManager() const = 0;
    virtual ITMCategory* GetParent() const = 0;
    virtual qint32 GetImageIndex() const = 0;
    virtual int IndexInParent() const = 0;
    virtual int Level() const = 0;
    virtual qint32 NotDoneCount() const = 0;
    virtual qint32 CountTasks() = 0;
    virtual void SetImageIndex(qint32 index) = 0;
    virtual ITMCategory* AddChild() = 0;
    virtual void DeleteChild(int index) = 0;
    virtual void MoveChild(int from, int to) = 0;
    virtual void MoveChildUp(int index) = 0;
    virtual void MoveChildDown(int index) = 0;
    virtual void MoveUp() = 0;
    virtual void MoveDown() = 0;
    virtual void Outdent() = 0;
    virtual void Indent() = 0;
    virtual void SortChildren() = 0;
    virtual QString PathText() const = 0;
    virtual bool IsAncestor(const ITMCategory* category) const = 0;
};

// Views hear these; the rule a model follows is in TMTaskListeners.h.
class ICategoryEventListener {
public:
    virtual ~ICategoryEventListener() = default;
    virtual void CategoryAdded(ITMCategory* category, int index) = 0;
    virtual void CategoryDeleted(int index) = 0;
    virtual void CategoryDeleting(ITMCategory* category, int index) = 0;
    virtual void CategoryChanged(ITMCategory* category, int index) = 0;
    virtual void ChildMoved(ITMCategory* parent, int fromIndex, int toIndex) = 0;
    virtual void ChildrenSorted(ITMCategory* parent) = 0;
    // The listed categories got a new parent.
    virtual void CategoriesMoved(const QStringList& idTexts) = 0;
    virtual void CategoryOutdented(ITMCategory* category) = 0;
};

// A part of the program that refers to categories by id (the working filter).
// It is told after the listeners have heard CategoryDeleting and the
// category's tasks are gone, once for every category of a deleted subtree.
class ICategoryFollower {
public:
    virtual ~ICategoryFollower() = default;
    // The category is about to be freed; it is still valid.
    virtual void CategoryRemoving(const ITMCategory* category) = 0;
};

class ITMCategoryManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    virtual ITMCategory* Root() const = 0;
    // Categories in the id index, the root included.
    virtual int Count() const = 0;
    virtual ITMCategory* ByIndex(int index) const = 0;
    virtual void AddListener(ICategoryEventListener* listener) = 0;
    virtual void RemoveListener(ICategoryEventListener* listener) = 0;
    // The listener hears the manager for as long as the subscription lives.
    virtual TSubscription Subscribe(ICategoryEventListener* listener) = 0;
    virtual TSubscription SubscribeFollower(ICategoryFollower* follower) = 0;
    virtual void NotifyAdded(ITMCategory* category) = 0;
    virtual void NotifyChanged(ITMCategory* category) = 0;
    virtual int CompareTreeOrder(const ITMCategory* a, const ITMCategory* b) const = 0;
    // The first category named exactly so, or a new top-level one (*created set).
    virtual ITMCategory* FindOrCreateByName(const QString& name, bool* created) = 0;
    // Either letter case; none when nothing matches.
    virtual ITMCategory* FindById(const QString& idText) const = 0;
    virtual int IndexOfId(const ITMCategory* category) const = 0;
    virtual void CollectDescendantIds(const ITMCategory* category, QStringList* idTexts) const = 0;
    virtual void Clear() = 0;
    virtual void MoveInto(const QStringList& idTexts, const QString& targetIdText) = 0;
};
