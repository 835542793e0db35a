// The task editor as a person uses it: the dialog's rules between its controls,
// its checks with their page and focus, and what the controller leaves in the
// kernel and in the database file after OK.
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include "base/CommaText.h"
#include "base/DatabaseStream.h"
#include "base/Edition.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/Settings.h"
#include "platform/DatabaseFile.h"
#include "views/editors/DateEdit.h"
#include "views/editors/TimeEdit.h"
#include "views/grid/PopupEdit.h"
#include "views/resources/FrmSelectResource.h"
#include "views/resources/ResourceCheckModel.h"
#include "views/taskedit/FrmTask.h"
#include "views/taskedit/TMTaskEditController.h"
#include "views/taskedit/TaskDataObject.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <memory>

using testing_support::Dt;

namespace {

// Finds a control by type and object name, so the names used in the tests have to match the form's
// exactly. A wrong name is reported here, but the null pointer is still returned to the caller.
template <typename T>
T* Control(const TFrmTask& form, const char* name)
{
    T* control = form.findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Chooses a status as a person would. Setting the index from code does not make Qt send
// `activated`, so it is sent by hand; without it a form that listens for that signal would not
// react.
void ChooseStatus(TFrmTask& form, TaskStatus status)
{
    auto* box = Control<QComboBox>(form, "eStatus");
    const int index = box->findData(TaskCodes::ToByte(status));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Reads the status from the item's data, so the result does not depend on the order or the
// captions of the entries.
TaskStatus ShownStatus(const TFrmTask& form)
{
    return TaskCodes::StatusFromByte(static_cast<quint8>(Control<QComboBox>(form, "eStatus")->currentData().toInt()));
}

// Shows the form as the modal loop would and waits until it is the active window.
void ShowActive(TFrmTask& form)
{
    form.show();
    form.activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks need this wait. On failure the ASSERT leaves only this function.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Runs the controller on a real kernel, with a script in the place of the person at the dialog. A
// test sets `script`, calls the controller, and then looks at the kernel, the messages and the
// number of saves. The controller points to the kernel and the kernel to the prompt, hence the
// order of the members.
struct TEditorFixture {
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};
    AppPaths paths{AppPaths::ForApplication()};
    TTMTaskEditController controller{&kernel, paths};
    // What the person does in the dialog; the result is whether it closed with OK.
    std::function<void(TFrmTask&)> script;
    QStringList informed;
    int saves = 0;
    int wizardRuns = 0;

    TEditorFixture()
    {
        // Lets the kernel save without a file on disk; a test that needs a real file sets another
        // stream.
        kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
        // These two files lie in the application's own folders and outlast a test. They are
        // removed so that remembered defaults start empty and a file found later must come from
        // the test itself.
        QFile::remove(paths.RecurrenceFile());
        QFile::remove(paths.FormPlacementFile(QStringLiteral("TFrmTask")));
        controller.SetSaveDatabase([this] {
            ++saves;
            kernel.Save();
        });
        // Takes the place of the modal loop: the form is shown, the script acts on it, and the
        // result is whether it was confirmed. A script that ends without OK, or no script at all,
        // therefore counts as a cancelled dialog.
        controller.SetDialogRunner([this](TFrmTask& form) {
            form.SetInformer([this](QWidget*, const QString& message) { informed.append(message); });
            ShowActive(form);
            if (script)
                script(form);
            return form.Confirmed();
        });
    }

    // Relies on a new kernel having at least one category below the root.
    ITMCategory* FirstCategory() const { return kernel.CategoryManager()->Root()->Child(0); }
    // Adds a task in the first category. `setUp` runs before NotifyAdded(), so whoever is told of
    // the task finds its fields already set, and the batch encloses all the steps.
    ITMTask* AddTask(const QString& name, const std::function<void(ITMTask&)>& setUp = {})
    {
        TKernelBatch batch(&kernel);
        ITMTask* task = kernel.Tasks()->NewTask();
        task->SetName(name);
        task->SetCategory(FirstCategory());
        if (setUp)
            setUp(*task);
        kernel.Tasks()->NotifyAdded(task);
        return task;
    }
    // Returns the first task with this name, or null when there is none.
    ITMTask* FindTask(const QString& name) const
    {
        for (int i = 0; i < kernel.TaskManager()->Count(); ++i) {
            if (kernel.TaskManager()->GetTask(i)->GetName() == name)
                return kernel.TaskManager()->GetTask(i);
        }
        return nullptr;
    }
};

// A dialog of its own, outside the controller, on a data object.
struct TFormFixture : TEditorFixture {
    // The form gets a pointer to this object, so it stands before `form` and is destroyed after
    // it.
    TTaskDataObject data;
    std::unique_ptr<TFrmTask> form;
    QStringList formMessages;

    // Fill `data` before calling this, as the form loads from it when it is built. Later changes
    // to `data` reach the controls only through Bind().
    void Open(TFrmTask::Mode mode)
    {
        form = std::make_unique<TFrmTask>(&kernel, paths, mode, &data);
        // These messages go to a list of their own; `informed` receives those of forms opened by
        // the controller.
        form->SetInformer([this](QWidget*, const QString& message) { formMessages.append(message); });
        ShowActive(*form);
    }
    // The type cannot be deduced from the name, so the tests have to spell the call out as
    // `f.operator()<QLineEdit>("eName")`.
    template <typename T>
    T* operator()(const char* name) const
    {
        return Control<T>(*form, name);
    }
};

}  // namespace

TEST(TaskEditor, OkStaysDisabledUntilSomethingChanges)
{
    for (const TFrmTask::Mode mode : {TFrmTask::Mode::Create, TFrmTask::Mode::Edit}) {
        TFormFixture f;
        f.data.name = QStringLiteral("Kept");
        f.data.categoryId = f.FirstCategory()->GetIdText();
        f.Open(mode);
        EXPECT_FALSE(f.form->OkButton()->isEnabled());
        // Calls the action directly, past the disabled button, so the refusal has to come from
        // RunOk() itself.
        f.form->RunOk();
        EXPECT_TRUE(f.form->isVisible()) << "OK without a change closes nothing";
        EXPECT_EQ(f.form->windowTitle(),
            mode == TFrmTask::Mode::Create ? QStringLiteral("Create Task") : QStringLiteral("Edit Task"));

        QTest::keyClicks(f.operator()<QLineEdit>("eName"), QStringLiteral("x"));
        EXPECT_TRUE(f.form->OkButton()->isEnabled());
    }
}

TEST(TaskEditor, EachCheckNamesItsMessagePageAndControl)
{
    QTemporaryDir folder;
    const QString missingSound = folder.filePath(QStringLiteral("gone.wav"));
    // `input` brings the open form into the faulty state; `page` and `control` are the object
    // names where the person must end up.
    struct Case {
        const char* what;
        std::function<void(TFormFixture&)> input;
        QString message;
        const char* page;
        const char* control;
    };
    // The checks stop at the first failure and the name comes first, so the cases about later
    // checks need a valid name.
    const auto named = [](TFormFixture& f) { f.operator()<QLineEdit>("eName")->setText(QStringLiteral("Task")); };
    // Switches on a due date and a reminder counted back from it, with everything valid. The cases
    // that use it then spoil one field each.
    const auto beforeReminder = [named](TFormFixture& f) {
        named(f);
        f.operator()<QCheckBox>("eIsDueDate")->click();
        f.operator()<QCheckBox>("eIsReminder")->click();
        f.operator()<QRadioButton>("rReminderRelative")->click();
    };
    // The rows follow the controls from the general page to the reminder page. The first one
    // changes the priority only because OK does nothing on an unchanged form.
    const Case cases[] = {
        {"no name", [](TFormFixture& f) { f.operator()<QComboBox>("ePriority")->setCurrentIndex(0); },
            QStringLiteral("You must fill 'Name'"), "tabGeneral", "eName"},
        {"blanks only", [](TFormFixture& f) { f.operator()<QLineEdit>("eName")->setText(QStringLiteral("   ")); },
            QStringLiteral("You must fill 'Name'"), "tabGeneral", "eName"},
        {"no category",
            [named](TFormFixture& f) {
                named(f);
                f.data.categoryId.clear();
                f.form->Bind(&f.data);
                // Bind() has just reloaded the name box from `data`, where the name is still
                // empty. Without entering it again the name check would answer first.
                named(f);
            },
            QStringLiteral("You must select 'Category'"), "tabGeneral", "eCategory"},
        {"the chosen category deleted from the drop-down since",
            [named](TFormFixture& f) {
                ITMCategory* root = f.kernel.CategoryManager()->Root();
                ITMCategory* gone = nullptr;
                {
                    // The block ends the batch before the form is bound, so the category is fully
                    // added by the time the form looks it up.
                    TKernelBatch batch(&f.kernel);
                    gone = root->AddChild();
                    gone->SetName(QStringLiteral("Gone"));
                    f.kernel.CategoryManager()->NotifyAdded(gone);
                }
                f.data.categoryId = gone->GetIdText();
                f.form->Bind(&f.data);
                // Makes sure the form really showed the category, so that the later refusal is due
                // to the deletion and not to a category never chosen.
                EXPECT_EQ(f.form->CategoryEdit()->summary(), QStringLiteral("Gone"));
                named(f);
                // This batch ends with the lambda, so the deletion is complete before the loop
                // calls RunOk().
                TKernelBatch batch(&f.kernel);
                root->DeleteChild(gone->IndexInParent());
            },
            QStringLiteral("You must select 'Category'"), "tabGeneral", "eCategory"},
        {"due date on, its date empty",
            [named](TFormFixture& f) {
                named(f);
                f.operator()<QCheckBox>("eIsDueDate")->click();
                f.operator()<TDateEdit>("eDueDate")->clear();
            },
            QStringLiteral("You must fill 'Due Date'"), "tabGeneral", "eDueDate"},
        {"reminder at an empty date",
            [named](TFormFixture& f) {
                named(f);
                // Date and time are both emptied here, yet only the date is reported: it is
                // checked before the time.
                f.operator()<QCheckBox>("eIsReminder")->click();
                f.operator()<TDateEdit>("eReminderDate")->clear();
                f.operator()<TTimeEdit>("eReminderTime")->clear();
            },
            QStringLiteral("You must fill 'Reminder Date'"), "tabReminder", "eReminderDate"},
        {"reminder at an empty time",
            [named](TFormFixture& f) {
                named(f);
                f.operator()<QCheckBox>("eIsReminder")->click();
                // Only the time is emptied. Switching the reminder on has filled the date, even
                // without a due date, so the check gets as far as the time.
                f.operator()<TTimeEdit>("eReminderTime")->clear();
            },
            QStringLiteral("You must fill 'Reminder Time'"), "tabReminder", "eReminderTime"},
        {"before without an amount",
            [beforeReminder](TFormFixture& f) {
                beforeReminder(f);
                auto* amount = f.operator()<QSpinBox>("eRemindRelativeValue");
                // setValue() can only put a number into a spin box, so the empty state has to be
                // produced with the keyboard: select all, then delete.
                amount->setFocus();
                QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(amount, Qt::Key_Backspace);
            },
            QStringLiteral("You must fill 'Before'."), "tabReminder", "eRemindRelativeValue"},
        {"before without a unit",
            [beforeReminder](TFormFixture& f) {
                beforeReminder(f);
                // Index -1 leaves the combo box with nothing selected.
                f.operator()<QComboBox>("eRemindRelativeKind")->setCurrentIndex(-1);
            },
            QStringLiteral("You must fill 'Before Kind'."), "tabReminder", "eRemindRelativeKind"},
        {"a sound file that is not there",
            [named, missingSound](TFormFixture& f) {
                named(f);
                f.operator()<QCheckBox>("eIsReminder")->click();
                f.operator()<QLineEdit>("eReminderFile")->setText(missingSound);
            },
            QStringLiteral("Sound file ('%1') wasn't found").arg(missingSound), "tabReminder", "eReminderFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFormFixture f;
        // The category is valid from the start and the name is not, so each case has to supply the
        // name itself if it is to get past the first check.
        f.data.categoryId = f.FirstCategory()->GetIdText();
        f.Open(TFrmTask::Mode::Edit);
        // Starts on a page that no case expects, so the right page at the end proves that the
        // check switched to it.
        f.form->Pages()->setCurrentIndex(f.form->Pages()->indexOf(f.form->findChild<QWidget*>("tabInfo")));
        c.input(f);
        f.form->RunOk();
        // Comparing the whole list also makes sure that one press of OK gives one message, however
        // many fields are wrong.
        ASSERT_EQ(f.formMessages, QStringList{c.message});
        EXPECT_TRUE(f.form->isVisible());
        EXPECT_EQ(f.form->Pages()->currentWidget()->objectName(), QLatin1String(c.page));
        QWidget* focus = QApplication::focusWidget();
        QWidget* control = f.form->findChild<QWidget*>(QLatin1String(c.control));
        // A compound editor may give the focus to a child of its own, so a focus inside the
        // expected control is accepted too.
        EXPECT_TRUE(focus == control || control->isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : "no focus");
    }
}

TEST(TaskEditor, StatusAndCompletionFollowEachOther)
{
    // Says which control is used. `value` is a status code for Status and a percentage for
    // Complete; Check does not use it.
    enum class Act { Status, Complete, Check };
    struct Case {
        TaskStatus status;
        qint32 complete;
        Act act;
        int value;
        TaskStatus expectStatus;
        qint32 expectComplete;
        bool editable;
    };
    // The percentage has to fit the status. Reopening a finished task gives 99, because 100 means
    // done, and opening a new one gives 1, because 0 means not begun. Putting on hold keeps 40 but
    // turns a finished task's 100 into 0. The percentage can be edited only while the status is
    // Created or Open.
    const Case cases[] = {
        {TaskStatus::Created, 0, Act::Complete, 50, TaskStatus::Open, 50, true},
        {TaskStatus::Created, 0, Act::Complete, 100, TaskStatus::Ok, 100, false},
        {TaskStatus::Ok, 100, Act::Status, 1, TaskStatus::Open, 99, true},
        {TaskStatus::Created, 0, Act::Status, 1, TaskStatus::Open, 1, true},
        {TaskStatus::Open, 40, Act::Status, 3, TaskStatus::PutOnHold, 40, false},
        {TaskStatus::Ok, 100, Act::Status, 3, TaskStatus::PutOnHold, 0, false},
        {TaskStatus::Open, 40, Act::Status, 2, TaskStatus::Waiting, 40, false},
        {TaskStatus::Open, 40, Act::Status, 4, TaskStatus::Cancelled, 100, false},
        {TaskStatus::Open, 40, Act::Status, 0, TaskStatus::Created, 0, true},
        {TaskStatus::Open, 40, Act::Check, 0, TaskStatus::Ok, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.status) << "/" << c.complete << " act " << int(c.act) << " "
                                        << c.value);
        TFormFixture f;
        f.data.name = QStringLiteral("T");
        f.data.categoryId = f.FirstCategory()->GetIdText();
        // The starting state goes in through the data object, so only the one act below is done
        // through the controls.
        f.data.status = c.status;
        f.data.complete = c.complete;
        f.Open(TFrmTask::Mode::Edit);
        auto* complete = f.operator()<QSpinBox>("eComplete");
        switch (c.act) {
        case Act::Status:
            ChooseStatus(*f.form, TaskCodes::StatusFromByte(static_cast<quint8>(c.value)));
            break;
        case Act::Complete:
            complete->setValue(c.value);
            break;
        case Act::Check:
            f.operator()<QToolButton>("bCheck")->click();
            break;
        }
        EXPECT_EQ(ShownStatus(*f.form), c.expectStatus);
        EXPECT_EQ(complete->value(), c.expectComplete);
        EXPECT_EQ(complete->isEnabled(), c.editable);
    }
}

// The same rule as in the table, followed through the controller: setting 100 percent alone must
// leave the task done in the kernel, with a single save.
TEST(TaskEditor, FullCompletionClosesAsDone)
{
    TEditorFixture f;
    ITMTask* task = f.AddTask(QStringLiteral("Finish me"));
    f.script = [](TFrmTask& form) {
        auto* complete = Control<QSpinBox>(form, "eComplete");
        complete->setValue(100);
        // At 100 percent the completion box is disabled and cannot keep the focus, so the form has
        // to pass it on to a control that still works.
        EXPECT_EQ(QApplication::focusWidget(), Control<QComboBox>(form, "eStatus")) << "the status box takes the focus";
        form.RunOk();
    };
    f.controller.EditExistingTask(task);
    EXPECT_TRUE(task->GetDone());
    EXPECT_EQ(task->GetStatus(), TaskStatus::Ok);
    EXPECT_EQ(task->GetComplete(), 100);
    EXPECT_EQ(f.saves, 1);
}

TEST(TaskEditor, RepeatingTaskRemindsOnlyBefore)
{
    TEditorFixture f;
    ITMTask* task = f.AddTask(QStringLiteral("Weekly"), [](ITMTask& t) {
        t.SetHasDueDate(true);
        // The kind in force and the remembered one are set alike, as they are after the wizard has
        // been confirmed.
        t.SetRecurrenceKind(RuleKind::Weekly);
        t.SetLastRecurrenceKind(RuleKind::Weekly);
        t.SetReminderOn(true);
        // A reminder at a fixed moment does not go with repetition. The task is stored that way on
        // purpose, to show that the form opens with the relative choice instead.
        t.SetReminderKind(ReminderKind::At);
    });
    // Expectations inside a script that never ran would pass unnoticed; the flag, set on the
    // script's last line, proves that it ran to the end.
    bool checked = false;
    f.script = [&checked](TFrmTask& form) {
        EXPECT_TRUE(Control<QRadioButton>(form, "erReccurence")->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(form, "rReminderOnce")->isEnabled());
        EXPECT_TRUE(Control<QRadioButton>(form, "rReminderRelative")->isChecked());
        EXPECT_TRUE(Control<QSpinBox>(form, "eRemindRelativeValue")->isEnabled());
        EXPECT_FALSE(Control<TDateEdit>(form, "eReminderDate")->isEnabled());
        // A lone "-" is what the box shows when there is no next date.
        EXPECT_NE(Control<QLineEdit>(form, "eNextDueDate")->text(), QStringLiteral("-"));
        EXPECT_FALSE(Control<QLineEdit>(form, "eNextDueDate")->toolTip().isEmpty()) << "the rule's description";

        // Once again: "At" comes back.
        Control<QRadioButton>(form, "erOnce")->click();
        EXPECT_TRUE(Control<QRadioButton>(form, "rReminderOnce")->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(form, "eNextDueDate")->text(), QStringLiteral("-"));
        checked = true;
    };
    f.controller.EditExistingTask(task);
    EXPECT_TRUE(checked);
}

TEST(TaskEditor, FirstRecurrenceChoiceRunsTheWizardOnHourly)
{
    TFormFixture f;
    std::vector<quint8> openedOn;
    bool confirm = false;
    f.Open(TFrmTask::Mode::Create);
    // Takes the place of the wizard. `kind` goes in as the kind to open on and comes out as the
    // chosen one; it is written only on confirmation, so a cancelled run leaves it as it was.
    f.form->SetRecurrenceEditor([&](QWidget*, TTMRecurrenceRuleList&, quint8& kind) {
        openedOn.push_back(kind);
        if (confirm)
            kind = RuleKind::Weekly;
        return confirm;
    });
    auto* once = f.operator()<QRadioButton>("erOnce");
    auto* recurrence = f.operator()<QRadioButton>("erReccurence");
    f.operator()<QCheckBox>("eIsDueDate")->click();

    // First run, cancelled: the form must go back to Once in the radio buttons, in the data and in
    // the next due date.
    recurrence->click();
    EXPECT_EQ(openedOn, std::vector<quint8>{RuleKind::Hourly});
    EXPECT_TRUE(once->isChecked()) << "Cancel in the wizard falls back to Once";
    EXPECT_EQ(f.data.recurrenceKind, RuleKind::Once);
    EXPECT_EQ(f.operator()<QLineEdit>("eNextDueDate")->text(), QStringLiteral("-"));

    confirm = true;
    recurrence->click();
    // The wizard opens on Hourly a second time, so the cancelled run left no remembered kind
    // behind.
    EXPECT_EQ(openedOn, (std::vector<quint8>{RuleKind::Hourly, RuleKind::Hourly}));
    EXPECT_TRUE(recurrence->isChecked());
    EXPECT_EQ(f.data.recurrenceKind, RuleKind::Weekly);
    EXPECT_EQ(f.data.lastRecurrenceKind, RuleKind::Weekly);
    EXPECT_TRUE(f.operator()<QLineEdit>("eNextDueDate")->isEnabled());

    // Going to Once keeps Weekly in `lastRecurrenceKind`. Coming back restores it from there, so
    // the wizard is not opened a third time.
    once->click();
    recurrence->click();
    EXPECT_EQ(openedOn.size(), 2U) << "a kind chosen before comes back without the wizard";
    EXPECT_EQ(f.data.recurrenceKind, RuleKind::Weekly);
}

TEST(TaskEditor, NoteBoxesStayInStepAndKeepTheirKeys)
{
    TFormFixture f;
    f.data.categoryId = f.FirstCategory()->GetIdText();
    f.Open(TFrmTask::Mode::Create);
    auto* small = f.operator()<QTextEdit>("eNoteSmall");
    auto* page = f.operator()<QTextEdit>("eNote");
    f.operator()<QLineEdit>("eName")->setText(QStringLiteral("Noted"));
    // The small box and the note page show the same text. This part goes from the small box to the
    // page, and setPlainText() further down tests the way back.
    small->setFocus();
    QTest::keyClicks(small, QStringLiteral("first"));
    EXPECT_EQ(page->toPlainText(), QStringLiteral("first"));
    QTest::keyClick(small, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(f.form->isVisible()) << "Ctrl+Enter in a note box belongs to the note";
    f.form->RunOk();
    EXPECT_TRUE(f.form->isVisible()) << "OK waits while a note box has the focus";
    page->setPlainText(QStringLiteral("second\nline"));
    EXPECT_EQ(small->toPlainText(), QStringLiteral("second\nline"));

    auto* name = f.operator()<QLineEdit>("eName");
    // Ctrl+Enter confirms only from outside the note boxes, so the focus has to leave the note
    // first.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_TRUE(f.form->Confirmed());
    // The stored list may have entries after the typed lines. The test asks for at least two and
    // compares just those.
    ASSERT_GE(f.data.plainNote.size(), 2);
    EXPECT_EQ(f.data.plainNote.mid(0, 2), (QStringList{QStringLiteral("second"), QStringLiteral("line")}));
    EXPECT_EQ(f.data.richNote, f.data.plainNote) << "a changed note is stored as its text";
}

TEST(TaskEditor, AFormattedNoteIsOnlyTurnedIntoPlainTextWhenThePersonAgrees)
{
    const QStringList plain{QStringLiteral("Buy milk")};
    const QStringList rich{QStringLiteral("{\\rtf1 {\\b Buy} milk}")};
    // The three ways through the dialog: the note is not touched, the loss of formatting is
    // refused, or it is accepted.
    enum class Edit { NameOnly, NoteRefused, NoteAgreed };
    const struct {
        Edit edit;
        int questions;
        bool closed;
        QStringList richAfter;
    } cases[] = {
        {Edit::NameOnly, 0, true, rich},
        {Edit::NoteRefused, 1, false, rich},
        {Edit::NoteAgreed, 1, true, QStringList{QStringLiteral("Buy oat milk")}},
    };
    // Left alone, the formatted note is kept and nothing is asked. Changed and refused, it is
    // still kept and the dialog stays open. Changed and agreed, it is replaced by the bare text
    // "Buy oat milk".
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edit));
        TFormFixture f;
        f.data.name = QStringLiteral("Shopping");
        f.data.categoryId = f.FirstCategory()->GetIdText();
        f.data.plainNote = plain;
        f.data.richNote = rich;
        f.Open(TFrmTask::Mode::Edit);
        int questions = 0;
        // Takes the place of the question box: counts each question and says yes only in the case
        // where the person agrees.
        f.form->SetAsker([&](QWidget*, const QString&) {
            ++questions;
            return c.edit == Edit::NoteAgreed;
        });
        // Done in every case, so that OK has a change to work on even when the note is not
        // touched.
        f.operator()<QLineEdit>("eName")->setText(QStringLiteral("Shopping list"));
        if (c.edit != Edit::NameOnly)
            f.operator()<QTextEdit>("eNote")->setPlainText(QStringLiteral("Buy oat milk"));
        // OK waits while a note box has the focus, so the focus is moved away before RunOk().
        f.operator()<QLineEdit>("eName")->setFocus();
        f.form->RunOk();
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(!f.form->isVisible(), c.closed);
        EXPECT_EQ(f.data.richNote, c.richAfter);
        if (!c.closed) {
            // After a refusal the person is taken to the note, which is what the question was
            // about.
            EXPECT_EQ(f.form->Pages()->currentWidget()->objectName(), QStringLiteral("tabNote"));
        }
    }
}

