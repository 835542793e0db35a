/*
 * Carries out changes to the task list and tells the listeners about them, mostly inside a kernel
 * batch that spans both. New tasks enter the list silently and are announced by NotifyAdded once
 * filled in; edits to a task are announced by NotifyChanged. Single, selected and per-category
 * deletions meet in DeleteOne, which lets followers and listeners let go of the task while it is
 * still valid. Completing an occurrence of a repeating task combines these steps and then runs the
 * reminder pass, which works from ids because its listener may change the list.
 */
#include "kernel/TTMTaskManager.h"

#include "base/Clock.h"
#include "base/TextLines.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/Prompt.h"
#include "kernel/TMKernel.h"
#include "kernel/TMTaskListeners.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QUuid>

#include <algorithm>


TTMTaskManager::TTMTaskManager(ITMKernel* kernel)
    : ITMTaskManager(kernel)
{
}

TTMTaskManager::~TTMTaskManager() = default;

ITMTask* TTMTaskManager::NewTask()
{
    // The task is in the list from here on, but no listener has been told: the caller fills it in
    // and then calls NotifyAdded.
    TTMTask* task = m_list.AddNew();
    task->AttachToManager(this);
    return task;
}

ITMTask* TTMTaskManager::AdoptRead(std::unique_ptr<TTMTask> task)
{
    TTMTask* adopted = m_list.Adopt(std::move(task));
    adopted->AttachToManager(this);
    return adopted;
}

void TTMTaskManager::NotifyAdded(ITMTask* task)
{
    TKernelBatch batch(GetKernel());
    // Its own position: the last one, unless a caller made several tasks and
    // announces them in another order.
    const int index = IndexOf(task);
    m_listeners.ForEach([&](ITaskEventListener* l) { l->TaskAdded(task, index); });
}

void TTMTaskManager::NotifyChanged(ITMTask* task)
{
    TKernelBatch batch(GetKernel());
    const int index = IndexOf(task);
    m_listeners.ForEach([&](ITaskEventListener* l) { l->TaskChanged(task, index); });
}

ITMTask* TTMTaskManager::DuplicateTask(ITMTask* task)
{
    TKernelBatch batch(GetKernel());
    auto* copy = static_cast<TTMTask*>(NewTask());
    // The copy is filled and dated before NotifyAdded, so listeners are not handed a half-made
    // task. One clock reading serves all the dates.
    copy->AssignFrom(*task);
    const TDateTime now = Clock::Now();
    copy->SetDateCreated(now);
    copy->SetDateModified(now);
    copy->SetDateOpened(now);
    copy->SetDateCompleted(now);
    NotifyAdded(copy);
    return copy;
}

void TTMTaskManager::CopyAssignments(const ITMTask& from, ITMTask& to)
{
    ITMKernel* kernel = GetKernel();
    ITMAssignmentManager* assignments = kernel ? kernel->AssignmentManager() : nullptr;
    if (!assignments)
        return;
    // Only assigns; nothing that `to` already has is taken away here.
    for (ITMResource* resource : assignments->ResourcesOfTask(&from))
        assignments->Assign(&to, resource);
}

int TTMTaskManager::IndexOfId(const QString& idText) const
{
    // Exact text: a lower-case id names no task here.
    ITMTask* task = m_list.FindById(idText);
    if (!task || task->GetIdText() != idText)
        return -1;
    return IndexOf(task);
}

void TTMTaskManager::AddTasksFromText(const QString& categoryIdText, const QString& text)
{
    ITMKernel* kernel = GetKernel();
    ITMCategory* category = kernel && kernel->CategoryManager() ? kernel->CategoryManager()->FindById(categoryIdText)
                                                                : nullptr;
    if (!category)
        return;
    TKernelBatch batch(kernel);
    // Two passes: the tasks are all made and filled first, then announced in the order of the
    // lines. At the first TaskAdded the list therefore already holds tasks whose own announcement
    // is still to come.
    std::vector<ITMTask*> added;
    for (const QString& line : TextLines::Split(text)) {
        if (line.trimmed().isEmpty())
            continue;
        ITMTask* task = NewTask();
        task->SetName(line);
        task->SetCategory(category);
        added.push_back(task);
    }
    for (ITMTask* task : added)
        NotifyAdded(task);
}

void TTMTaskManager::DeleteOne(int index)
{
    // A -1 from IndexOf ends here, so callers may pass its result unchecked.
    if (index < 0 || index >= Count())
        return;
    TKernelBatch batch(GetKernel());
    ITMTask* task = m_list.Get(index);
    m_followers.ForEach([&](ITaskFollower* f) { f->TaskRemoving(task); });
    m_listeners.ForEach([&](ITaskEventListener* l) { l->TaskDeleting(task, index); });
    // The returned pointer is dropped at once, so `task` dangles after this line and TaskDeleted
    // carries only the position where it stood.
    m_list.Take(index);  // frees the task
    m_listeners.ForEach([&](ITaskEventListener* l) { l->TaskDeleted(index); });
}

