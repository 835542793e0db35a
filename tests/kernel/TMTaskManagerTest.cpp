/*
 * Drives TTMTaskManager through creating, moving, deleting, copying and reminding, and compares
 * the notifications it sends out with an expected sequence of short texts. The fixture registers
 * its log as a task listener, and scripted answers in the fake kernel stand in for the user's
 * reply to a question. Announcements from set-up calls land in the same log, so tests interested
 * only in later ones clear it first. Reminder passes report to a separate listener that a test has
 * to install, and they read a clock that the tests set by hand.
 */
#include "base/Clock.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "support/FakeKernel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ClockScope;
using testing_support::Dt;

namespace {

// Records the task manager's notifications as short texts: "added Name@1".
class TaskLog : public ITaskEventListener, public IReminderListener {
public:
    std::vector<std::string> Lines;

    void TaskAdded(ITMTask* task, int index) override { Add("added " + Name(task) + "@" + std::to_string(index)); }
    void TaskDeleted(int index) override { Add("deleted @" + std::to_string(index)); }
    // The name is read from the task itself, so the manager must send this while the task still
    // exists; TaskDeleted gets only the position.
    void TaskDeleting(ITMTask* task, int index) override
    {
        Add("deleting " + Name(task) + "@" + std::to_string(index));
    }
    void TaskChanged(ITMTask* task, int index) override
    {
        Add("changed " + Name(task) + "@" + std::to_string(index));
    }
    void TaskMoved(int from, int to) override { Add("moved " + std::to_string(from) + ">" + std::to_string(to)); }
    void TasksReset() override { Add("reset"); }
    void RemindersChecked() override { Add("checked"); }
    void ReminderDue(ITMTask* task) override { Add("due " + Name(task)); }

private:
    static std::string Name(ITMTask* t) { return t->GetName().toStdString(); }
    void Add(std::string s) { Lines.push_back(std::move(s)); }
};

class TaskManagerTest : public ::testing::Test {
protected:
    TaskManagerTest()
    {
        kernel.Tasks = &tasks;
        tasks.AddListener(&log);
    }

    ITMTask* Add(const char* name)
    {
        // NewTask puts the task into the list silently. The name goes in before NotifyAdded
        // because the log reads it at that moment; the other way round the line would lack the
        // name.
        ITMTask* t = tasks.NewTask();
        t->SetName(QString::fromLatin1(name));
        tasks.NotifyAdded(t);
        return t;
    }
    std::string Names() const
    {
        std::string s;
        for (int i = 0; i < tasks.Count(); ++i)
            s += tasks.GetTask(i)->GetName().toStdString();
        return s;
    }

