/*
 * Drives the reminder controller with a real task manager, a settable clock and a window that only
 * records what it is told. A reminder pass goes from the task manager to the listener, which adds
 * due tasks to the controller and then asks it to show the window. User commands go the other way,
 * from the controller to the tasks. The tests judge both directions by the window's rows and log,
 * the task fields and the recorded change notices. The clock has to be set before a pass, because
 * a pass takes no time of its own.
 */
#include "scheduling/TMReminderController.h"

#include "base/Clock.h"
#include "document/TMFacade.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using testing_support::ClockScope;
using testing_support::DefaultNow;
using testing_support::Dt;

namespace {

using Lines = std::vector<std::string>;

std::string S(const QString& text)
{
    return text.toStdString();
}

// A reminder window without widgets: its rows, whether it is shown, and a log
// of what it was told. Closing it reports back as a real window does.
class FakeReminderWindow : public IReminderWindow {
public:
    std::vector<std::pair<QString, QString>> Rows;  // identifier, name
    Lines Log;
    bool Shown = false;
    // Stands for the user's choice in the window; At matters only when this is TSnoozeMode::At.
    TSnoozeMode Mode = TSnoozeMode::In;
    TDateTime At = 0;
    // Not owned, and null until SetCommands is called, so CloseWindow checks it before reporting
    // back.
    IReminderCommands* Commands = nullptr;

    Lines Names() const
    {
        Lines names;
        for (const auto& row : Rows)
            names.push_back(S(row.second));
        return names;
    }
    bool Logged(const std::string& line) const { return std::find(Log.begin(), Log.end(), line) != Log.end(); }
    // The user closes the window (Close button, Esc).
    void UserClose() { CloseWindow(); }

    void SetCommands(IReminderCommands* commands) override { Commands = commands; }
    void AddRow(const QString& idText, const QString& name) override
    {
        Rows.emplace_back(idText, name);
        Log.push_back("add " + S(name));
    }
    // Identifiers match in either letter case. The function returns right after erase, which makes
    // the iterator invalid. An unknown identifier leaves its own log line, so a needless removal
    // shows up when logs are compared.
    void RemoveRow(const QString& idText) override
    {
        for (auto it = Rows.begin(); it != Rows.end(); ++it) {
            if (it->first.compare(idText, Qt::CaseInsensitive) == 0) {
                Log.push_back("remove " + S(it->second));
                Rows.erase(it);
                return;
            }
        }
        Log.push_back("remove ?");
    }
    void ResetWindow() override
    {
        Rows.clear();
        Log.push_back("reset");
    }
    void ShowDueText(const QString& text) override { Log.push_back("due " + S(text)); }
    void ShowNote(const QString& richText) override { Log.push_back("note " + S(richText)); }
    bool IsShown() const override { return Shown; }
    void ShowWindow() override
    {
        Shown = true;
        Log.push_back("show");
    }
    // Shown is cleared before the report, so the controller already finds the window closed while
    // it handles WindowClosed. The report is what makes it forget its pending tasks.
    void CloseWindow() override
    {
        Shown = false;
        Log.push_back("close");
        if (Commands)
            Commands->WindowClosed();
    }
    void BringToFront() override { Log.push_back("front"); }
    TSnoozeMode SnoozeMode() const override { return Mode; }
    TDateTime SnoozeDateTime() const override { return At; }
};

// The main window's part in a reminder pass: list each task that fires, then
// show the window.
class MainWindowStandIn : public IReminderListener {
public:
    // Used without a null check, so it must be set before the first reminder pass.
    TTMReminderController* Controller = nullptr;
    void ReminderDue(ITMTask* task) override { Controller->AddTask(task); }
    void RemindersChecked() override { Controller->ShowIfPending(); }
};

// Records only TaskChanged, by task name and in order, so a test can see that a command gave
// exactly one notice.
class ChangeLog : public ITaskEventListener {
public:
    Lines Changed;
    void TaskAdded(ITMTask*, int) override {}
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask*, int) override {}
    void TaskChanged(ITMTask* task, int) override { Changed.push_back(S(task->GetName())); }
    void TaskMoved(int, int) override {}
    void TasksReset() override {}
};