bool TTMTaskManager::DeleteAt(int index, bool confirm)
{
    if (m_deleting)
        return false;
    // Refuses a second deletion that a window's confirmation box lets in; no
    // event loop runs here, so nothing else can re-enter halfway through.
    const QScopedValueRollback<bool> deleting(m_deleting, true);
    if (index < 0 || index >= Count())
        return false;
    if (confirm) {
        ITMKernel* kernel = GetKernel();
        IPrompt* prompt = kernel ? kernel->Prompt() : nullptr;
        const QString question = QCoreApplication::translate("TTMTaskManager", "Are you sure you want to delete this task?\n'%1'")
                                     .arg(m_list.Get(index)->GetName());
        // Without a prompt, a deletion that asks for confirmation is refused rather than carried
        // out unasked.
        if (!prompt || !prompt->Confirm(question))
            return false;
    }
    DeleteOne(index);
    return true;
}

void TTMTaskManager::DeleteSelected(const QStringList& idTexts)
{
    ITMKernel* kernel = GetKernel();
    IPrompt* prompt = kernel ? kernel->Prompt() : nullptr;
    if (!prompt || !prompt->Confirm(QCoreApplication::translate("TTMTaskManager", "Do you want to delete all selected tasks?")))
        return;
    // Opened only after the answer, so that this batch does not stay open while the question
    // waits.
    TKernelBatch batch(kernel);
    for (const QString& id : idTexts) {
        // A task listed twice, or deleted by a listener meanwhile, is not found.
        if (ITMTask* task = m_list.FindById(id))
            DeleteOne(IndexOf(task));
    }
}

void TTMTaskManager::DeleteByCategory(const QString& categoryIdText)
{
    QUuid target;
    if (!TTMBaseItem::ParseIdText(categoryIdText, &target) || TTMBaseItem::IdToText(target) != categoryIdText)
        return;  // the id text of no category matches it exactly
    TKernelBatch batch(GetKernel());
    // Runs backwards because a deletion shifts later positions down: after deleting 4, positions 0
    // to 3 still name the same tasks, while a forward walk would step over the task that moved
    // into 4.
    for (int i = Count() - 1; i >= 0; --i) {
        const ITMCategory* category = m_list.Get(i)->GetCategory();
        if (category && category->Id() == target)
            DeleteOne(i);
    }
}

void TTMTaskManager::Clear()
{
    TKernelBatch batch(GetKernel());
    // The kernel clears the assignments first; should anything still link a
    // task, drop the link rather than leave it pointing at a freed task.
    if (!m_followers.IsEmpty()) {
        const TListenerList<ITaskFollower>::TDelivery followers(m_followers);
        for (int i = 0; i < Count(); ++i)
            followers.ForEach([&](ITaskFollower* f) { f->TaskRemoving(m_list.Get(i)); });
    }
    // Frees the tasks in one go, without TaskDeleting or TaskDeleted for each; when listeners hear
    // TasksReset, no old task pointer is valid any more.
    m_list.Clear();
    m_listeners.ForEach([](ITaskEventListener* l) { l->TasksReset(); });
}

void TTMTaskManager::SetCategoryFor(const QStringList& idTexts, const QString& categoryIdText)
{
    ITMKernel* kernel = GetKernel();
    ITMCategory* category = kernel && kernel->CategoryManager() ? kernel->CategoryManager()->FindById(categoryIdText)
                                                                : nullptr;
    if (!category)
        return;
    TKernelBatch batch(kernel);
    // Unknown ids are skipped. Tasks already in the category are set and announced again, unlike
    // in SetStatusFor, which passes over tasks that have the status.
    for (const QString& id : idTexts) {
        ITMTask* task = m_list.FindById(id);
        if (!task)
            continue;
        task->SetCategory(category);
        NotifyChanged(task);
    }
}

void TTMTaskManager::SetStatusFor(TaskStatus status, const QStringList& idTexts)
{
    if (idTexts.isEmpty())
        return;
    TKernelBatch batch(GetKernel());
    for (const QString& id : idTexts) {
        ITMTask* task = m_list.FindById(id);
        if (!task || task->GetStatus() == status)
            continue;
        task->SetStatus(status);
        NotifyChanged(task);
    }
}

void TTMTaskManager::SetDueDateFor(const std::vector<ITMTask*>& tasks, TDateTime date)
{
    if (tasks.empty())
        return;
    TKernelBatch batch(GetKernel());
    for (ITMTask* task : tasks) {
        if (task->GetRecurrenceKind() != RuleKind::Once)
            continue;  // a repeating task keeps the dates of its series
        task->SetHasDueDate(true);
        // Only the day comes from `date`; the time of day stays the task's own. Given the 10th at
        // 15:00, a task due on the 3rd at 09:30 becomes due on the 10th at 09:30.
        task->SetDueDate(DateUtil::DateOf(date) + DateUtil::TimeOf(task->GetDueDate()));
        NotifyChanged(task);
    }
}

