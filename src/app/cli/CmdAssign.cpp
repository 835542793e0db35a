// tarvo assign FILE ID RESOURCE... and tarvo unassign FILE ID RESOURCE...:
// give a task to people or take it from them (RESOURCE: an id or a name).
// A pair that is already as asked changes nothing; when no pair changes, the
// command says so and fails, as every command that would change nothing.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/ResourceArgs.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "document/TMFacade.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CmdAssign", text);
}

int Run(TInvocation& invocation, bool assign)
{
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    ITMTask* task = TaskArgs::Task(kernel, invocation.Args().Arg(1));
    std::vector<ITMResource*> people;
    for (const QString& idOrName : invocation.Args().Positional().mid(2)) {
        ITMResource* resource = ResourceArgs::Resource(kernel, idOrName);
        if (std::find(people.begin(), people.end(), resource) == people.end())
            people.push_back(resource);
    }
    ITMAssignmentManager& assignments = *kernel.AssignmentManager();
    QStringList lines;
    {
        TKernelBatch batch(&kernel);
        for (ITMResource* resource : people) {
            if (assignments.IsAssigned(task, resource) == assign)
                continue;
            if (assign) {
                assignments.Assign(task, resource);
                lines << Tr("Assigned task '%1' to %2.").arg(task->GetName(), resource->GetName());
            } else {
                assignments.Unassign(task, resource);
                lines << Tr("Took task '%1' from %2.").arg(task->GetName(), resource->GetName());
            }
        }
        if (!lines.isEmpty()) {
            kernel.Tasks()->NotifyChanged(task);
        }
    }
    if (lines.isEmpty())
        throw InputError((assign ? Tr("Task '%1' is already assigned to them; nothing was changed.")
                                 : Tr("Task '%1' is not assigned to them; nothing was changed."))
                             .arg(task->GetName()));
    session.Save();
    for (const QString& line : lines)
        invocation.Confirm(line);
    return 0;
}

}  // namespace

TCommandInfo AssignCommand()
{
    return {QStringLiteral("assign"), QStringLiteral("FILE ID RESOURCE..."),
            QStringLiteral("Assign the task to people (RESOURCE: an id or a name)."), WithPasswordOptions({}), 3, -1,
            [](TInvocation& invocation) { return Run(invocation, true); }};
}

TCommandInfo UnassignCommand()
{
    return {QStringLiteral("unassign"), QStringLiteral("FILE ID RESOURCE..."),
            QStringLiteral("Take the task from people (RESOURCE: an id or a name)."), WithPasswordOptions({}), 3, -1,
            [](TInvocation& invocation) { return Run(invocation, false); }};
}
