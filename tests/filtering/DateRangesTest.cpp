// The twelve named date ranges, for days where weeks, months and years turn.
#include "FilterTestSupport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace filter_testing;
using testing_support::Dt;

namespace {

struct Span {
    int fy, fm, fd;  // first day
    int ty, tm, td;  // last day
};

// Row i of the table must describe range number i; the array's size is part of the parameter type,
// so a table with a missing row does not compile. Both ways to get a range are checked: through
// the manager and directly from the given time.
void ExpectRanges(TDateTime now, const Span (&expected)[TMDateRange::Count])
{
    testing_support::ClockScope clock(now);
    FilterKernel k;
    const TDateRanges& ranges = k.manager.RangesForToday();
    for (int range = 0; range < TMDateRange::Count; ++range) {
        const Span& s = expected[range];
        const TDateRange& r = ranges.Get(range);
        EXPECT_EQ(r.From, Dt(s.fy, s.fm, s.fd)) << DateRangeCaption(range).toStdString();
        // A range includes its last day up to the final millisecond.
        EXPECT_EQ(r.To, DateUtil::EncodeDateTime(s.ty, s.tm, s.td, 23, 59, 59, 999))
            << DateRangeCaption(range).toStdString();
        EXPECT_EQ(r.From, DateRangeFor(range, now).From);
    }
}

}  // namespace

// The rows go three to a line: yesterday, today, tomorrow; then last, this and next week, month
// and year, in that pattern. The time 16:20 must not show in any bound.
TEST(DateRanges, InJanuaryLastMonthIsDecemberOfThePreviousYear)
{
    // Wednesday 15 January 2025, in the afternoon.
    const Span expected[] = {
        {2025, 1, 14, 2025, 1, 14}, {2025, 1, 15, 2025, 1, 15}, {2025, 1, 16, 2025, 1, 16},
        {2025, 1, 6, 2025, 1, 12},  {2024, 12, 1, 2024, 12, 31}, {2024, 1, 1, 2024, 12, 31},
        {2025, 1, 13, 2025, 1, 19}, {2025, 1, 1, 2025, 1, 31},   {2025, 1, 1, 2025, 12, 31},
        {2025, 1, 20, 2025, 1, 26}, {2025, 2, 1, 2025, 2, 28},   {2026, 1, 1, 2026, 12, 31},
    };
    ExpectRanges(Dt(2025, 1, 15, 16, 20), expected);
}

// Weeks run from Monday to Sunday, so this week is 25 to 31 December; with weeks starting on
// Sunday it would begin on the 31st.
TEST(DateRanges, OnASundayThisWeekBeganSixDaysBefore)
{
    // Sunday 31 December 2023: the next week, month and year lie in 2024.
    const Span expected[] = {
        {2023, 12, 30, 2023, 12, 30}, {2023, 12, 31, 2023, 12, 31}, {2024, 1, 1, 2024, 1, 1},
        {2023, 12, 18, 2023, 12, 24}, {2023, 11, 1, 2023, 11, 30},  {2022, 1, 1, 2022, 12, 31},
        {2023, 12, 25, 2023, 12, 31}, {2023, 12, 1, 2023, 12, 31},  {2023, 1, 1, 2023, 12, 31},
        {2024, 1, 1, 2024, 1, 7},     {2024, 1, 1, 2024, 1, 31},    {2024, 1, 1, 2024, 12, 31},
    };
    ExpectRanges(Dt(2023, 12, 31, 23, 59), expected);
}

// At exactly midnight the new day already counts. This week crosses into March, and this month
// ends on the 29th.
TEST(DateRanges, OnAMondayThisWeekBeginsThatDay)
{
    // Monday 26 February 2024, a leap year.
    const Span expected[] = {
        {2024, 2, 25, 2024, 2, 25}, {2024, 2, 26, 2024, 2, 26}, {2024, 2, 27, 2024, 2, 27},
        {2024, 2, 19, 2024, 2, 25}, {2024, 1, 1, 2024, 1, 31},  {2023, 1, 1, 2023, 12, 31},
        {2024, 2, 26, 2024, 3, 3},  {2024, 2, 1, 2024, 2, 29},  {2024, 1, 1, 2024, 12, 31},
        {2024, 3, 4, 2024, 3, 10},  {2024, 3, 1, 2024, 3, 31},  {2025, 1, 1, 2025, 12, 31},
    };
    ExpectRanges(Dt(2024, 2, 26, 0, 0), expected);
}

// One hour after 23:59 on the 15th is 00:59 on the 16th. While the pass lives, Today stays the
// 15th, so that one pass judges all tasks by the same day; the inner braces end the pass, and the
// next call gives the 16th.
TEST(DateRanges, FollowTheClockFromOneDayToTheNextButNotDuringAPass)
{
    testing_support::ClockScope clock(Dt(2024, 5, 15, 23, 59));
    FilterKernel k;
    EXPECT_EQ(k.manager.RangesForToday().Get(TMDateRange::Today).From, Dt(2024, 5, 15));
    {
        TTMFilterPass pass(&k.manager);
        Clock::Advance(DateUtil::OneHour);
        EXPECT_EQ(k.manager.RangesForToday().Get(TMDateRange::Today).From, Dt(2024, 5, 15));
    }
    EXPECT_EQ(k.manager.RangesForToday().Get(TMDateRange::Today).From, Dt(2024, 5, 16));
}
