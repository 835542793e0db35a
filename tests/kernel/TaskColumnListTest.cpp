/*
 * Checks a task column list from the outside: what a new list holds, how a string of '0' and '1'
 * characters shows and hides columns by position, and how a reset undoes that. Each test builds
 * its own list, so no state passes between tests. What changes is the Visible flag of a column,
 * which the mask writes and reads back and which a caller can also set through Item().
 */
#include "kernel/TaskColumnList.h"

#include <gtest/gtest.h>

namespace {
constexpr quint8 L = TTaskColumn::AlignLeft;
constexpr quint8 R = TTaskColumn::AlignRight;
constexpr quint8 C = TTaskColumn::AlignCenter;
}  // namespace

TEST(TaskColumnList, HoldsTheTwentyTwoColumnsInTheirFixedOrderAllShown)
{
    struct Expected {
        qint32 field;
        const char* caption;
        quint8 align;
    };
    // The index here is the column's position in the list, which is also what a mask character
    // refers to. Field codes run differently: code 5 stands at position 1.
    const Expected expected[] = {
        {0, "ID", C}, {5, "Done", C}, {21, "State", C}, {1, "Name", L}, {3, "Priority", C},
        {24, "Estimated Time", C}, {25, "Actual Time", C}, {4, "Due Date&Time", C}, {12, "Time Left", R},
        {13, "Status", C}, {11, "Complete", R}, {19, "Resource(s)", L}, {20, "Resource Department(s)", L},
        {6, "Category", L}, {14, "Hyperlink", L}, {15, "Date Created", C}, {16, "Date Opened", C},
        {17, "Date Completed", C}, {18, "Date Last Modified", C}, {2, "Note", L}, {22, "Due Date", C},
        {23, "Days Left", R},
    };
    const TTaskColumnList list;
    // Must hold before the loop, which would otherwise read past the 22 expected entries.
    ASSERT_EQ(list.Count(), 22);
    for (int i = 0; i < list.Count(); ++i) {
        const TTaskColumn* c = list.Item(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->FieldCode, expected[i].field) << i;
        EXPECT_EQ(c->Caption, QString::fromLatin1(expected[i].caption)) << i;
        EXPECT_EQ(c->Alignment, expected[i].align) << i;
        EXPECT_TRUE(c->Visible) << i;
    }
    EXPECT_EQ(list.Item(-1), nullptr);
    EXPECT_EQ(list.Item(22), nullptr);
}

TEST(TaskColumnList, TheMaskShowsExactlyTheColumnsMarkedOneAndLeavesTheRest)
{
    struct Case {
        const char* mask;
        const char* before;
        const char* after;
    };
    // A short mask changes just its leading columns, the surplus of a long one is ignored, and a
    // character other than '1' hides, so "x1Y0" acts as "0100".
    const Case cases[] = {
        {"0101", "1111111111111111111111", "0101111111111111111111"},
        {"0101", "0000000000000000000000", "0101000000000000000000"},
        {"", "1111111111111111111111", "1111111111111111111111"},
        {"x1Y0", "1111111111111111111111", "0100111111111111111111"},
        {"00000000000000000000001111", "1111111111111111111111", "0000000000000000000000"},
    };
    for (const Case& c : cases) {
        TTaskColumnList list;
        list.ApplyVisibleMask(QString::fromLatin1(c.before));
        ASSERT_EQ(list.VisibleMask(), QString::fromLatin1(c.before));
        list.ApplyVisibleMask(QString::fromLatin1(c.mask));
        EXPECT_EQ(list.VisibleMask(), QString::fromLatin1(c.after)) << c.mask;
    }
}

TEST(TaskColumnList, ResetShowsEveryColumnAgain)
{
    TTaskColumnList list;
    // Hides columns by both routes, three through the mask and the last one directly, so the reset
    // has to undo either.
    list.ApplyVisibleMask(QStringLiteral("000"));
    list.Item(21)->Visible = false;
    list.ResetColumns();
    EXPECT_EQ(list.Count(), 22);
    EXPECT_EQ(list.VisibleMask(), QString(22, u'1'));
}
