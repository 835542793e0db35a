// Assignments (one task linked to one resource) and their manager: assigning,
// unassigning, the deletions that follow a task or a resource, and the questions
// the views and the publishing ask about who works on what.
#pragma once

#include "base/ListenerList.h"
#include "kernel/HoleList.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTaskListeners.h"

#include <QHash>
#include <QUuid>

#include <memory>
#include <set>
#include <vector>

class TTMAssignmentManager;

class TTMAssignment : public ITMAssignment, public THoleListItem {
public:
    // Keeps the manager's id index current; an id that another assignment of
    // the list already has is refused and the assignment keeps its own.
    void SetIdText(const QString& text) override;

    ITMResource* GetResource() const override { return m_resource; }
    void SetResource(ITMResource* resource) override;
    ITMTask* GetTask() const override { return m_task; }
    void SetTask(ITMTask* task) override;

    TTMAssignmentManager* GetManager() const { return m_manager; }

private:
    friend class TTMAssignmentManager;
    explicit TTMAssignment(TTMAssignmentManager* manager)
        : m_manager(manager)
    {
    }

    ITMResource* m_resource = nullptr;      // not owned
    ITMTask* m_task = nullptr;              // not owned
    TTMAssignmentManager* const m_manager;  // not owned; the manager owns the assignment
    // The ids under which the manager has indexed the assignment.
    QUuid m_taskKey;
    QUuid m_resourceKey;
};

class ITMTaskManager;

class TTMAssignmentManager : public ITMAssignmentManager, private ITaskFollower, private IResourceFollower {
public:
    explicit TTMAssignmentManager(ITMKernel* kernel);
    ~TTMAssignmentManager() override;

    // From now on a task or a resource that is deleted takes its assignments
    // with it, and a resource that takes another id keeps them.
    void Follow(ITMTaskManager& tasks, ITMResourceManager& resources);

    ITMAssignment* GetAssignment(int index) const override;
    int Count() const override { return m_order.Count(); }
    void AddListener(IAssignmentEventListener* listener) override { m_listeners.Add(listener); }
    void RemoveListener(IAssignmentEventListener* listener) override { m_listeners.Remove(listener); }
    TSubscription Subscribe(IAssignmentEventListener* listener) override { return m_listeners.Subscribe(listener); }
    void Clear() override;
    ITMAssignment* NewAssignment() override;
    // None when the task or the resource is missing: such a link would mean nothing.
    ITMAssignment* Assign(ITMTask* task, ITMResource* resource) override;
    void DeleteAt(int index) override;
    // Deletes this very assignment; one that is not in the list is left alone.
    void Delete(ITMAssignment* assignment) override;
    void DeleteForTask(const ITMTask* task) override;
    void DeleteForResource(const ITMResource* resource) override;
    void Unassign(const ITMTask* task, const ITMResource* resource) override;
    // Either letter case.
    ITMAssignment* FindById(const QString& idText) const override;
    // Both id texts must match exactly (braced upper case).
    int IndexOfPair(const QString& taskIdText, const QString& resourceIdText) const override;
    bool IsAssigned(const ITMTask* task, const ITMResource* resource) const override;
    std::vector<ITMResource*> ResourcesOfTask(const ITMTask* task) const override;
    std::vector<ITMTask*> TasksOfResource(const ITMResource* resource, bool onlyNotDone) const override;
    std::vector<ITMResource*> ResourcesOfTasks(const std::vector<ITMTask*>& tasks) const override;
    QString AssignedNames(const ITMTask* task) const override;
    QString AssignedDepartments(const ITMTask* task) const override;
    void TouchTasksOfResource(const ITMResource* resource) override;

    // The position of this very assignment, or -1 when it is not in the list.
    int IndexOf(const ITMAssignment* assignment) const;

private:
    friend class TTMAssignment;

    void TaskRemoving(const ITMTask* task) override { DeleteForTask(task); }
    void ResourceRemoving(const ITMResource* resource) override { DeleteForResource(resource); }
    // Its assignments are found under the new id.
    void ResourceIdChanged(const QUuid& oldId, const ITMResource* resource) override;

    struct ByPosition {
        bool operator()(const TTMAssignment* a, const TTMAssignment* b) const { return a->HoleListSlot() < b->HoleListSlot(); }
    };
    // The assignments of one task or one resource, in list order; the order of
    // slots is the list order, and squeezing out holes keeps it.
    using Bucket = std::set<TTMAssignment*, ByPosition>;

    // A new assignment with an id of its own, appended, not yet announced.
    TTMAssignment* Create();
    void ChangeId(TTMAssignment* assignment, const QString& text);
    void ChangeTask(TTMAssignment* assignment, ITMTask* task);
    void ChangeResource(TTMAssignment* assignment, ITMResource* resource);
    // The first assignment, in list order, that links these two ids.
    TTMAssignment* FindPair(const QUuid& taskId, const QUuid& resourceId) const;
    const Bucket* TaskBucket(const QUuid& taskId) const;
    const Bucket* ResourceBucket(const QUuid& resourceId) const;
    // Deletes, last first, every assignment of the bucket that still links the id.
    void DeleteAll(const Bucket* bucket, bool byTask, const QUuid& id);
    void RemoveAt(TTMAssignment* assignment, int index);

    THoleList<TTMAssignment> m_order;
    QHash<QUuid, TTMAssignment*> m_byId;
    QHash<QUuid, Bucket> m_byTask;
    QHash<QUuid, Bucket> m_byResource;
    TListenerList<IAssignmentEventListener> m_listeners;
    TSubscription m_taskFollowing;
    TSubscription m_resourceFollowing;
};
