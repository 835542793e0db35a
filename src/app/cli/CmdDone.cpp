// tarvo done FILE ID: marks a task done; a repeating task records the finished
// occurrence as a done task of its own and moves on to its next due date.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <QCoreApplication>

namespace {

int RunDone(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    ITMTask* task = TaskArgs::Task(kernel, invocation.Args().Arg(1));
    const QString name = task->GetName();
    if (task->GetDone())
        throw InputError(QCoreApplication::translate("CmdDone", "Task '%1' is already done; nothing was changed.").arg(name));
    {
        TKernelBatch batch(&kernel);
        task->SetDone(true);
        kernel.Tasks()->NotifyChanged(task);
    }
    session.Save();
    invocation.Confirm(QCoreApplication::translate("CmdDone", "Completed task '%1'.").arg(name));
    return 0;
}

}  // namespace

TCommandInfo DoneCommand()
{
    return {QStringLiteral("done"), QStringLiteral("FILE ID"),
            QStringLiteral("Mark a task done (a repeating task completes its occurrence and moves on)."),
            WithPasswordOptions({}), 2, 2, &RunDone};
}
