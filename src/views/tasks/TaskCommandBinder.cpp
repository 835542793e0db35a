// The data module's task actions bound to the task list's commands: each gets
// an update hook (its enabled state) and an execute hook.
#include "views/tasks/TMTaskViewController.h"

#include "base/Edition.h"
#include "kernel/Prompt.h"
#include "kernel/TMTaskManager.h"
#include "views/controllers/ActionHooks.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// One row of the table in BindCommands. The member pointers name no object; the hooks call them on
// the controller that did the binding. A null enabled means the command has no condition of its
// own.
struct TCommand {
    const char* actionName;
    bool (TTMTaskViewController::*enabled)() const;
    void (TTMTaskViewController::*execute)();
};

}  // namespace

// A provider that is set has the last word: even when it returns empty text, the desktop clipboard
// is not asked.
QString TTMTaskViewController::ClipboardText() const
{
    if (m_clipboardText)
        return m_clipboardText();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

// May show a message, so it belongs in the execution of a command and not in an enabled rule,
// which has to stay silent.
ITMCategory* TTMTaskViewController::TargetCategory() const
{
    ITMCategory* category = m_categoryProvider ? m_categoryProvider() : nullptr;
    if (!category && Kernel() && Kernel()->Prompt())
        Kernel()->Prompt()->Inform(QCoreApplication::translate(
            "TTMTaskViewController", "In the beginning you necessary to choose category for insertion."));
    return category;
}

// The category is left out of the rule on purpose of use: without one the command stays enabled,
// and executing it tells the user to choose one.
bool TTMTaskViewController::CanPasteNewTasksFromText() const
{
    return IsTaskViewActive() && !ClipboardText().isEmpty();
}

void TTMTaskViewController::PasteNewTasksFromText()
{
    if (!m_taskManager)
        return;
    // Asked before the text is looked at, so the message about a missing category appears even
    // when the clipboard is empty.
    const ITMCategory* category = TargetCategory();
    const QString text = ClipboardText();
    if (category && !text.isEmpty())
        m_taskManager->AddTasksFromText(category->GetIdText(), text);
}

bool TTMTaskViewController::CanSendTasksToResources() const
{
    // An unset handler counts as false here, which keeps the command disabled until
    // SetSendTasksHandler has been called.
    return m_sendTasks && IsTeamEdition() && IsTaskViewActive() && HasSelection();
}

void TTMTaskViewController::SendTasksToResources()
{
    // The rule is tested again because a direct call does not pass through the update hook, and
    // calling an empty std::function would throw.
    if (CanSendTasksToResources())
        m_sendTasks(SelectedTaskList());
}

// The hooks capture this controller, so they must not run after it is destroyed. An empty lookup
// binds nothing.
void TTMTaskViewController::BindCommands(const TActionLookup& lookup)
{
    if (!lookup)
        return;
    static const TCommand commands[] = {
        {"ActionNewTask", &TTMTaskViewController::CanNewTask, &TTMTaskViewController::NewTask},
        {"ActionEditTask", &TTMTaskViewController::CanEditTask, &TTMTaskViewController::EditTask},
        {"ActionDeleteTask", &TTMTaskViewController::CanDeleteTasks, &TTMTaskViewController::DeleteTasks},
        {"ActionTaskMoveUp", &TTMTaskViewController::CanMoveTaskUp, &TTMTaskViewController::MoveTaskUp},
        {"ActionTaskMoveDown", &TTMTaskViewController::CanMoveTaskDown, &TTMTaskViewController::MoveTaskDown},
        {"ActionTaskListClearSorting", nullptr, &TTMTaskViewController::ClearSorting},
        {"ActionPriorityUp", &TTMTaskViewController::CanIncreasePriority, &TTMTaskViewController::IncreasePriority},
        {"ActionDecreasePriority", &TTMTaskViewController::CanDecreasePriority,
            &TTMTaskViewController::DecreasePriority},
        {"ActionPasteFromClipboard", &TTMTaskViewController::CanPasteNewTasksFromText,
            &TTMTaskViewController::PasteNewTasksFromText},
        {"ActionSendTaskToResource", &TTMTaskViewController::CanSendTasksToResources,
            &TTMTaskViewController::SendTasksToResources},
    };
    for (const TCommand& command : commands) {
        QAction* action = lookup(QString::fromLatin1(command.actionName));
        // A name the lookup does not know is skipped, and the remaining commands are still bound.
        if (!action)
            continue;
        TActionHooks* hooks = TActionHooks::Of(action);
        // Copied out of the row so that the hook holds just the member pointer; the rule itself is
        // evaluated anew on each update.
        const auto enabled = command.enabled;
        hooks->SetOnUpdate([this, enabled](QAction* sender) {
            // The data module adds "a database is open" itself.
            sender->setEnabled(enabled ? (this->*enabled)() : true);
        });
        const auto execute = command.execute;
        hooks->SetOnExecute([this, execute](QAction*) { (this->*execute)(); });
    }
    // Visibility is set once, at binding, while the enabled state follows the update hook.
    if (QAction* send = lookup(QStringLiteral("ActionSendTaskToResource")))
        send->setVisible(IsTeamEdition());
    // The date itself comes from the context menu's date picker; the action
    // only says whether the picker may be used.
    if (QAction* due = lookup(QStringLiteral("ActionSetDueDateForTasks"))) {
        TActionHooks::Of(due)->SetOnUpdate([this](QAction* sender) { sender->setEnabled(CanSetDueDate()); });
    }
    // These three get no hooks here but are handed to SetAction under their indexes 101 to 103.
    // Unlike in the loop above, the lookup's result is passed on without a null test.
    SetAction(ActionDuplicateTask, lookup(QStringLiteral("ActionTaskView_DuplicateTask")));
    SetAction(ActionCopyTasks, lookup(QStringLiteral("ActionTaskView_CopyTasks")));
    SetAction(ActionPasteTasks, lookup(QStringLiteral("ActionTaskView_PasteTasks")));
}