TEST(TaskEditor, ReminderSwitchedOnTakesTheDueDateAndTime)
{
    TFormFixture f;
    f.Open(TFrmTask::Mode::Create);
    f.operator()<QCheckBox>("eIsDueDate")->click();
    // Date and time have to be entered before the reminder is switched on, since the values are
    // taken over at that click.
    f.operator()<TDateEdit>("eDueDate")->setDate(QDate(2027, 3, 4));
    f.operator()<TTimeEdit>("eDueTime")->setTime(QTime(9, 30));
    f.operator()<QCheckBox>("eIsReminder")->click();
    EXPECT_EQ(f.operator()<TDateEdit>("eReminderDate")->date(), QDate(2027, 3, 4));
    EXPECT_EQ(f.operator()<TTimeEdit>("eReminderTime")->time(), QTime(9, 30));
    EXPECT_TRUE(f.operator()<TDateEdit>("eReminderDate")->isEnabled());
    // The reminder starts as one at a fixed moment, so the fields for "before" stay off.
    EXPECT_FALSE(f.operator()<QSpinBox>("eRemindRelativeValue")->isEnabled());
}

TEST(TaskEditor, NewTaskTakesItsDefaultsFromTheLastDialog)
{
    TEditorFixture f;
    ITMCategory* second = nullptr;
    {
        TKernelBatch batch(&f.kernel);
        second = f.kernel.CategoryManager()->Root()->AddChild();
        second->SetName(QStringLiteral("Second"));
        f.kernel.CategoryManager()->NotifyAdded(second);
    }
    QStringList addresses;
    // Ten addresses fill the list, so one more must push the last one out.
    for (int i = 0; i < 10; ++i)
        addresses << QStringLiteral("p%1@example.org").arg(i);
    {
        // The block closes these settings before the controller runs, and UpdateFile() puts them
        // on disk, where the dialog will look for them.
        TSettings stored(f.paths.FormPlacementFile(QStringLiteral("TFrmTask")));
        stored.WriteString(QStringLiteral("History"), QStringLiteral("Category"), second->GetIdText());
        stored.WriteBool(QStringLiteral("History"), QStringLiteral("IsDueDate"), true);
        stored.WriteString(QStringLiteral("History"), QStringLiteral("DueDate1"), QStringLiteral("2027-05-06 00:00:00"));
        // Date and time are kept as two full timestamps, and only one half of each counts: the day
        // of the first and the clock time of the second. Together they give 6 May 2027, 14:15.
        stored.WriteString(QStringLiteral("History"), QStringLiteral("DueTime1"), QStringLiteral("1899-12-30 14:15:00"));
        stored.WriteString(QStringLiteral("MRU"), QStringLiteral("EH"), CommaText::Join(addresses));
        stored.UpdateFile();
    }
    f.script = [](TFrmTask& form) {
        EXPECT_EQ(form.CategoryEdit()->summary(), QStringLiteral("Second"));
        EXPECT_TRUE(Control<QCheckBox>(form, "eIsDueDate")->isChecked());
        EXPECT_EQ(Control<TDateEdit>(form, "eDueDate")->date(), QDate(2027, 5, 6));
        EXPECT_EQ(Control<TTimeEdit>(form, "eDueTime")->time(), QTime(14, 15));
        EXPECT_EQ(Control<QComboBox>(form, "eReminderEMail")->count(), 10);
        Control<QLineEdit>(form, "eName")->setText(QStringLiteral("Defaults"));
        Control<QComboBox>(form, "eReminderEMail")->setEditText(QStringLiteral("new@example.org"));
        form.RunOk();
    };
    f.controller.CreateNewTask();
    ITMTask* task = f.FindTask(QStringLiteral("Defaults"));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetCategory(), second);
    EXPECT_TRUE(task->GetHasDueDate());
    EXPECT_EQ(task->GetDueDate(), Dt(2027, 5, 6, 14, 15));

    const TSettings stored(f.paths.FormPlacementFile(QStringLiteral("TFrmTask")));
    const QStringList recent = CommaText::Split(stored.ReadString(QStringLiteral("MRU"), QStringLiteral("EH"), {}));
    // Ten stored addresses and the new one make eleven. The new one goes to the head and p9, the
    // last of the old ones, is dropped.
    ASSERT_EQ(recent.size(), 10) << "the oldest address is dropped";
    EXPECT_EQ(recent.first(), QStringLiteral("new@example.org"));
    EXPECT_FALSE(recent.contains(addresses.last()));
}

