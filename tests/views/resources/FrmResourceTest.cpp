// The resource dialog: the order of its checks, the FTP file name box, and the
// recent departments kept in the dialog's file.
#include "base/CommaText.h"
#include "persistence/Settings.h"
#include "views/resources/FrmResource.h"
#include "views/resources/FtpFileNameValidator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A shown dialog over a data object of its own, with its messages collected in a list for the test
// to read. The dialog is given a pointer to `data`, so `data` is declared first and is destroyed
// after it.
struct TResourceDialog {
    TResourceDataObject data;
    std::unique_ptr<TFrmResource> dialog;
    QStringList messages;

    TResourceDialog(int mode, const QString& placementFile)
    {
        dialog = std::make_unique<TFrmResource>(nullptr, mode, &data);
        dialog->SetPlacementFile(placementFile);
        // The callback holds `this`, so the helper has to stay where it was built; a moved one
        // would still append to the old object's list.
        dialog->SetInform([this](const QString& message) { messages.append(message); });
        dialog->show();
    }
    // Sends key events, so the box's validator judges each character. Nothing is cleared first:
    // the text goes in at the cursor.
    void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
};

// Stands for one user over several sessions. Each session builds and destroys a whole dialog, so
// only the file carries the departments from one to the next.
struct TResourceFixture {
    QTemporaryDir folder;
    // Built from `folder`, which therefore has to be declared above it.
    QString file = folder.filePath(QStringLiteral("TFrmResource.dsk"));

    // One session of the dialog: a new person in the given department, confirmed.
    void EnterDepartment(const QString& department)
    {
        TResourceDialog f(TFrmBaseEdit::ModeNew, file);
        f.Type(f.dialog->NameBox(), QStringLiteral("Ann"));
        f.Type(f.dialog->EMailBox(), QStringLiteral("ann@example.org"));
        f.Type(f.dialog->DepartmentBox(), department);
        QTest::keyClick(f.dialog->DepartmentBox(), Qt::Key_Return);
        EXPECT_TRUE(f.dialog->Confirmed()) << f.messages.join(u'|').toStdString();
    }
    // Reads the file through a new TSettings on each call, so the answer is what was stored and
    // not what a dialog holds in memory. The whole list is one comma text under a single key.
    QStringList Stored() const
    {
        return CommaText::Split(TSettings(file).ReadString(QStringLiteral("MRU"), QStringLiteral("Department"), {}));
    }
};

}  // namespace

TEST(FrmResource, ChecksNameThenEMailAndNothingElse)
{
    struct Case {
        const char* name;
        const char* email;
        const char* message;  // empty: accepted
        // Object name of the box that must have the focus after the refusal.
        const char* focus;
    };
    // With both boxes empty only the name is reported, so the checks stop at the first failure.
    // The texts are compared exactly, down to the full stop that only the e-mail message has.
    const Case cases[] = {
        {"", "", "You must fill 'Name'", "eName"},
        {"", "ann@example.org", "You must fill 'Name'", "eName"},
        {"Ann", "", "You must fill 'E-Mail'.", "eEMail"},
        {"Ann", "ann@example.org", "", ""},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        TResourceDialog f(TFrmBaseEdit::ModeNew, folder.filePath(QStringLiteral("r.dsk")));
        f.Type(f.dialog->PhoneBox(), QStringLiteral("555"));  // a change, so Ok is enabled
        f.Type(f.dialog->NameBox(), QLatin1String(c.name));
        f.Type(f.dialog->EMailBox(), QLatin1String(c.email));
        // Parks the focus on a box that no case expects, so finding it on the name or e-mail box
        // proves that the refusal moved it.
        f.dialog->PhoneBox()->setFocus();
        f.dialog->OkButton()->click();
        if (*c.message == 0) {
            EXPECT_TRUE(f.dialog->Confirmed()) << c.name;
            EXPECT_TRUE(f.messages.isEmpty());
            EXPECT_EQ(f.data.Phone, QStringLiteral("555"));
            continue;
        }
        EXPECT_FALSE(f.dialog->Confirmed()) << c.message;
        EXPECT_EQ(f.messages, QStringList{QLatin1String(c.message)});
        // Has to be an ASSERT, because the next line dereferences the widget.
        ASSERT_TRUE(f.dialog->focusWidget());
        EXPECT_EQ(f.dialog->focusWidget()->objectName(), QLatin1String(c.focus)) << c.message;
        EXPECT_TRUE(f.data.Name.isEmpty()) << "refused input is not written back";
    }
}

