// When each kind of recurrence rule falls due next, with and without its end condition.
#include "base/KernelErrors.h"
#include "recurrence/TMRecurrenceRules.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using testing_support::Dt;

namespace {

// Bit n stands for weekday n, Monday 1 to Sunday 7. Sunday is 128, the top bit of a quint8; bit 0
// is unused.
constexpr quint8 Mon = 1 << 1;
constexpr quint8 Wed = 1 << 3;
constexpr quint8 Fri = 1 << 5;
constexpr quint8 Sun = 1 << 7;

// Bit m for month m, 1 to 12, so Month(3) | Month(6) is 8 + 64 = 72.
constexpr quint16 Month(int m)
{
    return static_cast<quint16>(1u << m);
}

// Readable failures: the instant as a date-time text.
std::string Text(TDateTime x)
{
    // Comparing texts down to the millisecond also hides the last-digit noise of fractional day
    // counts, which a direct comparison of the doubles would report as a difference.
    return DateUtil::ToQDateTime(x).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString();
}

// A macro rather than a function, so a failure is reported at the caller's line and more text can
// be streamed after it.
#define EXPECT_INSTANT(actual, expected) EXPECT_EQ(Text(actual), Text(expected))

// The series a rule produces from its first occurrence on, as the task
// manager walks it: each occurrence asked for the one after it.
std::vector<std::string> Series(const ITMRecurrenceRule& rule, int count)
{
    std::vector<std::string> series;
    // One whole minute before the start is the latest question that can still be answered with the
    // start itself; anything closer counts as the same minute and is skipped.
    TDateTime x = rule.GetStartDate() - DateUtil::OneMinute;
    for (int i = 0; i < count; ++i) {
        // The answer becomes the next question, so a rule that stays put would fill the series
        // with one repeated instant.
        x = rule.NextOccurrence(x);
        series.push_back(Text(x));
    }
    return series;
}

// Puts expected instants into the same form as Series, so two vectors can be compared whole and a
// mismatch prints readable dates.
std::vector<std::string> Texts(std::initializer_list<TDateTime> instants)
{
    std::vector<std::string> texts;
    for (TDateTime x : instants)
        texts.push_back(Text(x));
    return texts;
}

// The result is a sign, not a count: 1 when b is at least a whole minute after a, -1 when it is at
// least a whole minute before, 0 in between. 59 seconds either way gives 0, 60 seconds gives 1 or
// -1, and 3000 years still gives 1.
TEST(RecurrenceCompareMinutes, CountsWholeMinutesOnly)
{
    const TDateTime t = Dt(2024, 5, 15, 10, 0, 0);
    struct Case {
        TDateTime a;
        TDateTime b;
        int expected;
    } cases[] = {
        {t, t, 0},
        {t, t + 59.0 / 86400, 0},
        {t + 59.0 / 86400, t, 0},
        {t, t + 60.0 / 86400, 1},
        {t + 60.0 / 86400, t, -1},
        {t, Dt(2024, 5, 15, 10, 1, 0), 1},
        {Dt(2024, 5, 15, 10, 1, 0), t, -1},
        {t, t + 3000 * 365.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ITMRecurrenceRule::CompareMinutes(c.a, c.b), c.expected) << Text(c.a) << " vs " << Text(c.b);
}

// Instants a whole minute apart must compare as such whatever the
// floating-point noise of their day counts: consecutive minutes as the
// calendar encodes them, and an instant less the length of a minute.
TEST(RecurrenceCompareMinutes, AWholeMinuteApartIsNeverTheSameMinute)
{
    // Stops at 1438 because the following minute is built as well: 1439 + 1 would ask for hour 24.
    // Minute 59, for example, compares 0:59 with 1:00.
    for (int minute = 0; minute < 1439; ++minute) {
        const int h = minute / 60;
        const int m = minute % 60;
        const TDateTime t = Dt(2024, 5, 15, h, m);
        const TDateTime next = Dt(2024, 5, 15, (minute + 1) / 60, (minute + 1) % 60);
        ASSERT_EQ(ITMRecurrenceRule::CompareMinutes(t, next), 1) << Text(t);
        ASSERT_EQ(ITMRecurrenceRule::CompareMinutes(next, t), -1) << Text(t);
        // Subtracting a minute can give a slightly different double than encoding the earlier
        // minute directly, so this form is checked separately.
        ASSERT_EQ(ITMRecurrenceRule::CompareMinutes(t - DateUtil::OneMinute, t), 1) << Text(t);
        // A later year means a larger day count, which leaves a double fewer bits for the time of
        // day and so makes the rounding coarser.
        const TDateTime late = Dt(2700, 5, 15, h, m);
        ASSERT_EQ(ITMRecurrenceRule::CompareMinutes(late - DateUtil::OneMinute, late), 1) << Text(late);
    }
}

TEST(RecurrenceCompareMinutes, MinuteCountsBeyond32BitsRaiseRangeError)
{
    // 2^31 minutes at 1440 a day, about 1,491,308 days. One day less still fits a signed 32-bit
    // count; the limit itself is one minute too many.
    const double limitDays = 2147483648.0 / 1440;
    EXPECT_EQ(ITMRecurrenceRule::CompareMinutes(0, limitDays - 1), 1);
    EXPECT_THROW(ITMRecurrenceRule::CompareMinutes(0, limitDays), ERangeError);
    // With the large value first the difference is negative. Minus 2^31 would still fit 32 bits,
    // so the extra five days take it clearly past that end.
    EXPECT_THROW(ITMRecurrenceRule::CompareMinutes(limitDays + 5, 0), ERangeError);
    // Every ordered comparison with NaN is false, so a check that merely asks whether the value is
    // too large would let it through.
    EXPECT_THROW(ITMRecurrenceRule::CompareMinutes(std::nan(""), 0), ERangeError);
    EXPECT_THROW(ITMRecurrenceRule::CompareMinutes(0, std::numeric_limits<double>::infinity()), ERangeError);
}

// Week 1 may be shorter than seven days; later weeks begin on Mondays. September 2024 starts on a
// Sunday, so its weeks are the 1st, 2-8, 9-15, 16-22, 23-29 and the 30th: six in all.
TEST(RecurrenceWeeksOfMonth, WeekOneRunsFromTheFirstToTheFirstSunday)
{
    struct Case {
        TDateTime day;
        int week;
        int weeksInMonth;
    } cases[] = {
        {Dt(2024, 9, 1), 1, 6},   // a Sunday: week 1 is that day alone
        {Dt(2024, 9, 2), 2, 6},
        {Dt(2024, 9, 23), 5, 6},
        {Dt(2024, 9, 30), 6, 6},  // a month that reaches a sixth week
        {Dt(2024, 4, 1), 1, 5},   // begins on a Monday
        {Dt(2024, 4, 7), 1, 5},
        {Dt(2024, 4, 8), 2, 5},
        {Dt(2021, 2, 28), 4, 4},  // a common February from a Monday: four full weeks
        {Dt(2024, 2, 29), 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ITMRecurrenceRule::WeekOfMonth(c.day), c.week) << Text(c.day);
        // Depends on the month alone: all four September days expect 6, whichever week they lie
        // in.
        EXPECT_EQ(ITMRecurrenceRule::WeeksInMonth(c.day), c.weeksInMonth) << Text(c.day);
    }
}

// The grid is 8:00, 9:30, 11:00 and so on. Asked at 9:29, 9:30 is exactly a minute ahead and is
// taken; asked at 9:29:30 it is only 30 seconds ahead, so the answer is 11:00. The last case
// crosses midnight: eleven steps of 90 minutes from 8:00 lead to 0:30 the next day.
TEST(RecurrenceHourly, StepsFromTheStartAndSkipsOccurrencesLessThanAMinuteAhead)
{
    TTMRecurrenceRuleHourly rule;
    rule.SetStartDate(Dt(2024, 5, 15, 8, 0));
    rule.SetHours(1);
    rule.SetMinutes(30);
    struct Case {
        TDateTime asked;
        TDateTime expected;
    } cases[] = {
        {Dt(2024, 5, 15, 7, 0), Dt(2024, 5, 15, 8, 0)},
        {Dt(2024, 5, 15, 7, 59, 30), Dt(2024, 5, 15, 9, 30)},
        {Dt(2024, 5, 15, 8, 0), Dt(2024, 5, 15, 9, 30)},
        {Dt(2024, 5, 15, 9, 0), Dt(2024, 5, 15, 9, 30)},
        {Dt(2024, 5, 15, 9, 29), Dt(2024, 5, 15, 9, 30)},
        {Dt(2024, 5, 15, 9, 29, 30), Dt(2024, 5, 15, 11, 0)},
        {Dt(2024, 5, 16, 0, 10), Dt(2024, 5, 16, 0, 30)},
    };
    for (const Case& c : cases)
        EXPECT_INSTANT(rule.NextOccurrence(c.asked), c.expected) << "asked " << Text(c.asked);
}

// Ninety minutes divide a day, so every midnight is an occurrence; two
// thousand years after the start the answer is still exact.
TEST(RecurrenceHourly, FarAfterTheStartTheStepIsComputedFromTheStart)
{
    TTMRecurrenceRuleHourly rule;
    rule.SetStartDate(Dt(2000, 1, 1));
    rule.SetHours(1);
    rule.SetMinutes(30);
    // Midnight is already 30 seconds past, so the next step is 1:30. Reaching it one step at a
    // time would take about 11.7 million steps.
    EXPECT_INSTANT(rule.NextOccurrence(Dt(3999, 6, 1, 0, 0, 30)), Dt(3999, 6, 1, 1, 30));

    TTMRecurrenceRuleDaily daily;
    daily.SetStartDate(Dt(2000, 1, 1, 9, 0));
    daily.SetDays(7);  // 2000-01-01 was a Saturday
    // The Gregorian calendar repeats after 400 years, a whole number of weeks, so June 3999 has
    // the weekdays of June 1999: the 1st is a Tuesday and the next Saturday is the 5th.
    EXPECT_INSTANT(daily.NextOccurrence(Dt(3999, 6, 1)), Dt(3999, 6, 5, 9, 0));
}

TEST(RecurrenceDaily, EveryThirdDayAtTheStartsTime)
{
    TTMRecurrenceRuleDaily rule;
    rule.SetStartDate(Dt(2024, 1, 1, 9, 0));
    rule.SetDays(3);
    EXPECT_EQ(Series(rule, 4),
              Texts({Dt(2024, 1, 1, 9, 0), Dt(2024, 1, 4, 9, 0), Dt(2024, 1, 7, 9, 0), Dt(2024, 1, 10, 9, 0)}));
    // The grid hangs on the start, not on the day asked: three days on from January 5 would be the
    // 8th, but the answer is the 7th.
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2024, 1, 5, 12, 0)), Dt(2024, 1, 7, 9, 0));
}

