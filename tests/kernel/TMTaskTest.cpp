/*
 * Checks a single task without a manager, then the task list that owns tasks, and the helpers that
 * write durations and split or join note lines. A task's status, done flag, completion, due date
 * and recurrence act on each other through the setters, so the order of the calls in a test is
 * part of what it checks. Time comes from one shared clock, and a stamp can be told from no stamp
 * only if the clock has moved since the last one. The list hands out plain pointers and keeps
 * ownership until Take gives the task back.
 */
#include "base/Clock.h"
#include "base/DateTexts.h"
#include "base/FormatDuration.h"
#include "base/TextLines.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskList.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::ClockScope;
using testing_support::DefaultNow;
using testing_support::Dt;

namespace {

// A task with the clock moved on, so that stamping is visible.
struct TaskAfterAnHour {
    TaskAfterAnHour() { Clock::Set(DefaultNow() + DateUtil::OneHour); }
    // The clock outlives the test, so it goes back to the default here, however far the test
    // advanced it.
    ~TaskAfterAnHour() { Clock::Set(DefaultNow()); }
    TTMTask task;  // constructed after the clock moved
    TDateTime now() const { return Clock::Now(); }
};

}  // namespace

TEST(TaskRecord, ANewTaskHasTheDocumentedDefaults)
{
    TTMTask t;
    const TDateTime now = DefaultNow();
    EXPECT_EQ(t.PriorityStr(), QStringLiteral("Normal"));
    EXPECT_EQ(t.StatusStr(), QStringLiteral("Created"));
    EXPECT_FALSE(t.GetDone());
    EXPECT_FALSE(t.GetHasDueDate());
    EXPECT_FALSE(t.GetReminderOn());
    EXPECT_TRUE(t.GetReminderShowMessage());
    EXPECT_EQ(t.GetReminderBeforeValue(), 1);
    EXPECT_EQ(t.GetReminderBeforeUnit(), ReminderUnit::Minutes);
    EXPECT_EQ(t.GetReminderKind(), ReminderKind::At);
    EXPECT_EQ(t.GetRecurrenceKind(), 5);
    EXPECT_EQ(t.GetLastRecurrenceKind(), 5);
    EXPECT_EQ(t.GetComplete(), 0);
    EXPECT_EQ(t.GetReminderDateTime(), 0);
    for (TDateTime d : {t.GetDateCreated(), t.GetDateOpened(), t.GetDateCompleted(), t.GetDateModified()})
        EXPECT_EQ(d, now);
    EXPECT_EQ(t.GetReminderDate(), Dt(2024, 5, 15));
    EXPECT_NEAR(t.GetReminderTime(), DateUtil::EncodeTime(10, 30), 1e-9);
    // The stored due date is today at midnight, while GetDueDate answers with the start of the
    // Once rule, so the two differ on a new task.
    EXPECT_EQ(t.GetStoredDueDate(), Dt(2024, 5, 15));
    EXPECT_EQ(t.RecurrenceRules().Count(), 6);
    EXPECT_EQ(t.RecurrenceRules().FindByKind(5)->GetStartDate(), now);
    EXPECT_EQ(t.GetDueDate(), now);  // the Once rule's start
    EXPECT_EQ(t.GetCategory(), nullptr);
    EXPECT_EQ(t.InfoFlags(), 0);
    EXPECT_EQ(t.InfoText(), QString());
}

TEST(TaskRecord, SettersStampOnlyOnRealChange)
{
    TaskAfterAnHour f;
    const TDateTime created = f.task.GetDateModified();
    // Without this step a wrong stamp would equal the old one and go unnoticed.
    Clock::Advance(DateUtil::OneHour);
    f.task.SetPriority(TaskPriority::Normal);  // unchanged
    f.task.SetURL(QString());
    f.task.SetNotePlainText({});
    EXPECT_EQ(f.task.GetDateModified(), created);
    f.task.SetPriority(TaskPriority::High);
    EXPECT_EQ(f.task.GetDateModified(), f.now());

    // The plain stores never stamp.
    Clock::Advance(DateUtil::OneHour);
    const TDateTime stamped = f.task.GetDateModified();
    f.task.SetName(QStringLiteral("renamed"));
    f.task.SetNoteRTFText({QStringLiteral("{\\rtf1 x}")});
    f.task.SetDateCreated(Dt(2020, 1, 1));
    f.task.SetEditing(true);
    f.task.SetRecurrenceKind(5);
    EXPECT_EQ(f.task.GetDateModified(), stamped);
}

