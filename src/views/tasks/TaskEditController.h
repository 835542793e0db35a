// What the task list asks of the task editor: a dialog for a new task and one
// for an existing task. The data module passes the editor it owns.
#pragma once

class ITMTask;

class ITaskEditController {
public:
    virtual ~ITaskEditController() = default;
    virtual void CreateNewTask() = 0;
    virtual void EditExistingTask(ITMTask* task) = 0;
};

// Told the focused task whenever the task grid's focus moves (none when
// nothing is focused): the note editor and the assignment list follow it.
class ITaskFocusListener {
public:
    virtual ~ITaskFocusListener() = default;
    virtual void FocusedTaskChanged(ITMTask* task) = 0;
};
