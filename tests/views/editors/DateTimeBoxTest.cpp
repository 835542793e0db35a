// The date and time boxes driven by keys, offscreen: typing, stepping, the
// drop-down pickers, the empty state and text that cannot be read.
#include "support/TestSupport.h"
#include "views/editors/DateEdit.h"
#include "views/editors/TimeEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The test clock's day (see DefaultNow).
const QDate Today(2024, 5, 15);

void Retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.show();
        box.activateWindow();
        box.setFocus();
    }

    QLineEdit* edit() const { return box.lineEdit(); }

    TDateEdit box;
};

TEST_F(DateEditTest, StartsOnTodayAndReadsATypedDateAsItIsTyped)
{
    EXPECT_EQ(box.date(), Today);
    EXPECT_EQ(edit()->text(), QStringLiteral("5/15/2024"));
    QSignalSpy changed(&box, &TDateEdit::dateChanged);
    Retype(edit(), QStringLiteral("12/25/26"));
    // The value follows the text at once: OK by shortcut reads what is typed.
    EXPECT_EQ(box.date(), QDate(2026, 12, 25));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toDate(), QDate(2026, 12, 25));
    EXPECT_TRUE(box.hasAcceptableInput());
    // Enter writes the date out the way the box shows dates.
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(edit()->text(), QStringLiteral("12/25/2026"));
}