// A week matches when (its number - the start's number + 1) is divisible by the interval. Week 10
// gives 1, so the start itself is not an occurrence; week 11 gives 2, week 13 gives 4 and week 15
// gives 6.
TEST(RecurrenceWeekly, EverySecondWeekCountsFromTheStartsIsoWeek)
{
    TTMRecurrenceRuleWeekly rule;
    rule.SetStartDate(Dt(2024, 3, 4, 9, 0));  // Monday of ISO week 10
    rule.SetWeeks(2);
    rule.SetWeekDays(Mon);
    EXPECT_EQ(Series(rule, 3), Texts({Dt(2024, 3, 11, 9, 0), Dt(2024, 3, 25, 9, 0), Dt(2024, 4, 8, 9, 0)}));
}

// 2020 has an ISO week 53, which is odd like the week 1 that follows it.
TEST(RecurrenceWeekly, EvenAndOddWeeksAcrossAYearWithWeek53)
{
    // The Mondays from the start lie in weeks 51, 52, 53, 1, 2, 3. Odd weeks therefore fall in two
    // consecutive weeks around New Year (53 and 1), while even weeks leave a gap of three weeks
    // between 52 and 2. Every second week gives the even series here, because the start's week is
    // odd and the count includes it.
    struct Case {
        quint8 weeklyKind;
        qint32 weeks;
        std::vector<std::string> expected;
    } cases[] = {
        {TTMRecurrenceRuleWeekly::OddWeeks, 1,
         Texts({Dt(2020, 12, 14, 9, 0), Dt(2020, 12, 28, 9, 0), Dt(2021, 1, 4, 9, 0), Dt(2021, 1, 18, 9, 0)})},
        {TTMRecurrenceRuleWeekly::EvenWeeks, 1,
         Texts({Dt(2020, 12, 21, 9, 0), Dt(2021, 1, 11, 9, 0), Dt(2021, 1, 25, 9, 0), Dt(2021, 2, 8, 9, 0)})},
        // Week numbers restart in January: (1 - 51 + 1) = -49 is not divisible by 2.
        {TTMRecurrenceRuleWeekly::EveryNWeeks, 2,
         Texts({Dt(2020, 12, 21, 9, 0), Dt(2021, 1, 11, 9, 0), Dt(2021, 1, 25, 9, 0), Dt(2021, 2, 8, 9, 0)})},
    };
    for (const Case& c : cases) {
        TTMRecurrenceRuleWeekly rule;
        rule.SetStartDate(Dt(2020, 12, 14, 9, 0));  // Monday of ISO week 51
        rule.SetWeeklyKind(c.weeklyKind);
        rule.SetWeeks(c.weeks);
        rule.SetWeekDays(Mon);
        // The cast makes the kind print as a number; a quint8 would be streamed as a character.
        EXPECT_EQ(Series(rule, 4), c.expected) << "weekly kind " << int(c.weeklyKind);
    }
}