    // Declaration order counts here: tasks takes the address of kernel, so kernel has to be built
    // before it and destroyed after it.
    FakeKernel kernel;
    TTMTaskManager tasks{&kernel};
    TaskLog log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(TaskManagerTest, NewTasksAreAnnouncedByTheCallerAtTheEnd)
{
    ITMTask* a = tasks.NewTask();
    EXPECT_TRUE(log.Lines.empty());
    a->SetName(QStringLiteral("A"));
    tasks.NotifyAdded(a);
    Add("B");
    EXPECT_EQ(log.Lines, (Lines{"added A@0", "added B@1"}));
    EXPECT_EQ(tasks.FindById(a->GetIdText()), a);
    EXPECT_EQ(tasks.IndexOfId(a->GetIdText()), 0);
    EXPECT_EQ(tasks.IndexOfId(a->GetIdText().toLower()), -1);  // exact text only
    EXPECT_EQ(a->GetManager(), &tasks);

    // Tasks made together and announced in another order each carry their own position.
    ITMTask* c = tasks.NewTask();
    ITMTask* d = tasks.NewTask();
    c->SetName(QStringLiteral("C"));
    d->SetName(QStringLiteral("D"));
    tasks.NotifyAdded(d);
    tasks.NotifyAdded(c);
    EXPECT_EQ(log.Lines, (Lines{"added A@0", "added B@1", "added D@3", "added C@2"}));
}

TEST_F(TaskManagerTest, MoveTakesTheTaskAtTheLargerPositionToTheSmaller)
{
    struct Case {
        int from, to;
        bool result;
        const char* order;
    };
    // The order of the two arguments does not matter: 0,2 and 2,0 both take C from position 2 and
    // put it at 0, giving CAB. Equal positions succeed and change nothing. A position equal to the
    // count, or a negative one, is refused.
    const Case cases[] = {{0, 2, true, "CAB"}, {2, 0, true, "CAB"}, {0, 1, true, "BAC"}, {1, 1, true, "ABC"},
                          {0, 3, false, "ABC"}, {-1, 0, false, "ABC"}};
    for (const Case& c : cases) {
        FakeKernel k;
        TTMTaskManager m(&k);
        TaskLog l;
        for (const char* n : {"A", "B", "C"})
            m.NewTask()->SetName(QString::fromLatin1(n));
        m.AddListener(&l);
        EXPECT_EQ(m.Move(c.from, c.to), c.result);
        std::string order;
        for (int i = 0; i < m.Count(); ++i)
            order += m.GetTask(i)->GetName().toStdString();
        EXPECT_EQ(order, c.order) << c.from << ">" << c.to;
        // A successful move sends one notification, even 1 to 1 where the order stays as it was; a
        // refused one sends none.
        EXPECT_EQ(l.Lines.size(), c.result ? 1u : 0u);
    }
}

TEST_F(TaskManagerTest, DeleteAtAsksAndNotifiesWithTheSameIndex)
{
    Add("A");
    Add("B");
    log.Lines.clear();
    kernel.Script.Answers = {false, true};
    EXPECT_FALSE(tasks.DeleteAt(1, true));
    EXPECT_EQ(kernel.Script.Questions.back(), QStringLiteral("Are you sure you want to delete this task?\n'B'"));
    EXPECT_TRUE(tasks.DeleteAt(1, true));
    // The refused attempt left no line. TaskDeleting and TaskDeleted both carry 1, the position
    // before the removal, although after it only position 0 is left.
    EXPECT_EQ(log.Lines, (Lines{"deleting B@1", "deleted @1"}));
    EXPECT_FALSE(tasks.DeleteAt(5, false));
    EXPECT_TRUE(tasks.DeleteAt(0, false));
    EXPECT_EQ(tasks.Count(), 0);
}

TEST_F(TaskManagerTest, ASecondDeleteWhileOneRunsIsRefused)
{
    // A window's confirmation box runs the window's event loop; a second key
    // press can arrive while it is open.
    struct ReentrantPrompt : TScriptedPrompt {
        TTMTaskManager* Manager = nullptr;
        // Starts as true, so the test passes only if the nested call really ran and was refused.
        bool Nested = true;
        bool Confirm(const QString& question) override
        {
            // Also checks the timing: the manager must already count as deleting while the
            // question is open, otherwise the nested call is not made and Nested stays true.
            if (Manager && Manager->IsDeleting())
                Nested = Manager->DeleteAt(0, false);
            return TScriptedPrompt::Confirm(question);
        }
    };
    // Swap in the re-entrant prompt through a kernel of its own.
    struct Kernel : FakeKernel {
        ReentrantPrompt P;
        IPrompt* Prompt() const override { return const_cast<ReentrantPrompt*>(&P); }
    } k;
    TTMTaskManager m(&k);
    m.NewTask();
    m.NewTask();
    k.P.Manager = &m;
    EXPECT_TRUE(m.DeleteAt(0, true));
    EXPECT_FALSE(k.P.Nested);
    EXPECT_EQ(m.Count(), 1);
}

TEST_F(TaskManagerTest, DeletingRunsNoPendingEventsOfTheThreadItRunsOn)
{
    // Whatever the window has pending (a timer, a click, a finished transfer)
    // waits until the deletion is over.
    struct Recorder : ITaskEventListener {
        const bool* Ran = nullptr;
        std::vector<bool> Seen;
        void TaskAdded(ITMTask*, int) override {}
        void TaskDeleted(int) override { Seen.push_back(*Ran); }
        void TaskDeleting(ITMTask*, int) override { Seen.push_back(*Ran); }
        void TaskChanged(ITMTask*, int) override {}
        void TaskMoved(int, int) override {}
        void TasksReset() override {}
    };
    struct WindowPrompt : TScriptedPrompt {
        const bool* Ran = nullptr;
        // Starts as true, so a deletion that never asked would fail the check as well.
        bool SeenAtQuestion = true;
        bool Confirm(const QString& question) override
        {
            SeenAtQuestion = *Ran;
            return TScriptedPrompt::Confirm(question);
        }
    };
    struct Kernel : FakeKernel {
        WindowPrompt P;
        IPrompt* Prompt() const override { return const_cast<WindowPrompt*>(&P); }
    } k;
    TTMTaskManager m(&k);
    m.NewTask();
    bool ran = false;
    Recorder recorder;
    recorder.Ran = &ran;
    k.P.Ran = &ran;
    m.AddListener(&recorder);
    QObject context;
    // A queued call waits in the event queue of context's thread until that queue is processed.
    // Any event processing inside DeleteAt would run it and turn ran to true too early.
    QMetaObject::invokeMethod(&context, [&] { ran = true; }, Qt::QueuedConnection);

    EXPECT_TRUE(m.DeleteAt(0, true));
    EXPECT_FALSE(k.P.SeenAtQuestion);
    EXPECT_EQ(recorder.Seen, std::vector<bool>({false, false}));
    EXPECT_FALSE(ran);
    // The recorder is declared after the manager and so destroyed before it; it signs off here so
    // that the manager keeps no pointer to it.
    m.RemoveListener(&recorder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran) << "the event was pending all along";
}

TEST_F(TaskManagerTest, DeleteSelectedNamesEachPositionAtTheMomentItGoes)
{
    for (const char* n : {"A", "B", "C", "D", "E"})
        Add(n);
    // The selection is out of list order, holds an id that belongs to no task and names B twice.
    const QStringList ids = {tasks.GetTask(3)->GetIdText(), tasks.GetTask(1)->GetIdText(),
                             QStringLiteral("{00000000-0000-0000-0000-000000000001}"), tasks.GetTask(4)->GetIdText(),
                             tasks.GetTask(1)->GetIdText()};
    log.Lines.clear();
    kernel.Script.Answers = {false};
    tasks.DeleteSelected(ids);
    EXPECT_EQ(tasks.Count(), 5);
    EXPECT_EQ(kernel.Script.Questions.back(), QStringLiteral("Do you want to delete all selected tasks?"));

    const int batches = kernel.OutermostBatches;
    tasks.DeleteSelected(ids);
    EXPECT_EQ(Names(), "AC");
    // The tasks go in the order of the ids, each with its position at that time. E began at 4, but
    // B and D before it are gone, so it reports 2. The unknown id and the second B leave no line.
    EXPECT_EQ(log.Lines, (Lines{"deleting D@3", "deleted @3", "deleting B@1", "deleted @1", "deleting E@2", "deleted @2"}));
    EXPECT_EQ(kernel.OutermostBatches, batches + 1);
}

TEST_F(TaskManagerTest, AddTasksFromTextNeedsACategory)
{
    tasks.AddTasksFromText(QStringLiteral("{00000000-0000-0000-0000-000000000001}"), QStringLiteral("x\ny"));
    EXPECT_EQ(tasks.Count(), 0);  // no category manager, no category: nothing
}

TEST_F(TaskManagerTest, BulkStatusDueDateAndToggle)
{
    ITMTask* a = Add("A");
    ITMTask* b = Add("B");
    ITMTask* r = Add("R");
    r->SetRecurrenceKind(1);
    a->SetDueDate(Dt(2024, 5, 1, 14, 45));
    log.Lines.clear();

    tasks.SetStatusFor(TaskStatus::Open, {a->GetIdText(), QStringLiteral("nope"), b->GetIdText()});
    EXPECT_EQ(log.Lines, (Lines{"changed A@0", "changed B@1"}));
    log.Lines.clear();
    tasks.SetStatusFor(TaskStatus::Open, {a->GetIdText()});  // unchanged: no news
    EXPECT_TRUE(log.Lines.empty());

    const TDateTime rDue = r->GetDueDate();
    // Only the day is taken from the new date: 15 March at 8:00 meets the old 14:45 and gives 15
    // March 14:45. A repeating task such as R is left out, because its due date comes from its
    // rule.
    tasks.SetDueDateFor({a, r}, Dt(2024, 3, 15, 8, 0));
    EXPECT_TRUE(a->GetHasDueDate());
    EXPECT_EQ(a->GetDueDate(), Dt(2024, 3, 15, 14, 45));  // keeps its time of day
    EXPECT_FALSE(r->GetHasDueDate());
    EXPECT_EQ(r->GetDueDate(), rDue);
    EXPECT_EQ(log.Lines, (Lines{"changed A@0"}));

    log.Lines.clear();
    tasks.ToggleDone(1);
    EXPECT_TRUE(b->GetDone());
    tasks.ToggleDone(7);
    EXPECT_EQ(log.Lines, (Lines{"changed B@1"}));
}

TEST_F(TaskManagerTest, DuplicateCopiesUnderAFreshIdAndStampsTheFourDates)
{
    ITMTask* a = Add("A");
    a->SetPriority(TaskPriority::High);
    a->SetDateCreated(Dt(2020, 1, 1));
    ClockScope later(Dt(2024, 6, 1, 12, 0));
    ITMTask* copy = tasks.DuplicateTask(a);
    EXPECT_NE(copy->GetIdText(), a->GetIdText());
    EXPECT_EQ(copy->GetName(), QStringLiteral("A"));
    EXPECT_EQ(copy->GetPriority(), TaskPriority::High);
    // Opened and completed dates are stamped as well, although the copy is neither opened nor
    // done.
    for (TDateTime d : {copy->GetDateCreated(), copy->GetDateModified(), copy->GetDateOpened(), copy->GetDateCompleted()})
        EXPECT_EQ(d, Dt(2024, 6, 1, 12, 0));
    EXPECT_EQ(log.Lines.back(), "added A@1");
}

TEST_F(TaskManagerTest, ClearFreesEverythingAndResets)
{
    Add("A");
    Add("B");
    tasks.Clear();
    EXPECT_EQ(tasks.Count(), 0);
    EXPECT_EQ(log.Lines.back(), "reset");
}

TEST_F(TaskManagerTest, ReminderPassFiresDueRemindersOnce)
{
    ITMTask* at = Add("At");
    at->SetReminderOn(true);
    at->SetReminderDate(Dt(2024, 5, 15));
    at->SetReminderTime(DateUtil::EncodeTime(11, 0));
    at->RecomputeAlarm();
    EXPECT_EQ(at->GetReminderDateTime(), Dt(2024, 5, 15, 11, 0));
    ITMTask* done = Add("Done");
    done->SetReminderOn(true);
    done->SetReminderDateTime(Dt(2024, 5, 15, 9, 0));
    done->SetDone(true);  // marking done disarms it anyway
    // Armed again after being done, so that only the done state can keep this past alarm from
    // firing.
    done->SetReminderOn(true);
    done->SetReminderDateTime(Dt(2024, 5, 15, 9, 0));

    tasks.CheckReminders();
    EXPECT_TRUE(log.Lines.empty() || log.Lines.back() != "checked");  // no listener: nothing at all
    tasks.SetReminderListener(&log);
    log.Lines.clear();

    // At 10:59:00 the 11:00 alarm is a full minute away and stays quiet; at 10:59:40, with 20
    // seconds to go, it fires.
    ClockScope early(Dt(2024, 5, 15, 10, 59, 0));
    tasks.CheckReminders();
    EXPECT_EQ(log.Lines, (Lines{"checked"}));
    Clock::Set(Dt(2024, 5, 15, 10, 59, 40));  // within the alarm's minute
    tasks.CheckReminders();
    EXPECT_EQ(log.Lines, (Lines{"checked", "due At", "checked"}));
    // A single reminder is spent once it has fired: it is switched off and its moment goes back to
    // 0, which stands for no alarm.
    EXPECT_FALSE(at->GetReminderOn());
    EXPECT_EQ(at->GetReminderDateTime(), 0);
    Clock::Set(Dt(2024, 5, 15, 12, 0));
    tasks.CheckReminders();
    EXPECT_EQ(log.Lines.size(), 4u);
}

TEST_F(TaskManagerTest, AReminderBeforeTheDueDateMovesWithIt)
{
    ITMTask* t = Add("T");
    t->SetHasDueDate(true);
    t->SetDueDate(Dt(2024, 5, 20, 15, 0));
    t->SetReminderOn(true);
    t->SetReminderKind(ReminderKind::Before);
    t->SetReminderBeforeUnit(ReminderUnit::Hours);
    t->SetReminderBeforeValue(2);
    t->RecomputeAlarm();
    EXPECT_EQ(t->GetReminderDateTime(), Dt(2024, 5, 20, 13, 0));
    EXPECT_EQ(t->GetReminderOccurrence(), Dt(2024, 5, 20, 15, 0));
    t->SetDueDate(Dt(2024, 5, 21, 9, 0));
    t->RecomputeAlarm();
    EXPECT_EQ(t->GetReminderDateTime(), Dt(2024, 5, 21, 7, 0));
    t->SetHasDueDate(false);
    t->RecomputeAlarm();
    EXPECT_EQ(t->GetReminderDateTime(), 0);  // no due date, no alarm
}

TEST_F(TaskManagerTest, ADailyReminderFiresOncePerOccurrence)
{
    ClockScope clock(Dt(2024, 5, 15, 6, 0));
    ITMTask* t = Add("Daily");
    t->SetHasDueDate(true);
    // The occurrence is at 9:00 and the lead is 30 minutes, so the alarm falls at 8:30, later than
    // the 6:00 on the clock.
    t->RecurrenceRules().FindByKind(RuleKind::Daily)->SetStartDate(Dt(2024, 5, 15, 9, 0));
    t->SetRecurrenceKind(RuleKind::Daily);
    t->SetReminderOn(true);
    t->SetReminderKind(ReminderKind::Before);
    t->SetReminderBeforeUnit(ReminderUnit::Minutes);
    t->SetReminderBeforeValue(30);
    t->RecomputeAlarm();
    tasks.SetReminderListener(&log);

    Clock::Set(Dt(2024, 5, 15, 8, 31));
    tasks.CheckReminders();
    tasks.CheckReminders();
    EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), "due Daily"), 1);
    EXPECT_TRUE(t->GetReminderOn());  // stays armed for the next occurrence

    t->SetDone(true);  // completes today's occurrence
    // A repeating task moves on instead of staying done: its due date goes to the 16th and the
    // finished occurrence is kept as a separate task at the end of the list.
    EXPECT_FALSE(t->GetDone());
    EXPECT_EQ(t->GetDueDate(), Dt(2024, 5, 16, 9, 0));
    EXPECT_EQ(t->GetReminderDateTime(), Dt(2024, 5, 16, 8, 30));
    ASSERT_EQ(tasks.Count(), 2);
    ITMTask* record = tasks.GetTask(1);
    EXPECT_TRUE(record->GetDone());
    EXPECT_EQ(record->GetRecurrenceKind(), 5);
    EXPECT_EQ(record->GetDueDate(), Dt(2024, 5, 15, 9, 0));
    EXPECT_FALSE(record->GetReminderOn());
}