TEST(TaskRecord, StatusDoneAndCompletionStayCoupled)
{
    struct Step {
        const char* what;
        std::function<void(TTMTask&)> act;
        bool done;
        TaskStatus status;
        qint32 complete;
    };
    // Each row runs on a fresh task after its own set-up steps.
    struct Case {
        const char* what;
        std::vector<std::function<void(TTMTask&)>> steps;
        bool done;
        TaskStatus status;
        qint32 complete;
    };
    // Ok and done both force 100. Open keeps completion between 1 and 99: a fresh 0 becomes 1, and
    // 100 reached in Waiting becomes 99. Coming from Ok, however, Open starts again at 1, so the
    // earlier 30 is lost. Marking done turns Waiting into Ok but leaves Cancelled, and setting 100
    // by itself finishes nothing.
    const Case cases[] = {
        {"Ok from 30 %", {[](TTMTask& t) { t.SetComplete(30); }, [](TTMTask& t) { t.SetStatus(TaskStatus::Ok); }}, true, TaskStatus::Ok, 100},
        {"Ok then Open ends at 1 %",
         {[](TTMTask& t) { t.SetComplete(30); }, [](TTMTask& t) { t.SetStatus(TaskStatus::Ok); }, [](TTMTask& t) { t.SetStatus(TaskStatus::Open); }},
         false, TaskStatus::Open, 1},
        {"100 % in Waiting, then Open", {[](TTMTask& t) { t.SetStatus(TaskStatus::Waiting); }, [](TTMTask& t) { t.SetComplete(100); },
                                          [](TTMTask& t) { t.SetStatus(TaskStatus::Open); }},
         false, TaskStatus::Open, 99},
        {"Open on a fresh task", {[](TTMTask& t) { t.SetStatus(TaskStatus::Open); }}, false, TaskStatus::Open, 1},
        {"done in Waiting becomes Ok", {[](TTMTask& t) { t.SetStatus(TaskStatus::Waiting); }, [](TTMTask& t) { t.SetDone(true); }}, true, TaskStatus::Ok, 100},
        {"done in Cancelled stays Cancelled", {[](TTMTask& t) { t.SetStatus(TaskStatus::Cancelled); }, [](TTMTask& t) { t.SetDone(true); }},
         true, TaskStatus::Cancelled, 100},
        {"100 % alone changes neither done nor status", {[](TTMTask& t) { t.SetComplete(100); }}, false, TaskStatus::Created, 100},
        {"undone from Ok goes Open", {[](TTMTask& t) { t.SetDone(true); }, [](TTMTask& t) { t.SetDone(false); }}, false, TaskStatus::Open, 1},
        {"Created resets completion", {[](TTMTask& t) { t.SetStatus(TaskStatus::Open); }, [](TTMTask& t) { t.SetComplete(50); },
                                        [](TTMTask& t) { t.SetStatus(TaskStatus::Created); }},
         false, TaskStatus::Created, 0},
    };
    for (const Case& c : cases) {
        TTMTask t;
        for (const auto& step : c.steps)
            step(t);
        EXPECT_EQ(t.GetDone(), c.done) << c.what;
        EXPECT_EQ(t.GetStatus(), c.status) << c.what;
        EXPECT_EQ(t.GetComplete(), c.complete) << c.what;
    }
}

