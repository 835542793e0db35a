// The checks a rule must pass before a task takes it, in the order the
// recurrence wizard asks them on Finish. The wizard and the command-line tool
// both ask here, so that a rule is refused the same way wherever it is made.
#pragma once

#include <QString>

class ITMRecurrenceRule;

namespace RuleChecks {

// An "end on" day ends at its last minute: the time every maker of a rule
// stores with the chosen end day.
constexpr int EndOfDayHour = 23;
constexpr int EndOfDayMinute = 59;

enum class Problem {
    None,
    EndBeforeStart,  // an "end on" day before the start (or the start's own day after its last minute)
    NoInterval,      // an hourly rule of zero hours and zero minutes
    NeverOccurs,     // the end comes before the first occurrence
};

// The first check the rule fails; None for a single (Once) rule.
Problem Check(const ITMRecurrenceRule& rule);

// The message the user is shown for a problem; empty for None.
QString Message(Problem problem);

}  // namespace RuleChecks
