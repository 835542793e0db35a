// The category dialog: the icon a new category gets, the icon an edited one
// keeps, the name rule, and Ok only after a change.
#include "platform/AppPaths.h"
#include "views/categories/FrmCategory.h"
#include "views/icons/IconSet.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens the category dialog on its own data object, types into it as a user would and checks what
// is written back on confirmation. The helper fills the data first, then builds and shows the
// dialog with the name box focused, so Type() and Enter() work at once. Messages are collected in
// a list, and each instance has a separate temporary folder, so several dialogs can live in one
// test without sharing state.
struct TCategoryDialog {
    QTemporaryDir folder;
    TCategoryDataObject data;
    // Declared after folder and data, so it is destroyed before them and its pointer to data stays
    // valid for its whole life.
    std::unique_ptr<TFrmCategory> dialog;
    QStringList messages;

    explicit TCategoryDialog(int mode, const QString& name = QString(), qint32 image = -1)
    {
        data.Name = name;
        data.ImageIndex = image;
        dialog = std::make_unique<TFrmCategory>(nullptr, mode, &data);
        // Set before show(), so the window placement goes to the temporary folder and not to the
        // application's own settings folder.
        dialog->SetPlacementFile(folder.filePath(QStringLiteral("TFrmCategory.dsk")));
        dialog->SetInform([this](const QString& message) { messages.append(message); });
        dialog->show();
        dialog->NameBox()->setFocus();
    }
    void Type(const QString& text) { QTest::keyClicks(dialog->NameBox(), text); }
    void Enter() { QTest::keyClick(dialog->NameBox(), Qt::Key_Return); }
};

}  // namespace

TEST(FrmCategory, NewCategoryGetsTheFirstIconUnlessAnotherIsPicked)
{
    TCategoryDialog f(TFrmBaseEdit::ModeNew);
    EXPECT_EQ(f.dialog->windowTitle(), QStringLiteral("Create Category"));
    ASSERT_EQ(f.dialog->ImageBox()->count(), TIconSet::CategoryCount);
    // Pins the number itself, so a change of CategoryCount is noticed here too.
    EXPECT_EQ(f.dialog->ImageBox()->count(), 17);
    for (int i = 0; i < f.dialog->ImageBox()->count(); ++i) {
        // The item data equals the row, so the number stored in a category is also its position:
        // the last icon is row 16 and stored as 16.
        EXPECT_EQ(f.dialog->ImageBox()->itemData(i).toInt(), i);
        EXPECT_TRUE(f.dialog->ImageBox()->itemText(i).isEmpty()) << "icons only";
        EXPECT_FALSE(f.dialog->ImageBox()->itemIcon(i).isNull()) << i;
    }
    EXPECT_EQ(f.dialog->ImageBox()->currentIndex(), 0);
    f.Type(QStringLiteral("Garden"));
    f.Enter();
    ASSERT_TRUE(f.dialog->Confirmed());
    EXPECT_EQ(f.data.Name, QStringLiteral("Garden"));
    // The data started at -1, so the 0 shows that the preselected icon is written even though the
    // user never touched the icon box.
    EXPECT_EQ(f.data.ImageIndex, 0);

    TCategoryDialog picked(TFrmBaseEdit::ModeNew);
    picked.Type(QStringLiteral("Roses"));
    picked.dialog->ImageBox()->setCurrentIndex(16);
    picked.Enter();
    EXPECT_EQ(picked.data.ImageIndex, 16);
}