// Month, week of the month and weekday must all match on the same day. The weeks are those of
// WeekOfMonth, so a short first week may lack the wanted weekday, and that month is then skipped.
TEST(RecurrenceWeekly, ChosenWeeksOfTheMonth)
{
    struct Case {
        // "2nd Wednesday" means the Wednesday of the second week, not the second Wednesday: March
        // 2024 begins on a Friday, so week 2 is March 4-10 and the answer is March 6, the first
        // Wednesday of that month.
        const char* name;
        TDateTime start;
        quint16 months;
        // Bit n for week n. The "Last" bit can match twice in a six-week month, but once in
        // September 2025, which has five weeks: only Monday the 29th.
        quint8 weeksOfMonth;
        quint8 days;
        std::vector<std::string> expected;
    } cases[] = {
        // Only months that begin on a Monday have a Monday in their first week.
        {"1st Monday", Dt(2024, 1, 1, 9, 0), RuleSet::AllMonths, 1 << 1, Mon,
         Texts({Dt(2024, 1, 1, 9, 0), Dt(2024, 4, 1, 9, 0), Dt(2024, 7, 1, 9, 0)})},
        // September 2024 begins on a Sunday: its first week is that Sunday alone.
        {"1st Sunday", Dt(2024, 8, 5, 9, 0), RuleSet::AllMonths, 1 << 1, Sun,
         Texts({Dt(2024, 9, 1, 9, 0), Dt(2024, 10, 6, 9, 0), Dt(2024, 11, 3, 9, 0)})},
        // Six weeks in September 2024: "Last" matches the fifth and the sixth.
        {"Last Monday", Dt(2024, 9, 1, 9, 0), Month(9), 1 << RuleSet::LastWeekOfMonth, Mon,
         Texts({Dt(2024, 9, 23, 9, 0), Dt(2024, 9, 30, 9, 0), Dt(2025, 9, 29, 9, 0)})},
        {"2nd Wednesday in March and June", Dt(2024, 1, 1, 9, 0), Month(3) | Month(6), 1 << 2, Wed,
         Texts({Dt(2024, 3, 6, 9, 0), Dt(2024, 6, 5, 9, 0), Dt(2025, 3, 5, 9, 0)})},
    };
    for (const Case& c : cases) {
        TTMRecurrenceRuleWeekly rule;
        rule.SetStartDate(c.start);
        rule.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
        rule.SetWeekMonths(c.months);
        rule.SetWeeksOfMonth(c.weeksOfMonth);
        rule.SetWeekDays(c.days);
        EXPECT_EQ(Series(rule, 3), c.expected) << c.name;
    }
}

