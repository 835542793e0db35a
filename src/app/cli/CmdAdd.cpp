// tarvo add FILE --name TEXT [...]: creates a task the way the task editor's
// "Create Task" does: the editor's defaults, its validation messages, its
// duration syntax, and its order of writing the fields back into the task.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/RecurrenceArgs.h"
#include "cli/ReminderArgs.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "cli/TaskFieldArgs.h"
#include "document/TMFacade.h"
#include "document/TaskDraft.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>

namespace {

// Never returns: the draft's problem becomes an input error, which ends the command with the usage
// exit code but prints no usage line.
void Refuse(const TTaskDraft::Problem& problem)
{
    throw InputError(problem.message);
}

// Everything that can be refused is checked before the database is opened.
TTaskDraft ReadArguments(const TCommandLine& args)
{
    TTaskDraft draft;
    draft.name = args.Value(QStringLiteral("name"));
    // Only a problem with the name is refused here. The draft is still without its other values,
    // so a problem with another field is left to the second Check in RunAdd.
    if (const auto problem = draft.Check(); problem && problem->field == TTaskDraft::Field::Name)
        Refuse(*problem);
    TaskFieldArgs::Apply(args, draft);
    return draft;
}

int RunAdd(TInvocation& invocation)
{
    const TCommandLine& args = invocation.Args();
    TTaskDraft draft = ReadArguments(args);
    const RecurrenceArgs::TRequest repeat = RecurrenceArgs::Read(args);
    const ReminderArgs::TRequest remind = ReminderArgs::Read(args);
    // Opened only after all three readers have accepted the options, so a mistyped one fails
    // without touching the database.
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    draft.LoadRecurrenceHistory(AppPaths::ForApplication().RecurrenceFile());
    RecurrenceArgs::Apply(repeat, TaskFieldArgs::Due(args), draft);
    ReminderArgs::Apply(remind, draft);
    const QString categoryText = args.Value(QStringLiteral("category"));
    // A name that matches no category creates one in the kernel, ahead of the task itself.
    draft.categoryId = categoryText.isEmpty() ? TTaskDraft::DefaultCategoryId(kernel)
                                              : TaskArgs::FindOrCreateCategory(kernel, categoryText)->GetIdText();
    // This Check sees the whole draft, with recurrence, reminder and category filled in. A refusal
    // leaves by exception, before Create and Save.
    if (const auto problem = draft.Check())
        Refuse(*problem);
    const ITMTask* task = draft.Create(kernel);
    // Saving comes before printing, so an id on standard output belongs to a task that was saved.
    session.Save();
    TOutput& out = invocation.Out();
    // If standard output then fails, the runner prints this note to standard error; the user still
    // learns the id and need not add the task again.
    out.SetNoteIfLost(QCoreApplication::translate("CmdAdd", "the task was saved with the id %1").arg(task->GetIdText()));
    out << task->GetIdText() << '\n';
    return 0;
}

}  // namespace

TCommandInfo AddCommand()
{
    // Both counts are 1 because FILE is the only positional argument; the name comes from --name.
    return {QStringLiteral("add"),
            QStringLiteral("FILE --name TEXT [--category NAME] [--priority P] [--status S] "
                           "[--due \"yyyy-mm-dd hh:mm\"] [--note TEXT] [--url TEXT] [--estimated DURATION] "
                           "[--repeat hourly|daily|weekly|monthly|yearly [--every N] [--on DAYS] [--day 1-31] "
                           "[--week-of-month WEEKS] [--months MONTHS] [--until DATE | --times N]] "
                           "[--remind-at DATE | --remind-before DURATION] [--remind-email ADDRESSES] "
                           "[--remind-sound FILE]"),
            QStringLiteral("Create a task as the task editor does and print its id (durations such as 2.5d, 3h "
                           "or 90 minutes)."),
            WithPasswordOptions(TaskFieldArgs::EditOptions(TaskFieldArgs::Mode::Add)),
            1,
            1,
            &RunAdd};
}