TEST(FrmCategory, EditedCategoryKeepsItsIcon)
{
    TCategoryDialog f(TFrmBaseEdit::ModeEdit, QStringLiteral("Work"), 5);
    EXPECT_EQ(f.dialog->windowTitle(), QStringLiteral("Edit Category"));
    EXPECT_EQ(f.dialog->NameBox()->text(), QStringLiteral("Work"));
    EXPECT_EQ(f.dialog->ImageBox()->currentIndex(), 5);
    EXPECT_FALSE(f.dialog->OkButton()->isEnabled());
    f.Enter();
    EXPECT_TRUE(f.dialog->isVisible()) << "Enter at once does nothing";

    // The keys are added at the end of the loaded text, giving "Work" + " shop"; focusing the box
    // must not leave the text selected.
    f.Type(QStringLiteral(" shop"));
    f.Enter();
    ASSERT_TRUE(f.dialog->Confirmed());
    EXPECT_EQ(f.data.Name, QStringLiteral("Work shop"));
    EXPECT_EQ(f.data.ImageIndex, 5);

    // An icon number beyond the list (a file from another version) shows no icon
    // and stays "none" unless the user picks one.
    TCategoryDialog foreign(TFrmBaseEdit::ModeEdit, QStringLiteral("Old"), 40);
    EXPECT_EQ(foreign.dialog->ImageBox()->currentIndex(), -1);
    foreign.Type(QStringLiteral("er"));
    foreign.Enter();
    // With 17 icons, 40 has no row. Confirming any other change therefore turns the stored 40 into
    // -1.
    EXPECT_EQ(foreign.data.ImageIndex, -1);

    TCategoryDialog iconOnly(TFrmBaseEdit::ModeEdit, QStringLiteral("Home"), 2);
    iconOnly.dialog->ImageBox()->setCurrentIndex(3);
    EXPECT_TRUE(iconOnly.dialog->OkButton()->isEnabled()) << "a new icon is a change";
}

TEST(FrmCategory, NameRule)
{
    struct Case {
        const char* what;
        QString typed;
        QString message;  // empty: accepted
    };
    // Only a really empty name is refused. Blanks count as a name and are stored untrimmed, and
    // 100 characters is the longest text the box takes.
    const Case cases[] = {
        {"empty", QString(), QStringLiteral("You must fill 'Name'")},
        {"blanks only", QStringLiteral("   "), QString()},
        {"100 characters", QString(100, QLatin1Char('n')), QString()},
    };
    for (const Case& c : cases) {
        TCategoryDialog f(TFrmBaseEdit::ModeNew);
        // A change of the icon enables Ok with the name still empty.
        f.dialog->ImageBox()->setCurrentIndex(1);
        f.Type(c.typed);
        // Moves the focus off the name box, so the focus check below proves that the refusal
        // brought it back.
        f.dialog->ImageBox()->setFocus();
        // A click on a disabled button does nothing, so without the icon change the empty name
        // would never reach the check.
        f.dialog->OkButton()->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(f.dialog->Confirmed()) << c.what;
            EXPECT_EQ(f.data.Name, c.typed) << c.what;
            EXPECT_TRUE(f.messages.isEmpty()) << c.what;
        } else {
            EXPECT_FALSE(f.dialog->Confirmed()) << c.what;
            EXPECT_TRUE(f.dialog->isVisible()) << c.what;
            EXPECT_EQ(f.messages, QStringList{c.message}) << c.what;
            EXPECT_EQ(f.dialog->focusWidget(), f.dialog->NameBox()) << c.what;
        }
    }

    TCategoryDialog f(TFrmBaseEdit::ModeNew);
    // The limit works during typing: the extra character is dropped and no message is needed.
    f.Type(QString(101, QLatin1Char('x')));
    EXPECT_EQ(f.dialog->NameBox()->text().size(), 100) << "the 101st character is not taken";
}

TEST(FrmCategory, PlacementFileIsNamedAfterTheDialog)
{
    TCategoryDataObject data;
    // Built without the helper, because the helper replaces the placement path that is compared
    // here.
    TFrmCategory dialog(nullptr, TFrmBaseEdit::ModeNew, &data);
    EXPECT_EQ(dialog.PlacementFile(), AppPaths::ForApplication().DskDir() + QStringLiteral("/TFrmCategory.dsk"));
}
