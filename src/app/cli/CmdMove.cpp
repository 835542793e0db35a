// tarvo move FILE ID --category NAME: puts a task into another category (a new
// top-level one when no category has that name).
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <QCoreApplication>

namespace {

// Everything that can be refused is checked before the first change: the option, the task, and
// whether the move would do anything.
int RunMove(TInvocation& invocation)
{
    if (!invocation.Args().Has(QStringLiteral("category")))
        throw UsageError(QCoreApplication::translate("CmdMove", "--category is required."));
    const QString target = invocation.Args().Value(QStringLiteral("category"));
    if (target.trimmed().isEmpty())
        throw InputError(QCoreApplication::translate("CmdMove", "You must select 'Category'"));
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    ITMTask* task = TaskArgs::Task(kernel, invocation.Args().Arg(1));
    // Looked up without creating, so that a move to the task's present category is refused before
    // anything changes. Null is no error here: FindOrCreateCategory makes the category below.
    const ITMCategory* existing = TaskArgs::FindCategory(kernel, target);
    if (existing && task->GetCategory() == existing)
        throw InputError(QCoreApplication::translate("CmdMove", "Task '%1' is already in category '%2'; nothing was changed.")
                             .arg(task->GetName(), existing->GetName()));
    // Declared outside the block because the confirmation needs the name after the batch has
    // closed.
    QString categoryName;
    {
        // One batch covers both making the category and assigning the task. The braces end it
        // before Save() runs.
        TKernelBatch batch(&kernel);
        ITMCategory* category = TaskArgs::FindOrCreateCategory(kernel, target);
        categoryName = category->GetName();
        kernel.Tasks()->SetCategoryFor({task->GetIdText()}, category->GetIdText());
    }
    // Saving comes before the confirmation, so a save that throws leaves no message claiming
    // success.
    session.Save();
    invocation.Confirm(QCoreApplication::translate("CmdMove", "Moved task '%1' to category '%2'.").arg(task->GetName(), categoryName));
    return 0;
}

}  // namespace

TCommandInfo MoveCommand()
{
    // The numbers 2 and 2 stand for FILE and ID; the category is an option and is not counted,
    // which is why RunMove itself checks that it was given.
    return {QStringLiteral("move"), QStringLiteral("FILE ID --category NAME"),
            QStringLiteral("Move a task into a category (made at the top level when none has that name)."),
            WithPasswordOptions({ValueOption(QStringLiteral("category"), QStringLiteral("NAME"), QStringLiteral("the category, by name or id; a new top-level one when none has that name"))}), 2, 2, &RunMove};
}
