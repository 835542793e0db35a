// tarvo occurrences FILE ID [--count N]: the next due dates of a task under the
// rule in force, the first being its due date, and the rule's description.
#include "base/KernelErrors.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "kernel/TMTask.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QCoreApplication>

namespace {

// The help text in OccurrencesCommand repeats 10 and 100000 as plain words, so change both places
// together.
constexpr int kDefaultCount = 10;
constexpr int kMaxCount = 100000;

// Throws a usage error for anything but a whole number from 1 to kMaxCount; toInt clears ok for
// empty, non-numeric or overflowing text. RunOccurrences calls this first, so a bad count ends the
// command before the database is opened.
int Count(const TCommandLine& args)
{
    if (!args.Has(QStringLiteral("count")))
        return kDefaultCount;
    bool ok = false;
    const int count = args.Value(QStringLiteral("count")).toInt(&ok);
    if (!ok || count < 1 || count > kMaxCount)
        throw UsageError(QCoreApplication::translate("CmdOccurrences", "--count takes a number from 1 to %1.").arg(kMaxCount));
    return count;
}

int RunOccurrences(TInvocation& invocation)
{
    const int count = Count(invocation.Args());
    TSession session(invocation, TSession::Access::Read);
    const ITMTask* task = TaskArgs::Task(session.Kernel(), invocation.Args().Arg(1));
    const ITMRecurrenceRule* rule = task->RecurrenceRules().FindByKind(task->GetRecurrenceKind());
    TOutput& out = invocation.Out();
    TDateTime occurrence = task->GetDueDate();
    out << DateUtil::MinuteText(occurrence) << '\n';
    QString ending;
    try {
        // The due date is already printed, so the loop starts at 1: with a count of 3 it runs for
        // i = 1 and 2 and three dates appear. Without a rule it doesn't run at all.
        for (int i = 1; rule && i < count; ++i) {
            const TDateTime next = rule->NextOccurrence(occurrence);
            // The series is over when the rule has nothing later to offer.
            if (ITMRecurrenceRule::CompareMinutes(occurrence, next) <= 0)
                break;
            out << DateUtil::MinuteText(next) << '\n';
            occurrence = next;
        }
    } catch (const EKernelError&) {
        ending = QCoreApplication::translate("CmdOccurrences", "(the rule yields no dates beyond this one)\n");
    }
    // Normally this is just the blank line between dates and description; after a kernel error the
    // message brings its own line break and the blank line follows it.
    out << ending << '\n';
    QString description = rule ? rule->GetDescription() : QString();
    // The pair goes first: replacing lone carriage returns before it would turn each "\r\n" into
    // two line breaks.
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out << description << '\n';
    return 0;
}

}  // namespace

TCommandInfo OccurrencesCommand()
{
    return {QStringLiteral("occurrences"), QStringLiteral("FILE ID [--count N]"),
            QStringLiteral("The task's next N due dates (10 unless given) and the description of its rule."),
            WithPasswordOptions({ValueOption(QStringLiteral("count"), QStringLiteral("N"), QStringLiteral("how many due dates to show (1 to 100000; 10 unless given)"))}), 2, 2, &RunOccurrences};
}