TEST_F(TaskManagerTest, ASeriesEndingAfterThreeLeavesTwoRecordsThenFinishesItself)
{
    ITMTask* t = Add("Series");
    t->SetHasDueDate(true);
    ITMRecurrenceRule* rule = t->RecurrenceRules().FindByKind(RuleKind::Daily);
    rule->SetStartDate(Dt(2024, 5, 15, 9, 0));
    rule->SetEndKind(RuleEndKind::AfterCount);
    // The occurrences are 15, 16 and 17 May at 9:00, so the series is over after the third
    // completion.
    rule->SetEndAfterCount(3);
    t->SetRecurrenceKind(RuleKind::Daily);
    t->SetStatus(TaskStatus::Open);
    t->SetActualTime(0.5);

    t->SetDone(true);
    EXPECT_EQ(t->GetStatus(), TaskStatus::Created);
    EXPECT_EQ(t->GetComplete(), 0);
    EXPECT_EQ(t->GetActualTime(), 0);
    t->SetStatus(TaskStatus::Ok);  // done by status: completes the occurrence just the same
    EXPECT_EQ(t->GetStatus(), TaskStatus::Created);
    EXPECT_EQ(t->GetComplete(), 0);
    EXPECT_EQ(tasks.Count(), 3);
    EXPECT_EQ(t->GetDueDate(), Dt(2024, 5, 17, 9, 0));

    t->SetDone(true);  // the third and last
    // No further record is made: with nothing left to move on to, the series task itself stays
    // done, loses its recurrence and keeps the 17th as its due date.
    EXPECT_EQ(tasks.Count(), 3);
    EXPECT_TRUE(t->GetDone());
    EXPECT_EQ(t->GetRecurrenceKind(), 5);
    EXPECT_EQ(t->GetDueDate(), Dt(2024, 5, 17, 9, 0));
    EXPECT_EQ(tasks.GetTask(1)->GetDueDate(), Dt(2024, 5, 15, 9, 0));
    EXPECT_EQ(tasks.GetTask(2)->GetDueDate(), Dt(2024, 5, 16, 9, 0));
}

