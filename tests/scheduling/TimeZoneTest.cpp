// Date-times in zones with summer time. A stored date-time is a wall-clock day
// count; its texts, its series and its alarms must not change with the system's
// zone, in the hour the clocks skip in spring and the one they repeat in autumn.
#include "base/Clock.h"
#include "base/DateTexts.h"
#include "base/DateTime.h"
#include "document/TMFacade.h"
#include "exchange/CSVDate.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/Settings.h"
#include "support/ScriptedPrompt.h"
#include "support/SummerTime.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Every text the program makes of one date-time.
QStringList TextsOf(TDateTime x)
{
    // Results are compared by position, so the row written out for Berlin lists its texts in this
    // same order. A text added here needs a matching entry there.
    return {DateUtil::MinuteText(x), DateUtil::SecondText(x),       DateTexts::ShortDate(x),
            DateTexts::LongTime(x),  DateTexts::DefaultDateTime(x), DateTexts::ShortDateHourMinute(x),
            CSVDate::Format(x)};
}

// Notes the name of each task whose reminder comes due, in the order the calls arrive. It doesn't
// reset itself: the alarm test empties Fired before each pass.
class ReminderLog : public IReminderListener {
public:
    std::vector<std::string> Fired;
    void RemindersChecked() override {}
    void ReminderDue(ITMTask* task) override { Fired.push_back(task->GetName().toStdString()); }
};

}  // namespace

TEST(SummerTime, DateTextsShowTheStoredFieldsInEveryZone)
{
    // Each zone is tried twice over: texts are first made before the zone is switched, then again
    // inside it, and the two sets must match.
    for (const TSummerTimeZone& zone : SummerTimeZones()) {
        // Plain midnight of the spring day stands beside the two awkward hours, so a value with no
        // time part is covered as well.
        const TDateTime instants[] = {zone.InSkippedHour(), zone.InRepeatedHour(),
                                      DateUtil::FromQDate(zone.springDay)};
        // This baseline has to be filled before the scope below is created. Filled after it, both
        // sides of the comparison would come from the same zone and could not differ.
        std::vector<QStringList> inUtc;
        for (const TDateTime x : instants)
            inUtc.push_back(TextsOf(x));
        TimeZoneScope inZone(zone.zone);
        // If the system did not apply this zone's switches, the checks below would pass without
        // having met a skipped or repeated hour.
        ASSERT_TRUE(SwitchesInForce(zone)) << zone.zone;
        for (size_t i = 0; i < std::size(instants); ++i) {
            const TDateTime x = instants[i];
            // A local time that the clocks skip may come out of Qt as invalid or moved by an hour.
            // The checks therefore ask for validity, then for unchanged date and time fields, then
            // for the exact day count on the way back.
            const QDateTime asQt = DateUtil::ToQDateTime(x);
            ASSERT_TRUE(asQt.isValid()) << zone.zone << " " << i;
            EXPECT_EQ(asQt.date(), DateUtil::ToQDate(x));
            EXPECT_EQ(asQt.time(), DateUtil::ToQTime(x));
            EXPECT_EQ(DateUtil::FromQDateTime(asQt), x);
            EXPECT_EQ(TextsOf(x), inUtc[i]) << zone.zone << " " << i;
            // The parser falls back to the current time by its name, so a text it could not read
            // would show up here as a different value.
            EXPECT_EQ(CSVDate::ParseOrNow(CSVDate::Format(x)), x);
        }
    }
    // One row written out, so that the texts compared above are the right ones.
    const TSummerTimeZone berlin = SummerTimeZones().front();
    TimeZoneScope inZone(berlin.zone);
    ASSERT_TRUE(SwitchesInForce(berlin));
    // Clocks in Berlin went from 02:00 straight to 03:00 on 26 March 2006, so 02:30 never occurred
    // there, yet each text must show it as stored.
    EXPECT_EQ(TextsOf(berlin.InSkippedHour()),
              (QStringList{"2006-03-26 02:30", "2006-03-26 02:30:00", "3/26/06", "2:30:00 AM", "3/26/06 2:30:00 AM",
                           "3/26/06 02:30", "2006-03-26 02:30:00"}));
}

