/*
 * Checks dates held as a count of days whose fraction is the time of day, together with the clock
 * and the locale texts built on them. Conversions are tried in both directions, first for whole
 * days, then with times, then for days before the epoch. The clock is state shared by the whole
 * test program, so a test that fixes or releases it has to think of the tests that follow.
 */
#include "base/Clock.h"
#include "base/DateTexts.h"
#include "base/DateTime.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace DateUtil;
using testing_support::Dt;

TEST(DayCount, EncodesAndDecodesCalendarDates)
{
    struct Case {
        int y, m, d;
        double days;
    };
    // Day 0 is 1899-12-30, so 1900-01-01 is 2 and the day before day 0 is -1. Whole numbers of
    // this size are exact in a double, so == is enough.
    const Case cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {2000, 1, 1, 36526}, {2024, 2, 29, 45351},
        {1899, 12, 29, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days);
        EXPECT_EQ(ToQDate(c.days), QDate(c.y, c.m, c.d));
    }
}

TEST(DayCount, SplitsDateAndTimeOfDay)
{
    const TDateTime x = Dt(2024, 5, 15, 18, 45, 30);
    EXPECT_EQ(DateOf(x), EncodeDate(2024, 5, 15));
    EXPECT_NEAR(TimeOf(x), EncodeTime(18, 45, 30), 1e-9);
    // QDateTimes carry the fields in UTC, the one spec without summer time.
    EXPECT_EQ(ToQDateTime(x).timeSpec(), Qt::UTC);
    EXPECT_EQ(ToQDateTime(x), QDateTime(QDate(2024, 5, 15), QTime(18, 45, 30), Qt::UTC));
    EXPECT_EQ(FromQDateTime(ToQDateTime(x)), x);
    // The clock fields are taken as they stand and the offset is dropped: 18:45:30 at five hours
    // behind UTC gives x again, not 23:45:30.
    EXPECT_EQ(FromQDateTime(QDateTime(QDate(2024, 5, 15), QTime(18, 45, 30), Qt::OffsetFromUTC, -5 * 3600)), x);
    // Days before the epoch keep a positive time of day.
    EXPECT_EQ(ToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
    // As with -1.25 above, the fraction counts forward from the midnight of the truncated day: -1
    // is 1899-12-29 and 0.25 is 06:00. Rounding down to -2 would give 18:00 on the 28th.
    EXPECT_EQ(ToQDateTime(Dt(1850, 3, 1, 6, 0)), QDateTime(QDate(1850, 3, 1), QTime(6, 0), Qt::UTC));
    // A fraction a hair below a whole day rounds to the next midnight.
    EXPECT_EQ(ToQDateTime(10.0 - 1e-10), QDateTime(Epoch().addDays(10), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(MinuteText(10.0 - 1e-10), QStringLiteral("1900-01-09 00:00"));
    EXPECT_EQ(SecondText(Dt(1850, 3, 1, 6, 0, 9)), QStringLiteral("1850-03-01 06:00:09"));
}

TEST(DayCount, CalendarQuestions)
{
    struct Case {
        TDateTime day;
        int dayOfWeek, isoWeek;
    };
    const Case cases[] = {
        {Dt(2024, 5, 13), 1, 20},  // a Monday
        {Dt(2024, 5, 19), 7, 20},  // the Sunday of that week
        {Dt(2020, 12, 31), 4, 53}, // 2020 has a week 53
        {Dt(2021, 1, 3), 7, 53},   // and it runs into 2021
        {Dt(2021, 1, 4), 1, 1},
        {Dt(2024, 12, 30), 1, 1},  // belongs to the first week of 2025
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayOfWeek(c.day), c.dayOfWeek);
        EXPECT_EQ(IsoWeek(c.day), c.isoWeek);
    }
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2024, 4), 30);
}

TEST(Clock, CanBeFixedAdvancedAndReleased)
{
    testing_support::ClockScope scope(Dt(2030, 1, 2, 3, 4, 5));
    EXPECT_EQ(Clock::Now(), Dt(2030, 1, 2, 3, 4, 5));
    EXPECT_EQ(Clock::Today(), Dt(2030, 1, 2));
    // The step is in days: 1.5 is 36 hours, from 03:04:05 on the 2nd to 15:04:05 on the 3rd.
    Clock::Advance(1.5);
    EXPECT_EQ(Clock::Now(), Dt(2030, 1, 3, 15, 4, 5));
    Clock::Release();
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_GT(Clock::Now(), Dt(2020, 1, 1));
}

TEST(DateTexts, LocaleFormsWithMidnightLeftOut)
{
    EXPECT_EQ(DateTexts::ShortDate(Dt(2024, 3, 5, 14, 7)), QStringLiteral("3/5/24"));
    EXPECT_EQ(DateTexts::LongTime(Dt(2024, 3, 5, 14, 7, 9)), QStringLiteral("2:07:09 PM"));
    EXPECT_EQ(DateTexts::DefaultDateTime(Dt(2024, 3, 5)), QStringLiteral("3/5/24"));
    EXPECT_EQ(DateTexts::DefaultDateTime(Dt(2024, 3, 5, 0, 0, 1)), QStringLiteral("3/5/24 12:00:01 AM"));
    EXPECT_EQ(DateTexts::ShortDateHourMinute(Dt(2024, 3, 5, 9, 5)), QStringLiteral("3/5/24 09:05"));
    // In Qt time formats t stands for the time zone, which a plain day count cannot supply.
    EXPECT_FALSE(DateTexts::LongTimeFormat().contains(QLatin1Char('t')));
}

TEST(Clock, TheSystemClockIsLocalTime)
{
    Clock::Release();
    const TDateTime ours = Clock::Now();
    const TDateTime qt = DateUtil::FromQDateTime(QDateTime::currentDateTime());
    // Puts the fixed time back, since later tests would otherwise run on the system clock.
    Clock::Set(testing_support::DefaultNow());
    EXPECT_NEAR(ours, qt, 2.0 / 86400);  // within two seconds
}
