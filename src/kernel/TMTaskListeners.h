// What the task manager tells the views and the reminder engine, synchronously,
// inside the operation that changed the tasks.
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

class IReminderListener {
public:
    virtual ~IReminderListener() = default;
    // A reminder pass over all tasks is finished.
    virtual void RemindersChecked() = 0;
    // The reminder of this task fires now.
    virtual void ReminderDue(ITMTask* task) = 0;
};