TEST_F(TaskManagerTest, ASeriesEndingBeforeItsNextOccurrenceFinishesAtTheCurrentOne)
{
    ITMTask* t = Add("Weekly");
    t->SetHasDueDate(true);
    ITMRecurrenceRule* rule = t->RecurrenceRules().FindByKind(RuleKind::Daily);
    rule->SetStartDate(Dt(2024, 5, 15, 9, 0));
    rule->SetEndKind(RuleEndKind::OnDate);
    // The next occurrence would be 16 May at 9:00, after this end, so the first completion is also
    // the last.
    rule->SetEndOnDate(Dt(2024, 5, 15, 23, 59));
    t->SetRecurrenceKind(RuleKind::Daily);
    t->SetDone(true);
    EXPECT_EQ(tasks.Count(), 1);
    EXPECT_TRUE(t->GetDone());
    EXPECT_EQ(t->GetRecurrenceKind(), 5);
    EXPECT_EQ(t->GetDueDate(), Dt(2024, 5, 15, 9, 0));
}

TEST_F(TaskManagerTest, AReminderPassSurvivesAListenerThatDeletesTasks)
{
    for (const char* n : {"A", "B", "C"}) {
        ITMTask* t = Add(n);
        t->SetReminderOn(true);
        t->SetReminderDateTime(Dt(2024, 5, 15, 9, 0));
    }
    // The listener deletes the first and the last task while the pass runs.
    struct Deleter : IReminderListener {
        TTMTaskManager* M;
        std::vector<std::string> Due;
        void RemindersChecked() override {}
        void ReminderDue(ITMTask* task) override
        {
            // The name is taken first, because A, the task being reported, is deleted a few lines
            // below.
            Due.push_back(task->GetName().toStdString());
            // True only for the first report, as one task remains afterwards. Position 2 goes
            // before position 0; the other way round, C would have moved to 1.
            if (M->Count() == 3) {
                M->DeleteAt(2, false);
                M->DeleteAt(0, false);
            }
        }
    } deleter;
    deleter.M = &tasks;
    tasks.SetReminderListener(&deleter);
    tasks.CheckReminders();
    // B slid from position 1 to 0 during the pass and is still reported once; C was gone before
    // its turn.
    EXPECT_EQ(deleter.Due, (std::vector<std::string>{"A", "B"}));
}
