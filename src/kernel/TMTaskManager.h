// The owner of all tasks of the open database: creation, deletion, bulk changes,
// the completion of repeating tasks and the reminder pass, with notifications.
#pragma once

#include "base/DateTime.h"
#include "base/Subscription.h"
#include "kernel/TMBase.h"

#include <QStringList>

#include <functional>
#include <vector>

class ITMTask;
class ITaskEventListener;
class ITaskFollower;
class IReminderListener;

class ITMTaskManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    virtual IReminderListener* GetReminderListener() const = 0;
    virtual void SetReminderListener(IReminderListener* listener) = 0;
    virtual int Count() const = 0;
    virtual ITMTask* GetTask(int index) const = 0;
    virtual void AddListener(ITaskEventListener* listener) = 0;
    virtual void RemoveListener(ITaskEventListener* listener) = 0;
    // The listener hears the manager for as long as the subscription lives.
    virtual TSubscription Subscribe(ITaskEventListener* listener) = 0;
    virtual TSubscription SubscribeFollower(ITaskFollower* follower) = 0;
    virtual ITMTask* DuplicateTask(ITMTask* task) = 0;
    virtual int IndexOfId(const QString& idText) const = 0;
    virtual ITMTask* FindById(const QString& idText) const = 0;
    virtual void SetDueDateFor(const std::vector<ITMTask*>& tasks, TDateTime date) = 0;
    virtual void SetStatusFor(TaskStatus status, const QStringList& idTexts) = 0;
    virtual void CompleteOccurrence(ITMTask* task) = 0;
    virtual void RefreshAssignmentTexts(const std::function<void(ITMTask*)>& callback) = 0;
    virtual void Clear() = 0;
    virtual void DeleteByCategory(const QString& categoryIdText) = 0;
    virtual bool DeleteAt(int index, bool confirm) = 0;
    virtual void DeleteSelected(const QStringList& idTexts) = 0;
    virtual void SetCategoryFor(const QStringList& idTexts, const QString& categoryIdText) = 0;
    virtual ITMTask* NewTask() = 0;
    virtual bool Move(int fromIndex, int toIndex) = 0;
    virtual void CheckReminders() = 0;
    virtual void AddTasksFromText(const QString& categoryIdText, const QString& text) = 0;
    virtual void ToggleDone(int index) = 0;
    virtual void NotifyChanged(ITMTask* task) = 0;
    virtual void NotifyAdded(ITMTask* task) = 0;

    // Gives `to` the resources assigned to `from` (duplicating, splitting off a
    // finished occurrence).
    virtual void CopyAssignments(const ITMTask& from, ITMTask& to) = 0;
};