class ReminderControllerTest : public ::testing::Test {
protected:
    ReminderControllerTest()
    {
        auto fake = std::make_unique<FakeReminderWindow>();
        // The controller takes the window over on the next line. This plain pointer stays usable
        // only as long as the controller lives.
        window = fake.get();
        controller = std::make_unique<TTMReminderController>(kernel.Tasks(), std::move(fake));
        mainWindow.Controller = controller.get();
        kernel.Tasks()->SetReminderListener(&mainWindow);
        kernel.Tasks()->AddListener(&changes);
        // Writes into the window's log so that settling the note and changes to the rows appear in
        // one sequence.
        controller->SetSettleNoteHook([this] { window->Log.push_back("settle"); });
    }
    // Runs before the members are destroyed. The two listeners go before the kernel does, so
    // without this the task manager would be left holding pointers to dead objects.
    ~ReminderControllerTest() override
    {
        kernel.Tasks()->SetReminderListener(nullptr);
        kernel.Tasks()->RemoveListener(&changes);
    }

    ITMTask* AddAlarm(const char* name, TDateTime alarm)
    {
        ITMTask* t = kernel.Tasks()->NewTask();
        t->SetName(QString::fromLatin1(name));
        t->SetReminderOn(true);
        t->SetReminderDateTime(alarm);
        // Comes last, so listeners learn of the task once its name and alarm are set.
        kernel.Tasks()->NotifyAdded(t);
        return t;
    }
    // The clock stays at this time afterwards, so a later snooze counts from the time of the last
    // pass.
    void Pass(TDateTime now)
    {
        Clock::Set(now);
        kernel.Tasks()->CheckReminders();
    }
    // Commands name tasks in either letter case.
    static QString LowerId(const ITMTask* task) { return task->GetIdText().toLower(); }

    // Members are destroyed in reverse order. The clock therefore outlasts everything that reads
    // it, the prompt outlasts the kernel that holds its address, and the kernel outlasts the
    // controller working on its tasks.
    ClockScope clock{DefaultNow()};
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};
    FakeReminderWindow* window = nullptr;
    std::unique_ptr<TTMReminderController> controller;
    MainWindowStandIn mainWindow;
    ChangeLog changes;
};

}  // namespace

TEST_F(ReminderControllerTest, AReminderIsListedAtTheFirstPassAtOrAfterItsTimeAndOnlyOnce)
{
    ITMTask* a = AddAlarm("A", Dt(2024, 5, 15, 11, 0));
    a->SetHasDueDate(true);
    a->SetDueDate(Dt(2024, 6, 3, 14, 7, 9));
    a->SetNoteRTFText({QStringLiteral("{\\rtf1 A}")});

    Pass(Dt(2024, 5, 15, 10, 58));
    EXPECT_FALSE(window->Shown);
    EXPECT_TRUE(window->Rows.empty());

    Pass(Dt(2024, 5, 15, 11, 0, 30));
    EXPECT_EQ(window->Names(), (Lines{"A"}));
    EXPECT_TRUE(window->Shown);
    // One add, show and front each: the earlier pass at 10:58 left no trace.
    EXPECT_EQ(window->Log, (Lines{"add A", "show", "front"}));

    controller->AddTask(a);  // the same reminder arriving again
    Pass(Dt(2024, 5, 15, 11, 5));
    EXPECT_EQ(window->Names(), (Lines{"A"}));
    EXPECT_EQ(controller->PendingCount(), 1);

    window->Log.clear();
    controller->ShowTaskDetails(LowerId(a));
    controller->ShowTaskDetails(QString());
    // The due text includes the time of day, and the single note line comes with a line break
    // appended. An empty identifier blanks both fields.
    EXPECT_EQ(window->Log, (Lines{"due 6/3/24 2:07:09 PM", "note {\\rtf1 A}\r\n", "due ", "note "}));

    window->Log.clear();
    controller->BringToFront();
    // Set directly instead of through CloseWindow, which would also make the controller forget its
    // tasks.
    window->Shown = false;
    controller->BringToFront();  // a hidden window stays behind
    EXPECT_EQ(window->Log, (Lines{"front"}));
}

