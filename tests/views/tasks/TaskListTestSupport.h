// A real kernel with an in-memory database, a few helpers to make tasks and
// categories, and the data module's task actions as plain QActions found by
// object name, for the task list's tests.
#pragma once

#include "support/ScriptedPrompt.h"

#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "kernel/Clipboard.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "views/controllers/ActionHooks.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TMTaskViewController.h"
#include "views/tasks/TaskListView.h"

#include <QAction>

#include <map>
#include <memory>

namespace tasktest {

// TActionSet makes one QAction for each entry. A command used by a test must be listed here: the
// lookup gives null for other names, and Enabled and Trigger use its result without a null check.
inline const char* const CommandNames[] = {"ActionNewTask", "ActionEditTask", "ActionDeleteTask", "ActionTaskMoveUp",
    "ActionTaskMoveDown", "ActionTaskListClearSorting", "ActionPriorityUp", "ActionDecreasePriority",
    "ActionSetDueDateForTasks", "ActionSendTaskToResource", "ActionPasteFromClipboard", "ActionTaskView_DuplicateTask",
    "ActionTaskView_CopyTasks", "ActionTaskView_PasteTasks", "ActionExpandAll", "ActionCollapseAll",
    "ActionAlwaysExpand"};

// Records what the task list asked of the editor.
class TRecordingEditor : public ITaskEditController {
public:
    void CreateNewTask() override { ++created; }
    // Keeps the pointer and leaves the task as it is, so a test can check which task was handed
    // over and how often.
    void EditExistingTask(ITMTask* task) override { edited.push_back(task); }
    int created = 0;
    std::vector<ITMTask*> edited;
};

// The data module's actions, each an action of its object name.
class TActionSet {
public:
    TActionSet()
    {
        for (const char* name : CommandNames) {
            auto action = std::make_unique<QAction>(QString::fromLatin1(name));
            action->setObjectName(QString::fromLatin1(name));
            m_actions[QString::fromLatin1(name)] = std::move(action);
        }
    }
    // Serves as the view's action lookup as well as the tests'. The map keeps ownership, so
    // callers must not delete what they get.
    QAction* operator()(const QString& name) const
    {
        const auto found = m_actions.find(name);
        return found == m_actions.end() ? nullptr : found->second.get();
    }
    // The action's state after its update hook ran.
    bool Enabled(const char* name) const
    {
        QAction* action = (*this)(QString::fromLatin1(name));
        // The hook works out the state on demand. Without this call isEnabled would report
        // whatever the previous update left.
        TActionHooks::Update(action);
        return action->isEnabled();
    }

    // As the data module runs it: the state first, then the command when enabled.
    void Trigger(const char* name) const
    {
        QAction* action = (*this)(QString::fromLatin1(name));
        TActionHooks::Update(action);
        // QAction::trigger does nothing on a disabled action, so a blocked command passes silently
        // here. Tests that depend on the command running assert Enabled first.
        action->trigger();
    }

private:
    std::map<QString, std::unique_ptr<QAction>> m_actions;
};

class TTaskListFixture {
public:
    TTaskListFixture()
        : kernel(&prompt, &clipboard)
    {
        kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
        // The lookup and the category provider below both capture this, so the fixture must stay
        // at the address where it was built.
        view = std::make_unique<TTaskListView>(&kernel, [this](const QString& name) { return actions(name); });
        view->resize(1000, 600);
        ctrl()->SetEditController(&editor);
        // The field is read at each call, so a test can set or change chosenCategory later without
        // a new provider. Null stands for no category chosen.
        ctrl()->SetCategoryProvider([this] { return chosenCategory; });
    }

    TTMTaskViewController* ctrl() const { return view->Controller(); }
    TableGrid* grid() const { return view->Grid(); }
    ITMTaskManager* tasks() const { return kernel.TaskManager(); }
    ITMCategory* firstCategory() const { return kernel.CategoryManager()->Root()->Child(0); }

    // The priority is cast to the enum without a range check; the tests pass 0 to 5. Without a
    // category the task goes into the root's first child.
    ITMTask* AddTask(const QString& name, int priority = 2, ITMCategory* category = nullptr)
    {
        // The batch closes on return, after the setters and NotifyAdded, so they reach the view
        // together. Inside a caller's batch the refresh waits for the outer one.
        TKernelBatch batch(&kernel);
        ITMTask* task = tasks()->NewTask();
        task->SetName(name);
        task->SetPriority(static_cast<TaskPriority>(priority));
        task->SetCategory(category ? category : firstCategory());
        tasks()->NotifyAdded(task);
        return task;
    }
    ITMCategory* AddCategory(ITMCategory* parent, const QString& name)
    {
        TKernelBatch batch(&kernel);
        ITMCategory* category = parent->AddChild();
        category->SetName(name);
        kernel.CategoryManager()->NotifyAdded(category);
        return category;
    }
    // Names count from 0, so four tasks are Task 0 to Task 3. Each call closes its own batch, and
    // the last task made ends up focused.
    std::vector<ITMTask*> AddTasks(int count)
    {
        std::vector<ITMTask*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(AddTask(QStringLiteral("Task %1").arg(i)));
        return made;
    }
    QString FocusedName() const
    {
        const ITMTask* task = ctrl()->FocusedTask();
        return task ? task->GetName() : QString();
    }
    QStringList SelectedNames() const
    {
        QStringList names;
        for (const ITMTask* task : ctrl()->SelectedTaskList())
            names << task->GetName();
        return names;
    }
    // The index is the task's place in the task manager and not its row on screen, so this works
    // in a sorted or grouped grid too.
    void Focus(const ITMTask* task) const { ctrl()->SetFocusedTaskIndex(tasks()->IndexOfId(task->GetIdText())); }

    // The order of these members matters. The kernel is built from the addresses of prompt and
    // clipboard, and the view uses the kernel, actions and editor. Members are destroyed in
    // reverse order, so the view goes first while everything it points to still exists.
    TScriptedPrompt prompt;
    TMemoryClipboard clipboard;
    TTMFacade kernel;
    TActionSet actions;
    TRecordingEditor editor;
    ITMCategory* chosenCategory = nullptr;
    std::unique_ptr<TTaskListView> view;
};

}  // namespace tasktest