// Creates a task and then edits it, each with OK, and reads the file with a second kernel. The
// test itself does not save after the dialogs, so the changes can only be there through the
// controller's save callback.
TEST(TaskEditor, AfterOkTheFileHoldsTheChange)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("edit.tvdb"));
    TEditorFixture f;
    DatabaseFile::Status status = DatabaseFile::Status::Failed;
    QString error;
    auto created = DatabaseFile::Create(path, &status, &error);
    ASSERT_TRUE(created) << error.toStdString();
    // Replaces the fixture's memory stream, so that the controller's saves go to this file from
    // here on.
    f.kernel.SetStream(std::move(created));
    f.kernel.Save();

    f.script = [](TFrmTask& form) {
        Control<QLineEdit>(form, "eName")->setText(QStringLiteral("Saved at once"));
        Control<QCheckBox>(form, "eIsDueDate")->click();
        Control<TDateEdit>(form, "eDueDate")->setDate(QDate(2027, 1, 2));
        Control<TTimeEdit>(form, "eDueTime")->setTime(QTime(8, 0));
        form.RunOk();
    };
    f.controller.CreateNewTask();
    ITMTask* task = f.FindTask(QStringLiteral("Saved at once"));
    ASSERT_NE(task, nullptr);
    // The second dialog needs a script of its own; the first would have entered the name and the
    // due date again.
    f.script = [](TFrmTask& form) {
        Control<QComboBox>(form, "ePriority")->setCurrentIndex(0);  // Urgent
        form.RunOk();
    };
    f.controller.EditExistingTask(task);
    EXPECT_TRUE(QFile::exists(f.paths.RecurrenceFile()));
    // Lets go of the stream that writes the file before the same file is opened again for reading.
    f.kernel.SetStream(nullptr);

    TScriptedPrompt prompt;
    TTMFacade fresh(&prompt);
    auto reopened = DatabaseFile::Open(path, DatabaseFile::Access::ReadOnly, false, &status, &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    fresh.SetStream(std::move(reopened));
    ASSERT_TRUE(fresh.Load(false));
    // One task and not two: the second dialog changed the existing task instead of adding another.
    ASSERT_EQ(fresh.TaskManager()->Count(), 1);
    const ITMTask* read = fresh.TaskManager()->GetTask(0);
    EXPECT_EQ(read->GetName(), QStringLiteral("Saved at once"));
    EXPECT_EQ(read->GetPriority(), TaskPriority::Urgent);
    EXPECT_TRUE(read->GetHasDueDate());
    EXPECT_EQ(read->GetDueDate(), Dt(2027, 1, 2, 8, 0));
}

