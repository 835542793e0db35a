// The base editing dialog: Ok only after a change, the first failing check
// shown with the dialog kept open, valid input written back, Esc leaving the
// data alone, the captions, Ctrl+Enter where a dialog allows it, and the
// placement file per dialog class. And the drop-down form of the same dialog.
#include "persistence/Settings.h"
#include "views/dialogs/DataObject.h"
#include "views/dialogs/FrmBaseEdit.h"
#include "views/dialogs/TMBasePopupeditCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Tests the base editing dialog through a small dialog over a one-field data object, first as a
// window and then as a drop-down. In edit mode the data fills the controls; a change enables Ok,
// and Ok validates the input before it writes it back and closes. The fixture's dialogs share one
// data object, so a test can see whether a cancelled or refused dialog left it alone. As a
// drop-down, the dialog is bound again at each opening, and confirming puts the data's text into
// the host box.
struct TNoteData : TDataObject {
    QString Note = QStringLiteral("stored");
    // The prefix makes this text differ from the bare note, so the drop-down test can tell which
    // of the two lands in the box.
    QString Text() const override { return QStringLiteral("Note: ") + Note; }
};

// A dialog of one box whose text must not be "bad".
class TNoteDialog : public TFrmBaseEdit {
public:
    TNoteDialog(int mode, TNoteData* data, bool ctrlEnter = false)
        : TFrmBaseEdit(nullptr, mode, data)
        , box(new QLineEdit(this))
        , other(new QLineEdit(this))
        , m_ctrlEnter(ctrlEnter)
    {
        setWindowTitle(QStringLiteral("Note"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(other);
        layout->addWidget(ButtonBox());
        // Only box is watched. The second box is there to give the focus somewhere else to go.
        WatchChanges(box);
        // Comes last, when the boxes exist and the title and the watcher are set. The overrides
        // below use box, and calls from the base constructor could not reach them.
        Initialize();
        setInform([this](const QString& message) { messages.append(message); });
    }

    void setInform(TInform inform) { SetInform(std::move(inform)); }

    QLineEdit* box;
    QLineEdit* other;
    QStringList messages;
    // Counts BindData() calls, to show that a drop-down binds anew when it is opened again.
    int binds = 0;

protected:
    // Fills in the message on failure, but moves the focus only when show is set, so a silent
    // check leaves the user where he is.
    bool ValidateInput(QString& message, bool show) override
    {
        if (box->text() == QLatin1String("bad")) {
            message = QStringLiteral("You must fill 'Note'");
            if (show)
                box->setFocus();
            return false;
        }
        return true;
    }
    // Clears the box so text from an earlier opening cannot survive; LoadControls() then fills it
    // from the data.
    void BindData() override
    {
        ++binds;
        box->clear();
    }
    // The cast holds only while the data object is a TNoteData, so a controller's SetDataObject()
    // must be given one too.
    void LoadControls() override { box->setText(static_cast<TNoteData*>(DataObject())->Note); }
    void SaveControls() override { static_cast<TNoteData*>(DataObject())->Note = box->text(); }
    bool AcceptsCtrlEnter() const override { return m_ctrlEnter; }

private:
    bool m_ctrlEnter;
};

// The dialogs from Open() point to data and keep their placement in folder, so they must be
// destroyed before the fixture. Tests get this by declaring the fixture first.
struct TDialogFixture {
    QTemporaryDir folder;
    TNoteData data;

    std::unique_ptr<TNoteDialog> Open(int mode, bool ctrlEnter = false)
    {
        auto dialog = std::make_unique<TNoteDialog>(mode, &data, ctrlEnter);
        // Set before show(), so a stored placement can apply and the tests stay inside the
        // temporary folder.
        dialog->SetPlacementFile(folder.filePath(QStringLiteral("TNoteDialog.dsk")));
        dialog->show();
        dialog->box->setFocus();
        return dialog;
    }
};

void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

}  // namespace

TEST(FrmBaseEdit, OkStaysDisabledUntilSomethingChanges)
{
    TDialogFixture f;
    auto dialog = f.Open(TFrmBaseEdit::ModeEdit);
    EXPECT_EQ(dialog->box->text(), QStringLiteral("stored")) << "edit mode fills the controls";
    EXPECT_FALSE(dialog->OkButton()->isEnabled()) << "filling the controls is no change";
    Press(dialog->box, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter without a change does nothing";

    QTest::keyClicks(dialog->box, QStringLiteral("!"));
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    Press(dialog->box, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->Confirmed());
    EXPECT_EQ(f.data.Note, QStringLiteral("stored!"));
}

TEST(FrmBaseEdit, RefusedInputShowsTheMessageAndKeepsTheDialog)
{
    TDialogFixture f;
    auto dialog = f.Open(TFrmBaseEdit::ModeNew);
    EXPECT_TRUE(dialog->box->text().isEmpty()) << "new mode does not load the data";
    QTest::keyClicks(dialog->box, QStringLiteral("bad"));
    // Leaves the box at fault, so the focus check below proves that validation moved it back. It
    // also shows that Enter runs Ok from either box.
    dialog->other->setFocus();
    Press(dialog->other, Qt::Key_Return);
    EXPECT_EQ(dialog->messages, QStringList{QStringLiteral("You must fill 'Note'")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->box) << "the box at fault takes the focus";
    EXPECT_EQ(f.data.Note, QStringLiteral("stored")) << "refused input is not written back";
    EXPECT_EQ(dialog->box->text(), QStringLiteral("bad")) << "and the user's text stays";
}

TEST(FrmBaseEdit, EscapeAndCancelLeaveTheDataAlone)
{
    TDialogFixture f;
    auto dialog = f.Open(TFrmBaseEdit::ModeEdit);
    QTest::keyClicks(dialog->box, QStringLiteral(" changed"));
    Press(dialog->box, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Confirmed());
    EXPECT_EQ(f.data.Note, QStringLiteral("stored"));

    // The second dialog loads from the same data, which still reads "stored" after the Escape.
    auto second = f.Open(TFrmBaseEdit::ModeEdit);
    QTest::keyClicks(second->box, QStringLiteral(" changed"));
    second->CancelButton()->click();
    EXPECT_FALSE(second->Confirmed());
    EXPECT_EQ(f.data.Note, QStringLiteral("stored"));
}

TEST(FrmBaseEdit, CaptionSaysNewOrEdit)
{
    TDialogFixture f;
    // The temporary dialog lives until the end of the statement, long enough for its title to be
    // compared.
    EXPECT_EQ(f.Open(TFrmBaseEdit::ModeNew)->windowTitle(), QStringLiteral("Note [ New ]"));
    EXPECT_EQ(f.Open(TFrmBaseEdit::ModeEdit)->windowTitle(), QStringLiteral("Note [ Edit ]"));
    EXPECT_EQ(f.Open(7)->windowTitle(), QStringLiteral("Note [ Edit ]")) << "any mode but 1 edits";
}

TEST(FrmBaseEdit, CtrlEnterRunsOkOnlyWhereTheDialogAllowsIt)
{
    TDialogFixture f;
    auto plain = f.Open(TFrmBaseEdit::ModeEdit);
    QTest::keyClicks(plain->box, QStringLiteral("1"));
    // The typed "1" has enabled Ok, so the dialog can stay open only because it does not accept
    // Ctrl+Enter.
    Press(plain->box, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(plain->isVisible());

    auto allowing = f.Open(TFrmBaseEdit::ModeEdit, true);
    Press(allowing->box, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(allowing->isVisible()) << "still nothing to confirm";
    QTest::keyClicks(allowing->box, QStringLiteral("2"));
    // Key_Enter is the keypad key and Key_Return the main one; each must work with Ctrl.
    Press(allowing->box, Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_TRUE(allowing->Confirmed());
    // The first dialog's "1" was never confirmed, so the result is "stored" + "2".
    EXPECT_EQ(f.data.Note, QStringLiteral("stored2"));
}

TEST(FrmBaseEdit, PlacementIsKeptPerDialogClass)
{
    QTemporaryDir folder;
    TNoteData data;
    TNoteDialog dialog(TFrmBaseEdit::ModeEdit, &data);
    const QString file = folder.filePath(QStringLiteral("TNoteDialog.dsk"));
    dialog.SetPlacementFile(file);
    dialog.show();
    dialog.resize(411, 233);
    // Cancelling must store the placement as well, although it leaves the data alone.
    dialog.reject();
    ASSERT_TRUE(QFile::exists(file)) << "closing writes the placement";
    EXPECT_FALSE(TSettings(file).ReadString(QStringLiteral("Default"), QStringLiteral("Geometry"), {}).isEmpty());

    // A new dialog with the same file must come up at 411 by 233, so the size can only come from
    // what was stored.
    TNoteDialog again(TFrmBaseEdit::ModeEdit, &data);
    again.SetPlacementFile(file);
    again.show();
    EXPECT_EQ(again.size(), QSize(411, 233));
}

TEST(BasePopupeditCtrl, ConfirmedDropDownPutsTheDataTextIntoTheBox)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("TNoteDialog.dsk"));
    {
        // The scope ends the writer, and UpdateFile() puts the sizes on disk, before the form is
        // given the file.
        TSettings settings(file);
        settings.WriteInteger(QStringLiteral("PopupSize"), QStringLiteral("PopupWidth"), 320);
        settings.WriteInteger(QStringLiteral("PopupSize"), QStringLiteral("PopupHeight"), 180);
        settings.UpdateFile();
    }
    QWidget host;
    auto* edit = new QLineEdit(&host);
    TNoteData data;
    TNoteDialog form(TFrmBaseEdit::ModeEdit, &data);
    form.SetPlacementFile(file);
    TTMBasePopupeditCtrl ctrl(edit, &form);
    ctrl.SetDataObject(&data);
    int posted = 0;
    QObject::connect(&ctrl, &TTMBasePopupeditCtrl::Posted, [&] { ++posted; });
    host.show();
    // The user cannot type into the host box; its text comes from a confirmed drop-down.
    EXPECT_TRUE(edit->isReadOnly());

    edit->setFocus();
    Press(edit, Qt::Key_F4);
    ASSERT_TRUE(ctrl.IsPopupOpen());
    EXPECT_EQ(form.size(), QSize(320, 180)) << "the drop-down's stored size";
    // As a drop-down the form takes its size from the PopupSize section, and its window placement
    // is switched off.
    EXPECT_FALSE(form.PlacementActive());
    // Taken as a baseline, so the test does not depend on how many binds the setup and first
    // opening made.
    const int bindsAtOpen = form.binds;

    form.box->setFocus();
    QTest::keyClicks(form.box, QStringLiteral(" again"));
    Press(form.box, Qt::Key_Escape);
    EXPECT_FALSE(ctrl.IsPopupOpen());
    EXPECT_TRUE(edit->text().isEmpty()) << "a cancelled drop-down leaves the box";
    EXPECT_EQ(posted, 0);

    // Alt+Down is the second way to open, after F4.
    Press(edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(ctrl.IsPopupOpen());
    EXPECT_GT(form.binds, bindsAtOpen) << "every opening binds the data again";
    EXPECT_EQ(form.box->text(), QStringLiteral("stored")) << "the cancelled text is gone";
    form.box->setFocus();
    QTest::keyClicks(form.box, QStringLiteral(" again"));
    // Resized before confirming, so closing must replace the stored 320 by 180 with 350 by 200.
    form.resize(350, 200);
    Press(form.box, Qt::Key_Return);
    EXPECT_FALSE(ctrl.IsPopupOpen());
    EXPECT_EQ(edit->text(), QStringLiteral("Note: stored again"));
    EXPECT_EQ(posted, 1);
    // A fresh settings object reads the file again, so the check sees what was really written.
    const TSettings stored(file);
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("PopupSize"), QStringLiteral("PopupWidth"), 0), 350);
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("PopupSize"), QStringLiteral("PopupHeight"), 0), 200);
}
