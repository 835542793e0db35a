// What the task manager tells the views and the reminder engine, synchronously,
// inside the operation that changed the tasks.
//
// How an item model follows a manager (tasks here; categories, resources and
// assignments the same way):
//
// - Every notification of the task, category, resource and assignment managers
//   is sent inside a kernel update batch; a manager opens one itself when its
//   caller has not. The batch spans the whole change, so the notifications of a
//   change and the change itself end together.
// - A model keeps its own rows (the tasks it shows, in its order) and changes
//   them only when the outermost batch ends (IKernelClient::EndUpdate). It then
//   compares its rows with the manager's list as it stands and tells its views
//   of the differences: rows removed, moved, inserted. Between two batch ends
//   its rows are exactly what its views were told.
// - Inside a batch the notifications are news, not instructions: the indexes
//   they carry are positions in the manager's list at that moment, which may
//   differ from the model's rows. TaskAdded, TaskMoved and TasksReset say that
//   the rows will change at the end; TaskDeleting is the last moment the task
//   is valid, so a row showing it must let go of it then (the row itself stays
//   until the end, showing nothing); after TasksReset no task a row held is
//   valid; TaskChanged may be answered at once with a change of a row's data.
// - A model may skip the comparison when the batch brought no structural news
//   (TaskAdded, TaskDeleting, TaskMoved, TasksReset) and no load: reading a
//   database adds tasks without TaskAdded, and IKernelClient::AfterLoad, sent
//   inside the load's batch, is the news of that. A task from NewTask() is in
//   the manager's list before it is announced; such a model shows it from the
//   end of the batch in which NotifyAdded announced it.
//
// So a model never shows a task that was freed, and never changes its rows
// without telling its views first.
#pragma once

class ITMTask;

class ITaskEventListener {
public:
    virtual ~ITaskEventListener() = default;
    // A task was appended or inserted at index.
    virtual void TaskAdded(ITMTask* task, int index) = 0;
    // The task that stood at index has been removed and freed.
    virtual void TaskDeleted(int index) = 0;
    // The task at index is about to be removed; it is still valid.
    virtual void TaskDeleting(ITMTask* task, int index) = 0;
    virtual void TaskChanged(ITMTask* task, int index) = 0;
    virtual void TaskMoved(int fromIndex, int toIndex) = 0;
    // All tasks were removed at once.
    virtual void TasksReset() = 0;
};

// The part of the model that refers to tasks (the assignments). It is told
// before any listener hears TaskDeleting, so that the task's assignments are
// gone by then.
class ITaskFollower {
public:
    virtual ~ITaskFollower() = default;
    // The task is about to be freed; it is still valid.
    virtual void TaskRemoving(const ITMTask* task) = 0;
};

class IReminderListener {
public:
    virtual ~IReminderListener() = default;
    // A reminder pass over all tasks is finished.
    virtual void RemindersChecked() = 0;
    // The reminder of this task fires now.
    virtual void ReminderDue(ITMTask* task) = 0;
};
