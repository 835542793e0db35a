// The summary texts of recurrence rules, word for word (en_US dates and times).
#include "recurrence/TMRecurrenceRules.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::Dt;

namespace {

// The bit for day d, with Monday as 1 and Sunday as 7, so bit 0 stays unused and bit 7 is the
// highest that fits a quint8; Day(8) would be cut to 0. Day(1) | Day(5) is 2 + 32 = 34, Monday and
// Friday. The weeks-of-the-month cases reuse it with a week number in place of d.
constexpr quint8 Day(int d)
{
    return static_cast<quint8>(1u << d);
}

// Same scheme for months 1 to 12. December needs bit 12 (4096), hence the 16-bit type.
constexpr quint16 Month(int m)
{
    return static_cast<quint16>(1u << m);
}

struct Case {
    const char* name;
    // A factory rather than a finished rule, so a rule exists only while its own case is being
    // checked and no settings leak between cases.
    std::function<std::unique_ptr<TTMRecurrenceRuleBase>()> make;
    const char* expected;
};

// Rule has to be named by the caller: it can't be deduced from a generic lambda. The result is
// handed back through the base class, so one table can hold all kinds.
template <class Rule>
std::unique_ptr<TTMRecurrenceRuleBase> Make(const std::function<void(Rule&)>& setUp)
{
    auto rule = std::make_unique<Rule>();
    // Set before setUp runs, so a case can replace the start. The odd time shows that seconds are
    // printed and that hour and month get no leading zero.
    rule->SetStartDate(Dt(2024, 3, 5, 14, 7, 9));
    setUp(*rule);
    return rule;
}

TEST(RecurrenceDescription, EveryKindWordForWord)
{
    // Sentences are separated by a lone carriage return and begin with two spaces. Doubled spaces
    // and missing full stops inside the texts are part of what is compared.
    const Case cases[] = {
        {"hourly",
         [] {
             return Make<TTMRecurrenceRuleHourly>([](auto& r) {
                 r.SetHours(1);
                 r.SetMinutes(30);
             });
         },
         "  Hourly, every 1 h and 30 min.\r  Start at 3/5/24 2:07:09 PM and doesn't end."},
        {"daily, three repeats",
         [] {
             return Make<TTMRecurrenceRuleDaily>([](auto& r) {
                 r.SetStartDate(Dt(2024, 5, 1, 9, 0));
                 r.SetEndKind(RuleEndKind::AfterCount);
                 // The start counts as the first repeat: May 1, 2 and 3, so the date in brackets
                 // is two days after the start, not three.
                 r.SetEndAfterCount(3);
             });
         },
         "  Daily, every 1 day.\r  Start at 5/1/24 9:00:00 AM and will be finished after 3 repeats(5/3/24 9:00:00 "
         "AM)."},
        {"weekly, every 2 weeks, ends on a date",
         [] {
             return Make<TTMRecurrenceRuleWeekly>([](auto& r) {
                 r.SetWeeks(2);
                 r.SetWeekDays(Day(1) | Day(5));
                 r.SetEndKind(RuleEndKind::OnDate);
                 r.SetEndOnDate(Dt(2024, 12, 31, 23, 59));
             });
         },
         "  Weekly, every 2 week.\r  Day(s) of week are  Monday, Friday.\r  Start at 3/5/24 2:07:09 PM and will be "
         "finished on 12/31/24 11:59:00 PM."},
        {"weekly, even weeks",
         [] {
             // No weekdays are set here, so the text also pins the default: all seven days.
             return Make<TTMRecurrenceRuleWeekly>(
                 [](auto& r) { r.SetWeeklyKind(TTMRecurrenceRuleWeekly::EvenWeeks); });
         },
         "  Weekly, every even week.\r  Day(s) of week are  Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, "
         "Sunday.\r  Start at 3/5/24 2:07:09 PM and doesn't end."},
        {"weekly, odd weeks, no day, midnight",
         [] {
             return Make<TTMRecurrenceRuleWeekly>([](auto& r) {
                 r.SetWeeklyKind(TTMRecurrenceRuleWeekly::OddWeeks);
                 // With an empty day set the whole "Day(s) of week" sentence is dropped. The
                 // midnight start below is printed as a date without a time.
                 r.SetWeekDays(0);
                 r.SetStartDate(Dt(2024, 3, 5));
             });
         },
         "  Weekly, every odd week.\r  Start at 3/5/24 and doesn't end."},
        {"weekly, weeks of the month",
         [] {
             return Make<TTMRecurrenceRuleWeekly>([](auto& r) {
                 r.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
                 // Bits are week numbers here; week 5 is written as "Last", not "5th".
                 r.SetWeeksOfMonth(Day(1) | Day(5));
                 r.SetWeekMonths(Month(1) | Month(12));
                 r.SetWeekDays(Day(7));
             });
         },
         "  Weekly, every  1st, Last week of month.\r  In  January, December.\r  Day(s) of week are  Sunday.\r  Start "
         "at 3/5/24 2:07:09 PM and doesn't end."},
        {"weekly, weeks of the month, none chosen",
         [] {
             return Make<TTMRecurrenceRuleWeekly>([](auto& r) {
                 r.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
                 // Without chosen weeks the text falls back to "Every week", and without months
                 // the "In ..." sentence is left out.
                 r.SetWeeksOfMonth(0);
                 r.SetWeekMonths(0);
                 r.SetWeekDays(Day(1));
             });
         },
         "  Weekly, Every week.\r  Day(s) of week are  Monday.\r  Start at 3/5/24 2:07:09 PM and doesn't end."},
        {"monthly",
         [] {
             return Make<TTMRecurrenceRuleMonthly>([](auto& r) {
                 r.SetDayOfMonth(15);
                 r.SetMonthlyMonths(Month(1) | Month(3));
             });
         },
         "  Monthly,  every  January, March month(s) at 15.\r  Start at 3/5/24 2:07:09 PM and doesn't end."},
        {"monthly, no month",
         [] {
             return Make<TTMRecurrenceRuleMonthly>([](auto& r) {
                 r.SetDayOfMonth(31);
                 // An empty month set changes the wording to "every months" instead of leaving a
                 // gap in the list.
                 r.SetMonthlyMonths(0);
             });
         },
         "  Monthly,  every months at 31.\r  Start at 3/5/24 2:07:09 PM and doesn't end."},
        {"annually",
         [] { return Make<TTMRecurrenceRuleAnnually>([](auto& r) { r.SetYears(2); }); },
         "  Annually, every 2 year(s)\r  Start at 3/5/24 2:07:09 PM and doesn't end."},
        {"annually, ends on a midnight",
         [] {
             return Make<TTMRecurrenceRuleAnnually>([](auto& r) {
                 r.SetEndKind(RuleEndKind::OnDate);
                 // The end date follows the same rule as the start: at midnight only the date is
                 // printed.
                 r.SetEndOnDate(Dt(2030, 12, 31));
             });
         },
         "  Annually, every 1 year(s)\r  Start at 3/5/24 2:07:09 PM and will be finished on 12/31/30."},
        {"once", [] { return Make<TTMRecurrenceRuleOnce>([](auto&) {}); }, "  Once, at 3/5/24 2:07:09 PM."},
        {"once, at midnight",
         [] { return Make<TTMRecurrenceRuleOnce>([](auto& r) { r.SetStartDate(Dt(2024, 3, 5)); }); },
         "  Once, at 3/5/24."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.make()->GetDescription().toStdString(), c.expected) << c.name;
}

// The developer trace lists the series and marks where it ends.
TEST(RecurrenceDescription, DumpListsTheNextOccurrences)
{
    TTMRecurrenceRuleDaily rule;
    rule.SetStartDate(Dt(2024, 5, 1, 9, 0));
    rule.SetEndKind(RuleEndKind::AfterCount);
    rule.SetEndAfterCount(2);
    // One more than the two occurrences the rule has, so the listing must reach the end of the
    // series.
    const QString dump = rule.DumpOccurrences(3);
    EXPECT_TRUE(dump.contains(QStringLiteral("1: 5/1/24 9:00:00 AM\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("2: 5/2/24 9:00:00 AM\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("no further occurrence"))) << dump.toStdString();
    // A plain substring search, which works because 9:00:00 contains no "3:"; a start time at
    // three o'clock would break this check.
    EXPECT_FALSE(dump.contains(QStringLiteral("3:"))) << dump.toStdString();
}

}  // namespace