// With an empty set no day can match, and the start is returned even though it lies before the
// instant asked. Callers therefore can't take for granted that the answer is later than the
// question. A monthly rule without months behaves differently and gives zero.
TEST(RecurrenceWeekly, AnEmptySetKeepsTheStart)
{
    TTMRecurrenceRuleWeekly noDays;
    noDays.SetStartDate(Dt(2024, 3, 4, 9, 0));
    noDays.SetWeekDays(0);
    EXPECT_INSTANT(noDays.NextOccurrence(Dt(2024, 6, 1)), Dt(2024, 3, 4, 9, 0));

    TTMRecurrenceRuleWeekly noMonths;
    noMonths.SetStartDate(Dt(2024, 3, 4, 9, 0));
    noMonths.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
    // The weeks and weekdays keep their defaults, so the empty month set alone is enough to rule
    // out a match.
    noMonths.SetWeekMonths(0);
    EXPECT_INSTANT(noMonths.NextOccurrence(Dt(2024, 6, 1)), Dt(2024, 3, 4, 9, 0));
}

// Every 54 weeks from ISO week 1 needs a week difference of 54, which no
// year has: the search gives up after a whole calendar cycle and the rule
// stays at its start, both as the next occurrence and as its last one.
TEST(RecurrenceWeekly, APatternNoDayMatchesStaysAtTheStart)
{
    TTMRecurrenceRuleWeekly rule;
    // Starting in week 1 matters: the test value is then the week number itself, 1 to 53, and 54
    // divides none of them. From a start in week 2, week 1 of a later year would give 1 - 2 + 1 =
    // 0, which 54 does divide.
    rule.SetStartDate(Dt(2024, 1, 3, 9, 0));  // ISO week 1
    rule.SetWeeks(54);
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2024, 2, 1)), Dt(2024, 1, 3, 9, 0));
    EXPECT_INSTANT(rule.NextRawOccurrence(Dt(2024, 1, 3, 9, 0)), Dt(2024, 1, 3, 9, 0));
    rule.SetEndKind(RuleEndKind::AfterCount);
    rule.SetEndAfterCount(5);
    // Five repeats are asked for, but the series can't move on from the start, so counting ends
    // there.
    EXPECT_INSTANT(rule.GetLastOccurrence(), Dt(2024, 1, 3, 9, 0));
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2024, 1, 3, 9, 0)), Dt(2024, 1, 3, 9, 0));
}

// The rule's day is cut to the length of the month anew for every month. If the day were taken
// from the previous occurrence, the series would stay on the 29th, or the 28th, after February
// instead of returning to March 31.
TEST(RecurrenceMonthly, TheRulesDayIsKeptThroughShortMonths)
{
    struct Case {
        const char* name;
        TDateTime start;
        std::vector<std::string> expected;
    } cases[] = {
        {"leap year", Dt(2024, 1, 31, 9, 0),
         Texts({Dt(2024, 1, 31, 9, 0), Dt(2024, 2, 29, 9, 0), Dt(2024, 3, 31, 9, 0), Dt(2024, 4, 30, 9, 0),
                Dt(2024, 5, 31, 9, 0)})},
        {"common year", Dt(2023, 1, 31, 9, 0),
         Texts({Dt(2023, 1, 31, 9, 0), Dt(2023, 2, 28, 9, 0), Dt(2023, 3, 31, 9, 0), Dt(2023, 4, 30, 9, 0),
                Dt(2023, 5, 31, 9, 0)})},
    };
    for (const Case& c : cases) {
        TTMRecurrenceRuleMonthly rule;
        rule.SetStartDate(c.start);
        // The day belongs to the rule and is set apart from the start date, even where both are
        // 31.
        rule.SetDayOfMonth(31);
        EXPECT_EQ(Series(rule, 5), c.expected) << c.name;
    }
}