TEST(TaskRecord, MarkingDoneStampsCompletionAndDisarmsTheReminder)
{
    TaskAfterAnHour f;
    f.task.SetReminderOn(true);
    f.task.SetReminderDateTime(Dt(2024, 6, 1));
    Clock::Advance(DateUtil::OneHour);
    // The status alone is enough: going to Ok marks the task done, and with that come the
    // completion stamp and the disarmed reminder.
    f.task.SetStatus(TaskStatus::Ok);
    EXPECT_EQ(f.task.GetDateCompleted(), f.now());
    EXPECT_EQ(f.task.GetDateOpened(), f.now());  // Created → Ok opens the task
    EXPECT_FALSE(f.task.GetReminderOn());
    EXPECT_EQ(f.task.GetReminderDateTime(), 0);
    EXPECT_EQ(f.task.DateCompletedText(), DateTexts::ShortDateHourMinute(f.now()));
}

TEST(TaskRecord, OpeningDateIsSetOnlyWhenLeavingCreatedForOpenOrOk)
{
    TaskAfterAnHour f;
    const TDateTime constructed = f.task.GetDateOpened();
    Clock::Advance(DateUtil::OneHour);
    f.task.SetStatus(TaskStatus::Waiting);
    EXPECT_EQ(f.task.GetDateOpened(), constructed);
    // Once the status is past Created the text shows the opening date, even if that is still the
    // one from construction; a task in Created shows nothing.
    EXPECT_EQ(f.task.DateOpenedText(), DateTexts::ShortDateHourMinute(constructed));

    TTMTask fresh;
    EXPECT_EQ(fresh.DateOpenedText(), QString());
    Clock::Advance(DateUtil::OneHour);
    fresh.SetStatus(TaskStatus::Open);
    EXPECT_EQ(fresh.GetDateOpened(), Clock::Now());
}

TEST(TaskRecord, ARepeatingTaskIsNotMarkedDoneWithoutItsManager)
{
    TTMTask t;
    t.SetRecurrenceKind(1);
    // Completing a repeating task means adding a record of the occurrence to the manager's list,
    // so a task on its own refuses and keeps its status.
    t.SetDone(true);
    EXPECT_FALSE(t.GetDone());
    EXPECT_EQ(t.GetStatus(), TaskStatus::Created);
}

TEST(TaskRecord, ChoosingARecurrenceUnmarksDone)
{
    TTMTask t;
    t.SetDone(true);
    t.SetRecurrenceKind(2);
    EXPECT_FALSE(t.GetDone());
    EXPECT_EQ(t.GetStatus(), TaskStatus::Open);
}

TEST(TaskRecord, DueDateFollowsTheRuleInForce)
{
    TTMTask t;
    t.SetHasDueDate(true);
    // With the Once rule in force the date goes to two places, the stored value and the rule's
    // start, and both are checked below.
    t.SetDueDate(Dt(2024, 5, 20, 9, 0));
    EXPECT_EQ(t.GetStoredDueDate(), Dt(2024, 5, 20, 9, 0));
    EXPECT_EQ(t.GetDueDate(), Dt(2024, 5, 20, 9, 0));
    EXPECT_EQ(t.DueDateText(), QStringLiteral("5/20/24 9:00:00 AM"));

    // A daily rule starting at 7:15 on the 21st: the first occurrence is its start.
    ITMRecurrenceRule* daily = t.RecurrenceRules().FindByKind(1);
    daily->SetStartDate(Dt(2024, 5, 21, 7, 15));
    t.SetRecurrenceKind(1);
    EXPECT_EQ(t.GetDueDate(), Dt(2024, 5, 21, 7, 15));
    // While a recurrence is in force, setting the due date leaves the Once rule alone.
    t.SetDueDate(Dt(2024, 7, 1));
    EXPECT_EQ(t.GetStoredDueDate(), Dt(2024, 7, 1));
    EXPECT_EQ(t.RecurrenceRules().FindByKind(5)->GetStartDate(), Dt(2024, 5, 20, 9, 0));
    EXPECT_EQ(t.InfoFlags() & 4, 4);

    // Midnight is left out of the text.
    t.SetRecurrenceKind(5);
    t.SetDueDate(Dt(2024, 5, 22));
    EXPECT_EQ(t.DueDateText(), QStringLiteral("5/22/24"));
}