// Covers the round trip: Bind() loads the boxes from the data object, and a confirmed dialog
// writes changed and unchanged fields back to it.
TEST(FrmResource, EditFillsEveryBoxAndWritesThemBack)
{
    QTemporaryDir folder;
    TResourceDialog f(TFrmBaseEdit::ModeEdit, folder.filePath(QStringLiteral("r.dsk")));
    f.data = {};
    f.data.Name = QStringLiteral("Bo");
    f.data.EMail = QStringLiteral("bo@example.org");
    f.data.Address = QStringLiteral("1 Main St");
    f.data.Phone = QStringLiteral("555");
    f.data.Jobtitle = QStringLiteral("Clerk");
    f.data.FtpFileName = QStringLiteral("bo_list");
    f.data.Department = QStringLiteral("Sales");
    // The helper built the dialog on empty data, so the fields set since then reach the boxes only
    // through this call.
    f.dialog->Bind(&f.data);
    EXPECT_EQ(f.dialog->windowTitle(), QStringLiteral("Edit Resource"));
    EXPECT_EQ(f.dialog->AddressBox()->text(), QStringLiteral("1 Main St"));
    EXPECT_EQ(f.dialog->JobTitleBox()->text(), QStringLiteral("Clerk"));
    EXPECT_EQ(f.dialog->FtpFileNameBox()->text(), QStringLiteral("bo_list"));
    EXPECT_EQ(f.dialog->DepartmentBox()->text(), QStringLiteral("Sales"));
    // Loading the boxes does not count as a change by the user, so Ok is still off here.
    EXPECT_FALSE(f.dialog->OkButton()->isEnabled());

    // The cursor stands behind the loaded text, so "Clerk" becomes "Clerk II".
    f.Type(f.dialog->JobTitleBox(), QStringLiteral(" II"));
    QTest::keyClick(f.dialog->JobTitleBox(), Qt::Key_Return);
    ASSERT_TRUE(f.dialog->Confirmed());
    EXPECT_EQ(f.data.Jobtitle, QStringLiteral("Clerk II"));
    EXPECT_EQ(f.data.Address, QStringLiteral("1 Main St"));
    EXPECT_EQ(f.data.FtpFileName, QStringLiteral("bo_list"));

    TResourceDialog created(TFrmBaseEdit::ModeNew, folder.filePath(QStringLiteral("r.dsk")));
    EXPECT_EQ(created.dialog->windowTitle(), QStringLiteral("Create Resource"));
}

TEST(FrmResource, FtpFileNameTakesLowerCaseLettersDigitsAndUnderscores)
{
    QTemporaryDir folder;
    TResourceDialog f(TFrmBaseEdit::ModeNew, folder.filePath(QStringLiteral("r.dsk")));
    QLineEdit* box = f.dialog->FtpFileNameBox();
    QSignalSpy beeps(f.dialog->FtpFileNameValidator(), &TFtpFileNameValidator::Refused);

    f.Type(box, QStringLiteral("Ann_Smith42"));
    EXPECT_EQ(box->text(), QStringLiteral("ann_smith42"));
    // Capital letters are converted, not refused: all eleven typed characters arrive and no signal
    // is sent.
    EXPECT_EQ(beeps.count(), 0);

    for (const char* typed : {"-", ".", " ", "/"}) {
        // Taken anew for each key, so every refused key must send exactly one signal of its own.
        const int before = beeps.count();
        f.Type(box, QString::fromUtf8(typed));
        EXPECT_EQ(box->text(), QStringLiteral("ann_smith42")) << typed;
        EXPECT_EQ(beeps.count(), before + 1) << typed;
    }
    box->insert(QStringLiteral("\u00e9"));  // a letter, but not one a file name on any server takes
    EXPECT_EQ(box->text(), QStringLiteral("ann_smith42"));

    // Position 3 is just behind "ann", so the X has to arrive there as a small x and leave the
    // rest in place.
    box->setCursorPosition(3);
    f.Type(box, QStringLiteral("X"));
    EXPECT_EQ(box->text(), QStringLiteral("annx_smith42")) << "typed in the middle";

    // The paste is refused as a whole. If only the hyphen were dropped, the box would read
    // "annxab_smith42".
    QApplication::clipboard()->setText(QStringLiteral("a-b"));
    box->paste();
    EXPECT_EQ(box->text(), QStringLiteral("annx_smith42")) << "a pasted text is held to the same rule";
}