// The date comes from the rule's day and chosen months, the time from the start. On the chosen day
// itself the time decides: asked on June 15 at 8:00 the answer is 9:00 that day, while on January
// 15 at 9:00 it is already March. After June the search wraps to January of the next year.
TEST(RecurrenceMonthly, AskedAfterTheDayGoesToTheNextChosenMonth)
{
    TTMRecurrenceRuleMonthly rule;
    rule.SetStartDate(Dt(2024, 1, 10, 9, 0));
    rule.SetDayOfMonth(15);
    rule.SetMonthlyMonths(Month(1) | Month(3) | Month(6));
    struct Case {
        TDateTime asked;
        TDateTime expected;
    } cases[] = {
        {Dt(2024, 1, 1), Dt(2024, 1, 15, 9, 0)},  // from the start's own month
        {Dt(2024, 1, 10, 9, 0), Dt(2024, 1, 15, 9, 0)},
        {Dt(2024, 1, 15, 9, 0), Dt(2024, 3, 15, 9, 0)},
        {Dt(2024, 1, 20, 12, 0), Dt(2024, 3, 15, 9, 0)},
        {Dt(2024, 3, 20, 12, 0), Dt(2024, 6, 15, 9, 0)},
        {Dt(2024, 6, 15, 8, 0), Dt(2024, 6, 15, 9, 0)},
        {Dt(2024, 7, 1), Dt(2025, 1, 15, 9, 0)},
    };
    for (const Case& c : cases)
        EXPECT_INSTANT(rule.NextOccurrence(c.asked), c.expected) << "asked " << Text(c.asked);
}

// Unlike the weekly rule, which falls back to its start, a monthly rule without months answers
// 0.0. It is a fixed value, so it is compared exactly and not as a text.
TEST(RecurrenceMonthly, NoChosenMonthGivesTheInstantZero)
{
    TTMRecurrenceRuleMonthly rule;
    rule.SetStartDate(Dt(2024, 1, 10, 9, 0));
    rule.SetMonthlyMonths(0);
    EXPECT_EQ(rule.NextOccurrence(Dt(2024, 2, 1)), 0.0);
    rule.SetEndKind(RuleEndKind::AfterCount);
    rule.SetEndAfterCount(3);
    // The end condition doesn't turn the zero into a date, so callers have to expect it with or
    // without an end.
    EXPECT_EQ(rule.NextOccurrence(Dt(2024, 2, 1)), 0.0);
}

// Only the year of the asked instant counts.
TEST(RecurrenceAnnually, TheNextAnniversaryIsInALaterYearThanTheAskedOne)
{
    // One rule serves all cases; only the interval changes. Asked in March 2006, the anniversary
    // of December 2006 is passed over and 2007 is the answer. With three years, 2005 + 31 * 3 =
    // 2098 is not after 2100, so the next one is 2005 + 32 * 3 = 2101.
    TTMRecurrenceRuleAnnually rule;
    rule.SetStartDate(Dt(2005, 12, 31, 9, 0));
    struct Case {
        qint32 years;
        TDateTime asked;
        TDateTime expected;
    } cases[] = {
        {1, Dt(2005, 12, 1), Dt(2005, 12, 31, 9, 0)},
        {1, Dt(2005, 12, 31, 9, 0), Dt(2006, 12, 31, 9, 0)},
        {1, Dt(2006, 3, 1), Dt(2007, 12, 31, 9, 0)},
        {2, Dt(2005, 12, 31, 9, 0), Dt(2007, 12, 31, 9, 0)},
        {2, Dt(2007, 12, 31, 9, 0), Dt(2009, 12, 31, 9, 0)},
        {3, Dt(2100, 1, 1), Dt(2101, 12, 31, 9, 0)},
    };
    for (const Case& c : cases) {
        rule.SetYears(c.years);
        EXPECT_INSTANT(rule.NextOccurrence(c.asked), c.expected) << c.years << " asked " << Text(c.asked);
    }
}

