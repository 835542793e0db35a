// The lifecycle's small dialogs, driven by keys as a person would: the name
// mask, the missing folder, the result path, Enter and Esc; the password box's
// lower case; and when autosave counts the main window as active.
#include "shell/lifecycle/FrmInputNewDatabaseParam.h"
#include "shell/lifecycle/PasswordDialog.h"
#include "shell/lifecycle/WidgetLifecycleDialogs.h"
#include "support/ScriptedPrompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialogs are built directly, without a lifecycle behind them, and worked through their child
// widgets, which Edit() finds by object name and returns as null if there is none. Text and keys
// are sent as key events, so input filters and default buttons react as they do to a person. A
// scripted prompt collects the messages, and the last test checks window activity with plain
// widgets.
QLineEdit* Edit(QWidget& form, const char* name)
{
    return form.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Types text key by key, letters beyond ASCII included.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // A line edit inserts the text of the event, so the key code can stay unknown and a letter
        // such as "ä" needs none. sendEvent() delivers at once, so the field is up to date when
        // Type() returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

}  // namespace

TEST(NewDatabaseDialog, TheNameTakesOnlyLettersDigitsUnderscoresAndHyphens)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Characters that are not allowed are dropped one by one while the rest stay: "../etc/x" loses
    // its dots and slashes and becomes "etcx", so a name cannot lead to another folder. Letters
    // means ASCII only, as the "ä" in the last case goes too.
    const Case cases[] = {
        {"Work_2024-b", "Work_2024-b"},
        {"my tasks.tvdb", "mytaskstvdb"},
        {"../etc/x", "etcx"},
        {"\xc3\xa4rger", "rger"},
    };
    TScriptedPrompt prompt;
    for (const Case& c : cases) {
        TFrmInputNewDatabaseParam dialog(QStringLiteral("/docs/new_database"), prompt);
        QLineEdit* name = Edit(dialog, "eFileName");
        ASSERT_NE(name, nullptr);
        // Removes the proposed name, so that only typed characters are compared.
        name->clear();
        Type(name, QString::fromUtf8(c.typed));
        EXPECT_EQ(name->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
}

TEST(NewDatabaseDialog, OkNeedsANameAndAFolderAndGivesFolderNameAndExtension)
{
    TScriptedPrompt prompt;
    TFrmInputNewDatabaseParam dialog(QStringLiteral("/docs/new_database"), prompt);
    QLineEdit* path = Edit(dialog, "eFilePath");
    QLineEdit* name = Edit(dialog, "eFileName");
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("bOk"));
    ASSERT_TRUE(path && name && ok);
    // The proposal is split at its last slash into folder and name.
    EXPECT_EQ(path->text(), QStringLiteral("/docs"));
    EXPECT_EQ(name->text(), QStringLiteral("new_database"));
    EXPECT_TRUE(ok->isEnabled());
    dialog.show();

    name->clear();
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(name, QStringLiteral("plans"));
    EXPECT_TRUE(ok->isEnabled());

    path->clear();
    // An empty name disables OK, but an empty folder is noticed only on confirming: the message
    // appears and the dialog stays open.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(prompt.Messages, QStringList{QStringLiteral("You must fill 'Path'")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // From the keyboard alone: the folder is typed, Enter confirms.
    QTest::keyClicks(path, QStringLiteral("/srv/team/"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The slash typed at the end of the folder is not doubled when folder, name and extension are
    // joined.
    EXPECT_EQ(dialog.ResultPath(), QStringLiteral("/srv/team/plans.tvdb"));
    EXPECT_EQ(prompt.Messages.size(), 1);
}

TEST(NewDatabaseDialog, EscapeCancelsAndAProposalWithoutFolderLeavesThePathEmpty)
{
    TScriptedPrompt prompt;
    TFrmInputNewDatabaseParam dialog(QStringLiteral("new_database"), prompt);
    EXPECT_TRUE(Edit(dialog, "eFilePath")->text().isEmpty());
    EXPECT_EQ(Edit(dialog, "eFileName")->text(), QStringLiteral("new_database"));
    dialog.show();
    QTest::keyClick(Edit(dialog, "eFileName"), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(prompt.Messages.isEmpty());
}

TEST(PasswordDialog, TypedLettersArriveInLowerCaseAndNoMoreThanFifteen)
{
    TPasswordDialog dialog;
    QLineEdit* field = Edit(dialog, "ePassword");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // Of the 21 characters typed, the first 15 are kept, so the digits stop after "123".
    QTest::keyClicks(field, QStringLiteral("SeSaMe-Open-123456789"));
    EXPECT_EQ(dialog.Password(), QStringLiteral("sesame-open-123"));
}

TEST(AutosaveActivity, AnOpenDialogMakesTheMainWindowInactive)
{
    QWidget mainWindow;
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    EXPECT_TRUE(IsMainWindowActive(&mainWindow));

    QDialog dialog(&mainWindow);
    // open() shows the dialog as modal and returns at once, where exec() would block the test.
    dialog.open();
    EXPECT_FALSE(IsMainWindowActive(&mainWindow));
    dialog.close();
    EXPECT_TRUE(IsMainWindowActive(&mainWindow));

    // Another window of the program in front, without being modal.
    QWidget other;
    other.show();
    // This window blocks nothing, so the check has to look at which window is active and not only
    // for modal dialogs.
    QApplication::setActiveWindow(&other);
    EXPECT_FALSE(IsMainWindowActive(&mainWindow));
}
