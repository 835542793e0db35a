// The options that make a task repeat, shared by `add` and `modify`. They map
// onto the task's six rules: --repeat chooses the kind in force, the others
// set that kind's fields and the end of the series, and the rule then passes
// the recurrence wizard's checks with the wizard's messages.
#pragma once

#include "base/DateTime.h"
#include "cli/CommandLine.h"

#include <QString>

#include <optional>
#include <vector>

class ITMRecurrenceRule;
class TTaskDraft;

namespace RecurrenceArgs {

std::vector<TOptionInfo> Options();

// What the options ask for, read and range-checked before any database is
// opened; which of them suit the kind is only known once the task is.
struct TRequest {
    bool given = false;  // any option of these
    bool noRepeat = false;
    std::optional<quint8> kind;
    QString every;  // as typed: its meaning depends on the kind
    std::optional<quint8> weekDays;
    std::optional<quint8> weeksOfMonth;
    std::optional<quint16> months;
    std::optional<qint32> dayOfMonth;
    std::optional<TDateTime> until;
    std::optional<qint32> times;
    bool noEnd = false;
};

TRequest Read(const TCommandLine& args);

// Applies the request to the draft. A kind the task does not repeat by yet
// starts from that kind's defaults, beginning at `due` when given, else at
// the task's due date (now when it has none), on that day's weekday (weekly)
// or day of the month (monthly); the kind in force keeps its settings. A due
// date given for a repeating task moves the start of its series. Raises an
// input error for an option that does not suit the kind, and the wizard's
// message for a rule it would refuse.
void Apply(const TRequest& request, const std::optional<TDateTime>& due, TTaskDraft& draft);

// The wizard's checks on finishing, in its order; the message of the first
// that fails, none when the rule passes.
std::optional<QString> Check(const ITMRecurrenceRule& rule);

// The rule's description on one line ("Daily, every 1 day. Start at …").
QString OneLineDescription(const ITMRecurrenceRule& rule);

}  // namespace RecurrenceArgs
