/*
 * Runs RuleChecks::Check over a table of rules and compares the problem it reports with the
 * expected one. The helpers build rules that start at the same moment, and EndingOn can be wrapped
 * around any of them to add an end date. Each table entry creates its rule only when its turn
 * comes, and the resulting problem is then passed to Message.
 */
#include "recurrence/RuleChecks.h"
#include "recurrence/TMRecurrenceRules.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::Dt;

namespace {

constexpr quint8 Mon = 1 << 1;

// Tuesday morning; the rules below start here.
const TDateTime Start = Dt(2025, 3, 11, 9, 30, 0);

// Takes the rule over and hands it back, so it can wrap another helper's result directly.
std::unique_ptr<ITMRecurrenceRule> EndingOn(std::unique_ptr<ITMRecurrenceRule> rule, TDateTime end)
{
    rule->SetEndKind(RuleEndKind::OnDate);
    rule->SetEndOnDate(end);
    return rule;
}

std::unique_ptr<ITMRecurrenceRule> Hourly(qint32 hours, qint32 minutes)
{
    auto rule = std::make_unique<TTMRecurrenceRuleHourly>(Start);
    rule->SetHours(hours);
    rule->SetMinutes(minutes);
    return rule;
}

// Start is Tuesday 11 March 2025, so the first occurrence is Monday 17 March. An end on the 13th
// leaves no occurrence, and one on the 17th leaves exactly one.
std::unique_ptr<ITMRecurrenceRule> MondaysOnly()
{
    auto rule = std::make_unique<TTMRecurrenceRuleWeekly>(Start);
    rule->SetWeekDays(Mon);
    return rule;
}

TEST(RuleChecks, RefusesTheRulesTheWizardRefusesInItsOrder)
{
    using RuleChecks::Problem;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ITMRecurrenceRule>()> make;
        Problem expected;
    };
    const Case cases[] = {
        {"daily without end", [] { return std::make_unique<TTMRecurrenceRuleDaily>(Start); }, Problem::None},
        {"ends the day before it starts",
         [] { return EndingOn(std::make_unique<TTMRecurrenceRuleDaily>(Start), Dt(2025, 3, 10, 23, 59, 0)); },
         Problem::EndBeforeStart},
        {"ends at the close of its first day",
         [] { return EndingOn(std::make_unique<TTMRecurrenceRuleDaily>(Start), Dt(2025, 3, 11, 23, 59, 0)); },
         Problem::None},
        {"every zero hours and zero minutes", [] { return Hourly(0, 0); }, Problem::NoInterval},
        {"every 45 minutes", [] { return Hourly(0, 45); }, Problem::None},
        // The end before the start is told first, as the wizard tells it.
        {"zero interval ending before it starts", [] { return EndingOn(Hourly(0, 0), Dt(2025, 3, 1, 23, 59, 0)); },
         Problem::EndBeforeStart},
        {"Mondays only, ending on the Thursday before the first Monday",
         [] { return EndingOn(MondaysOnly(), Dt(2025, 3, 13, 23, 59, 0)); }, Problem::NeverOccurs},
        {"Mondays only, ending on the first Monday",
         [] { return EndingOn(MondaysOnly(), Dt(2025, 3, 17, 23, 59, 0)); }, Problem::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rule = c.make();
        const Problem problem = RuleChecks::Check(*rule);
        EXPECT_EQ(problem, c.expected);
        // Both sides are booleans: the message must be empty for None and must have text for each
        // refusal.
        EXPECT_EQ(RuleChecks::Message(problem).isEmpty(), c.expected == Problem::None);
    }
}

}  // namespace