TEST(TaskRecord, SettingTheDueDateAlsoRepairsADivergedOnceRule)
{
    TTMTask t;
    t.SetDueDate(Dt(2024, 5, 20));
    // Changing the rule directly leaves the stored value at 20 May. If the next call stopped at
    // comparing stored values, GetDueDate would go on answering 1 January.
    t.RecurrenceRules().FindByKind(5)->SetStartDate(Dt(2024, 1, 1));
    t.SetDueDate(Dt(2024, 5, 20));  // equal to the stored value, but not to the rule
    EXPECT_EQ(t.GetDueDate(), Dt(2024, 5, 20));
}

TEST(TaskRecord, DaysAndTimeLeft)
{
    ClockScope clock(Dt(2024, 5, 15, 10, 30));
    struct Case {
        TDateTime due;
        int daysLeft;
    };
    // Days are counted by calendar date and not by elapsed time. At 10:30 on the 15th, 23:59 on
    // the 14th is already -1, midnight starting the 17th is 2 although less than 38 hours away,
    // and midnight of the same day is still 0.
    const Case cases[] = {
        {Dt(2024, 5, 15, 23, 0), 0}, {Dt(2024, 5, 14, 23, 59), -1}, {Dt(2024, 5, 17, 0, 0), 2}, {Dt(2024, 5, 15, 0, 0), 0},
    };
    for (const Case& c : cases) {
        TTMTask t;
        t.SetHasDueDate(true);
        t.SetDueDate(c.due);
        EXPECT_EQ(t.GetDaysLeft(), c.daysLeft);
        EXPECT_EQ(t.DaysLeftText(), QString::number(c.daysLeft));
    }
    TTMTask t;
    t.SetDueDate(Dt(2024, 5, 16, 12, 0));
    EXPECT_EQ(t.TimeLeftText(), QString());  // no due date, no text
    t.SetHasDueDate(true);
    EXPECT_EQ(t.TimeLeftText(), QStringLiteral("1d 1h 30m"));
}

TEST(TaskRecord, InfoTextAndFlags)
{
    TTMTask t;
    t.SetNotePlainText({QStringLiteral("a note")});
    t.SetReminderOn(true);
    t.SetURL(QStringLiteral("https://example.org"));
    t.SetRecurrenceKind(3);
    // Recurring without a due date: the text says so, the flag does not.
    EXPECT_EQ(t.InfoText(), QStringLiteral("Note;Alarm;Recurrence;Link;"));
    EXPECT_EQ(t.InfoFlags(), 1 | 2 | 8);
    t.SetHasDueDate(true);
    // The due date adds only the recurrence bit: 11 + 4 = 15.
    EXPECT_EQ(t.InfoFlags(), 15);
}

TEST(TaskRecord, ReminderLeadAndShownTime)
{
    struct Case {
        quint8 unit;
        qint32 value;
        double days;
    };
    // The units are minutes, hours, days and weeks: 90 of the 1440 minutes in a day, 36 / 24 =
    // 1.5, 3 as it is, 2 * 7 = 14. Unit 4 is unknown and gives no lead.
    const Case cases[] = {{0, 90, 90 / 1440.0}, {1, 36, 1.5}, {2, 3, 3}, {3, 2, 14}, {4, 5, 0}};
    for (const Case& c : cases) {
        TTMTask t;
        t.SetReminderBeforeUnit(c.unit);
        t.SetReminderBeforeValue(c.value);
        EXPECT_DOUBLE_EQ(t.ReminderLeadDays(), c.days);
    }
    TTMTask t;
    t.SetReminderDateTime(Dt(2024, 6, 1, 8, 0));
    EXPECT_EQ(t.ShownReminderTime(), 0);
    EXPECT_EQ(t.ReminderTimeText(), QString());
    t.SetReminderOn(true);
    EXPECT_EQ(t.ShownReminderTime(), Dt(2024, 6, 1, 8, 0));
    EXPECT_EQ(t.ReminderTimeText(), QStringLiteral("6/1/24 8:00:00 AM"));
}