// The shortened date is derived from the start each time and isn't carried on, so 2028 returns to
// the 29th after three years on the 28th.
TEST(RecurrenceAnnually, TwentyNinthOfFebruaryFallsOnTheTwentyEighthInCommonYears)
{
    TTMRecurrenceRuleAnnually rule;
    rule.SetStartDate(Dt(2024, 2, 29, 10, 0));
    EXPECT_EQ(Series(rule, 5), Texts({Dt(2024, 2, 29, 10, 0), Dt(2025, 2, 28, 10, 0), Dt(2026, 2, 28, 10, 0),
                                      Dt(2027, 2, 28, 10, 0), Dt(2028, 2, 29, 10, 0)}));
    // 2124, 2224 and 2324 are all leap years, so the 29th must hold at every step, although the
    // common years 2100, 2200 and 2300 lie in between.
    rule.SetYears(100);
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2024, 2, 29, 10, 0)), Dt(2124, 2, 29, 10, 0));
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2124, 2, 29, 10, 0)), Dt(2224, 2, 29, 10, 0));
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2224, 2, 29, 10, 0)), Dt(2324, 2, 29, 10, 0));
    rule.SetYears(76);  // 2100 is not a leap year
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2024, 2, 29, 10, 0)), Dt(2100, 2, 28, 10, 0));
}

