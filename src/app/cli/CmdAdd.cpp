// tarvo add FILE --name TEXT [...]: creates a task the way the task editor's
// "Create Task" does: the editor's defaults, its validation messages, its
// duration syntax, and its order of writing the fields back into the task.
#include "base/DurationText.h"
#include "base/TextLines.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/DateArguments.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "document/TMFacade.h"
#include "document/TaskDraft.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TaskCodes.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>

namespace {

constexpr double kMinutesPerDay = 1440.0;

void Refuse(const TTaskDraft::Problem& problem)
{
    throw InputError(problem.message);
}

// Everything that can be refused is checked before the database is opened.
TTaskDraft ReadArguments(const TCommandLine& args)
{
    TTaskDraft draft;
    draft.name = args.Value(QStringLiteral("name"));
    if (const auto problem = draft.Check(); problem && problem->field == TTaskDraft::Field::Name)
        Refuse(*problem);
    if (args.Has(QStringLiteral("category")) && args.Value(QStringLiteral("category")).trimmed().isEmpty())
        Refuse(TTaskDraft::ProblemWith(TTaskDraft::Field::Category));
    if (args.Has(QStringLiteral("priority")))
        draft.priority = TaskArgs::Priority(args.Value(QStringLiteral("priority")), QStringLiteral("priority"));
    if (args.Has(QStringLiteral("status")))
        draft.ChangeStatus(TaskArgs::Status(args.Value(QStringLiteral("status")), QStringLiteral("status")));
    if (args.Has(QStringLiteral("due"))) {
        draft.hasDueDate = true;
        draft.onceDue = TaskArgs::DateTime(args.Value(QStringLiteral("due")), QStringLiteral("due"));
    }
    if (args.Has(QStringLiteral("note")))
        draft.plainNote = draft.richNote = TextLines::Split(args.Value(QStringLiteral("note")));
    draft.url = args.Value(QStringLiteral("url"));
    if (args.Has(QStringLiteral("estimated"))) {
        qint64 minutes = 0;
        QString error;
        if (!DurationText::ParseMinutes(args.Value(QStringLiteral("estimated")), &minutes, &error))
            throw InputError(QStringLiteral("--estimated: %1").arg(error));
        draft.estimatedDays = static_cast<double>(minutes) / kMinutesPerDay;
    }
    return draft;
}

int RunAdd(TInvocation& invocation)
{
    TTaskDraft draft = ReadArguments(invocation.Args());
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    draft.LoadRecurrenceHistory(AppPaths::ForApplication().RecurrenceFile());
    const QString categoryText = invocation.Args().Value(QStringLiteral("category"));
    draft.categoryId = categoryText.isEmpty() ? TTaskDraft::DefaultCategoryId(kernel)
                                              : TaskArgs::FindOrCreateCategory(kernel, categoryText)->GetIdText();
    if (const auto problem = draft.Check())
        Refuse(*problem);
    const ITMTask* task = draft.Create(kernel);
    session.Save();
    TOutput& out = invocation.Out();
    out.SetNoteIfLost(QCoreApplication::translate("CmdAdd", "the task was saved with the id %1").arg(task->GetIdText()));
    out << task->GetIdText() << '\n';
    return 0;
}

}  // namespace

TCommandInfo AddCommand()
{
    return {QStringLiteral("add"),
            QStringLiteral("FILE --name TEXT [--category NAME] [--priority P] [--status S] "
                           "[--due DATE] [--note TEXT] [--url TEXT] [--estimated DURATION]"),
            QStringLiteral("Create a task as the task editor does and print its id."),
            WithPasswordOptions({
                ValueOption(QStringLiteral("name"), QStringLiteral("TEXT"), QStringLiteral("the task's name (required)")),
                ValueOption(QStringLiteral("category"), QStringLiteral("NAME"), QStringLiteral("its category by name or id; a new top-level one when none has that name")),
                ValueOption(QStringLiteral("priority"), QStringLiteral("P"), QStringLiteral("%1 or 0 to 5").arg(TaskCodes::PriorityTokens())),
                ValueOption(QStringLiteral("status"), QStringLiteral("S"), QStringLiteral("%1 or 0 to 5").arg(TaskCodes::StatusTokens())),
                ValueOption(QStringLiteral("due"), QStringLiteral("DATE"), QStringLiteral("the due date: ") + DateArguments::FormsText()),
                ValueOption(QStringLiteral("note"), QStringLiteral("TEXT"), QStringLiteral("the note")),
                ValueOption(QStringLiteral("url"), QStringLiteral("TEXT"), QStringLiteral("the hyperlink")),
                ValueOption(QStringLiteral("estimated"), QStringLiteral("DURATION"), QStringLiteral("the estimated time, such as 2.5d, 3h or 90 minutes")),
            }),
            1,
            1,
            &RunAdd};
}