TEST(TaskEditor, CancelLeavesTaskAndFileAlone)
{
    TEditorFixture f;
    ITMTask* task = f.AddTask(QStringLiteral("Untouched"));
    f.script = [](TFrmTask& form) {
        Control<QLineEdit>(form, "eName")->setText(QStringLiteral("Changed"));
        form.RunCancel();
    };
    f.controller.EditExistingTask(task);
    EXPECT_EQ(task->GetName(), QStringLiteral("Untouched"));
    EXPECT_EQ(f.saves, 0);
    // The fixture removed this file at the start, and a confirmed dialog leaves it behind, so its
    // absence shows that Cancel did not get that far.
    EXPECT_FALSE(QFile::exists(f.paths.RecurrenceFile()));
}

TEST(TaskEditor, TeamEditionAssignsTheCheckedResources)
{
    // The edition is global to the process, so the old code is kept and put back at the end for
    // the tests that follow. It is changed before the fixture is built, so that everything in it
    // sees the new edition.
    const quint8 edition = EditionCode();
    SetEditionCode(2);
    TEditorFixture f;
    ITMResource* ann = nullptr;
    ITMResource* bob = nullptr;
    {
        TKernelBatch batch(&f.kernel);
        ann = f.kernel.ResourceManager()->NewResource();
        ann->SetName(QStringLiteral("Ann"));
        ann->SetEMail(QStringLiteral("ann@example.org"));
        f.kernel.ResourceManager()->NotifyAdded(ann);
        bob = f.kernel.ResourceManager()->NewResource();
        bob->SetName(QStringLiteral("Bob"));
        bob->SetEMail(QStringLiteral("bob@example.org"));
        f.kernel.ResourceManager()->NotifyAdded(bob);
    }
    ITMTask* task = f.AddTask(QStringLiteral("Shared"));
    // Ann is assigned beforehand, so the test covers both directions: an assignment taken away and
    // one added.
    f.kernel.AssignmentManager()->Assign(task, ann);
    f.script = [](TFrmTask& form) {
        EXPECT_TRUE(form.Pages()->isTabVisible(form.Pages()->indexOf(form.findChild<QWidget*>("tabResources"))));
        auto* assigned = qobject_cast<TResourceCheckModel*>(Control<QTableView>(form, "GridAssign")->model());
        ASSERT_EQ(assigned->rowCount(), 2);
        EXPECT_TRUE(assigned->Rows()[0].Checked);
        // Swaps the two: row 0 is Ann, row 1 is Bob. The assignments in the kernel are checked
        // only after OK.
        assigned->SetChecked(0, false);
        assigned->SetChecked(1, true);
        EXPECT_TRUE(Control<QComboBox>(form, "eReminderEMail")->currentText().isEmpty())
            << "assigning is not addressing";

        // The e-mail box's resource list adds addresses, each once.
        TResourceCheckModel* picker = form.EMailPicker()->Model();
        // Addresses are added in the order of checking, so Bob comes before Ann. Unchecking Bob
        // leaves his address in place and checking him again adds no second one; had it been
        // removed and added again, Ann would be first.
        picker->SetChecked(1, true);
        picker->SetChecked(0, true);
        picker->SetChecked(1, false);
        picker->SetChecked(1, true);
        EXPECT_EQ(Control<QComboBox>(form, "eReminderEMail")->currentText(),
            QStringLiteral("bob@example.org;ann@example.org"));
        form.RunOk();
    };
    f.controller.EditExistingTask(task);
    EXPECT_FALSE(f.kernel.AssignmentManager()->IsAssigned(task, ann));
    EXPECT_TRUE(f.kernel.AssignmentManager()->IsAssigned(task, bob));
    EXPECT_EQ(task->GetReminderEMail(), QStringLiteral("bob@example.org;ann@example.org"));
    // The ASSERT in the script leaves only the script, so this line is still reached. An ASSERT in
    // the test body itself would skip it and leave the edition changed for later tests.
    SetEditionCode(edition);
}

