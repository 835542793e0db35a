// What the date and time boxes accept as typed, in a few locales.
#include "views/editors/DateTimeTyping.h"

#include <gtest/gtest.h>

namespace {

// Feeds typed strings to DateTyping::ParseDate and ParseTime under three locales and compares each
// result with a value written in a table. An invalid QDate() or QTime() stands for refused text,
// which works because two invalid values compare equal. The format tests go the other way, from
// value to text, and one loop joins the two by parsing what it has just formatted. Today is a
// fixed date handed to ParseDate, so rows that depend on the current year give the same result
// whenever the tests run.
const QDate Today(2024, 5, 15);
const QLocale Us(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale British(QLocale::English, QLocale::UnitedKingdom);

struct TDateCase {
    const QLocale* locale;
    const char* text;
    QDate expected;  // invalid: refused
};

TEST(DateTyping, ReadsDatesInTheLocalesOrderWithAnySeparator)
{
    // The same digits can mean different days: 1/2/2024 is 2 January in the US rows, while 1.2.24
    // is 1 February in the German one. Against 2024, 74 is exactly 50 years ahead and stays 2074,
    // but 75 would be 51 ahead and becomes 1975. Days that do not exist, such as 2/29/2023, are
    // refused and not moved to the next month.
    const TDateCase cases[] = {
        {&Us, "12/25/2026", QDate(2026, 12, 25)},
        {&Us, " 1/2/2024 ", QDate(2024, 1, 2)},
        {&Us, "01/02/2024", QDate(2024, 1, 2)},
        {&Us, "12-25-26", QDate(2026, 12, 25)},
        {&Us, "12.25.2026", QDate(2026, 12, 25)},
        {&Us, "12/25", QDate(2024, 12, 25)},       // this year
        {&Us, "2026-12-25", QDate(2026, 12, 25)},  // ISO in every locale
        {&Us, "12/25/74", QDate(2074, 12, 25)},    // two-digit years within 50 years of today
        {&Us, "12/25/75", QDate(1975, 12, 25)},
        {&Us, "2/29/2024", QDate(2024, 2, 29)},
        {&Us, "2/29/2023", QDate()},
        {&Us, "13/1/2024", QDate()},
        {&Us, "12/25/2026/1", QDate()},
        {&Us, "12", QDate()},
        {&Us, "abc", QDate()},
        {&Us, "", QDate()},
        {&Us, "12/250000/2026", QDate()},
        {&German, "25.12.2026", QDate(2026, 12, 25)},
        {&German, "25.12.", QDate(2024, 12, 25)},
        {&German, "1.2.24", QDate(2024, 2, 1)},
        {&British, "25/12/2026", QDate(2026, 12, 25)},
        {&British, "2026-12-25", QDate(2026, 12, 25)},
        {&Us, "Friday, December 25, 2026", QDate(2026, 12, 25)},
    };
    for (const TDateCase& c : cases) {
        // All rows share one assertion, so the trace is what names the failing text and locale.
        SCOPED_TRACE(std::string(c.text) + " in " + c.locale->name().toStdString());
        EXPECT_EQ(DateTyping::ParseDate(QString::fromUtf8(c.text), *c.locale, Today), c.expected);
    }
}

TEST(DateTyping, ShowsFourDigitYearsInTheLocalesShortForm)
{
    EXPECT_EQ(Us.toString(QDate(2026, 1, 5), DateTyping::DateFormat(Us)), QStringLiteral("1/5/2026"));
    EXPECT_EQ(German.toString(QDate(2026, 1, 5), DateTyping::DateFormat(German)), QStringLiteral("05.01.2026"));
    // What the box shows reads back as the same date.
    for (const QLocale* locale : {&Us, &German, &British}) {
        // Day 30 cannot be a month, so a format and a parser that disagreed on the order could not
        // pass by chance.
        const QDate date(1999, 11, 30);
        EXPECT_EQ(DateTyping::ParseDate(locale->toString(date, DateTyping::DateFormat(*locale)), *locale, Today), date);
    }
}

struct TTimeCase {
    const QLocale* locale;
    const char* text;
    QTime expected;
};

TEST(DateTyping, ReadsTimesWithOrWithoutMinutesAndMarker)
{
    // Without a separator, 930 splits into 9 and 30, and 1430 into 14 and 30, while five digits
    // are refused. With a marker the hour must be 1 to 12: 12am is 0:00, 12pm stays 12:00, and 0am
    // and 13pm are refused.
    const TTimeCase cases[] = {
        {&Us, "9:30", QTime(9, 30)},
        {&Us, "09.30", QTime(9, 30)},
        {&Us, "930", QTime(9, 30)},
        {&Us, "1430", QTime(14, 30)},
        {&Us, "9", QTime(9, 0)},
        {&Us, "9:5", QTime(9, 5)},
        {&Us, "9:30:15", QTime(9, 30, 15)},
        {&Us, "2pm", QTime(14, 0)},
        {&Us, "2:30 PM", QTime(14, 30)},
        {&Us, "2:30 p", QTime(14, 30)},
        {&Us, "12am", QTime(0, 0)},
        {&Us, "12:15 AM", QTime(0, 15)},
        {&Us, "12pm", QTime(12, 0)},
        {&Us, "13pm", QTime()},
        {&Us, "0am", QTime()},
        {&Us, "24:00", QTime()},
        {&Us, "9:60", QTime()},
        {&Us, "12345", QTime()},
        {&Us, "9:300", QTime()},
        {&Us, "noon", QTime()},
        {&Us, "pm", QTime()},
        {&Us, "", QTime()},
        {&German, "14.30", QTime(14, 30)},
        {&German, "7", QTime(7, 0)},
    };
    for (const TTimeCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.locale->name().toStdString());
        EXPECT_EQ(DateTyping::ParseTime(QString::fromUtf8(c.text), *c.locale), c.expected);
    }
}

TEST(DateTyping, ShowsHoursAndMinutesWithoutSeconds)
{
    // Seconds are cut off, not rounded: 14:05:30 shows as 2:05.
    EXPECT_EQ(Us.toString(QTime(14, 5, 30), DateTyping::TimeFormat(Us)), QStringLiteral("2:05 PM"));
    EXPECT_EQ(German.toString(QTime(14, 5, 30), DateTyping::TimeFormat(German)), QStringLiteral("14:05"));
}

}  // namespace
