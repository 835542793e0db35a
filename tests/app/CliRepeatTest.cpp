// The recurrence and reminder options of `add` and `modify`, checked through
// what the tool itself then says: `occurrences` for the series a rule makes,
// `remind` at a fixed clock for when a reminder fires.
#include "CliTestSupport.h"

#include <QFileInfo>

using cli_test::CliTest;
using cli_test::TRun;

namespace {

// Many expected dates rest on this one: rules without --on keep its Monday, monthly ones its 20th
// and yearly ones its 20 May. Changing it means working out the tables again.
const QString kDue = QStringLiteral("2024-05-20 09:00");  // a Monday, ISO week 21

// The dates `occurrences` lists before its blank line.
QStringList Dates(const QString& out)
{
    return out.section(QStringLiteral("\n\n"), 0, 0).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The rest of the output after the first blank line, later blank lines included. It is empty when
// there is none, so a search for a description then fails.
QString Description(const QString& out)
{
    return out.section(QStringLiteral("\n\n"), 1);
}

// One repeat rule for a task due at kDue, with the dates and the wording that `occurrences` must
// give for it.
struct TRepeatCase {
    const char* options;  // after --due kDue, split at blanks
    QStringList dates;    // the first three occurrences (fewer when the series ends)
    const char* described;  // a part of the rule's description
};

// There is no quoting, so a value cannot contain a blank. The reminder tests write an underscore
// in its place and change it back after the split.
QStringList Split(const char* options)
{
    return QString::fromUtf8(options).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

TEST_F(CliTest, EachRepeatOptionMakesTheSeriesOccurrencesLists)
{
    // The due date is the earliest possible date, not always the first occurrence: --every 2 --on
    // fri passes over 24 May, in the start's own week, and begins on 31 May. Even weeks go by ISO
    // number, so the series runs in weeks 22, 24 and 26. The 2nd week is a calendar week, not the
    // second such weekday: 4 June is the first Tuesday of June, but 1 June is a Saturday, so the
    // 4th lies in the second week. Day 31 becomes 30 in June.
    const std::vector<TRepeatCase> cases = {
        {"--repeat daily", {"2024-05-20 09:00", "2024-05-21 09:00", "2024-05-22 09:00"}, "Daily, every 1 day."},
        {"--repeat daily --every 2 --times 3", {"2024-05-20 09:00", "2024-05-22 09:00", "2024-05-24 09:00"},
         "will be finished after 3 repeats"},
        {"--repeat daily --until 2024-05-21", {"2024-05-20 09:00", "2024-05-21 09:00"}, "will be finished on"},
        {"--repeat hourly --every 90m", {"2024-05-20 09:00", "2024-05-20 10:30", "2024-05-20 12:00"},
         "Hourly, every 1 h and 30 min."},
        {"--repeat hourly --every 2", {"2024-05-20 09:00", "2024-05-20 11:00", "2024-05-20 13:00"},
         "every 2 h and 0 min."},
        // Weekly on the due date's weekday unless --on says otherwise.
        {"--repeat weekly", {"2024-05-20 09:00", "2024-05-27 09:00", "2024-06-03 09:00"}, "Day(s) of week are  Monday."},
        {"--repeat weekly --on mon,Wednesday", {"2024-05-20 09:00", "2024-05-22 09:00", "2024-05-27 09:00"},
         "Monday, Wednesday."},
        // Every second week: the start's own week does not count.
        {"--repeat weekly --every 2 --on fri", {"2024-05-31 09:00", "2024-06-14 09:00", "2024-06-28 09:00"},
         "every 2 week."},
        {"--repeat weekly --every even --on 1", {"2024-05-27 09:00", "2024-06-10 09:00", "2024-06-24 09:00"},
         "every even week."},
        {"--repeat weekly --week-of-month 2nd --on tue", {"2024-06-04 09:00", "2024-07-09 09:00", "2024-08-06 09:00"},
         "2nd week of month."},
        {"--repeat weekly --week-of-month last --on fri --months may,jun",
         {"2024-05-31 09:00", "2024-06-28 09:00", "2025-05-30 09:00"},
         "In  May, June."},
        // Monthly on the due date's day unless --day says otherwise.
        {"--repeat monthly", {"2024-05-20 09:00", "2024-06-20 09:00", "2024-07-20 09:00"}, "at 20."},
        {"--repeat monthly --day 31", {"2024-05-31 09:00", "2024-06-30 09:00", "2024-07-31 09:00"}, "at 31."},
        {"--repeat monthly --day 15 --months jan,7", {"2024-07-15 09:00", "2025-01-15 09:00", "2025-07-15 09:00"},
         "January, July month(s) at 15."},
        {"--repeat yearly", {"2024-05-20 09:00", "2025-05-20 09:00", "2026-05-20 09:00"}, "every 1 year(s)"},
        {"--repeat annually --every 2 --times 2", {"2024-05-20 09:00", "2026-05-20 09:00"}, "every 2 year(s)"},
    };
    // The cases share one database, and their tasks share the name "Series", so `occurrences` is
    // asked by id.
    const QString path = NewDatabase();
    for (const TRepeatCase& c : cases) {
        SCOPED_TRACE(c.options);
        const QString id = Add(path, QStringList{QStringLiteral("--name"), QStringLiteral("Series"),
                                                 QStringLiteral("--due"), kDue} + Split(c.options));
        // The count cuts off series without an end. Shorter lists come from the rule itself:
        // --until 2024-05-21 still includes that day, and --times 2 counts the first occurrence,
        // giving 2024 and 2026 for a rule of every 2 years.
        const TRun run = Run({QStringLiteral("occurrences"), path, id, QStringLiteral("--count"), QStringLiteral("3")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Compares the complete list, so a missing, extra or misplaced date fails, not just a
        // wrong one.
        EXPECT_EQ(Dates(run.out), c.dates) << run.out.toStdString();
        EXPECT_TRUE(Description(run.out).contains(QString::fromUtf8(c.described))) << run.out.toStdString();
    }
}

TEST_F(CliTest, RepeatOptionsAreRefusedWithTheWizardsMessagesAndNothingIsWritten)
{
    struct TCase {
        const char* options;
        const char* message;
    };
    // Some rows sit right at a limit: an end on the 19th is one day before the start, and day 32
    // is one above the range. In the third row the first Friday is 24 May, one day after the end
    // on the 23rd, so the series would be empty. A zero after --every has its own message for
    // hourly tasks, where it means a length of time.
    const std::vector<TCase> cases = {
        {"--repeat daily --until 2024-05-19", "You want to select 'Start Date' less than 'End On Date'."},
        {"--repeat hourly --every 0", "Invalid value. You want to input values 'Hours' or 'Minutes' more than '0'."},
        // The first Friday after the start lies after the end.
        {"--repeat weekly --on fri --until 2024-05-23", "Incorrect ending date. The task will not occur."},
        {"--on mon", "The task does not repeat; give --repeat as well."},
        {"--repeat daily --on mon", "--on does not apply to a task that repeats daily."},
        {"--repeat monthly --every 2", "--every does not apply to a task that repeats monthly"},
        {"--repeat weekly --months jan", "--months applies to a weekly task only with --week-of-month."},
        {"--repeat weekly --every 2 --week-of-month last", "Give either --every or --week-of-month."},
        {"--repeat daily --until 2024-06-01 --times 3", "Give only one of --until, --times and --no-end."},
        {"--repeat fortnightly", "--repeat: unknown kind 'fortnightly'"},
        {"--repeat weekly --on someday", "--on: unknown item 'someday'"},
        {"--repeat monthly --day 32", "--day takes a whole number from 1 to 31"},
        {"--repeat daily --every 0", "--every takes a whole number from 1 to 1000000"},
        {"--repeat daily --times 0", "--times takes a whole number from 1 to 100000"},
        {"--no-repeat --every 2", "--no-repeat cannot be combined with --every."},
    };
    const QString path = NewDatabase();
    // One snapshot serves for the whole table, as no row may write. A difference after the loop
    // shows that some row did, though not which one.
    const QByteArray before = Bytes(path);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.options);
        // Name and due date are valid in each call, so the refusal can come from the repeat
        // options alone.
        const TRun run = Run(QStringList{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("X"),
                                         QStringLiteral("--due"), kDue} + Split(c.options));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // `add` prints the new task's id on success; a refused call must not print one.
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(CliTest, ModifyChangesTheSeriesOfARepeatingTaskAndEndsIt)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Gym"), QStringLiteral("--due"), kDue,
                                  QStringLiteral("--repeat"), QStringLiteral("weekly")});
    // Asks the tool again on each call, so it shows the series as it is saved at that moment. The
    // exit code is not looked at: a failed run gives no dates and fails the comparison.
    const auto dates = [&] {
        return Dates(Run({QStringLiteral("occurrences"), path, id, QStringLiteral("--count"), QStringLiteral("3")}).out);
    };
    // The kind in force keeps its settings: only the days change.
    TRun run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--on"), QStringLiteral("mon,thu")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Changed the repetition of task 'Gym' from"))) << run.out.toStdString();
    EXPECT_EQ(dates(), (QStringList{"2024-05-20 09:00", "2024-05-23 09:00", "2024-05-27 09:00"}));

    // A new due date moves the start of the series.
    run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--due"), QStringLiteral("2024-06-03 07:30")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(dates(), (QStringList{"2024-06-03 07:30", "2024-06-06 07:30", "2024-06-10 07:30"}));

    // Three dates are asked for but two come back, as the limit counts from the new start. The
    // weekdays and the time stay as they were.
    run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--times"), QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(dates(), (QStringList{"2024-06-03 07:30", "2024-06-06 07:30"}));

    // Without a repetition the task keeps the due date it had.
    run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--no-repeat")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(dates(), QStringList{"2024-06-03 07:30"});
    const QJsonObject task = TaskOf(Dump(path), id);
    EXPECT_EQ(task.value(QStringLiteral("recurrence_kind")).toInt(), 5);
    EXPECT_EQ(task.value(QStringLiteral("last_recurrence_kind")).toInt(), 2);

    // Asking again for what the task already has changes nothing.
    const QByteArray saved = Bytes(path);
    // A change that changes nothing is refused with exit code 1, and the file must not even be
    // rewritten with other bytes.
    run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--no-repeat")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Task 'Gym' already has these values; nothing was changed.")))
        << run.err.toStdString();
    EXPECT_EQ(Bytes(path), saved);
}