TEST_F(DateEditTest, UnreadableTextSaysWhyAndIsPutBackWhenLeft)
{
    box.setDate(QDate(2024, 6, 1));
    QSignalSpy finished(&box, &TDateEdit::editingFinished);
    Retype(edit(), QStringLiteral("6/31/2024"));
    EXPECT_FALSE(box.hasAcceptableInput());
    EXPECT_TRUE(box.inputProblem().contains(QStringLiteral("not a date")));
    EXPECT_EQ(box.date(), QDate(2024, 6, 3));  // "6/3" on the way
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_TRUE(box.hasAcceptableInput());
    EXPECT_EQ(edit()->text(), QStringLiteral("6/1/2024"));
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(DateEditTest, RefusesDatesOutsideItsRange)
{
    box.setDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    Retype(edit(), QStringLiteral("1/1/2025"));
    EXPECT_FALSE(box.hasAcceptableInput());
    EXPECT_EQ(box.inputProblem(), QStringLiteral("Enter a date from 1/1/2024 to 12/31/2024."));
    EXPECT_EQ(box.date(), QDate(2024, 1, 1));  // "1/1" on the way was the last readable date
    box.setDate(QDate(2030, 1, 1));
    EXPECT_EQ(box.date(), QDate(2024, 12, 31));
}

TEST_F(DateEditTest, EmptyOnlyWhereNoDateIsAllowed)
{
    Retype(edit(), QString());
    EXPECT_FALSE(box.hasAcceptableInput());
    EXPECT_EQ(box.date(), Today);
    box.setDate(QDate());
    EXPECT_EQ(box.date(), Today);

    // Allowing the empty state takes the empty text as it stands.
    QSignalSpy changed(&box, &TDateEdit::dateChanged);
    box.setAllowEmpty(true);
    EXPECT_TRUE(box.hasAcceptableInput());
    EXPECT_TRUE(box.isEmpty());
    EXPECT_FALSE(box.date().isValid());
    EXPECT_EQ(changed.count(), 1);
    // Stepping an empty box starts from today.
    QTest::keyClick(edit(), Qt::Key_Up);
    EXPECT_EQ(box.date(), Today.addDays(1));
    // Forbidding the empty state again gives the box a date.
    box.setDate(QDate());
    box.setAllowEmpty(false);
    EXPECT_EQ(box.date(), Today);
}

TEST_F(DateEditTest, StepsByDayAndMonthFromTheKeyboard)
{
    box.setDate(QDate(2024, 1, 31));
    QTest::keyClick(edit(), Qt::Key_Up);
    EXPECT_EQ(box.date(), QDate(2024, 2, 1));
    QTest::keyClick(edit(), Qt::Key_Down);
    QTest::keyClick(edit(), Qt::Key_PageUp);
    EXPECT_EQ(box.date(), QDate(2024, 2, 29));
    QTest::keyClick(edit(), Qt::Key_PageDown);
    EXPECT_EQ(box.date(), QDate(2024, 1, 29));
    EXPECT_EQ(edit()->text(), QStringLiteral("1/29/2024"));
}

TEST_F(DateEditTest, CalendarPicksWithArrowsAndEnterAndEscLeavesTheDate)
{
    box.setDate(QDate(2024, 3, 10));
    QTest::keyClick(edit(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(box.isPopupVisible());
    EXPECT_EQ(box.calendar()->selectedDate(), QDate(2024, 3, 10));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Right);
    QTest::keyClick(focus, Qt::Key_Down);  // a week on
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(box.isPopupVisible());
    EXPECT_EQ(box.date(), QDate(2024, 3, 18));
    // The box's window gets the focus back through the event loop once the picker is gone.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit());

    QTest::keyClick(edit(), Qt::Key_F4);
    ASSERT_TRUE(box.isPopupVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(box.isPopupVisible());
    EXPECT_EQ(box.date(), QDate(2024, 3, 18));
}

TEST_F(DateEditTest, TodayAndNoneButtonsOfTheCalendar)
{
    box.setDate(QDate(2024, 3, 10));
    box.showPopup();
    EXPECT_TRUE(box.todayButton()->isVisible());
    EXPECT_FALSE(box.noneButton()->isVisible());  // this box must hold a date
    box.todayButton()->click();
    EXPECT_EQ(box.date(), Today);
    EXPECT_FALSE(box.isPopupVisible());

    box.setAllowEmpty(true);
    box.showPopup();
    ASSERT_TRUE(box.noneButton()->isVisible());
    box.noneButton()->click();
    EXPECT_TRUE(box.isEmpty());
    EXPECT_TRUE(edit()->text().isEmpty());
}

class TimeEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.show();
        box.activateWindow();
        box.setFocus();
    }

    QLineEdit* edit() const { return box.lineEdit(); }

    TTimeEdit box;
};

TEST_F(TimeEditTest, StartsNowAndReadsTypedTimes)
{
    EXPECT_EQ(box.time(), QTime(10, 30));
    EXPECT_EQ(edit()->text(), QStringLiteral("10:30 AM"));
    Retype(edit(), QStringLiteral("2pm"));
    EXPECT_EQ(box.time(), QTime(14, 0));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(edit()->text(), QStringLiteral("2:00 PM"));
    Retype(edit(), QStringLiteral("25"));
    EXPECT_FALSE(box.hasAcceptableInput());
    EXPECT_EQ(box.time(), QTime(2, 0));  // "2" on the way
    // Leaving puts back the time from before the typing, not the one read on the way.
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(box.time(), QTime(14, 0));
    EXPECT_EQ(edit()->text(), QStringLiteral("2:00 PM"));
}

TEST_F(TimeEditTest, StepsKeepSecondsUntilTheUserTypesATime)
{
    box.setTime(QTime(23, 59, 40));
    QTest::keyClick(edit(), Qt::Key_Up);
    EXPECT_EQ(box.time(), QTime(0, 0, 40));  // round the clock
    QTest::keyClick(edit(), Qt::Key_PageDown);
    EXPECT_EQ(box.time(), QTime(23, 0, 40));
    Retype(edit(), QStringLiteral("11:00 pm"));
    EXPECT_EQ(box.time(), QTime(23, 0, 40));
    Retype(edit(), QStringLiteral("11:01 pm"));
    EXPECT_EQ(box.time(), QTime(23, 1));
}

TEST_F(TimeEditTest, ListPicksHalfHoursFromTheKeyboard)
{
    box.setTime(QTime(9, 40));
    QTest::keyClick(edit(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(box.isPopupVisible());
    EXPECT_EQ(box.list()->currentItem()->text(), QStringLiteral("9:30 AM"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(box.isPopupVisible());
    EXPECT_EQ(box.time(), QTime(10, 0));
}

TEST_F(TimeEditTest, EmptyOnlyWhereNoTimeIsAllowed)
{
    Retype(edit(), QString());
    EXPECT_EQ(box.inputProblem(), QStringLiteral("Enter a time."));
    box.setAllowEmpty(true);
    Retype(edit(), QString());
    EXPECT_TRUE(box.hasAcceptableInput());
    EXPECT_TRUE(box.isEmpty());
}

}  // namespace
