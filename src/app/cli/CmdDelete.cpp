// tarvo delete FILE ID...: deletes tasks (with their assignments). Every id is
// checked first, so a mistyped one deletes nothing.
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

int RunDelete(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    std::vector<ITMTask*> tasks;
    for (const QString& id : invocation.Args().Positional().mid(1)) {
        ITMTask* task = TaskArgs::Task(kernel, id);
        // Two beginnings of one id, or the same id given twice, find the same task. Keeping it
        // once means it is deleted once and counted once in the message.
        if (std::find(tasks.begin(), tasks.end(), task) == tasks.end())
            tasks.push_back(task);
    }
    // Copied while the task still exists, for the message after the deletion. The minimum of two
    // arguments ensures a first task.
    const QString firstName = tasks.front()->GetName();
    {
        TKernelBatch batch(&kernel);
        // The index is looked up anew for each task, since a deletion can shift the positions of
        // those behind it.
        for (ITMTask* task : tasks)
            kernel.Tasks()->DeleteAt(kernel.Tasks()->IndexOf(task), false);
    }
    session.Save();
    invocation.Confirm(tasks.size() == 1
                           ? QCoreApplication::translate("CmdDelete", "Deleted task '%1'.").arg(firstName)
                           : QCoreApplication::translate("CmdDelete", "Deleted %1 tasks.").arg(tasks.size()));
    return 0;
}

}  // namespace

TCommandInfo DeleteCommand()
{
    return {QStringLiteral("delete"), QStringLiteral("FILE ID..."), QStringLiteral("Delete tasks."),
            WithPasswordOptions({}), 2, -1, &RunDelete};
}