// The answer doesn't depend on the instant asked, whether before or after the start. The doubles
// are compared exactly, since no arithmetic should touch the start.
TEST(RecurrenceOnce, AlwaysTheStart)
{
    TTMRecurrenceRuleOnce rule;
    rule.SetStartDate(Dt(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(rule.NextOccurrence(Dt(2030, 1, 1)), Dt(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(rule.NextOccurrence(Dt(2000, 1, 1)), Dt(2024, 3, 5, 14, 7, 9));
}

// A rule whose interval is zero or negative (only a damaged file holds one)
// does not repeat: every question answers with its start, and walking its
// series with an end condition ends at once.
TEST(RecurrenceDamagedInterval, ARuleThatCannotRepeatStaysAtItsStart)
{
    const TDateTime start = Dt(2024, 3, 4, 9, 0);
    // The factories return the concrete type so that its own setters can be used; the pointers
    // turn into base class pointers when they go into the vector.
    auto hourly = [](qint32 h, qint32 m) {
        auto rule = std::make_unique<TTMRecurrenceRuleHourly>();
        rule->SetHours(h);
        rule->SetMinutes(m);
        return rule;
    };
    auto daily = [](qint32 d) {
        auto rule = std::make_unique<TTMRecurrenceRuleDaily>();
        rule->SetDays(d);
        return rule;
    };
    auto weekly = [](qint32 w) {
        auto rule = std::make_unique<TTMRecurrenceRuleWeekly>();
        rule->SetWeeks(w);
        return rule;
    };
    auto monthly = [](qint32 d) {
        auto rule = std::make_unique<TTMRecurrenceRuleMonthly>();
        rule->SetDayOfMonth(d);
        return rule;
    };
    auto annually = [](qint32 y) {
        auto rule = std::make_unique<TTMRecurrenceRuleAnnually>();
        rule->SetYears(y);
        return rule;
    };
    std::vector<std::unique_ptr<TTMRecurrenceRuleBase>> rules;
    rules.push_back(hourly(0, 0));
    // Hours and minutes are judged by their sum: 60 - 60 is no step at all, and -120 + 30 in the
    // next line is a step of 90 minutes backwards.
    rules.push_back(hourly(1, -60));
    rules.push_back(hourly(-2, 30));
    // The smallest qint32 times 60 is about -129 billion minutes, so the step doesn't fit 32 bits;
    // a wrapped product could look like a valid interval.
    rules.push_back(hourly(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::min()));
    rules.push_back(daily(0));
    rules.push_back(daily(-3));
    rules.push_back(weekly(0));
    rules.push_back(weekly(-2));
    // For a monthly rule the damaged value is the day of the month, not an interval, but the
    // outcome has to be the same.
    rules.push_back(monthly(0));
    rules.push_back(monthly(-5));
    rules.push_back(annually(0));
    rules.push_back(annually(-1));
    for (auto& rule : rules) {
        // Names the rule in any failure below, as all twelve share the same checks.
        SCOPED_TRACE(rule->GetDescription().toStdString());
        rule->SetStartDate(start);
        EXPECT_INSTANT(rule->NextOccurrence(start - 1), start);
        EXPECT_INSTANT(rule->NextOccurrence(Dt(2030, 1, 1)), start);
        rule->SetEndKind(RuleEndKind::AfterCount);
        // A count this large shows that the rule's lack of movement ends the series, not the
        // count.
        rule->SetEndAfterCount(1000000);
        EXPECT_INSTANT(rule->GetLastOccurrence(), start);
        EXPECT_INSTANT(rule->NextOccurrence(start), start);
        rule->SetEndKind(RuleEndKind::OnDate);
        // Three days before the start. NextOccurrence still answers with the start, so only
        // NeverOccurs reveals that the rule never falls due.
        rule->SetEndOnDate(Dt(2024, 3, 1));
        EXPECT_INSTANT(rule->NextOccurrence(start), start);
        EXPECT_TRUE(rule->NeverOccurs());
    }
}

TEST(RecurrenceEnd, AfterThreeRepeatsOfADailyRule)
{
    const TDateTime day = Dt(2024, 5, 1, 9, 0);
    TTMRecurrenceRuleDaily rule;
    rule.SetStartDate(day);
    rule.SetEndKind(RuleEndKind::AfterCount);
    rule.SetEndAfterCount(3);
    // The start is the first of the three, so the last lies count - 1 = 2 days after it.
    EXPECT_INSTANT(rule.GetLastOccurrence(), day + 2);
    EXPECT_INSTANT(rule.NextOccurrence(day - DateUtil::OneMinute), day);
    EXPECT_INSTANT(rule.NextOccurrence(day), day + 1);
    EXPECT_INSTANT(rule.NextOccurrence(day + 1), day + 2);
    // Asked at or past the end: the final occurrence.
    EXPECT_INSTANT(rule.NextOccurrence(day + 2), day + 2);
    // Past the end the answer stays at the final occurrence, which may lie before the instant
    // asked.
    EXPECT_INSTANT(rule.NextOccurrence(day + 10), day + 2);

    // Once the task manager has moved the start to the final occurrence, the
    // answer lies beyond the end, which marks the series as complete.
    rule.SetStartDate(day + 2);
    rule.SetEndAfterCount(1);
    EXPECT_INSTANT(rule.GetLastOccurrence(), day + 2);
    // With a count of 1 the last occurrence is the start itself. The answer is then not held back
    // to it but is the plain next day.
    EXPECT_INSTANT(rule.NextOccurrence(day + 2), day + 3);

    // The same formula with count 0 gives one day before the start: day + 2 - 1.
    rule.SetEndAfterCount(0);
    EXPECT_INSTANT(rule.GetLastOccurrence(), day + 1);
}

// Walking the series from the day before the start gives the same last
// occurrence for every kind that has no closed form.
TEST(RecurrenceEnd, LastOccurrenceCountsFromTheFirstOccurrence)
{
    TTMRecurrenceRuleWeekly weekly;
    weekly.SetStartDate(Dt(2024, 5, 6, 9, 0));  // a Monday
    weekly.SetWeekDays(Mon | Fri);
    weekly.SetEndKind(RuleEndKind::AfterCount);
    weekly.SetEndAfterCount(3);
    // May 6, 10 and 13: the start is a chosen weekday and counts as the first.
    EXPECT_INSTANT(weekly.GetLastOccurrence(), Dt(2024, 5, 13, 9, 0));
    weekly.SetEndAfterCount(0);
    // No step is taken, so the result is the point the walk begins from, one day before the start.
    EXPECT_INSTANT(weekly.GetLastOccurrence(), Dt(2024, 5, 5, 9, 0));

    TTMRecurrenceRuleMonthly monthly;
    monthly.SetStartDate(Dt(2024, 1, 20, 9, 0));
    // The start on the 20th is not an occurrence and isn't counted. The first is January 31, the
    // second February 29.
    monthly.SetDayOfMonth(31);
    monthly.SetEndKind(RuleEndKind::AfterCount);
    monthly.SetEndAfterCount(2);
    EXPECT_INSTANT(monthly.GetLastOccurrence(), Dt(2024, 2, 29, 9, 0));

    TTMRecurrenceRuleHourly hourly;
    hourly.SetStartDate(Dt(2024, 1, 1, 8, 0));
    hourly.SetHours(1);
    hourly.SetMinutes(30);
    hourly.SetEndKind(RuleEndKind::AfterCount);
    // Three steps of 90 minutes after 8:00: 9:30, 11:00, 12:30.
    hourly.SetEndAfterCount(4);
    EXPECT_INSTANT(hourly.GetLastOccurrence(), Dt(2024, 1, 1, 12, 30));
}

TEST(RecurrenceEnd, OnADate)
{
    TTMRecurrenceRuleWeekly rule;
    rule.SetStartDate(Dt(2024, 5, 6, 9, 0));  // a Monday, every day of the week
    rule.SetEndKind(RuleEndKind::OnDate);
    rule.SetEndOnDate(Dt(2024, 5, 8, 23, 59));
    // With an end date this is the end itself, 23:59, and not the 9:00 occurrence before it; don't
    // treat the result as an instant at which the rule falls due.
    EXPECT_INSTANT(rule.GetLastOccurrence(), Dt(2024, 5, 8, 23, 59));
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2024, 5, 7, 9, 0)), Dt(2024, 5, 8, 9, 0));
    // The next day's occurrence would lie beyond the end, so the final one is repeated.
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2024, 5, 8, 9, 0)), Dt(2024, 5, 8, 9, 0));
    // The same question as before, but with the start on the final occurrence: the answer now goes
    // past the end, just as with a count, and so tells a finished series from one still running.
    rule.SetStartDate(Dt(2024, 5, 8, 9, 0));
    EXPECT_INSTANT(rule.NextOccurrence(Dt(2024, 5, 8, 9, 0)), Dt(2024, 5, 9, 9, 0));

    TTMRecurrenceRuleHourly hourly;
    hourly.SetStartDate(Dt(2024, 5, 6, 8, 0));
    hourly.SetHours(2);
    hourly.SetEndKind(RuleEndKind::OnDate);
    hourly.SetEndOnDate(Dt(2024, 5, 6, 23, 59));
    EXPECT_INSTANT(hourly.NextOccurrence(Dt(2024, 5, 6, 21, 0)), Dt(2024, 5, 6, 22, 0));
    // Two hours on would be midnight, after the end at 23:59, so the answer stays at 22:00. Asked
    // three days later it is still worked back to 22:00.
    EXPECT_INSTANT(hourly.NextOccurrence(Dt(2024, 5, 6, 22, 0)), Dt(2024, 5, 6, 22, 0));
    EXPECT_INSTANT(hourly.NextOccurrence(Dt(2024, 5, 9)), Dt(2024, 5, 6, 22, 0));
    // No occurrence after the start fits before 9:00, so the start is already the final one and
    // the answer is 10:00, beyond the end.
    hourly.SetEndOnDate(Dt(2024, 5, 6, 9, 0));
    EXPECT_INSTANT(hourly.NextOccurrence(Dt(2024, 5, 6, 8, 0)), Dt(2024, 5, 6, 10, 0));
}

