/*
 * Checks how dates and numbers become text and are read back, by comparing tables of cases with
 * what the conversion functions return. Dates must look the same under a German locale, while
 * numbers take the locale's decimal separator. The locale is shared by the whole program, so a
 * test that changes it holds a LocaleScope, whose end puts US English back for the tests that
 * follow.
 */
#include "exchange/CSVDate.h"
#include "exchange/CSVNumber.h"

#include "base/DateTexts.h"
#include "support/TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testing_support::Dt;

namespace {

// Switches the program's locale for one test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { DateTexts::SetLocale(locale); }
    // Sets US English, not the locale found at construction, so one scope must end before the next
    // begins.
    ~LocaleScope() { DateTexts::SetLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

}  // namespace

TEST(CSVDate, WritesYearMonthDayAndTwentyFourHourTimeWhateverTheLocale)
{
    struct Case {
        TDateTime value;
        const char* text;
    };
    // A value the format cannot hold gives an empty text: the year 10000, NaN, and a number far
    // past the calendar. In the third case 59.9 seconds stay 59, since rounding up would carry the
    // text into the next day.
    const Case cases[] = {
        {Dt(2024, 5, 3, 14, 7, 9), "2024-05-03 14:07:09"},
        {Dt(2024, 5, 3), "2024-05-03 00:00:00"},
        {Dt(2024, 5, 3, 23, 59, 59) + 0.9 / 86400, "2024-05-03 23:59:59"},  // seconds are cut
        {Dt(1899, 12, 29, 6, 0, 0), "1899-12-29 06:00:00"},                 // before the day count's zero
        {Dt(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59"},
        {Dt(9999, 12, 31) + 2, ""},  // five-digit years do not fit the format
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {1e300, ""},
    };
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases)
        EXPECT_EQ(CSVDate::Format(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(CSVDate, ReadsThePatternAndNothingElse)
{
    struct Case {
        const char* text;
        bool parses;
        TDateTime value;
    };
    // Month, day and hour may have one digit, and the time or its seconds may be missing, but an
    // hour needs its minutes. Blanks or a single T part date and time, not both. Days are checked
    // against the calendar, so 29 February passes in 2024 and fails in 2023.
    const Case cases[] = {
        {"2024-05-03 14:07:09", true, Dt(2024, 5, 3, 14, 7, 9)},
        {"2024-5-3 4:07", true, Dt(2024, 5, 3, 4, 7)},
        {"2024-05-03", true, Dt(2024, 5, 3)},
        {"  2024-05-03   14:07:09 ", true, Dt(2024, 5, 3, 14, 7, 9)},
        {"1899-12-29 06:00:00", true, Dt(1899, 12, 29, 6, 0, 0)},
        {"2024-02-29 23:59:59", true, Dt(2024, 2, 29, 23, 59, 59)},
        {"", false, 0},
        {"5/3/24 2:07 PM", false, 0},
        {"2024/05/03 14:07:09", false, 0},
        {"2024-05-03T14:07:09", true, Dt(2024, 5, 3, 14, 7, 9)},
        {"2024-05-03T14:07", true, Dt(2024, 5, 3, 14, 7)},
        {" 2024-05-03T14:07 ", true, Dt(2024, 5, 3, 14, 7)},
        {"2024-05-03T", false, 0},
        {"2024-05-03 T14:07", false, 0},
        {"2024-05-03T 14:07", false, 0},
        {"2024-05-03TT14:07", false, 0},
        {"2024-05-03x14:07", false, 0},
        {"2024-05-03T14:07:09Z", false, 0},
        {"2024-05-03T14:07:09.500", false, 0},
        {"2024-05-03 14.07.09", false, 0},
        {"2024-05-03 14:07:09 PM", false, 0},
        {"24-05-03 14:07:09", false, 0},
        {"2024-05-03 14", false, 0},
        {"2024-13-01 00:00:00", false, 0},
        {"2023-02-29 00:00:00", false, 0},
        {"2024-05-03 24:00:00", false, 0},
        {"2024-05-03 14:60:00", false, 0},
        {"2024-05-03 14:07:60", false, 0},
        {"0000-01-01 00:00:00", false, 0},
        {"2024-005-03", false, 0},
    };
    for (const Case& c : cases) {
        QDate date;
        QTime time;
        EXPECT_EQ(CSVDate::Parse(QString::fromLatin1(c.text), &date, &time), c.parses) << c.text;
        // ParseOrNow falls back to the current time, so this comparison needs a test clock that
        // stands still between two readings.
        const TDateTime expected = c.parses ? c.value : Clock::Now();
        EXPECT_DOUBLE_EQ(CSVDate::ParseOrNow(QString::fromLatin1(c.text)), expected) << c.text;
    }
}

TEST(CSVNumber, WritesTheLocalesDecimalSeparatorAndReadsBackTheSameValue)
{
    // 1/3 and 1/24 have no exact binary form, and the comparison is exact, so Format must write
    // enough digits to give back the same double.
    const double values[] = {0, 0.5, 1.0 / 24, 1.0 / 3, 12345.678, 1e-7, -2.25};
    for (const char* name : {"en_US", "de_DE"}) {
        const LocaleScope scope{QLocale(QString::fromLatin1(name))};
        for (double v : values)
            EXPECT_EQ(CSVNumber::ParseOrZero(CSVNumber::Format(v)), v) << name << " " << v;
    }
    // The loop's last scope has ended, so the separator is the point again.
    EXPECT_EQ(CSVNumber::Format(12345.5), QStringLiteral("12345.5"));
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CSVNumber::Format(12345.5), QStringLiteral("12345,5"));
}

TEST(CSVNumber, TextThatIsNoFiniteNumberIsRefusedAndReadsAsZero)
{
    // The text 1e999 is well formed but overflows a double, so it is refused like inf.
    for (const char* text : {"", "abc", "1.5 days", "inf", "-inf", "nan", "1e999"}) {
        // None of the texts could give 7, so finding it afterwards shows that a refused text
        // leaves the caller's variable alone.
        double value = 7;
        EXPECT_FALSE(CSVNumber::Parse(QString::fromLatin1(text), &value)) << text;
        EXPECT_EQ(value, 7) << text;
        EXPECT_EQ(CSVNumber::ParseOrZero(QString::fromLatin1(text)), 0.0) << text;
    }
    double value = 0;
    EXPECT_TRUE(CSVNumber::Parse(QStringLiteral(" 0.25 "), &value));
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(CSVNumber::ParseOrZero(QStringLiteral(" 0.25 ")), 0.25);
}
