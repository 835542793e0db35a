#include "cli/TaskFieldArgs.h"

#include "base/DurationText.h"
#include "base/TextLines.h"
#include "cli/CliError.h"
#include "cli/TaskArgs.h"
#include "document/TaskDraft.h"
#include "kernel/ITMCategory.h"

#include <QCoreApplication>

namespace TaskFieldArgs {

namespace {

constexpr double kMinutesPerDay = 1440.0;
constexpr int kFullyComplete = 100;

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

double DurationDays(const TCommandLine& args, const QString& option)
{
    qint64 minutes = 0;
    QString error;
    if (!DurationText::ParseMinutes(args.Value(option), &minutes, &error))
        throw InputError(QStringLiteral("--%1: %2").arg(option, error));
    return static_cast<double>(minutes) / kMinutesPerDay;
}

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

std::vector<TOptionInfo> Options(Mode mode)
{
    std::vector<TOptionInfo> options = {{kName}, {kCategory}, {kPriority}, {kStatus}, {kDue},
                                        {kNote}, {kUrl},      {kEstimated}};
    if (mode == Mode::Modify) {
        options.push_back({kComplete});
        options.push_back({kActual});
        options.push_back({kNoDue, false});
    }
    return options;
}

TDateTime DateTimeArg(const QString& text, const QString& option)
{
    return TaskArgs::DateTime(text, option);
}

std::optional<TDateTime> Due(const TCommandLine& args)
{
    if (!args.Has(kDue))
        return std::nullopt;
    return DateTimeArg(args.Value(kDue), kDue);
}

void Apply(const TCommandLine& args, TTaskDraft& draft)
{
    if (args.Has(kName)) {
        draft.name = args.Value(kName);
        if (draft.name.trimmed().isEmpty())
            throw InputError(TTaskDraft::ProblemWith(TTaskDraft::Field::Name).message);
    }
    if (args.Has(kCategory) && args.Value(kCategory).trimmed().isEmpty())
        throw InputError(TTaskDraft::ProblemWith(TTaskDraft::Field::Category).message);
    if (args.Has(kPriority))
        draft.priority = TaskArgs::Priority(args.Value(kPriority), kPriority);
    ApplyStatusAndCompletion(args, draft);
    if (args.Has(kDue) && args.Has(kNoDue))
        throw UsageError(Tr("Give either --due or --no-due."));
    if (const std::optional<TDateTime> due = Due(args)) {
        draft.hasDueDate = true;
        draft.onceDue = *due;
    }
    if (args.Has(kNoDue))
        draft.hasDueDate = false;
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