TEST_F(ReminderControllerTest, SnoozingSetsTheAlarmOnceAndTakesTheTaskOffTheWindow)
{
    struct Case {
        TSnoozeMode mode;
        TDateTime at;         // the window's "At" choice
        double interval;      // the window's "In" choice
        TDateTime expected;
    };
    const TDateTime fired = Dt(2024, 5, 15, 11, 0);
    // Each case also fills in the choice that must be ignored. In mode gives 11:00 + 5 minutes =
    // 11:05 despite the date of 20 May; At mode gives 16:00 despite the 5 minutes.
    const Case cases[] = {
        {TSnoozeMode::In, Dt(2024, 5, 20, 9, 0), 5 * DateUtil::OneMinute, fired + 5 * DateUtil::OneMinute},
        {TSnoozeMode::At, Dt(2024, 5, 15, 16, 0), 5 * DateUtil::OneMinute, Dt(2024, 5, 15, 16, 0)},
    };
    for (const Case& c : cases) {
        ClockScope scope(fired);
        ITMTask* t = AddAlarm("T", fired);
        t->SetReminderKind(ReminderKind::At);  // a recomputed alarm would be the old one
        Pass(fired);
        ASSERT_EQ(window->Names(), (Lines{"T"}));
        // Firing switches the reminder off, which is why Snooze has to switch it on again as well
        // as move its time.
        EXPECT_FALSE(t->GetReminderOn());
        window->Mode = c.mode;
        window->At = c.at;
        changes.Changed.clear();

        controller->Snooze(LowerId(t), c.interval);
        EXPECT_TRUE(t->GetReminderOn());
        EXPECT_DOUBLE_EQ(t->GetReminderDateTime(), c.expected);
        EXPECT_EQ(changes.Changed, (Lines{"T"}));
        EXPECT_TRUE(window->Rows.empty());
        EXPECT_EQ(controller->PendingCount(), 0);
        EXPECT_FALSE(window->Shown);  // the last task left: the window closed

        // Two minutes early, at 11:03 or 15:58, nothing may be listed; at the exact time the task
        // returns.
        Pass(c.expected - 2 * DateUtil::OneMinute);
        EXPECT_TRUE(window->Rows.empty());
        Pass(c.expected);
        EXPECT_EQ(window->Names(), (Lines{"T"}));
        // The next case adds another task named T and expects one row, so both the pending list
        // and the task list are emptied.
        controller->ClearAll();
        kernel.Tasks()->Clear();
    }
}

TEST_F(ReminderControllerTest, SnoozingOneOfTwoKeepsTheWindowOpen)
{
    ITMTask* a = AddAlarm("A", Dt(2024, 5, 15, 9, 0));
    AddAlarm("B", Dt(2024, 5, 15, 9, 0));
    Pass(Dt(2024, 5, 15, 10, 30));
    // The hour counts from the clock, 10:30, and not from the alarm at 9:00, which gives 11:30.
    controller->Snooze(a->GetIdText(), DateUtil::OneHour);
    EXPECT_EQ(window->Names(), (Lines{"B"}));
    EXPECT_TRUE(window->Shown);
    controller->Snooze(a->GetIdText(), DateUtil::OneHour);  // no longer pending: nothing
    EXPECT_DOUBLE_EQ(a->GetReminderDateTime(), Dt(2024, 5, 15, 11, 30));
}

TEST_F(ReminderControllerTest, ClosingTheWindowForgetsItsTasksUntilTheirAlarmIsSetAgain)
{
    AddAlarm("A", Dt(2024, 5, 15, 9, 0));
    AddAlarm("B", Dt(2024, 5, 15, 10, 0));
    Pass(Dt(2024, 5, 15, 10, 30));
    ASSERT_EQ(window->Names(), (Lines{"A", "B"}));

    window->UserClose();
    EXPECT_EQ(controller->PendingCount(), 0);
    EXPECT_TRUE(window->Rows.empty());
    EXPECT_TRUE(window->Logged("reset"));

    // Both alarms are long past, but they have fired already and a later pass does not bring them
    // back. C then appears alone, which shows that the old rows are gone too.
    Pass(Dt(2024, 5, 15, 11, 0));
    EXPECT_FALSE(window->Shown);
    AddAlarm("C", Dt(2024, 5, 15, 12, 0));
    Pass(Dt(2024, 5, 15, 12, 0));
    EXPECT_EQ(window->Names(), (Lines{"C"}));
    EXPECT_TRUE(window->Shown);
}