TEST(TaskRecord, CodeTextsAndPriorityBounds)
{
    EXPECT_EQ(TaskCodes::Token(TaskPriority::Urgent), QStringLiteral("Urgent"));
    EXPECT_EQ(TaskCodes::Token(TaskCodes::PriorityFromByte(0x80 | 1)), QStringLiteral("Low"));  // masked with 0x7F
    EXPECT_EQ(TaskCodes::Token(TaskCodes::PriorityFromByte(6)), QString());
    EXPECT_EQ(TaskCodes::Token(TaskStatus::PutOnHold), QStringLiteral("Put On Hold"));
    EXPECT_EQ(TaskCodes::Token(TaskCodes::StatusFromByte(9)), QString());
    EXPECT_EQ(TaskCodes::Caption(TaskCodes::StatusFromByte(9)), QString());
    // Reading a token ignores case and surrounding blanks, but the whole text has to match: Put
    // alone is no status and gives nullopt instead of a default.
    EXPECT_EQ(TaskCodes::PriorityFromToken(QStringLiteral(" highest ")), TaskPriority::Highest);
    EXPECT_EQ(TaskCodes::StatusFromToken(QStringLiteral("put on hold")), TaskStatus::PutOnHold);
    EXPECT_EQ(TaskCodes::StatusFromToken(QStringLiteral("Put")), std::nullopt);

    TTMTask t;
    t.SetPriority(TaskPriority::Urgent);
    t.PriorityUp();
    EXPECT_EQ(t.GetPriority(), TaskPriority::Urgent);
    t.SetPriority(TaskPriority::Lowest);
    t.PriorityDown();
    EXPECT_EQ(t.GetPriority(), TaskPriority::Lowest);
    t.PriorityUp();
    EXPECT_EQ(t.GetPriority(), TaskPriority::Low);
    EXPECT_EQ(t.CompleteText(), QStringLiteral("0 %"));
}

TEST(TaskRecord, AssignFromCopiesEverythingButTheIdWithoutStamping)
{
    TTMTask source;
    source.SetName(QStringLiteral("Write report"));
    source.SetNotePlainText({QStringLiteral("line 1"), QStringLiteral("line 2")});
    source.SetPriority(TaskPriority::High);
    source.SetStatus(TaskStatus::Waiting);
    source.SetComplete(40);
    source.SetEstimatedTime(2.5);
    source.SetReminderOn(true);
    source.SetReminderEMail(QStringLiteral("a@example.org"));
    source.RecurrenceRules().FindByKind(1)->SetStartDate(Dt(2024, 6, 1, 9, 0));
    source.SetRecurrenceKind(1);
    source.SetLastRecurrenceKind(1);
    // Set last, because setters above such as SetPriority stamp this date with now. If AssignFrom
    // went through stamping setters, 2023 would not survive in the copy.
    source.SetDateModified(Dt(2023, 1, 1));

    TTMTask copy;
    copy.AssignFrom(source);
    EXPECT_NE(copy.GetIdText(), source.GetIdText());
    EXPECT_EQ(copy.GetName(), source.GetName());
    EXPECT_EQ(copy.NotePlainText(), source.NotePlainText());
    EXPECT_EQ(copy.GetPriority(), TaskPriority::High);
    EXPECT_EQ(copy.GetStatus(), TaskStatus::Waiting);
    EXPECT_EQ(copy.GetComplete(), 40);
    EXPECT_EQ(copy.GetEstimatedTime(), 2.5);
    EXPECT_TRUE(copy.GetReminderOn());
    EXPECT_EQ(copy.GetReminderEMail(), QStringLiteral("a@example.org"));
    EXPECT_EQ(copy.GetRecurrenceKind(), 1);
    EXPECT_EQ(copy.GetDateModified(), Dt(2023, 1, 1));
    EXPECT_TRUE(copy.RecurrenceRules().IsEqual(source.RecurrenceRules()));
    EXPECT_EQ(copy.GetDueDate(), Dt(2024, 6, 1, 9, 0));
    // The copy owns its rules.
    copy.RecurrenceRules().FindByKind(1)->SetStartDate(Dt(2025, 1, 1));
    EXPECT_EQ(source.GetDueDate(), Dt(2024, 6, 1, 9, 0));
}

