// tarvo modify FILE ID... [options]: changes tasks as the task editor's OK
// does: the task is read into a draft, the options change the draft as the
// editor's controls would (status and completion move each other, a
// repeating task is reminded before its due date), the editor's checks run,
// and the draft is written back in the editor's order. All tasks or none: a
// task the options do not suit leaves every task unchanged.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/RecurrenceArgs.h"
#include "cli/ReminderArgs.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "cli/TaskFieldArgs.h"
#include "cli/TaskSnapshot.h"
#include "document/TMFacade.h"
#include "document/TaskDraft.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <QCoreApplication>

#include <algorithm>

#include <vector>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CmdModify", text);
}

std::vector<TOptionInfo> ModifyOptions()
{
    return TaskFieldArgs::EditOptions(TaskFieldArgs::Mode::Modify);
}

bool AnyChangeAsked(const TCommandLine& args)
{
    for (const TOptionInfo& option : ModifyOptions()) {
        if (args.Has(option.Name))
            return true;
    }
    return false;
}

struct TRequest {
    RecurrenceArgs::TRequest repeat;
    ReminderArgs::TRequest remind;
    std::optional<TDateTime> due;
};

// The options as they apply to one task: the draft the editor would hold
// when the user pressed OK.
TTaskDraft DraftFor(const ITMTask& task, const TCommandLine& args, const TRequest& request, TTMFacade& kernel)
{
    TTaskDraft draft;
    draft.ReadFrom(task);
    TaskFieldArgs::Apply(args, draft);
    TaskFieldArgs::ApplyCategory(args, kernel, draft);
    RecurrenceArgs::Apply(request.repeat, request.due, draft);
    if (!draft.hasDueDate && draft.recurrenceKind != RuleKind::Once)
        throw InputError(Tr("A repeating task needs a due date; give --no-repeat as well."));
    ReminderArgs::Apply(request.remind, draft);
    if (const auto problem = draft.Check())
        throw InputError(problem->message);
    return draft;
}

// The fields that completing an occurrence resets or moves on.
QStringList OccurrenceFields()
{
    return {QStringLiteral("status"), QStringLiteral("complete"), QStringLiteral("done"), QStringLiteral("due"),
            QStringLiteral("repeat"),  QStringLiteral("actual"),   QStringLiteral("reminder")};
}

QString NextDueLine(const ITMTask& task)
{
    return Tr("Completed an occurrence of task '%1'; it is next due %2.")
        .arg(task.GetName(), DateUtil::MinuteText(task.GetDueDate()));
}

int RunModify(TInvocation& invocation)
{
    const TCommandLine& args = invocation.Args();
    if (!AnyChangeAsked(args))
        throw UsageError(Tr("Give at least one field to change."));
    TRequest request;
    request.repeat = RecurrenceArgs::Read(args);
    request.remind = ReminderArgs::Read(args);
    request.due = TaskFieldArgs::Due(args);
    // Values that no task would accept are refused before the file is opened.
    {
        TTaskDraft scratch;
        TaskFieldArgs::Apply(args, scratch);
    }

    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    std::vector<ITMTask*> tasks;
    for (const QString& id : args.Positional().mid(1)) {
        ITMTask* task = TaskArgs::Task(kernel, id);
        if (std::find(tasks.begin(), tasks.end(), task) == tasks.end())
            tasks.push_back(task);
    }
    std::vector<TTaskDraft> drafts;
    for (const ITMTask* task : tasks)
        drafts.push_back(DraftFor(*task, args, request, kernel));

    QStringList lines;
    QStringList unchanged;
    for (size_t i = 0; i < tasks.size(); ++i) {
        ITMTask& task = *tasks[i];
        const TTaskSnapshot before(task);
        const int taskCount = kernel.Tasks()->Count();
        drafts[i].Update(kernel, task);
        // A repeating task set done records the occurrence as a task of its
        // own and starts over on its next due date: one line says all that.
        const bool occurrenceCompleted = kernel.Tasks()->Count() > taskCount;
        QStringList changes = TTaskSnapshot::ChangeLines(before, TTaskSnapshot(task),
                                                         occurrenceCompleted ? OccurrenceFields() : QStringList());
        if (occurrenceCompleted)
            changes << NextDueLine(task);
        if (changes.isEmpty())
            unchanged << task.GetName();
        lines << changes;
    }
    if (lines.isEmpty()) {
        throw InputError(tasks.size() == 1
                             ? Tr("Task '%1' already has these values; nothing was changed.").arg(unchanged.first())
                             : Tr("The tasks already have these values; nothing was changed."));
    }
    session.Save();
    for (const QString& line : lines)
        invocation.Confirm(line);
    return 0;
}

}  // namespace

TCommandInfo ModifyCommand()
{
    return {QStringLiteral("modify"),
            QStringLiteral("FILE ID... [--name TEXT] [--category NAME] [--priority P] [--status S] [--complete 0-100] "
                           "[--due DATE | --no-due] [--note TEXT] [--url TEXT] [--estimated DURATION] "
                           "[--actual DURATION] [--repeat hourly|daily|weekly|monthly|yearly [--every N] [--on DAYS] "
                           "[--day 1-31] [--week-of-month WEEKS] [--months MONTHS] [--until DATE | --times N | "
                           "--no-end] | --no-repeat] [--remind-at DATE | --remind-before DURATION | --no-remind] "
                           "[--remind-email ADDRESSES] [--remind-sound FILE]"),
            QStringLiteral("Change tasks as the task editor does; one line for each change (exit code 1 when "
                           "nothing would change)."),
            WithPasswordOptions(ModifyOptions()),
            2,
            -1,
            &RunModify};
}
