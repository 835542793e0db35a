/*
 * Checks the conversion between typed durations and whole minutes, in both directions and in two
 * locales. Parsing reads a leading number, then a unit, and rounds to minutes; formatting picks a
 * unit that shows the minutes without loss. The last test joins the two, because a text the
 * program wrote itself must read back as the same minutes.
 */
#include "base/DurationText.h"

#include <gtest/gtest.h>

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

}  // namespace

TEST(DurationText, ReadsTypedTextAsWholeMinutes)
{
    struct Case {
        const char* text;
        qint64 minutes;
    };
    // A missing or unknown unit means minutes, and a minus sign is dropped. The product is rounded
    // to whole minutes with halves going to the even number: 0.5 gives 0, while 1.5 and 2.5 both
    // give 2. With a unit, 0.0125d is 0.0125 * 1440 = 18.
    const Case cases[] = {
        {"2.5d", 3600},       {"90", 90},          {"7 min", 7},          {"2w", 20160},
        {"  3 h", 180},       {"1 hour", 60},      {"2 HOURS", 120},      {"1 Day", 1440},
        {"3 weeks", 30240},   {"5 minute", 5},     {"4m", 4},             {"0", 0},
        {"-15", 15},          {".5h", 30},         {"5.", 5},             {"1.5 fortnights", 2},
        {"0.5", 0},           {"1.5", 2},          {"2.5", 2},            {"0.0125d", 18},
        {"12x", 12},          {"1.25 h", 75},      {"10080 minutes", 10080},
    };
    for (const Case& c : cases) {
        qint64 minutes = -1;
        QString error;
        EXPECT_TRUE(DurationText::ParseMinutes(QString::fromLatin1(c.text), &minutes, &error, kEnglish)) << c.text;
        EXPECT_EQ(minutes, c.minutes) << c.text;
        EXPECT_TRUE(error.isEmpty()) << c.text;
    }
}

TEST(DurationText, RefusesTextThatDoesNotBeginWithANumber)
{
    // The last text does begin with a number, but 99999999999999999 * 10080 is about 1e21, beyond
    // the 9.2e18 a qint64 can hold. Overflow gets the same message as text without a number.
    for (const char* text : {"abc", "", "   ", "h2", "-", ".", "d 5", "99999999999999999 weeks"}) {
        // 42 is a marker: a refused text must leave the caller's value alone.
        qint64 minutes = 42;
        QString error;
        EXPECT_FALSE(DurationText::ParseMinutes(QString::fromLatin1(text), &minutes, &error, kEnglish)) << text;
        EXPECT_EQ(error, QStringLiteral("You must enter a valid number.")) << text;
        EXPECT_EQ(minutes, 42) << text;
        EXPECT_EQ(DurationText::DaysFromText(QString::fromLatin1(text), kEnglish), 0.0) << text;
    }
}

TEST(DurationText, WritesTheCanonicalForm)
{
    struct Case {
        qint64 minutes;
        const char* text;
    };
    // A larger unit is taken when it shows the value exactly in a few decimals. 1512 / 1440 is
    // 1.05, so days; 1500 / 1440 is 1.0416..., so it falls back to 25 hours; 61 / 60 does not come
    // out even either, so it stays in minutes. The sign is lost, as in parsing.
    const Case cases[] = {
        {0, "0 minutes"},      {1, "1 minute"},     {7, "7 minutes"},      {59, "59 minutes"},
        {60, "1 hour"},        {90, "1.5 hours"},   {61, "61 minutes"},    {66, "1.1 hours"},
        {1434, "23.9 hours"},  {1440, "1 day"},     {3600, "2.5 days"},    {1512, "1.05 days"},
        {1500, "25 hours"},    {1441, "1441 minutes"}, {10080, "1 week"}, {20160, "2 weeks"},
        {10152, "7.05 days"},  {-90, "1.5 hours"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DurationText::FormatMinutes(c.minutes, kEnglish), QString::fromLatin1(c.text)) << c.minutes;
}

TEST(DurationText, UsesTheUsersDecimalSeparatorAndStillReadsAPoint)
{
    qint64 minutes = 0;
    ASSERT_TRUE(DurationText::ParseMinutes(QStringLiteral("2,5d"), &minutes, nullptr, kGerman));
    EXPECT_EQ(minutes, 3600);
    ASSERT_TRUE(DurationText::ParseMinutes(QStringLiteral("1.5 h"), &minutes, nullptr, kGerman));
    EXPECT_EQ(minutes, 90);
    EXPECT_EQ(DurationText::FormatMinutes(3600, kGerman), QStringLiteral("2,5 days"));
    // In English a comma is no separator: the number ends there.
    ASSERT_TRUE(DurationText::ParseMinutes(QStringLiteral("2,5d"), &minutes, nullptr, kEnglish));
    EXPECT_EQ(minutes, 2);
}

TEST(DurationText, ConvertsDaysBothWays)
{
    EXPECT_EQ(DurationText::FormatDays(2.5, kEnglish), QStringLiteral("2.5 days"));
    // 1.5 / 24 of a day is 90 minutes; the days are brought to whole minutes before a unit is
    // chosen.
    EXPECT_EQ(DurationText::FormatDays(1.0 / 24 * 1.5, kEnglish), QStringLiteral("1.5 hours"));
    EXPECT_EQ(DurationText::FormatDays(0, kEnglish), QStringLiteral("0 minutes"));
    EXPECT_DOUBLE_EQ(DurationText::DaysFromText(QStringLiteral("2.5d"), kEnglish), 2.5);
    EXPECT_DOUBLE_EQ(DurationText::DaysFromText(QStringLiteral("90"), kEnglish), 90.0 / 1440);
    // Every canonical text reads back as the minutes it was made from.
    for (qint64 minutes : {0, 1, 45, 60, 90, 1434, 1440, 1512, 3600, 10080, 20160, 10152}) {
        qint64 back = -1;
        // German makes the decimal comma take part in both directions: 1434 is written as 23,9
        // hours and has to be read as that again.
        ASSERT_TRUE(DurationText::ParseMinutes(DurationText::FormatMinutes(minutes, kGerman), &back, nullptr, kGerman));
        EXPECT_EQ(back, minutes);
    }
}
