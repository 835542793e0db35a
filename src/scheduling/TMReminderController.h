// The reminder controller: the tasks whose reminders fired and wait in the
// reminder window, and the window's commands on them (snooze, done, delete, edit).
#pragma once

#include "kernel/TMTaskListeners.h"
#include "scheduling/ReminderWindow.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ITMKernel;
class ITMTask;
class ITMTaskManager;

class TTMReminderController : public IReminderCommands, public ITaskEventListener {
public:
    // Owns the window and listens to the task manager, so that a pending task
    // deleted elsewhere leaves at once; the controller must go before the kernel.
    TTMReminderController(ITMTaskManager* tasks, std::unique_ptr<IReminderWindow> window);
    ~TTMReminderController() override;
    TTMReminderController(const TTMReminderController&) = delete;
    TTMReminderController& operator=(const TTMReminderController&) = delete;

    // Steps that belong to other windows: the note editor saves a modified note
    // (asking first) before a command changes the task; the task editor opens
    // on a task and returns when it is closed.
    void SetSettleNoteHook(std::function<void()> hook) { m_settleNote = std::move(hook); }
    void SetEditTaskHook(std::function<void(ITMTask*)> hook) { m_editTask = std::move(hook); }

    IReminderWindow* Window() const { return m_window.get(); }

    // Lists the task unless a task with its identifier is already pending.
    void AddTask(ITMTask* task);
    // Shows the window and brings it to the front when tasks wait and it is hidden.
    void ShowIfPending();
    // Forgets every pending task and resets the window.
    void ClearAll();
    int PendingCount() const { return static_cast<int>(m_pending.size()); }
    // Brings a shown window to the front (the main window asks when it is shown).
    void BringToFront();

    // The window's commands; an identifier that is not pending does nothing.
    void ShowTaskDetails(const QString& idText) override;
    void Snooze(const QString& idText, double intervalDays) override;
    void WindowClosed() override;
    void CompleteTask(const QString& idText) override;
    void DeleteTask(const QString& idText) override;
    void EditTask(const QString& idText) override;

    // The task manager's notifications.
    void TaskAdded(ITMTask*, int) override {}
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanged(ITMTask*, int) override {}
    void TaskMoved(int, int) override {}
    void TasksReset() override;

private:
    ITMKernel* Kernel() const;
    // Position in the pending list, identifiers compared ignoring case; -1 when none.
    int IndexOfPending(const QString& idText) const;
    // Takes the task off the pending list and its row out of the window.
    void Forget(int index);
    void CloseIfNonePending();
    void SettleNote();

    ITMTaskManager* const m_tasks;  // not owned
    std::unique_ptr<IReminderWindow> m_window;
    std::vector<ITMTask*> m_pending;  // not owned; the task manager owns them
    std::function<void()> m_settleNote;
    std::function<void(ITMTask*)> m_editTask;
};
