// The duration box: typed durations read and rewritten in their canonical
// form when the box is left, text without a number refused with the focus and
// the text kept, days in and out, and the list of common durations.
#include "views/editors/DurationEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Puts a duration box and a plain line edit in one shown window, types into the first, moves the
// focus to the second, and checks the text, the days and the messages that result. The second
// widget is needed because the box reads its text when it loses the focus. Messages go through the
// SetInform callback into a list, so a test can count them. Lengths are held in days, which is why
// expected values are minutes divided by 1440 or hours divided by 24.
struct TDurationFixture {
    QWidget window;
    TDurationEdit* box = new TDurationEdit(&window);
    QLineEdit* next = new QLineEdit(&window);
    QStringList messages;

    TDurationFixture()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        box->SetInform([this](const QString& message) { messages.append(message); });
        window.show();
        // A widget has the focus only while its window is active, and the tests depend on hasFocus
        // and on focus changes.
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }

    // Types the text over whatever the box held and leaves the box.
    void TypeAndLeave(const QString& text)
    {
        box->setFocus();
        // With everything selected, the first key replaces the old text instead of adding to it.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        next->setFocus(Qt::TabFocusReason);
        // Lets work queued by the focus change finish before the caller checks the box.
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST(DurationEdit, TypedTextIsRewrittenWhenTheBoxIsLeft)
{
    struct Case {
        const char* typed;
        const char* shown;
        double days;
    };
    // A bare number is minutes, and the result is shown in a larger unit once it reaches one: 90
    // becomes 1.5 hours, 7 stays 7 minutes. Case and leading spaces do not matter.
    const Case cases[] = {
        {"2.5d", "2.5 days", 2.5},
        {"90", "1.5 hours", 90.0 / 1440},
        {"7 min", "7 minutes", 7.0 / 1440},  // an unknown unit means minutes
        {"2w", "2 weeks", 14.0},
        {"1 hour", "1 hour", 1.0 / 24},
        {"  3 H", "3 hours", 3.0 / 24},
        {"-45", "45 minutes", 45.0 / 1440},  // made positive
    };
    // One fixture serves all rows, so each row also has to replace the text left by the row
    // before.
    TDurationFixture f;
    for (const Case& c : cases) {
        f.TypeAndLeave(QLatin1String(c.typed));
        EXPECT_EQ(f.box->currentText(), QLatin1String(c.shown)) << c.typed;
        EXPECT_DOUBLE_EQ(f.box->GetDays(), c.days) << c.typed;
    }
    EXPECT_TRUE(f.messages.isEmpty());
    EXPECT_EQ(f.box->count(), 25) << "typed durations are not added to the list";
}

TEST(DurationEdit, TextWithoutANumberIsRefusedAndKept)
{
    TDurationFixture f;
    f.TypeAndLeave(QStringLiteral("abc"));
    EXPECT_EQ(f.messages, QStringList{QStringLiteral("You must enter a valid number.")});
    EXPECT_EQ(f.box->currentText(), QStringLiteral("abc")) << "the user's text is not thrown away";
    EXPECT_TRUE(f.box->hasFocus()) << "the box keeps the focus until the text is put right";
    // Unreadable text counts as zero days, so GetDays alone cannot tell it from a real 0 minutes.
    EXPECT_EQ(f.box->GetDays(), 0.0);

    f.TypeAndLeave(QStringLiteral("15"));
    EXPECT_EQ(f.box->currentText(), QStringLiteral("15 minutes"));
    // The count is still 1 from the refused text, as the list is not cleared in between.
    EXPECT_EQ(f.messages.size(), 1) << "valid text says nothing";
}

TEST(DurationEdit, DaysAreShownInWholeMinutes)
{
    TDurationFixture f;
    EXPECT_EQ(f.box->currentText(), QStringLiteral("0 minutes")) << "a new box holds no time";
    f.box->SetDays(1.0);
    EXPECT_EQ(f.box->currentText(), QStringLiteral("1 day"));
    f.box->SetDays(0.5);
    EXPECT_EQ(f.box->currentText(), QStringLiteral("12 hours"));
    f.box->SetDays(10.4 / 1440);  // rounds to 10 minutes
    EXPECT_EQ(f.box->currentText(), QStringLiteral("10 minutes"));
    // GetDays gives back the rounded 10 minutes, not the 10.4 that was set.
    EXPECT_DOUBLE_EQ(f.box->GetDays(), 10.0 / 1440);
}

TEST(DurationEdit, ListOffersTheCommonDurations)
{
    TDurationEdit box;
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    const QStringList expected = {
        QStringLiteral("0 minutes"), QStringLiteral("5 minutes"), QStringLiteral("10 minutes"),
        QStringLiteral("15 minutes"), QStringLiteral("20 minutes"), QStringLiteral("30 minutes"),
        QStringLiteral("1 hour"), QStringLiteral("2 hours"), QStringLiteral("3 hours"), QStringLiteral("4 hours"),
        QStringLiteral("5 hours"), QStringLiteral("6 hours"), QStringLiteral("7 hours"), QStringLiteral("8 hours"),
        QStringLiteral("9 hours"), QStringLiteral("10 hours"), QStringLiteral("11 hours"),
        QStringLiteral("12 hours"), QStringLiteral("18 hours"), QStringLiteral("1 day"), QStringLiteral("2 days"),
        QStringLiteral("3 days"), QStringLiteral("4 days"), QStringLiteral("1 week"), QStringLiteral("2 weeks"),
    };
    // List equality covers the order as well as the texts.
    EXPECT_EQ(items, expected);

    box.setCurrentIndex(items.indexOf(QStringLiteral("18 hours")));
    // An entry picked from the list is read like a typed one: 18 / 24 = 0.75.
    EXPECT_DOUBLE_EQ(box.GetDays(), 0.75);
}
