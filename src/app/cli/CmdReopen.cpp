// tarvo reopen FILE ID: marks a done task not done, as unticking it in the
// task list does: its status becomes Open and a full completion is undone.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <QCoreApplication>

namespace {

int RunReopen(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    ITMTask* task = TaskArgs::Task(kernel, invocation.Args().Arg(1));
    if (!task->GetDone())
        throw InputError(QCoreApplication::translate("CmdReopen", "Task '%1' is not done; nothing was changed.").arg(task->GetName()));
    {
        TKernelBatch batch(&kernel);
        task->SetDone(false);
        kernel.Tasks()->NotifyChanged(task);
    }
    session.Save();
    invocation.Confirm(QCoreApplication::translate("CmdReopen", "Reopened task '%1'.").arg(task->GetName()));
    return 0;
}

}  // namespace

TCommandInfo ReopenCommand()
{
    return {QStringLiteral("reopen"), QStringLiteral("FILE ID"),
            QStringLiteral("Mark a done task not done again (status Open)."), WithPasswordOptions({}), 2, 2, &RunReopen};
}
