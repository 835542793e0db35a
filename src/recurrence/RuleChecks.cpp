/*
 * Finds the first reason to refuse a recurrence rule and words it for the user. Check compares
 * stored fields first and leaves the computed occurrences to NeverOccurs; Message then translates
 * its result. Neither changes the rule or keeps state.
 */
#include "recurrence/RuleChecks.h"

#include "recurrence/TMRecurrenceRule.h"
#include "recurrence/TMRecurrenceRules.h"

#include <QCoreApplication>

namespace RuleChecks {

namespace {

// A start on the end day itself is fine unless it lies after the day's last minute.
bool EndsBeforeStart(const ITMRecurrenceRule& rule)
{
    if (rule.GetEndKind() != RuleEndKind::OnDate)
        return false;
    const TDateTime start = rule.GetStartDate();
    const QDate endDay = DateUtil::ToQDate(rule.GetEndOnDate());
    const QDate startDay = DateUtil::ToQDate(start);
    // With both on one day, a start at 23:59:00 passes and one at 23:59:30 does not.
    return endDay < startDay || (endDay == startDay && DateUtil::ToQTime(start) > QTime(EndOfDayHour, EndOfDayMinute));
}

bool HasNoInterval(const ITMRecurrenceRule& rule)
{
    if (rule.GetKind() != RuleKind::Hourly)
        return false;
    // The cast relies on the kind test above.
    const auto& hourly = static_cast<const TTMRecurrenceRuleHourly&>(rule);
    // One positive part is enough: 0 h 30 min passes.
    return hourly.GetHours() <= 0 && hourly.GetMinutes() <= 0;
}

}  // namespace

Problem Check(const ITMRecurrenceRule& rule)
{
    if (rule.GetKind() == RuleKind::Once)
        return Problem::None;
    // Must precede NeverOccurs, which is also true for an end before the start and would give the
    // vaguer message.
    if (EndsBeforeStart(rule))
        return Problem::EndBeforeStart;
    if (HasNoInterval(rule))
        return Problem::NoInterval;
    if (rule.NeverOccurs())
        return Problem::NeverOccurs;
    return Problem::None;
}

QString Message(Problem problem)
{
    switch (problem) {
    case Problem::EndBeforeStart:
        return QCoreApplication::translate("RuleChecks", "You want to select 'Start Date' less than 'End On Date'.");
    case Problem::NoInterval:
        return QCoreApplication::translate("RuleChecks",
            "Invalid value. You want to input values 'Hours' or 'Minutes' more than '0'.");
    case Problem::NeverOccurs:
        return QCoreApplication::translate("RuleChecks", "Incorrect ending date. The task will not occur.");
    case Problem::None:
        break;
    }
    return {};
}

}  // namespace RuleChecks
