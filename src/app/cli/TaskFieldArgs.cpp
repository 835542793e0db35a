/*
 * Turns the field options of the command line into changes to a TTaskDraft. Options and
 * EditOptions declare what can be typed; Apply then reads the given options into the draft without
 * a database. ApplyCategory is kept apart because finding or making a category needs the kernel,
 * and it relies on Apply having refused a blank name first. Bad values surface as UsageError or
 * InputError.
 */
#include "cli/TaskFieldArgs.h"

#include "base/DurationText.h"
#include "base/TextLines.h"
#include "cli/CliError.h"
#include "cli/DateArguments.h"
#include "cli/RecurrenceArgs.h"
#include "cli/ReminderArgs.h"
#include "cli/TaskArgs.h"
#include "document/TaskDraft.h"
#include "kernel/ITMCategory.h"

#include <QCoreApplication>

namespace TaskFieldArgs {

namespace {

constexpr double kMinutesPerDay = 1440.0;
constexpr int kFullyComplete = 100;

// The same constants declare the options and look them up, so a renamed option changes in both
// places at once.
const QString kName = QStringLiteral("name");
const QString kCategory = QStringLiteral("category");
const QString kPriority = QStringLiteral("priority");
const QString kStatus = QStringLiteral("status");
const QString kComplete = QStringLiteral("complete");
const QString kDue = QStringLiteral("due");
const QString kNoDue = QStringLiteral("no-due");
const QString kNote = QStringLiteral("note");
const QString kUrl = QStringLiteral("url");
const QString kEstimated = QStringLiteral("estimated");
const QString kActual = QStringLiteral("actual");

QString Tr(const char* text)
{
    return QCoreApplication::translate("TaskFieldArgs", text);
}

// Gives days, the unit the draft's estimated and actual times are kept in: 90 minutes become 90 /
// 1440 = 0.0625. The parser's own message is passed on with the option's name before it.
double DurationDays(const TCommandLine& args, const QString& option)
{
    qint64 minutes = 0;
    QString error;
    if (!DurationText::ParseMinutes(args.Value(option), &minutes, &error))
        throw InputError(QStringLiteral("--%1: %2").arg(option, error));
    return static_cast<double>(minutes) / kMinutesPerDay;
}

// Blanks around the number are accepted, anything else beside it is not: " 50 " gives 50, while
// "50%", "-1" and "101" raise the usage error.
qint32 Percent(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > kFullyComplete)
        throw UsageError(Tr("--complete takes a whole number from 0 to 100, not '%1'.").arg(text));
    return value;
}

// The status box first, then the completion box, as a user of the editor
// goes down the page: a completion is only typed while the status leaves it
// free (Created or Open), and typing one may open or finish the task.
void ApplyStatusAndCompletion(const TCommandLine& args, TTaskDraft& draft)
{
    if (args.Has(kStatus))
        draft.ChangeStatus(TaskArgs::Status(args.Value(kStatus), kStatus));
    if (!args.Has(kComplete))
        return;
    const qint32 percent = Percent(args.Value(kComplete));
    // Compared after --status has been applied, so a value the draft already has passes in any
    // status. With the draft at 100, "--complete 100" is no error even where the box would be
    // locked.
    if (percent == draft.complete)
        return;
    if (!draft.CompleteEditable())
        throw InputError(Tr("--complete: the completion of a task in status %1 follows the status (it is %2%); "
                            "give --status created or open as well.")
                             .arg(TaskCodes::Token(draft.status))
                             .arg(draft.complete));
    draft.ChangeComplete(percent);
}

}  // namespace

