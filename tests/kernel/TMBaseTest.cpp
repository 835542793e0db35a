/*
 * Checks the identity of a base item: a new one gets a random id in braces and upper case,
 * SetIdText accepts a braced GUID in either case, and any other text tried here gives a fresh id
 * instead of an error.
 */
#include "kernel/TMBase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
bool IsBracedUpperGuid(const QString& text)
{
    // Static, so that the pattern is compiled once and shared by the later calls.
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    return form.match(text).hasMatch();
}
}  // namespace

TEST(ItemIdentity, NewItemsHaveDistinctBracedUpperCaseIds)
{
    TTMBaseItem a, b;
    EXPECT_TRUE(IsBracedUpperGuid(a.GetIdText())) << a.GetIdText().toStdString();
    EXPECT_NE(a.GetIdText(), b.GetIdText());
    EXPECT_TRUE(a.GetName().isEmpty());
}

TEST(ItemIdentity, TakesABracedGuidInEitherCase)
{
    TTMBaseItem item;
    item.SetIdText(QStringLiteral("{0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}"));
    EXPECT_EQ(item.GetIdText(), QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}"));
}

TEST(ItemIdentity, AnythingElseGivesAFreshRandomId)
{
    const QString notGuids[] = {
        QString(),
        QStringLiteral("hello"),
        QStringLiteral("0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D"),    // no braces
        QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5G}"),  // not hexadecimal
        QStringLiteral("{0A1B2C3D4E5F-6A7B-8C9D-0E1F2A3B-4C5D}"),  // dashes misplaced
    };
    for (const QString& text : notGuids) {
        TTMBaseItem item;
        const QString before = item.GetIdText();
        item.SetIdText(text);
        EXPECT_TRUE(IsBracedUpperGuid(item.GetIdText())) << text.toStdString();
        // A rejected text must not leave the old id in place, so the new one has to differ as well
        // as be well formed.
        EXPECT_NE(item.GetIdText(), before) << text.toStdString();
    }
}