TEST_F(ReminderControllerTest, CompletingSettlesTheNoteFirstAndMarksTheTaskDone)
{
    ITMTask* a = AddAlarm("A", Dt(2024, 5, 15, 9, 0));
    ITMTask* b = AddAlarm("B", Dt(2024, 5, 15, 9, 0));
    Pass(Dt(2024, 5, 15, 10, 30));
    window->Log.clear();

    controller->CompleteTask(LowerId(a));
    // Settling comes before the task is marked done and its row removed. There is no close entry,
    // because B is still pending.
    EXPECT_EQ(window->Log, (Lines{"settle", "remove A"}));
    EXPECT_TRUE(a->GetDone());
    EXPECT_EQ(a->GetStatus(), TaskStatus::Ok);
    EXPECT_EQ(changes.Changed, (Lines{"A"}));
    EXPECT_TRUE(window->Shown);

    controller->CompleteTask(LowerId(a));  // no longer pending
    // Still a single notice: completing a task that is no longer pending changes nothing.
    EXPECT_EQ(changes.Changed, (Lines{"A"}));
    controller->CompleteTask(b->GetIdText());
    EXPECT_TRUE(b->GetDone());
    EXPECT_FALSE(window->Shown);
    EXPECT_EQ(controller->PendingCount(), 0);
}

TEST_F(ReminderControllerTest, CompletingARepeatingTaskListsItAgainWhileItsNextReminderIsAlreadyDue)
{
    // A daily task at 9:00 with a reminder 30 minutes before, two days overdue.
    ClockScope scope(Dt(2024, 5, 17, 10, 30));
    // The alarm of 0 is only a placeholder, replaced by RecomputeAlarm below.
    ITMTask* t = AddAlarm("Daily", 0);
    t->SetHasDueDate(true);
    t->RecurrenceRules().FindByKind(RuleKind::Daily)->SetStartDate(Dt(2024, 5, 15, 9, 0));
    t->SetRecurrenceKind(RuleKind::Daily);
    t->SetReminderKind(ReminderKind::Before);
    t->SetReminderBeforeValue(30);
    // Comes after the due date, rule and lead time are set, because the alarm is worked out from
    // them: 15 May 9:00 less 30 minutes is 8:30, two days before the clock's time.
    t->RecomputeAlarm();
    kernel.Tasks()->CheckReminders();
    ASSERT_EQ(window->Names(), (Lines{"Daily"}));

    // The next alarm, 16 May 8:30, is also before 17 May 10:30, so the task must be listed again
    // at once, without another pass.
    controller->CompleteTask(t->GetIdText());  // the 15th; the 16th's reminder is due too
    EXPECT_EQ(t->GetDueDate(), Dt(2024, 5, 16, 9, 0));
    EXPECT_EQ(window->Names(), (Lines{"Daily"}));
    EXPECT_TRUE(window->Shown);

    controller->CompleteTask(t->GetIdText());  // the 16th; the 17th's reminder is due too
    EXPECT_EQ(window->Names(), (Lines{"Daily"}));

    controller->CompleteTask(t->GetIdText());  // the 17th; the 18th's reminder lies ahead
    EXPECT_EQ(t->GetDueDate(), Dt(2024, 5, 18, 9, 0));
    EXPECT_EQ(t->GetReminderDateTime(), Dt(2024, 5, 18, 8, 30));
    EXPECT_TRUE(window->Rows.empty());
    EXPECT_FALSE(window->Shown);
    EXPECT_EQ(kernel.Tasks()->Count(), 4);  // three records of finished occurrences
}

TEST_F(ReminderControllerTest, DeletingAsksAndOnlyADeletedTaskLeaves)
{
    ITMTask* a = AddAlarm("A", Dt(2024, 5, 15, 9, 0));
    AddAlarm("B", Dt(2024, 5, 15, 9, 0));
    Pass(Dt(2024, 5, 15, 10, 30));
    const QString id = LowerId(a);
    // Answers are used in order: the first deletion is refused, the second confirmed.
    prompt.Answers = {false, true};
    window->Log.clear();

    controller->DeleteTask(id);
    EXPECT_EQ(prompt.Questions, QStringList{QStringLiteral("Are you sure you want to delete this task?\n'A'")});
    EXPECT_EQ(window->Names(), (Lines{"A", "B"}));
    EXPECT_EQ(kernel.Tasks()->Count(), 2);

    controller->DeleteTask(id);
    EXPECT_EQ(kernel.Tasks()->Count(), 1);
    EXPECT_EQ(window->Names(), (Lines{"B"}));
    EXPECT_EQ(controller->PendingCount(), 1);
    // The note is settled for the refused deletion too, but only the confirmed one removes a row.
    EXPECT_EQ(window->Log, (Lines{"settle", "settle", "remove A"}));
    EXPECT_TRUE(window->Shown);

    controller->DeleteTask(id);  // gone: not asked again
    EXPECT_EQ(prompt.Questions.size(), 2);
    controller->DeleteTask(kernel.Tasks()->GetTask(0)->GetIdText());
    EXPECT_EQ(kernel.Tasks()->Count(), 0);
    EXPECT_FALSE(window->Shown);
}