TEST_F(CliTest, EachReminderOptionFiresWhenRemindSaysSo)
{
    // Pins the moment of firing to the minute: the quiet pass runs at one minute before, the
    // firing pass at the minute itself.
    struct TCase {
        // Underscores stand for blanks inside a value, so that Split keeps a date and its time
        // together as one argument.
        const char* options;
        const char* quiet;  // TARVO_NOW of a pass that must not fire it yet
        const char* fires;  // TARVO_NOW of the pass that fires it
    };
    // A bare number after --remind-before means minutes: 90 before 12:00 is 10:30. The letters m,
    // h, d and w stand for minutes, hours, days and weeks, so 2w before 29 May 08:00 is 15 May
    // 08:00. The repeating task is due first on 16 May 09:00 and fires 15 minutes earlier, at
    // 08:45.
    const std::vector<TCase> cases = {
        {"--remind-at 2024-05-15_11:00", "2024-05-15 10:59:00", "2024-05-15 11:00:00"},
        {"--due 2024-05-15_12:00 --remind-before 2h", "2024-05-15 09:59:00", "2024-05-15 10:00:00"},
        {"--due 2024-05-15_12:00 --remind-before 90", "2024-05-15 10:29:00", "2024-05-15 10:30:00"},
        {"--due 2024-05-17_12:00 --remind-before 2d", "2024-05-15 11:59:00", "2024-05-15 12:00:00"},
        {"--due 2024-05-29_08:00 --remind-before 2w", "2024-05-15 07:59:00", "2024-05-15 08:00:00"},
        // A repeating task is reminded before each due date.
        {"--due 2024-05-16_09:00 --repeat daily --remind-before 15m", "2024-05-16 08:44:00", "2024-05-16 08:45:00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.options);
        // Each case has its own database, so `remind` has just this one task to report. The file
        // is named after the quiet time, for example 2024-05-15_10:59:00.tvdb, so a new row needs
        // a quiet time that no other row uses.
        const QString path = FilePath(QString::fromUtf8(c.quiet).replace(QLatin1Char(' '), QLatin1Char('_')) + ".tvdb");
        // Here the bare file name is passed, while the commands below use path; both have to lead
        // to the same file.
        NewDatabase(QFileInfo(path).fileName());
        QStringList options = Split(c.options);
        for (QString& option : options)
            option.replace(QLatin1Char('_'), QLatin1Char(' '));
        // The clock is set back before each add, since the previous case left it at its firing
        // time. 06:00 lies before the earliest reminder of the table, 08:00 on the same day.
        Now = QStringLiteral("2024-05-15 06:00:00");
        const QString id = Add(path, QStringList{QStringLiteral("--name"), QStringLiteral("Call")} + options);
        Now = QString::fromUtf8(c.quiet);
        TRun run = Run({QStringLiteral("remind"), path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The quiet pass succeeds and prints nothing. It runs on the same file as the next pass,
        // so it must not use up the reminder either.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        Now = QString::fromUtf8(c.fires);
        run = Run({QStringLiteral("remind"), path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The line begins with the id and ends with two blanks and the name. What stands between
        // them is left open here.
        EXPECT_TRUE(run.out.startsWith(id)) << run.out.toStdString();
        EXPECT_TRUE(run.out.endsWith(QStringLiteral("  Call\n"))) << run.out.toStdString();
    }
}

TEST_F(CliTest, ModifySwitchesAReminderOffAndOnAgain)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Call"), QStringLiteral("--remind-at"),
                                  QStringLiteral("2024-05-15 11:00")});
    TRun run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--no-remind")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The message gives the old reminder with its time, which shows that the tool had read it
    // before switching it off.
    EXPECT_EQ(run.out, QStringLiteral("Changed the reminder of task 'Call' from at 2024-05-15 11:00 to off.\n"));
    // An hour past the old reminder time, so a reminder still in force would fire now. The empty
    // output shows that it is really off.
    Now = QStringLiteral("2024-05-15 12:00:00");
    EXPECT_TRUE(Run({QStringLiteral("remind"), path}).out.isEmpty());

    // 12:30 is still ahead of the clock, which stands at 12:00. Setting a time is enough to switch
    // the reminder on again.
    run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--remind-at"), QStringLiteral("2024-05-15 12:30")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    Now = QStringLiteral("2024-05-15 12:30:00");
    // Fires at the very minute that was set, so the new time has replaced the old 11:00.
    EXPECT_TRUE(Run({QStringLiteral("remind"), path}).out.startsWith(id));
}

TEST_F(CliTest, ReminderOptionsAreRefusedWhereTheTaskEditorRefusesThem)
{
    struct TCase {
        const char* options;
        const char* message;
    };
    // Most rows lack something the reminder needs or give two choices at once: --remind-before has
    // no due date to count back from, and --remind-email has no reminder to belong to. A distance
    // of 0 is refused because the smallest is 1 minute, and a sound file must exist when the
    // option is given.
    const std::vector<TCase> cases = {
        {"--due 2024-05-20_09:00 --repeat daily --remind-at 2024-05-20_08:00",
         "--remind-at: a repeating task is reminded some time before each due date; use --remind-before."},
        {"--remind-before 1h", "--remind-before: the task has no due date; give --due as well."},
        {"--due 2024-05-20_09:00 --remind-before 0", "the reminder must come at least 1 minute before"},
        {"--due 2024-05-20_09:00 --remind-before soon", "You must enter a valid number."},
        {"--remind-at 2024-05-20_08:00 --no-remind", "Give only one of --remind-at, --remind-before and --no-remind."},
        {"--remind-email ann@example.org", "The task has no reminder; give --remind-at or --remind-before as well."},
        {"--remind-at 2024-05-20_08:00 --remind-sound /nonexistent/bell.wav",
         "Sound file ('/nonexistent/bell.wav') wasn't found"},
    };
    const QString path = NewDatabase();
    // Taken once before the loop, since a refused `add` must leave the file as it was.
    const QByteArray before = Bytes(path);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.options);
        QStringList options = Split(c.options);
        // Has to come after the split: with the blank put in first, 2024-05-20_09:00 would break
        // into two arguments.
        for (QString& option : options)
            option.replace(QLatin1Char('_'), QLatin1Char(' '));
        const TRun run = Run(QStringList{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("X")} + options);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(CliTest, MakingATaskRepeatTurnsItsReminderIntoOneBeforeTheDueDate)
{
    // The task editor offers a repeating task no reminder at a fixed time.
    const QString path = NewDatabase();
    // The reminder at 08:00 comes one hour before the due date at 09:00, a distance that plays no
    // part in what follows.
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Water"), QStringLiteral("--due"), kDue,
                                  QStringLiteral("--remind-at"), QStringLiteral("2024-05-20 08:00")});
    // Just the repetition is asked for, yet the reminder changes with it and the tool reports that
    // too. The old distance of 60 minutes is not carried over; the new reminder comes 1 minute
    // before the due date. The text is searched for within the output, so other lines may stand
    // beside it.
    const TRun run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--repeat"), QStringLiteral("daily")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Changed the reminder of task 'Water' from at 2024-05-20 08:00 to 1 minute before the due date.")))
        << run.out.toStdString();
}