// Both modes share the base list; only Modify adds --complete, --actual and --no-due. The help
// takes the priority and status words from TaskCodes, so they need no second list here.
std::vector<TOptionInfo> Options(Mode mode)
{
    const QString dateForms = DateArguments::FormsText();
    std::vector<TOptionInfo> options = {
        ValueOption(kName, QStringLiteral("TEXT"),
                    mode == Mode::Add ? Tr("the task's name (required)") : Tr("the task's name")),
        ValueOption(kCategory, QStringLiteral("NAME"), Tr("its category by name or id; a new top-level one when none has that name")),
        ValueOption(kPriority, QStringLiteral("P"), Tr("%1 or 0 to 5").arg(TaskCodes::PriorityTokens())),
        ValueOption(kStatus, QStringLiteral("S"), Tr("%1 or 0 to 5").arg(TaskCodes::StatusTokens())),
        ValueOption(kDue, QStringLiteral("DATE"), Tr("the due date (of a repeating task: the start of its series): ") + dateForms),
        ValueOption(kNote, QStringLiteral("TEXT"), Tr("the note")),
        ValueOption(kUrl, QStringLiteral("TEXT"), Tr("the hyperlink")),
        ValueOption(kEstimated, QStringLiteral("DURATION"), Tr("the estimated time, such as 2.5d, 3h or 90 minutes")),
    };
    if (mode == Mode::Modify) {
        options.push_back(ValueOption(kComplete, QStringLiteral("0-100"),
                                      Tr("the completion in percent, while the status is Created or Open (it opens or "
                                         "finishes the task as the task editor's box does)")));
        options.push_back(ValueOption(kActual, QStringLiteral("DURATION"), Tr("the actual time")));
        options.push_back(FlagOption(kNoDue, Tr("no due date")));
    }
    return options;
}

std::vector<TOptionInfo> EditOptions(Mode mode)
{
    std::vector<TOptionInfo> options = Options(mode);
    // Both calls must return the same type, or the braced list does not compile. Their order is
    // the order in which the options are listed.
    for (auto&& more : {RecurrenceArgs::Options(), ReminderArgs::Options()})
        options.insert(options.end(), more.begin(), more.end());
    return options;
}

// An empty result means that --due was not given, which Apply takes as leaving the draft's date
// alone.
std::optional<TDateTime> Due(const TCommandLine& args)
{
    if (!args.Has(kDue))
        return std::nullopt;
    return DateArguments::Parse(args.Value(kDue), kDue);
}

// A field whose option is absent keeps the draft's value. The draft is changed while the options
// are read, so after an error it may hold some of the new values and should be dropped, not saved.
void Apply(const TCommandLine& args, TTaskDraft& draft)
{
    if (args.Has(kName)) {
        draft.name = args.Value(kName);
        if (draft.name.trimmed().isEmpty())
            throw InputError(TTaskDraft::ProblemWith(TTaskDraft::Field::Name).message);
    }
    // Only a blank name can be refused here; the lookup waits for ApplyCategory.
    if (args.Has(kCategory) && args.Value(kCategory).trimmed().isEmpty())
        throw InputError(TTaskDraft::ProblemWith(TTaskDraft::Field::Category).message);
    if (args.Has(kPriority))
        draft.priority = TaskArgs::Priority(args.Value(kPriority), kPriority);
    ApplyStatusAndCompletion(args, draft);
    // Checked before either option touches the draft: otherwise --no-due, applied later, would
    // silently win.
    if (args.Has(kDue) && args.Has(kNoDue))
        throw UsageError(Tr("Give either --due or --no-due."));
    if (const std::optional<TDateTime> due = Due(args)) {
        draft.hasDueDate = true;
        draft.onceDue = *due;
    }
    // Only the flag is cleared; onceDue keeps its former date, so readers must ask hasDueDate
    // first.
    if (args.Has(kNoDue))
        draft.hasDueDate = false;
    // Both forms of the note get the same lines; setting just one would leave the other with the
    // old text.
    if (args.Has(kNote))
        draft.plainNote = draft.richNote = TextLines::Split(args.Value(kNote));
    if (args.Has(kUrl))
        draft.url = args.Value(kUrl);
    if (args.Has(kEstimated))
        draft.estimatedDays = DurationDays(args, kEstimated);
    if (args.Has(kActual))
        draft.actualDays = DurationDays(args, kActual);
}

void ApplyCategory(const TCommandLine& args, TTMFacade& kernel, TTaskDraft& draft)
{
    if (args.Has(kCategory))
        draft.categoryId = TaskArgs::FindOrCreateCategory(kernel, args.Value(kCategory))->GetIdText();
}

}  // namespace TaskFieldArgs