TEST_F(ReminderControllerTest, EditingOpensTheEditorOnAPendingTaskAndShowsItAgain)
{
    ITMTask* a = AddAlarm("A", Dt(2024, 5, 15, 9, 0));
    ITMTask* quiet = AddAlarm("Quiet", Dt(2024, 5, 16, 9, 0));
    Pass(Dt(2024, 5, 15, 10, 30));
    std::vector<ITMTask*> edited;
    // Plays the editor: it notes which task it was given and changes the due date, so the
    // refreshed details can be told from the old ones.
    controller->SetEditTaskHook([&](ITMTask* task) {
        edited.push_back(task);
        task->SetHasDueDate(true);
        task->SetDueDate(Dt(2024, 7, 1));
    });
    window->Log.clear();

    controller->EditTask(LowerId(a));
    EXPECT_EQ(edited, (std::vector<ITMTask*>{a}));
    // The note is settled before the editor opens, and the details are shown anew afterwards. A
    // due date at midnight is shown without a time.
    EXPECT_EQ(window->Log, (Lines{"settle", "due 7/1/24", "note "}));
    EXPECT_TRUE(window->Shown);  // still pending

    // Its alarm is a day ahead, so the task exists but is not pending, and the hook must not run.
    controller->EditTask(quiet->GetIdText());  // not pending
    controller->EditTask(QString());
    EXPECT_EQ(edited.size(), 1u);

    // An editor that deletes the task: it leaves the window, which closes.
    controller->SetEditTaskHook([&](ITMTask* task) {
        // The task goes away while EditTask is still under way, so EditTask must cope with an
        // entry that was pending at the start and is gone when the hook returns.
        kernel.Tasks()->DeleteAt(kernel.Tasks()->IndexOfId(task->GetIdText()), false);
    });
    controller->EditTask(a->GetIdText());
    EXPECT_EQ(controller->PendingCount(), 0);
    EXPECT_FALSE(window->Shown);
}

TEST_F(ReminderControllerTest, APendingTaskDeletedElsewhereLeavesAtOnceAndAResetLeavesNone)
{
    ITMTask* a = AddAlarm("A", Dt(2024, 5, 15, 9, 0));
    AddAlarm("B", Dt(2024, 5, 15, 9, 0));
    Pass(Dt(2024, 5, 15, 10, 30));
    // Copied before the deletion, because the task cannot be asked for its identifier afterwards.
    const QString id = a->GetIdText();

    kernel.Tasks()->DeleteAt(0, false);  // from the task list
    EXPECT_EQ(window->Names(), (Lines{"B"}));
    EXPECT_EQ(controller->PendingCount(), 1);

    // Its identifier names nothing pending any more.
    window->Log.clear();
    controller->ShowTaskDetails(id);
    controller->Snooze(id, DateUtil::OneHour);
    controller->CompleteTask(id);
    controller->DeleteTask(id);
    controller->EditTask(id);
    EXPECT_TRUE(prompt.Questions.isEmpty());
    // Five commands leave three settle lines and no row, due or note line, so the note is settled
    // even when the task turns out not to be pending.
    EXPECT_EQ(window->Log, (Lines{"settle", "settle", "settle"}));
    EXPECT_EQ(window->Names(), (Lines{"B"}));

    // Empties the whole task list at once, and the window has to close just as it does when its
    // last task leaves.
    kernel.ClearAll();  // the database is closed or replaced
    EXPECT_EQ(controller->PendingCount(), 0);
    EXPECT_TRUE(window->Rows.empty());
    EXPECT_FALSE(window->Shown);
}