TEST(SummerTime, SettingsDatesSurviveAZoneThatSkipsMidnight)
{
    // In this zone summer time began at midnight: 2018-11-04 had no 00:00.
    const QDate day(2018, 11, 4);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString section = QStringLiteral("Sec");
    TimeZoneScope inZone("America/Sao_Paulo");
    // Confirms that midnight is really missing on this day with the zone data in use; otherwise
    // the reads below would prove nothing.
    ASSERT_TRUE(LocalTimeIsSkipped(day, QTime(0, 0)));
    {
        // The writer lives in its own block so that it is gone before the file is opened again.
        // The values checked below then come from the file and not from this object.
        TSettings settings(path);
        // One key is written as a date with time and the other as a bare date. Both are read back
        // in all three forms below, so the type written need not be the type read.
        settings.WriteValue(section, QStringLiteral("AsDateTime"), DateUtil::ToQDateTime(DateUtil::FromQDate(day)));
        settings.WriteValue(section, QStringLiteral("AsDate"), day);
        settings.UpdateFile();
    }
    const TSettings settings(path);
    for (const char* key : {"AsDateTime", "AsDate"}) {
        const QString name = QString::fromLatin1(key);
        // The fallbacks, 0 here and an invalid date or date-time below, differ from the expected
        // day, so a missing or unreadable key fails the check.
        EXPECT_EQ(settings.ReadDate(section, name, 0), DateUtil::FromQDate(day)) << key;
        EXPECT_EQ(settings.ReadValue(section, name, QDate()).toDate(), day) << key;
        const QDateTime read = settings.ReadValue(section, name, QDateTime()).toDateTime();
        ASSERT_TRUE(read.isValid()) << key;
        EXPECT_EQ(read.date(), day) << key;
        EXPECT_EQ(read.time(), QTime(0, 0)) << key;
    }
}

TEST(SummerTime, EveryRuleKindStepsThroughBothSwitchesAsOnAnyOtherDay)
{
    for (const TSummerTimeZone& zone : SummerTimeZones()) {
        TimeZoneScope inZone(zone.zone);
        ASSERT_TRUE(SwitchesInForce(zone)) << zone.zone;
        TScriptedPrompt prompt;
        TTMFacade kernel(&prompt);
        for (const TDateTime through : {zone.InSkippedHour(), zone.InRepeatedHour()}) {
            // Each kind gets a new task for each instant, so no rule settings carry over from the
            // previous round.
            for (quint8 kind = 0; kind < RuleKind::Count; ++kind) {
                ITMTask* task = kernel.Tasks()->NewTask();
                kernel.Tasks()->NotifyAdded(task);
                // The helper prepares the task for this kind and returns the minute texts its
                // series should have, so it must run before the rule and the due date are read.
                const QStringList expected = RepeatThrough(task, kind, through);
                const ITMRecurrenceRule* rule = task->RecurrenceRules().FindByKind(kind);
                QStringList series;
                // The series starts with the due date itself and feeds each result back into the
                // rule. Its length is bound by the expected list, so a rule that stops moving
                // yields repeated texts and a failed comparison, not an endless loop.
                for (TDateTime x = task->GetDueDate(); series.size() < expected.size(); x = rule->NextOccurrence(x))
                    series << DateUtil::MinuteText(x);
                EXPECT_EQ(series, expected) << zone.zone << " kind " << int(kind);
            }
        }
    }
}