// The play button hands the sound box's file to the player the controller was
// given; a file that is not there is said at once instead, and nothing plays.
TEST(TaskEditor, PlayButtonHandsTheSoundFileToThePlayer)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("chime.wav"));
    {
        // The block closes the file before it is used. The player is replaced below, so the file
        // only has to exist; its content does not matter.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
    const QString missing = folder.filePath(QStringLiteral("gone.wav"));
    const struct {
        const char* what;
        QString path;
        QStringList played;
        QStringList messages;
    } cases[] = {
        {"an existing file is played", existing, {existing}, {}},
        {"a missing file is named in a message", missing, {},
            {QStringLiteral("Sound file ('%1') wasn't found").arg(missing)}},
        {"an empty box plays nothing and says nothing", QString(), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TEditorFixture f;
        QStringList played;
        // Records the paths instead of making a sound. It is set before the dialog opens, as the
        // controller has to hand it on to the form.
        f.controller.SetSoundPlayer([&played](const QString& path) { played.append(path); });
        f.script = [&c](TFrmTask& form) {
            // The reminder is switched on first, and the play button must then be enabled, even
            // with an empty sound box.
            Control<QCheckBox>(form, "eIsReminder")->click();
            Control<QLineEdit>(form, "eReminderFile")->setText(c.path);
            auto* play = Control<QToolButton>(form, "eReminderFilePlay");
            ASSERT_TRUE(play->isEnabled());
            play->click();
            // Leaves by Cancel, because OK has checks of its own and would add a message about the
            // empty name to the list compared below.
            form.RunCancel();
        };
        f.controller.CreateNewTask();
        EXPECT_EQ(played, c.played);
        EXPECT_EQ(f.informed, c.messages);
    }
}