TEST(FrmResource, StoredFtpFileNameWithOtherCharactersCanStillBeCorrected)
{
    QTemporaryDir folder;
    TResourceDialog f(TFrmBaseEdit::ModeEdit, folder.filePath(QStringLiteral("r.dsk")));
    f.data.Name = QStringLiteral("Bo");
    f.data.FtpFileName = QStringLiteral("My.List");
    f.dialog->Bind(&f.data);
    QLineEdit* box = f.dialog->FtpFileNameBox();
    EXPECT_EQ(box->text(), QStringLiteral("My.List")) << "loaded as stored";
    box->setFocus();
    // Puts the cursor behind the dot, so Backspace removes just that. The edit must be accepted
    // although the capitals M and L remain, or a stored name like this could never be repaired
    // step by step.
    box->setCursorPosition(3);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("MyList"));
    QTest::keyClick(box, Qt::Key_End);
    f.Type(box, QStringLiteral("S"));
    EXPECT_EQ(box->text(), QStringLiteral("MyLists")) << "only what is typed goes to lower case";
}

TEST(FrmResource, RecentDepartmentsKeepTheLastTenLatestFirst)
{
    TResourceFixture f;
    // One more session than the list holds, so exactly one entry, "Dept 1", has to fall out.
    for (int i = 1; i <= 11; ++i)
        f.EnterDepartment(QStringLiteral("Dept %1").arg(i));
    const QStringList stored = f.Stored();
    ASSERT_EQ(stored.size(), 10);
    EXPECT_EQ(stored.first(), QStringLiteral("Dept 11"));
    EXPECT_EQ(stored.last(), QStringLiteral("Dept 2")) << "the first one entered is gone";

    // Repeats are not merged. The list was 11 down to 2; another 11 at the head makes eleven
    // entries, and "Dept 2" drops off the end to keep ten.
    f.EnterDepartment(QStringLiteral("Dept 11"));
    EXPECT_EQ(f.Stored().mid(0, 2), (QStringList{QStringLiteral("Dept 11"), QStringLiteral("Dept 11")}))
        << "entered again, it is at the head twice";
    EXPECT_EQ(f.Stored().size(), 10);

    TResourceDialog next(TFrmBaseEdit::ModeNew, f.file);
    EXPECT_EQ(next.dialog->RecentDepartments(), f.Stored()) << "the next dialog offers them";
}

// Commas and quotes also have a meaning in the comma text itself. Without quoting, "Sales, North"
// would come back as two departments. The expected order is reversed because the latest entry
// comes first.
TEST(FrmResource, DepartmentsWithCommasBlanksAndQuotesSurviveTheFile)
{
    TResourceFixture f;
    const QStringList departments = {
        QStringLiteral("R&D \"Labs\""), QStringLiteral("Sales, North"), QStringLiteral("Support")};
    for (const QString& department : departments)
        f.EnterDepartment(department);
    EXPECT_EQ(f.Stored(), (QStringList{departments[2], departments[1], departments[0]}));
}

TEST(FrmResource, CancelledDialogStillRemembersAnEnteredDepartment)
{
    // The list is of what was typed, like a browser's history, not of what was saved.
    TResourceFixture f;
    {
        TResourceDialog d(TFrmBaseEdit::ModeNew, f.file);
        // Leaving a box takes a window that has the focus.
        QApplication::setActiveWindow(d.dialog.get());
        d.Type(d.dialog->DepartmentBox(), QStringLiteral("Legal"));
        // Taking the focus away ends the entry in the department box. It has to happen before
        // Escape, as the test is about a department that was entered and left, then cancelled.
        d.dialog->NameBox()->setFocus();
        QTest::keyClick(d.dialog->NameBox(), Qt::Key_Escape);
        EXPECT_FALSE(d.dialog->Confirmed());
    }
    EXPECT_EQ(f.Stored(), QStringList{QStringLiteral("Legal")});
}
