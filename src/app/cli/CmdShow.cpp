// tarvo show FILE ID [--count N]: one task in full, for reading: every field,
// the rule it repeats by and its next due dates, the reminder and its next
// alarm, the people it is assigned to, its four dates, and the note as text.
#include "base/KernelErrors.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "cli/TaskSnapshot.h"
#include "document/TMFacade.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The help text in ShowCommand repeats the 5 as a plain word and has to change with it.
constexpr int kDefaultOccurrences = 5;
constexpr int kMaxOccurrences = 1000;

QString Tr(const char* text)
{
    return QCoreApplication::translate("CmdShow", text);
}

// Without the option the default applies; otherwise text that isn't a whole number from 1 to
// kMaxOccurrences is a usage error. RunShow calls this before opening the session, and so checks
// the option even for a task that doesn't repeat.
int OccurrenceCount(const TCommandLine& args)
{
    if (!args.Has(QStringLiteral("count")))
        return kDefaultOccurrences;
    bool ok = false;
    const int count = args.Value(QStringLiteral("count")).toInt(&ok);
    if (!ok || count < 1 || count > kMaxOccurrences)
        throw UsageError(Tr("--count takes a number from 1 to %1.").arg(kMaxOccurrences));
    return count;
}

// The due date and the ones after it under the rule in force; fewer when the
// series ends first.
QStringList NextOccurrences(const ITMTask& task, int count)
{
    const ITMRecurrenceRule* rule = task.RecurrenceRules().FindByKind(task.GetRecurrenceKind());
    TDateTime occurrence = task.GetDueDate();
    QStringList texts{DateUtil::MinuteText(occurrence)};
    try {
        // The list already holds the due date, so a count of 5 asks the rule at most four times.
        // Each answer is the starting point of the next question.
        for (int i = 1; rule && i < count; ++i) {
            const TDateTime next = rule->NextOccurrence(occurrence);
            if (ITMRecurrenceRule::CompareMinutes(occurrence, next) <= 0)
                break;
            texts << DateUtil::MinuteText(next);
            occurrence = next;
        }
    } catch (const EKernelError&) {
        // A rule whose dates leave the calendar has no more to give.
    }
    return texts;
}

QString DateOrDash(bool isSet, TDateTime date)
{
    return isSet ? DateUtil::MinuteText(date) : QStringLiteral("-");
}

// A task with nobody assigned gives an empty text, which RunShow prints as the bare label.
QString Assignments(TTMFacade& kernel, const ITMTask& task)
{
    QStringList people;
    for (const ITMResource* resource : kernel.AssignmentManager()->ResourcesOfTask(&task))
        people << QStringLiteral("%1 <%2>").arg(resource->DisplayName(), resource->GetEMail());
    return people.join(QStringLiteral(", "));
}

// Gathers all rows first and prints them afterwards, because the width of the label column is
// known only when the last row is in. The note is kept out of the rows since it can run over
// several lines.
int RunShow(TInvocation& invocation)
{
    const int count = OccurrenceCount(invocation.Args());
    TSession session(invocation, TSession::Access::Read);
    TTMFacade& kernel = session.Kernel();
    const ITMTask& task = *TaskArgs::Task(kernel, invocation.Args().Arg(1));
    const TTaskSnapshot snapshot(task);

    std::vector<TTaskField> fields{{QStringLiteral("id"), Tr("Id"), task.GetIdText()}};
    for (const TTaskField& field : snapshot.Fields()) {
        if (field.key == QLatin1String("note"))
            continue;  // last, under the other fields
        fields.push_back(field);
        // The extra rows hang on the keys "repeat" and "reminder" and land right below those
        // fields; if the snapshot renames a key, its extra row disappears without an error. A task
        // that happens once, or has no due date, gets no list of next dates.
        if (field.key == QLatin1String("repeat") && task.GetRecurrenceKind() != RuleKind::Once && task.GetHasDueDate())
            fields.push_back({QStringLiteral("next"), Tr("Next due dates"), NextOccurrences(task, count).join(QStringLiteral(", "))});
        if (field.key == QLatin1String("reminder") && task.GetReminderOn())
            fields.push_back({QStringLiteral("alarm"), Tr("Next alarm"),
                              DateOrDash(task.GetReminderDateTime() != 0, task.GetReminderDateTime())});
    }
    fields.push_back({QStringLiteral("assigned"), Tr("Assigned to"), Assignments(kernel, task)});
    fields.push_back({QStringLiteral("created"), Tr("Created"), DateUtil::MinuteText(task.GetDateCreated())});
    // A task still in status Created hasn't been opened, so a dash stands in place of its opening
    // date; the completion date below likewise needs the task to be done.
    fields.push_back({QStringLiteral("opened"), Tr("Opened"),
                      DateOrDash(task.GetStatus() != TaskStatus::Created, task.GetDateOpened())});
    fields.push_back({QStringLiteral("completed"), Tr("Completed"), DateOrDash(task.GetDone(), task.GetDateCompleted())});
    fields.push_back({QStringLiteral("modified"), Tr("Modified"), DateUtil::MinuteText(task.GetDateModified())});

    qsizetype width = 0;
    for (const TTaskField& field : fields)
        width = std::max(width, field.label.size() + 1);
    TOutput& out = invocation.Out();
    for (const TTaskField& field : fields) {
        const QString label = field.label + QLatin1Char(':');
        // An empty value prints the label without padding, so the line has no trailing blanks.
        if (field.value.isEmpty())
            out << label << '\n';
        else
            out << label.leftJustified(width) << ' ' << TaskArgs::CellText(field.value) << '\n';
    }
    const QString note = snapshot.Value(QStringLiteral("note"));
    out << Tr("Note:") << '\n';
    if (!note.isEmpty()) {
        // split keeps empty parts, so blank lines inside the note survive, each with its indent of
        // two spaces.
        for (const QString& line : note.split(QLatin1Char('\n')))
            out << QStringLiteral("  ") << line << '\n';
    }
    return 0;
}

}  // namespace

TCommandInfo ShowCommand()
{
    return {QStringLiteral("show"), QStringLiteral("FILE ID [--count N]"),
            QStringLiteral("One task in full: every field, its rule and next N due dates (5 unless given), its "
                           "reminder, the people it is assigned to, and its note."),
            WithPasswordOptions({ValueOption(QStringLiteral("count"), QStringLiteral("N"),
                                             QStringLiteral("how many due dates of a repeating task (5 unless given)"))}), 2, 2, &RunShow};
}
