#include "scheduling/TMReminderController.h"

#include "base/Clock.h"
#include "kernel/TMKernel.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"

TTMReminderController::TTMReminderController(ITMTaskManager* tasks, std::unique_ptr<IReminderWindow> window)
    : m_tasks(tasks)
    , m_window(std::move(window))
{
    m_window->SetCommands(this);
    m_tasks->AddListener(this);
}

TTMReminderController::~TTMReminderController()
{
    m_tasks->RemoveListener(this);
    m_window->SetCommands(nullptr);
}

ITMKernel* TTMReminderController::Kernel() const
{
    return m_tasks->GetKernel();
}

int TTMReminderController::IndexOfPending(const QString& idText) const
{
    if (idText.isEmpty())
        return -1;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i]->GetIdText().compare(idText, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void TTMReminderController::Forget(int index)
{
    const QString idText = m_pending[static_cast<size_t>(index)]->GetIdText();
    m_pending.erase(m_pending.begin() + index);
    m_window->RemoveRow(idText);
}

void TTMReminderController::CloseIfNonePending()
{
    if (m_pending.empty() && m_window->IsShown())
        m_window->CloseWindow();
}

void TTMReminderController::SettleNote()
{
    if (m_settleNote)
        m_settleNote();
}

void TTMReminderController::AddTask(ITMTask* task)
{
    // A reminder that arrives twice is listed once.
    if (!task || IndexOfPending(task->GetIdText()) >= 0)
        return;
    m_pending.push_back(task);
    m_window->AddRow(task->GetIdText(), task->GetName());
}

void TTMReminderController::ShowIfPending()
{
    if (m_pending.empty() || m_window->IsShown())
        return;
    m_window->ShowWindow();
    m_window->BringToFront();
}

void TTMReminderController::ClearAll()
{
    m_pending.clear();
    m_window->ResetWindow();
}

void TTMReminderController::BringToFront()
{
    if (m_window->IsShown())
        m_window->BringToFront();
}

void TTMReminderController::WindowClosed()
{
    // The alarms were cleared when they fired, so closing dismisses the tasks.
    ClearAll();
}

void TTMReminderController::ShowTaskDetails(const QString& idText)
{
    if (idText.isEmpty()) {
        m_window->ShowDueText(QString());
        m_window->ShowNote(QString());
        return;
    }
    const int index = IndexOfPending(idText);
    if (index < 0)
        return;
    const ITMTask* task = m_pending[static_cast<size_t>(index)];
    // A task without due date shows none (its stored date means nothing).
    m_window->ShowDueText(task->DueDateText());
    m_window->ShowNote(task->RtfNote());
}

void TTMReminderController::Snooze(const QString& idText, double intervalDays)
{
    const int index = IndexOfPending(idText);
    if (index < 0)
        return;
    ITMTask* task = m_pending[static_cast<size_t>(index)];
    const TDateTime alarm = m_window->SnoozeMode() == TSnoozeMode::In ? Clock::Now() + intervalDays
                                                                       : m_window->SnoozeDateTime();
    Forget(index);
    {
        TKernelBatch batch(Kernel());
        // The alarm fires once at the snoozed instant; it is not computed from
        // the reminder kind.
        task->SetReminderOn(true);
        task->SetReminderDateTime(alarm);
        m_tasks->NotifyChanged(task);
    }
    CloseIfNonePending();
}

void TTMReminderController::CompleteTask(const QString& idText)
{
    if (idText.isEmpty())
        return;
    SettleNote();
    const int index = IndexOfPending(idText);
    if (index < 0)
        return;
    ITMTask* task = m_pending[static_cast<size_t>(index)];
    const QString taskId = task->GetIdText();
    // Off the list before the task changes: completing a repeating task runs a
    // reminder pass, and the next occurrence's reminder, if it is already due,
    // must be listed again rather than swallowed as a duplicate.
    Forget(index);
    {
        TKernelBatch batch(Kernel());
        task->SetDone(true);
        // That pass may play a sound while the user deletes tasks: look the task up again.
        if (ITMTask* still = m_tasks->FindById(taskId))
            m_tasks->NotifyChanged(still);
    }
    CloseIfNonePending();
}

void TTMReminderController::DeleteTask(const QString& idText)
{
    if (idText.isEmpty())
        return;
    SettleNote();
    const int index = IndexOfPending(idText);
    if (index < 0)
        return;
    const QString taskId = m_pending[static_cast<size_t>(index)]->GetIdText();
    {
        TKernelBatch batch(Kernel());
        // The manager asks first; when the task goes, TaskDeleting takes it off
        // the list and out of the window.
        m_tasks->DeleteAt(m_tasks->IndexOfId(taskId), true);
    }
    CloseIfNonePending();
}

void TTMReminderController::EditTask(const QString& idText)
{
    if (idText.isEmpty())
        return;
    SettleNote();
    if (IndexOfPending(idText) < 0)
        return;
    if (ITMTask* task = m_tasks->FindById(idText); task && m_editTask)
        m_editTask(task);
    // The editor may have changed the due date or the note, or deleted the task.
    ShowTaskDetails(idText);
    CloseIfNonePending();
}

void TTMReminderController::TaskDeleting(ITMTask* task, int)
{
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i] == task) {
            Forget(static_cast<int>(i));
            CloseIfNonePending();
            return;
        }
    }
}

void TTMReminderController::TasksReset()
{
    // Every task is already freed: forget them without looking at them.
    ClearAll();
    CloseIfNonePending();
}