TEST(TaskList, KeepsTheIdIndexAndPositionsCurrent)
{
    TTMTaskList list;
    TTMTask* a = list.AddNew();
    TTMTask* b = list.AddNew();
    TTMTask* c = list.AddNew();
    EXPECT_EQ(a->List(), &list);
    EXPECT_EQ(list.FindById(b->GetIdText()), b);
    // The list ignores case in an id, unlike IndexOfId of the manager, which wants the exact text.
    EXPECT_EQ(list.FindById(b->GetIdText().toLower()), b);
    EXPECT_EQ(list.FindById(QStringLiteral("nonsense")), nullptr);

    const QString oldId = b->GetIdText();
    // The index is keyed by id, so changing the id of a listed task has to replace its entry: the
    // old text finds nothing and the new one finds b.
    b->SetIdText(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(list.FindById(oldId), nullptr);
    EXPECT_EQ(list.FindById(QStringLiteral("{11111111-2222-3333-4444-555555555555}")), b);

    EXPECT_EQ(list.IndexOf(c), 2);
    list.MoveTask(2, 0);  // c, a, b
    EXPECT_EQ(list.IndexOf(c), 0);
    EXPECT_EQ(list.IndexOf(a), 1);
    EXPECT_EQ(list.IndexOf(b), 2);
    // Take passes ownership to the caller. Holding it in taken keeps a alive, so its id can still
    // be read below.
    auto taken = list.Take(1);  // c, b
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(list.FindById(a->GetIdText()), nullptr);
    EXPECT_EQ(list.IndexOf(a), -1);
    EXPECT_EQ(list.IndexOf(b), 1);
    // Appending after a removal continues at the current count, 2, and not after the highest
    // position ever used.
    TTMTask* d = list.AddNew();
    EXPECT_EQ(list.IndexOf(d), 2);
    EXPECT_EQ(list.IndexOf(c), 0);

    // Positions outside the list are refused, not read past the end.
    for (int outside : {-1, 3, 1000}) {
        EXPECT_EQ(list.Get(outside), nullptr) << outside;
        EXPECT_EQ(list.Take(outside), nullptr) << outside;
    }
    EXPECT_EQ(list.Count(), 3);
}

TEST(FormatDuration, ThreeModes)
{
    struct Case {
        int mode;
        double days;
        const char* text;
    };
    // Mode 0 leaves out days or hours that are zero, and each later part brings its own blank, so
    // a text without days starts with one. Mode 1 counts days as hours: 2.5 * 24 = 60. Mode 2
    // rounds to the nearest hour and carries: 1 day, 23 hours and 45 minutes are 47.75 hours,
    // rounded to 48 and shown as 2d 0h. The sign stands once in front: -1.25 days are 30 hours,
    // shown as -1d 6h.
    const Case cases[] = {
        {0, 2.5, "2d 12h 0m"},
        {0, 90 / 1440.0, " 1h 30m"},
        {0, 0, " 0m"},
        {0, 1 / 24.0, " 1h 0m"},
        {0, -0.5, "- 12h 0m"},
        {0, 3.0, "3d 0m"},
        {1, 2.5, "60h 0m"},
        {1, 0.25 + 5 / 1440.0, "6h 5m"},
        {2, 1 + 23 / 24.0 + 45 / 1440.0, "2d 0h"},
        {2, 0.5 / 24.0, "0d 1h"},  // half an hour rounds up
        {2, 29 / 1440.0, "0d 0h"},
        {2, -1.25, "-1d 6h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDuration(c.mode, c.days), QString::fromLatin1(c.text)) << c.mode << " " << c.days;
}

TEST(FormatDuration, EffortTextsFollowTheChosenMode)
{
    TTMTask t;
    t.SetEstimatedTime(2.5);
    t.SetActualTime(0.25);
    EXPECT_EQ(t.EstimatedTimeText(), QStringLiteral("2d 12h 0m"));
    SetEffortDurationMode(DurationMode::HoursMinutes);
    EXPECT_EQ(t.EstimatedTimeText(), QStringLiteral("60h 0m"));
    EXPECT_EQ(t.ActualTimeText(), QStringLiteral("6h 0m"));
    // Back to the mode that other tests expect, as does the first check above; the checks use
    // EXPECT, so this line is reached even when one fails.
    SetEffortDurationMode(DurationMode::DaysHoursMinutes);
}

TEST(TextLines, JoinAndSplitLikeTheStoredNotes)
{
    EXPECT_EQ(TextLines::Join({}), QString());
    EXPECT_EQ(TextLines::Join({QStringLiteral("a"), QString()}), QStringLiteral("a\r\n\r\n"));
    EXPECT_EQ(TextLines::Split(QStringLiteral("a\r\nb\rc\nd")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // The final break closes a line and opens no new one, so this undoes the Join above and gives
    // two lines, not three.
    EXPECT_EQ(TextLines::Split(QStringLiteral("a\r\n\r\n")), (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(TextLines::Split(QString()), QStringList());
}

TEST(TaskList, PositionsStayRightThroughRandomRemovalsAppendsMovesAndCompaction)
{
    // A plain vector is the reference; the list must agree with it after every step.
    TTMTaskList list;
    std::vector<TTMTask*> expected;
    // Keeps removed tasks alive. If they were freed, AddNew could hand out the same address again,
    // and the lookup of a removed task at the end would be meaningless.
    std::vector<std::unique_ptr<TTMTask>> freed;
    unsigned seed = 12345;
    auto next = [&](unsigned bound) {
        // Unsigned overflow wraps by definition. The low bits of such a generator repeat quickly,
        // so they are shifted out before the remainder; bound must not be 0.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int i = 0; i < 300; ++i)
        expected.push_back(list.AddNew());
    for (int step = 0; step < 2000; ++step) {
        // Out of ten values, five remove, three append, one moves and one compacts, so the list
        // shrinks from 300 in the long run. If it is empty, a removal turns into an append; a move
        // with fewer than two tasks turns into a compaction.
        const unsigned op = next(10);
        if (op < 5 && !expected.empty()) {
            const int at = static_cast<int>(next(static_cast<unsigned>(expected.size())));
            freed.push_back(list.Take(at));
            ASSERT_EQ(freed.back().get(), expected[static_cast<size_t>(at)]);
            expected.erase(expected.begin() + at);
        } else if (op < 8) {
            expected.push_back(list.AddNew());
        } else if (op == 8 && expected.size() > 1) {
            const int a = static_cast<int>(next(static_cast<unsigned>(expected.size())));
            const int b = static_cast<int>(next(static_cast<unsigned>(expected.size())));
            list.MoveTask(a, b);
            TTMTask* moved = expected[static_cast<size_t>(a)];
            expected.erase(expected.begin() + a);
            // The position b applies to the vector already shortened by one: moving 0 to 2 in A,
            // B, C gives B, C, then B, C, A.
            expected.insert(expected.begin() + b, moved);
        } else {
            list.Compact();
        }
        ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
        const int probe = expected.empty() ? 0 : static_cast<int>(next(static_cast<unsigned>(expected.size())));
        if (!expected.empty()) {
            ASSERT_EQ(list.Get(probe), expected[static_cast<size_t>(probe)]) << "step " << step;
            ASSERT_EQ(list.IndexOf(expected[static_cast<size_t>(probe)]), probe) << "step " << step;
            ASSERT_EQ(list.FindById(expected[static_cast<size_t>(probe)]->Id()), expected[static_cast<size_t>(probe)]);
        }
    }
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list.Get(static_cast<int>(i)), expected[i]);
    EXPECT_EQ(list.IndexOf(freed.front().get()), -1);
}