// What counts is the first real occurrence, not the start: from Monday May 6 the first chosen
// Friday is May 10, so an end on May 8 means none. An end exactly on the first occurrence still
// lets it happen.
TEST(RecurrenceNeverOccurs, OnlyAnEndDateBeforeTheFirstOccurrence)
{
    struct Case {
        const char* name;
        quint8 endKind;
        // Also filled for the kinds that don't use it. There it lies before the start, which
        // proves that it is ignored unless the kind is OnDate.
        TDateTime end;
        quint8 days;
        bool expected;
    } cases[] = {
        {"no end", RuleEndKind::Never, Dt(2024, 1, 1), Fri, false},
        {"after a count", RuleEndKind::AfterCount, Dt(2024, 1, 1), Fri, false},
        {"end before the start", RuleEndKind::OnDate, Dt(2024, 5, 5, 23, 59), RuleSet::AllWeekDays, true},
        {"end on the start", RuleEndKind::OnDate, Dt(2024, 5, 6, 9, 0), RuleSet::AllWeekDays, false},
        {"first Friday after the end", RuleEndKind::OnDate, Dt(2024, 5, 8, 23, 59), Fri, true},
        {"first Friday on the end day", RuleEndKind::OnDate, Dt(2024, 5, 10, 23, 59), Fri, false},
    };
    for (const Case& c : cases) {
        TTMRecurrenceRuleWeekly rule;
        rule.SetStartDate(Dt(2024, 5, 6, 9, 0));  // a Monday
        rule.SetWeekDays(c.days);
        rule.SetEndKind(c.endKind);
        rule.SetEndOnDate(c.end);
        EXPECT_EQ(rule.NeverOccurs(), c.expected) << c.name;
    }
}

// Day counts from a damaged file can be anything; the calendar is not
// consulted outside the years 1..9999, and walks stop there.
TEST(RecurrenceDamagedDates, DatesOutsideTheCalendarRaiseRangeError)
{
    TTMRecurrenceRuleWeekly weekly;
    // NaN and 1e300 fail in different ways: the first compares false with any limit, the second is
    // an ordinary finite number far too large for a day count.
    weekly.SetStartDate(std::nan(""));
    EXPECT_THROW(weekly.NextOccurrence(Dt(2024, 1, 1)), ERangeError);
    weekly.SetStartDate(1e300);
    EXPECT_THROW(weekly.NextOccurrence(1e300), ERangeError);

    TTMRecurrenceRuleHourly hourly;
    hourly.SetStartDate(1e300);
    EXPECT_THROW(hourly.NextOccurrence(1e300), ERangeError);

    // A count no calendar can hold: the walk stops at the year 9999.
    TTMRecurrenceRuleMonthly monthly;
    // From January 9990 a monthly walk has at most 120 months left, so the error comes quickly
    // despite a count of over two billion.
    monthly.SetStartDate(Dt(9990, 1, 1));
    monthly.SetEndKind(RuleEndKind::AfterCount);
    monthly.SetEndAfterCount(std::numeric_limits<qint32>::max());
    EXPECT_THROW(monthly.GetLastOccurrence(), ERangeError);

    TTMRecurrenceRuleAnnually annually;
    annually.SetStartDate(Dt(2024, 1, 1));
    annually.SetYears(std::numeric_limits<qint32>::max());
    // The interval isn't needed to reach the start itself, so even an impossible one gives a
    // normal first answer.
    EXPECT_INSTANT(annually.NextOccurrence(Dt(2023, 1, 1)), Dt(2024, 1, 1));
    // 2024 + 2147483647 exceeds 32 bits; the sum must raise the error and not wrap round to a
    // negative year.
    EXPECT_THROW(annually.NextOccurrence(Dt(2024, 1, 1)), ERangeError);
}

}  // namespace
