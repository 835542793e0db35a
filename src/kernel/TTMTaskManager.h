// The task manager of the kernel: owns the task list and carries out every
// structural change with its notifications (see ITMTaskManager).
#pragma once

#include "base/ListenerList.h"
#include "kernel/TMTaskList.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TMTaskManager.h"

#include <vector>

class TTMTaskManager : public ITMTaskManager {
public:
    explicit TTMTaskManager(ITMKernel* kernel);
    ~TTMTaskManager() override;

    IReminderListener* GetReminderListener() const override { return m_reminderListener; }
    void SetReminderListener(IReminderListener* listener) override { m_reminderListener = listener; }
    int Count() const override { return m_list.Count(); }
    ITMTask* GetTask(int index) const override { return m_list.Get(index); }
    void AddListener(ITaskEventListener* listener) override { m_listeners.Add(listener); }
    void RemoveListener(ITaskEventListener* listener) override { m_listeners.Remove(listener); }
    TSubscription Subscribe(ITaskEventListener* listener) override { return m_listeners.Subscribe(listener); }
    TSubscription SubscribeFollower(ITaskFollower* follower) override { return m_followers.Subscribe(follower); }
    ITMTask* DuplicateTask(ITMTask* task) override;
    int IndexOfId(const QString& idText) const override;
    ITMTask* FindById(const QString& idText) const override { return m_list.FindById(idText); }
    ITMTask* FindById(const QUuid& id) const { return m_list.FindById(id); }
    void SetDueDateFor(const std::vector<ITMTask*>& tasks, TDateTime date) override;
    void SetStatusFor(TaskStatus status, const QStringList& idTexts) override;
    void CompleteOccurrence(ITMTask* task) override;
    void RefreshAssignmentTexts(const std::function<void(ITMTask*)>& callback) override;
    void Clear() override;
    void DeleteByCategory(const QString& categoryIdText) override;
    bool DeleteAt(int index, bool confirm) override;
    void DeleteSelected(const QStringList& idTexts) override;
    void SetCategoryFor(const QStringList& idTexts, const QString& categoryIdText) override;
    ITMTask* NewTask() override;
    bool Move(int fromIndex, int toIndex) override;
    void CheckReminders() override;
    void AddTasksFromText(const QString& categoryIdText, const QString& text) override;
    void ToggleDone(int index) override;
    void NotifyChanged(ITMTask* task) override;
    void NotifyAdded(ITMTask* task) override;
    void CopyAssignments(const ITMTask& from, ITMTask& to) override;

    // For a reader: room for this many tasks in all, then each task it filled
    // from its record appended (without notification, like NewTask).
    void ReserveForReading(int count) { m_list.Reserve(count); }
    ITMTask* AdoptRead(std::unique_ptr<TTMTask> task);
    // The position of a task in the list, or -1.
    int IndexOf(const ITMTask* task) const { return m_list.IndexOf(task); }
    bool IsDeleting() const { return m_deleting; }
    // Closes the gaps that deletions left in the list (the kernel does it when a
    // batch ends, before the views refresh).
    void CompactList() { m_list.Compact(); }

private:
    // The common step of every deletion: assignments, TaskDeleting, free, TaskDeleted.
    void DeleteOne(int index);

    TTMTaskList m_list;
    TListenerList<ITaskEventListener> m_listeners;
    TListenerList<ITaskFollower> m_followers;
    IReminderListener* m_reminderListener = nullptr;
    bool m_deleting = false;
};