void TTMTaskManager::ToggleDone(int index)
{
    if (index < 0 || index >= Count())
        return;
    TKernelBatch batch(GetKernel());
    ITMTask* task = m_list.Get(index);
    task->SetDone(!task->GetDone());
    NotifyChanged(task);
}

bool TTMTaskManager::Move(int fromIndex, int toIndex)
{
    if (fromIndex < 0 || fromIndex >= Count() || toIndex < 0 || toIndex >= Count())
        return false;
    TKernelBatch batch(GetKernel());
    // The task at the larger position is taken out and put at the smaller one.
    m_list.MoveTask(std::max(fromIndex, toIndex), std::min(fromIndex, toIndex));
    m_listeners.ForEach([&](ITaskEventListener* l) { l->TaskMoved(fromIndex, toIndex); });
    return true;
}

void TTMTaskManager::RefreshAssignmentTexts(const std::function<void(ITMTask*)>& callback)
{
    ITMKernel* kernel = GetKernel();
    ITMAssignmentManager* assignments = kernel ? kernel->AssignmentManager() : nullptr;
    // Opens no batch and notifies no listener; the callback is how the caller hears of each task.
    // It runs even without an assignment manager, when the stored texts stay as they were.
    for (int i = 0; i < Count(); ++i) {
        ITMTask* task = m_list.Get(i);
        if (assignments) {
            task->StoreAssignedNamesText(assignments->AssignedNames(task));
            task->StoreAssignedDepartmentsText(assignments->AssignedDepartments(task));
        }
        if (callback)
            callback(task);
    }
}

void TTMTaskManager::CheckReminders()
{
    if (!m_reminderListener)
        return;
    const TDateTime now = Clock::Now();
    // The listener may run window messages (a sound playing), during which tasks
    // can be deleted or a nested pass can start. Walk the ids taken at the start
    // and look each task up again, so that no freed task and no stale position
    // is ever used; tasks deleted meanwhile are simply skipped.
    std::vector<QUuid> ids;
    ids.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        ids.push_back(m_list.Get(i)->Id());
    for (const QUuid& id : ids) {
        ITMTask* task = m_list.FindById(id);
        // The listener is tested again each time because ReminderDue may lead to its being
        // replaced or removed.
        if (task && task->CheckReminder(now) && m_reminderListener)
            m_reminderListener->ReminderDue(task);
    }
    if (m_reminderListener)
        m_reminderListener->RemindersChecked();
}

void TTMTaskManager::CompleteOccurrence(ITMTask* task)
{
    {
        // The inner block ends this batch before the reminder pass below, so that the pass works
        // on the finished change.
        TKernelBatch batch(GetKernel());
        ITMRecurrenceRule* rule = task->RecurrenceRules().FindByKind(task->GetRecurrenceKind());
        // Without a rule for the task's kind nothing changes, and the reminder pass is skipped as
        // well.
        if (!rule)
            return;

        bool last = false;
        if (rule->GetEndKind() == RuleEndKind::AfterCount) {
            // The count includes the occurrence being completed: 3 goes to 2, then to 1, and at 1
            // the series ends, so three occurrences get done in all.
            if (rule->GetEndAfterCount() < 2)
                last = true;
            else
                rule->SetEndAfterCount(rule->GetEndAfterCount() - 1);
        } else if (rule->GetEndKind() == RuleEndKind::OnDate) {
            const TDateTime next = rule->NextOccurrence(task->GetDueDate());
            last = ITMRecurrenceRule::CompareMinutes(rule->GetEndOnDate(), next) >= 0;
        }

        const TDateTime due = task->GetDueDate();
        if (last) {
            // The last occurrence needs no copy: the task itself leaves the series and is done.
            // Its due date was read before the kind changes and is set again afterwards, so it
            // survives the switch.
            task->SetRecurrenceKind(RuleKind::Once);
            task->SetDueDate(due);
            task->SetDone(true);
        } else {
            // The finished occurrence is split off as a one-time copy with the old due date, while
            // the original keeps its id and rule and lives on as the next occurrence.
            ITMTask* copy = NewTask();
            static_cast<TTMTask*>(copy)->AssignFrom(*task);
            copy->SetRecurrenceKind(RuleKind::Once);
            copy->SetDone(true);
            copy->SetDueDate(due);
            NotifyAdded(copy);

            // The series advances one step from its own start date and the progress is reset. The
            // alarm comes last, so that it is computed from the new state.
            rule->SetStartDate(rule->NextOccurrence(rule->GetStartDate()));
            task->SetStatus(TaskStatus::Created);
            task->SetComplete(0);
            task->SetActualTime(0);
            task->RecomputeAlarm();
        }
        NotifyChanged(task);
    }
    CheckReminders();
}
