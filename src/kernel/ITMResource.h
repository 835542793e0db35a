// Resources (the people tasks are assigned to) and assignments (one task linked
// to one resource), as the rest of the kernel sees them.
#pragma once

#include "base/Subscription.h"
#include "kernel/TMBase.h"

#include <QUuid>

#include <vector>

class ITMTask;
class ITMResourceManager;
class ITMAssignmentManager;

class ITMResource : public TTMBaseItem {
public:
    virtual void SetEMail(const QString& text) = 0;
    virtual const QString& GetEMail() const = 0;
    virtual void SetAddress(const QString& text) = 0;
    virtual const QString& GetAddress() const = 0;
    virtual void SetPhone(const QString& text) = 0;
    virtual const QString& GetPhone() const = 0;
    virtual void SetJobtitle(const QString& text) = 0;
    virtual const QString& GetJobtitle() const = 0;
    virtual void SetFtpFileName(const QString& text) = 0;
    virtual const QString& GetFtpFileName() const = 0;
    // The name, followed by " (job title)" when there is one.
    virtual QString DisplayName() const = 0;
    virtual void SetDepartment(const QString& text) = 0;
    virtual const QString& GetDepartment() const = 0;
};

class ITMAssignment : public TTMBaseItem {
public:
    virtual ITMResource* GetResource() const = 0;
    virtual void SetResource(ITMResource* resource) = 0;
    virtual ITMTask* GetTask() const = 0;
    virtual void SetTask(ITMTask* task) = 0;
};

// Views hear these; the rule a model follows is in TMTaskListeners.h.
class IResourceEventListener {
public:
    virtual ~IResourceEventListener() = default;
    virtual void ResourceAdded(ITMResource* resource, int index) = 0;
    virtual void ResourceDeleted(int index) = 0;
    virtual void ResourceDeleting(ITMResource* resource, int index) = 0;
    virtual void ResourceChanged(ITMResource* resource, int index) = 0;
};

class IAssignmentEventListener {
public:
    virtual ~IAssignmentEventListener() = default;
    virtual void AssignmentAdded(ITMAssignment* assignment, int index) = 0;
    virtual void AssignmentDeleted(int index) = 0;
    virtual void AssignmentDeleting(ITMAssignment* assignment, int index) = 0;
    virtual void AssignmentChanged(ITMAssignment* assignment, int index) = 0;
};

// The part of the model that refers to resources (the assignments). It is told
// after the listeners have heard ResourceDeleting, so that every listener hears
// of the resource before it hears of the assignments that go with it.
class IResourceFollower {
public:
    virtual ~IResourceFollower() = default;
    // The resource is about to be freed; it is still valid.
    virtual void ResourceRemoving(const ITMResource* resource) = 0;
    // The resource took another id (a file being read sets it).
    virtual void ResourceIdChanged(const QUuid& oldId, const ITMResource* resource) = 0;
};

class ITMResourceManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    // Raises EListIndexError for a position out of range.
    virtual ITMResource* GetResource(int index) const = 0;
    virtual int Count() const = 0;
    virtual void AddListener(IResourceEventListener* listener) = 0;
    virtual void RemoveListener(IResourceEventListener* listener) = 0;
    // The listener hears the manager for as long as the subscription lives.
    virtual TSubscription Subscribe(IResourceEventListener* listener) = 0;
    virtual TSubscription SubscribeFollower(IResourceFollower* follower) = 0;
    virtual void NotifyAdded(ITMResource* resource) = 0;
    virtual void NotifyChanged(ITMResource* resource) = 0;
    virtual void Clear() = 0;
    virtual ITMResource* NewResource() = 0;
    virtual void DeleteAt(int index) = 0;
    virtual void Delete(ITMResource* resource) = 0;
    // Raises EListIndexError when no resource has that id text.
    virtual ITMResource* FindById(const QString& idText) const = 0;
    virtual int IndexOfId(const QString& idText) const = 0;
};

class ITMAssignmentManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    // None for a position out of range.
    virtual ITMAssignment* GetAssignment(int index) const = 0;
    virtual int Count() const = 0;
    virtual void AddListener(IAssignmentEventListener* listener) = 0;
    virtual void RemoveListener(IAssignmentEventListener* listener) = 0;
    virtual TSubscription Subscribe(IAssignmentEventListener* listener) = 0;
    virtual void Clear() = 0;
    virtual ITMAssignment* NewAssignment() = 0;
    virtual ITMAssignment* Assign(ITMTask* task, ITMResource* resource) = 0;
    virtual void DeleteAt(int index) = 0;
    virtual void Delete(ITMAssignment* assignment) = 0;
    virtual void DeleteForTask(const ITMTask* task) = 0;
    virtual void DeleteForResource(const ITMResource* resource) = 0;
    virtual void Unassign(const ITMTask* task, const ITMResource* resource) = 0;
    virtual ITMAssignment* FindById(const QString& idText) const = 0;
    virtual int IndexOfPair(const QString& taskIdText, const QString& resourceIdText) const = 0;
    virtual bool IsAssigned(const ITMTask* task, const ITMResource* resource) const = 0;
    // The resources of the task in assignment order.
    virtual std::vector<ITMResource*> ResourcesOfTask(const ITMTask* task) const = 0;
    // The tasks of the resource in assignment order, the done ones left out when asked.
    virtual std::vector<ITMTask*> TasksOfResource(const ITMResource* resource, bool onlyNotDone) const = 0;
    // Every resource of any of the tasks once, by id text.
    virtual std::vector<ITMResource*> ResourcesOfTasks(const std::vector<ITMTask*>& tasks) const = 0;
    virtual QString AssignedNames(const ITMTask* task) const = 0;
    virtual QString AssignedDepartments(const ITMTask* task) const = 0;
    virtual void TouchTasksOfResource(const ITMResource* resource) = 0;
};