TEST(SummerTime, AnAlarmInTheSkippedHourFiresAndOneInTheRepeatedHourFiresOnce)
{
    for (const TSummerTimeZone& zone : SummerTimeZones()) {
        TimeZoneScope inZone(zone.zone);
        ASSERT_TRUE(SwitchesInForce(zone)) << zone.zone;
        // The clock starts at midnight of the spring day, ahead of all three alarms, and is set
        // before the tasks exist so that none is already overdue when its alarm is worked out.
        ClockScope clock(DateUtil::FromQDate(zone.springDay));
        TScriptedPrompt prompt;
        TTMFacade kernel(&prompt);
        ReminderLog log;
        kernel.Tasks()->SetReminderListener(&log);
        // Does only what the three tasks share. The caller sets the kind and times afterwards, and
        // must then call RecomputeAlarm so that the alarm follows those settings.
        const auto addTask = [&kernel](const char* name) {
            ITMTask* task = kernel.Tasks()->NewTask();
            task->SetName(QString::fromLatin1(name));
            task->SetReminderOn(true);
            kernel.Tasks()->NotifyAdded(task);
            return task;
        };
        const auto at = [](const QDate& day, int hour, int minute) {
            return DateUtil::FromDateAndTime(day, QTime(hour, minute));
        };
        // At a date and time in the skipped hour.
        ITMTask* skipped = addTask("skipped");
        skipped->SetReminderKind(ReminderKind::At);
        skipped->SetReminderDate(DateUtil::FromQDate(zone.springDay));
        skipped->SetReminderTime(DateUtil::EncodeTime(zone.springHour, 30));
        skipped->RecomputeAlarm();
        // 45 minutes before a due date just after the skipped hour.
        ITMTask* before = addTask("before");
        before->SetHasDueDate(true);
        // With a skipped hour of 2 the due time is 03:15, and 45 minutes less on the wall clock is
        // 02:30. Counting elapsed time instead would give 01:30, because 03:00 directly follows
        // 01:59.
        before->SetDueDate(at(zone.springDay, zone.springHour + 1, 15));
        before->SetReminderKind(ReminderKind::Before);
        before->SetReminderBeforeUnit(ReminderUnit::Minutes);
        before->SetReminderBeforeValue(45);
        before->RecomputeAlarm();
        // At a time in the repeated hour.
        ITMTask* repeated = addTask("repeated");
        repeated->SetReminderKind(ReminderKind::At);
        repeated->SetReminderDate(DateUtil::FromQDate(zone.fallDay));
        repeated->SetReminderTime(DateUtil::EncodeTime(zone.fallHour, 30));
        repeated->RecomputeAlarm();
        EXPECT_EQ(skipped->GetReminderDateTime(), zone.InSkippedHour());
        EXPECT_EQ(before->GetReminderDateTime(), zone.InSkippedHour());
        EXPECT_EQ(repeated->GetReminderDateTime(), zone.InRepeatedHour());

        // The local clock as it reads at each pass: in spring it jumps from
        // h-1:59 to h+1:00; in autumn it runs through hour h twice.
        const int s = zone.springHour;
        const int f = zone.fallHour;
        const TDateTime passes[] = {
            at(zone.springDay, s - 1, 59), at(zone.springDay, s + 1, 0),
            at(zone.fallDay, f, 0),        at(zone.fallDay, f, 30),     at(zone.fallDay, f, 59),
            at(zone.fallDay, f, 0),        at(zone.fallDay, f, 30),     at(zone.fallDay, f, 59),
            at(zone.fallDay, f + 1, 0),
        };
        using Names = std::vector<std::string>;
        // Entry i belongs to pass i. Both spring alarms fire at the first reading past the gap,
        // and the autumn one at its exact minute in pass 3. Passes 6 and 7 read that minute and a
        // later one a second time and must stay silent.
        const Names firedAt[] = {{}, {"skipped", "before"}, {}, {"repeated"}, {}, {}, {}, {}, {}};
        static_assert(std::size(passes) == std::size(firedAt));
        for (size_t i = 0; i < std::size(passes); ++i) {
            // Emptied each time, so that an entry lists what this pass fired and not the sum of
            // the earlier ones.
            log.Fired.clear();
            Clock::Set(passes[i]);
            kernel.Tasks()->CheckReminders();
            EXPECT_EQ(log.Fired, firedAt[i]) << zone.zone << " pass " << i;
        }
        // The log is declared after the kernel and so destroyed before it. Detaching it keeps the
        // kernel from holding a pointer to a dead listener.
        kernel.Tasks()->SetReminderListener(nullptr);
    }
}
