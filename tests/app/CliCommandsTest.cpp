// Each command of `tarvo` on its happy path, run as a user would run it.
#include "CliTestSupport.h"

#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "recurrence/TMRecurrenceRules.h"
#include "support/FixtureBuilder.h"
#include "support/TestSupport.h"

#include <QtEndian>

using cli_test::CliTest;
using cli_test::TRun;
using testing_support::Dt;

namespace {

// Reads the tool's --json output as an array at the top level and keeps its order, so comparing
// the result checks which tasks came out and in what order. Text that does not parse gives an
// empty list, the same as no tasks, so a caller should check the exit code first.
QStringList Names(const QString& json)
{
    QStringList names;
    // array() hands back a QJsonArray of its own, which the loop keeps alive; the temporary
    // document is gone before the first pass.
    for (const QJsonValue& task : QJsonDocument::fromJson(json.toUtf8()).array())
        names.append(task.toObject().value(QStringLiteral("name")).toString());
    return names;
}

// Sets the name and the category and leaves the rest as the manager makes it. The list test counts
// on that: "Water plants" and "Read report drafts" get no priority here and are expected to be
// Normal.
ITMTask* NewTask(TTMFacade& kernel, const QString& name, ITMCategory* category)
{
    ITMTask* task = kernel.Tasks()->NewTask();
    task->SetName(name);
    task->SetCategory(category);
    return task;
}

// A daily series at 09:00 from 16 May 2024, ending after `count` occurrences
// when count is above 0.
void MakeDaily(ITMTask* task, int count)
{
    // The rule comes from the task's own list and is filled in before the task is switched to it
    // below. With count 0 its end is left alone, which the done test uses to have a next
    // occurrence; the occurrences test passes 3.
    ITMRecurrenceRule* daily = task->RecurrenceRules().FindByKind(RuleKind::Daily);
    daily->SetStartDate(Dt(2024, 5, 16, 9, 0));
    if (count > 0) {
        daily->SetEndKind(RuleEndKind::AfterCount);
        daily->SetEndAfterCount(count);
    }
    // Only the flag is set, not a date. The tests still expect 16 May 09:00 as the first due date,
    // so it has to come from the start of the daily rule.
    task->SetHasDueDate(true);
    task->SetRecurrenceKind(RuleKind::Daily);
    task->SetLastRecurrenceKind(RuleKind::Daily);
}

}  // namespace

// A new database is not quite empty: it starts with one category, which later tests rename, reach
// as Child(0) or name as "My Tasks".
TEST_F(CliTest, NewCreatesAnEmptyDatabaseAndRefusesAnExistingFile)
{
    const QString path = NewDatabase();
    const TRun info = Run({QStringLiteral("info"), path});
    EXPECT_EQ(info.exitCode, 0);
    // The whole text is compared, so a line added to info, or a new format version, has to be
    // carried over here.
    EXPECT_EQ(info.out, QStringLiteral("File: %1\nFormat version: 21\nEdition: 1 (Tarvo Desk)\n"
                                       "Password protected: no\nCategories: 1\nTasks: 0\nResources: 0\n"
                                       "Assignments: 0\nPresets: 0\nLayouts: 0\n")
                            .arg(path));
    // Taken after info has run, so the comparison at the end is about the second new alone.
    const QByteArray before = Bytes(path);
    const TRun again = Run({QStringLiteral("new"), path});
    // Exit codes differ by kind in these tests: 2 for the file that is in the way here, 1 for
    // refused input or nothing to do, 3 for a missing or wrong password.
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(again.err.contains(QStringLiteral("File already exists."))) << again.err.toStdString();
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(CliTest, AddCreatesATaskAsTheTaskEditorDoes)
{
    const QString path = NewDatabase();
    // No category "Work" exists yet; add has to make it. The due date, the note with a line break
    // and the estimate with a unit each go through a conversion that is checked below.
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Write report"), QStringLiteral("--category"),
                                  QStringLiteral("Work"), QStringLiteral("--priority"), QStringLiteral("high"),
                                  QStringLiteral("--due"), QStringLiteral("2024-05-20 09:00"),
                                  QStringLiteral("--note"), QStringLiteral("first\nsecond"), QStringLiteral("--url"),
                                  QStringLiteral("https://example.org/r"), QStringLiteral("--estimated"),
                                  QStringLiteral("2.5d")});
    EXPECT_TRUE(cli_test::IdPattern().match(id).hasMatch()) << id.toStdString();
    const QString plain = Add(path, {QStringLiteral("--name"), QStringLiteral("Call Ann")});

    const QJsonObject dump = Dump(path);
    const QJsonArray categories = dump.value(QStringLiteral("categories")).toArray();
    // The category a new database has, then "Work". This is an ASSERT because at(1) below may not
    // be called on a shorter array.
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories.at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Work"));

    const QJsonObject task = TaskOf(dump, id);
    EXPECT_EQ(task.value(QStringLiteral("name")).toString(), QStringLiteral("Write report"));
    // The task stores the id of the category, not its name, so it must equal the id of the entry
    // made for "Work".
    EXPECT_EQ(task.value(QStringLiteral("category_id")), categories.at(1).toObject().value(QStringLiteral("id")));
    EXPECT_EQ(task.value(QStringLiteral("priority")).toInt(), 3);
    EXPECT_EQ(task.value(QStringLiteral("has_due_date")).toBool(), true);
    EXPECT_EQ(task.value(QStringLiteral("due_date")).toString(), QStringLiteral("2024-05-20T09:00:00.000"));
    EXPECT_EQ(task.value(QStringLiteral("recurrence_kind")).toInt(), 5);
    // The note comes back with CR LF line ends and one more at the end: "first\nsecond" is stored
    // as "first\r\nsecond\r\n".
    EXPECT_EQ(task.value(QStringLiteral("note_plain")).toString(), QStringLiteral("first\r\nsecond\r\n"));
    EXPECT_EQ(task.value(QStringLiteral("url")).toString(), QStringLiteral("https://example.org/r"));
    // Estimates are kept in days, so 2.5d stays 2.5; a value in minutes is divided by 1440.
    EXPECT_EQ(task.value(QStringLiteral("estimated_time")).toDouble(), 2.5);
    EXPECT_EQ(task.value(QStringLiteral("status")).toInt(), 0);
    EXPECT_EQ(task.value(QStringLiteral("done")).toBool(), false);
    // An exact time can be expected because the tool runs on the fixture's clock, set to 15 May
    // 2024, 10:30, and not on the real one.
    EXPECT_EQ(task.value(QStringLiteral("date_created")).toString(), QStringLiteral("2024-05-15T10:30:00.000"));

    // The editor's defaults: the first category, "Normal", no due date.
    const QJsonObject defaults = TaskOf(dump, plain);
    EXPECT_EQ(defaults.value(QStringLiteral("category_id")), categories.at(0).toObject().value(QStringLiteral("id")));
    EXPECT_EQ(defaults.value(QStringLiteral("priority")).toInt(), 2);
    EXPECT_EQ(defaults.value(QStringLiteral("has_due_date")).toBool(), false);
    // Without a due date the dump writes a JSON null rather than an empty string or a zero date.
    EXPECT_TRUE(defaults.value(QStringLiteral("due_date")).isNull());
    EXPECT_EQ(defaults.value(QStringLiteral("reminder_on")).toBool(), false);
    // Showing a message is on even though the reminder itself is off: it is a setting waiting for
    // the reminder to be switched on.
    EXPECT_EQ(defaults.value(QStringLiteral("reminder_show_message")).toBool(), true);
}

// Without --category the first category would be taken, as the test above shows. Here the stored
// working filter picks "Home", the second one, and the new task must follow it.
TEST_F(CliTest, AddPutsATaskIntoTheCategoryTheTreeFiltersBy)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    QString home;
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMCategory* category = k.CategoryManager()->Root()->AddChild();
        category->SetName(QStringLiteral("Home"));
        // The id is made along with the category, so it is carried out of the callback through the
        // captured reference.
        home = category->GetIdText();
        // FindField and not AddField: the working filter of a fresh database already has a field
        // for the category. The cast is unchecked, so the field must really be of the array type.
        auto* chosen = static_cast<TTMFilterItemField_Array*>(
            k.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FCategory")));
        chosen->AddValue(home, QString());
    });
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Fix the tap")});
    EXPECT_EQ(TaskOf(Dump(path), id).value(QStringLiteral("category_id")).toString(), home);
}

// A status brings a completion and a done flag with it, and an estimate may have a unit or none.
// Each case gives the options and the four values they must lead to.
TEST_F(CliTest, AddReadsStatusesAndDurationsAsTheTaskEditorDoes)
{
    struct Case {
        QStringList options;
        int status, complete;
        bool done;
        double estimated;
    };
    // Statuses are taken by name in any case or by number: "ok" gives 5, 100 % and done, "4" gives
    // 100 % and done, "Open" gives 1 %. A bare number is minutes, so "90" is 90 / 1440 = 0.0625
    // days; "2w" is 14 days, and "7 min" may have a space before its unit.
    const Case cases[] = {
        {{QStringLiteral("--status"), QStringLiteral("ok")}, 5, 100, true, 0},
        {{QStringLiteral("--status"), QStringLiteral("Open"), QStringLiteral("--estimated"), QStringLiteral("90")},
         1, 1, false, 90.0 / 1440},
        {{QStringLiteral("--status"), QStringLiteral("4")}, 4, 100, true, 0},
        {{QStringLiteral("--status"), QStringLiteral("put on hold"), QStringLiteral("--estimated"),
          QStringLiteral("2w")},
         3, 0, false, 14},
        {{QStringLiteral("--estimated"), QStringLiteral("7 min")}, 0, 0, false, 7.0 / 1440},
    };
    const QString path = NewDatabase();
    // The cases share one database, so tasks pile up in it. That does no harm, because each is
    // looked up by the id its own add printed.
    for (const Case& c : cases) {
        const QString id = Add(path, QStringList{QStringLiteral("--name"), QStringLiteral("t")} + c.options);
        const QJsonObject task = TaskOf(Dump(path), id);
        // Added to each check so that a failure tells which options were being tried.
        const std::string what = c.options.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(task.value(QStringLiteral("status")).toInt(), c.status) << what;
        EXPECT_EQ(task.value(QStringLiteral("complete")).toInt(), c.complete) << what;
        EXPECT_EQ(task.value(QStringLiteral("done")).toBool(), c.done) << what;
        // 7 / 1440 has no exact binary form, so the comparison allows a few units in the last
        // place instead of asking for equal bits.
        EXPECT_DOUBLE_EQ(task.value(QStringLiteral("estimated_time")).toDouble(), c.estimated) << what;
    }
}

TEST_F(CliTest, AddRefusesWhatTheTaskEditorRefusesAndWritesNothing)
{
    const QString path = NewDatabase();
    const QByteArray before = Bytes(path);
    struct Case {
        QStringList options;
        const char* message;
    };
    // A name of spaces counts as no name, and so does leaving --name out. An empty --category is
    // refused, whereas a missing one would take the default.
    const Case cases[] = {
        {{QStringLiteral("--name"), QString()}, "You must fill 'Name'"},
        {{QStringLiteral("--name"), QStringLiteral("   ")}, "You must fill 'Name'"},
        {{QStringLiteral("--priority"), QStringLiteral("high")}, "You must fill 'Name'"},
        {{QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--estimated"), QStringLiteral("abc")},
         "You must enter a valid number."},
        {{QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--category"), QString()},
         "You must select 'Category'"},
    };
    for (const Case& c : cases) {
        const TRun run = Run(QStringList{QStringLiteral("add"), path} + c.options);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        // A script that reads the new id from standard output must find nothing there when the add
        // failed.
        EXPECT_TRUE(run.out.isEmpty());
    }
    // One comparison after the loop covers all the cases, since a write by any of them would still
    // show in the file.
    EXPECT_EQ(Bytes(path), before);
}

// One database is listed under many option sets. The four tasks differ in category, priority,
// status, done flag and due date, so that an option which is ignored gives a wrong list.
TEST_F(CliTest, ListBuildsTheWorkingFilterFromItsOptions)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    MakeDatabase(path, [](TTMFacade& k) {
        // The category the database already has is renamed rather than a new one added, so the
        // tree is Work with Reports below it, and Home.
        ITMCategory* work = k.CategoryManager()->Root()->Child(0);
        work->SetName(QStringLiteral("Work"));
        ITMCategory* reports = work->AddChild();
        reports->SetName(QStringLiteral("Reports"));
        ITMCategory* home = k.CategoryManager()->Root()->AddChild();
        home->SetName(QStringLiteral("Home"));

        // Tasks are listed in the order they are made here when no sort is asked for, and the
        // expected lists below depend on that order.
        ITMTask* a = NewTask(k, QStringLiteral("Weekly Report"), reports);
        a->SetPriority(TaskPriority::High);
        a->SetStatus(TaskStatus::Open);
        a->SetHasDueDate(true);
        a->SetDueDate(Dt(2024, 5, 16, 9, 0));  // tomorrow
        ITMTask* b = NewTask(k, QStringLiteral("Plan budget"), work);
        b->SetPriority(TaskPriority::Low);
        b->SetHasDueDate(true);
        b->SetDueDate(Dt(2024, 5, 10, 12, 0));  // overdue
        // Only the done flag is set. The status Ok and the 100 % that the cases and the table
        // expect follow from it.
        ITMTask* c = NewTask(k, QStringLiteral("Water plants"), home);
        c->SetDone(true);
        c->SetHasDueDate(true);
        c->SetDueDate(Dt(2024, 5, 14, 8, 0));
        NewTask(k, QStringLiteral("Read report drafts"), home);  // Normal, no due date

        // A preset the windows saved: high and urgent tasks.
        TTMFilterItem* working = k.FilterManager()->GetWorkItem();
        // AddField this time, because the priority field has to be put into the working filter
        // before values can go into it.
        auto* priority = static_cast<TTMFilterItemField_Array*>(
            working->AddField(QStringLiteral("TTMFilterItemField_Array"), QStringLiteral("FPriority")));
        priority->AddValue(QStringLiteral("3"), QStringLiteral("High"));
        priority->AddValue(QStringLiteral("5"), QStringLiteral("Urgent"));
        // The preset has to be saved before the name field is added below. Taken later it would
        // also ask for "zzz", and --preset hot could not find "Weekly Report".
        k.FilterManager()->AddPreset(QStringLiteral("Hot"));
        // The working filter left in the file does not apply to the tool.
        auto* name = static_cast<TTMFilterItemField_String*>(
            working->AddField(QStringLiteral("TTMFilterItemField_String"), QStringLiteral("FTaskName")));
        // No task has "zzz" in its name. If this filter were applied, even the first case, without
        // options, would come out empty.
        name->SetText(QStringLiteral("zzz"));
    });

    struct Case {
        QStringList options;
        QStringList names;
    };
    const QString weekly = QStringLiteral("Weekly Report"), plan = QStringLiteral("Plan budget"),
                  water = QStringLiteral("Water plants"), read = QStringLiteral("Read report drafts");
    // Values of one option widen the list and different options narrow it. "Work" also takes in
    // the task under Reports. For "this week" with --done no, 10 May lies in the week before and
    // the task of 14 May is done, which leaves "Weekly Report". In the last case --priority
    // replaces the priorities of the preset; joined with them, Normal would match nothing.
    const Case cases[] = {
        {{}, {weekly, plan, water, read}},
        {{QStringLiteral("--name"), QStringLiteral("REP")}, {weekly, read}},
        {{QStringLiteral("--status"), QStringLiteral("created")}, {plan, read}},
        {{QStringLiteral("--status"), QStringLiteral("1"), QStringLiteral("--status"), QStringLiteral("Ok")},
         {weekly, water}},
        {{QStringLiteral("--priority"), QStringLiteral("low"), QStringLiteral("--priority"), QStringLiteral("High")},
         {weekly, plan}},
        {{QStringLiteral("--category"), QStringLiteral("Work")}, {weekly, plan}},
        {{QStringLiteral("--category"), QStringLiteral("Reports")}, {weekly}},
        {{QStringLiteral("--done"), QStringLiteral("yes")}, {water}},
        {{QStringLiteral("--done"), QStringLiteral("no"), QStringLiteral("--due"), QStringLiteral("this week")},
         {weekly}},
        {{QStringLiteral("--due"), QStringLiteral("Tomorrow")}, {weekly}},
        {{QStringLiteral("--due"), QStringLiteral("yesterday")}, {water}},
        {{QStringLiteral("--due-before"), QStringLiteral("2024-05-15"), QStringLiteral("--done"),
          QStringLiteral("no")},
         {plan}},
        {{QStringLiteral("--preset"), QStringLiteral("hot")}, {weekly}},
        {{QStringLiteral("--preset"), QStringLiteral("Hot"), QStringLiteral("--priority"), QStringLiteral("Normal")},
         {water, read}},
    };
    // Each option set runs twice, once for the names and once for --count, so the two ways of
    // output cannot drift apart.
    for (const Case& c : cases) {
        const TRun run = Run(QStringList{QStringLiteral("list"), path, QStringLiteral("--json")} + c.options);
        const std::string what = c.options.join(QLatin1Char(' ')).toStdString();
        // Stops at a failed run: its empty output would otherwise be read as an empty list and
        // hide the message.
        ASSERT_EQ(run.exitCode, 0) << what << run.err.toStdString();
        EXPECT_EQ(Names(run.out), c.names) << what;
        const TRun count = Run(QStringList{QStringLiteral("list"), path, QStringLiteral("--count")} + c.options);
        EXPECT_EQ(count.out, QString::number(c.names.size()) + QLatin1Char('\n')) << what;
    }

    // Dates as yyyy-mm-dd hh:mm whatever the locale.
    const TRun table = Run({QStringLiteral("list"), path, QStringLiteral("--category"), QStringLiteral("Home"),
                            QStringLiteral("--columns"), QStringLiteral("done,name,priority,due,status,complete,category")});
    // The text is compared to the space. A column is as wide as its longest cell plus two spaces,
    // so Name takes 18 + 2 = 20 characters. A missing due date still takes up its column, and
    // nothing is padded after the last one.
    EXPECT_EQ(table.out,
              QStringLiteral("Done  Name                Priority  Due Date&Time     Status   Complete  Category\n"
                             "x     Water plants        Normal    2024-05-14 08:00  Ok       100 %     Home\n"
                             "      Read report drafts  Normal                      Created  0 %       Home\n"));
}

// Unlike add and move, list makes no category for a name it does not know; it reports the name
// instead. For presets the message says there are none at all, because this database has no
// preset.
TEST_F(CliTest, ListRefusesNamesItDoesNotKnow)
{
    const QString path = NewDatabase();
    const TRun category = Run({QStringLiteral("list"), path, QStringLiteral("--category"), QStringLiteral("Nowhere")});
    EXPECT_EQ(category.exitCode, 1);
    EXPECT_TRUE(category.err.contains(QStringLiteral("No category is named 'Nowhere'."))) << category.err.toStdString();
    const TRun preset = Run({QStringLiteral("list"), path, QStringLiteral("--preset"), QStringLiteral("Hot")});
    EXPECT_EQ(preset.exitCode, 1);
    // Only part of the message is compared, which leaves its wording around these words free to
    // change.
    EXPECT_TRUE(preset.err.contains(QStringLiteral("no filter presets"))) << preset.err.toStdString();
}

// A single task just becomes done. A repeating one moves to its next date and stays open, while
// the finished occurrence is kept as a separate task.
TEST_F(CliTest, DoneCompletesATaskAndMovesARepeatingOneOn)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    QString single, daily;
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMCategory* category = k.CategoryManager()->Root()->Child(0);
        single = NewTask(k, QStringLiteral("Once"), category)->GetIdText();
        ITMTask* repeating = NewTask(k, QStringLiteral("Stand-up"), category);
        MakeDaily(repeating, 0);
        daily = repeating->GetIdText();
    });
    // Ids are accepted without braces and in lower case too.
    QString bare = single.mid(1, 36).toLower();
    // The id text is 38 characters: a brace, 32 digits with 4 hyphens, and a brace. mid(1, 36)
    // drops the two braces.
    EXPECT_EQ(Run({QStringLiteral("done"), path, bare}).exitCode, 0);
    EXPECT_EQ(Run({QStringLiteral("done"), path, daily}).exitCode, 0);

    const QJsonObject dump = Dump(path);
    const QJsonArray tasks = dump.value(QStringLiteral("tasks")).toArray();
    // Two tasks went in; the third is the record that completing "Stand-up" added at the end.
    ASSERT_EQ(tasks.size(), 3);
    const QJsonObject once = TaskOf(dump, single);
    EXPECT_TRUE(once.value(QStringLiteral("done")).toBool());
    EXPECT_EQ(once.value(QStringLiteral("status")).toInt(), 5);
    EXPECT_EQ(once.value(QStringLiteral("complete")).toInt(), 100);
    const QJsonObject series = TaskOf(dump, daily);
    // The series counts on from its own due date and not from today: on the 15th the occurrence of
    // the 16th is completed, and the next one is the 17th.
    EXPECT_FALSE(series.value(QStringLiteral("done")).toBool());
    EXPECT_EQ(series.value(QStringLiteral("due_date")).toString(), QStringLiteral("2024-05-17T09:00:00.000"));
    // The finished occurrence stays as a done task of its own.
    const QJsonObject record = tasks.at(2).toObject();
    EXPECT_EQ(record.value(QStringLiteral("name")).toString(), QStringLiteral("Stand-up"));
    EXPECT_TRUE(record.value(QStringLiteral("done")).toBool());
    // The same value the add test expects for a plain task, so the record does not carry on the
    // daily series. Its due date is still the old one, 16 May.
    EXPECT_EQ(record.value(QStringLiteral("recurrence_kind")).toInt(), 5);
    EXPECT_EQ(record.value(QStringLiteral("due_date")).toString(), QStringLiteral("2024-05-16T09:00:00.000"));

    // A task that is already done is left as it is, and the user is told so.
    const QByteArray before = Bytes(path);
    const TRun again = Run({QStringLiteral("done"), path, single});
    // Exit code 1 although the task is in the wanted state: a command that changes nothing does
    // not count as a success.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("Task 'Once' is already done; nothing was changed."))) << again.err.toStdString();
    EXPECT_EQ(again.out, QString());
    EXPECT_EQ(Bytes(path), before);
}

// Ids are checked before anything is deleted, and a move may bring its category into being.
TEST_F(CliTest, DeleteAndMoveChangeOnlyTheNamedTasks)
{
    const QString path = NewDatabase();
    const QString a = Add(path, {QStringLiteral("--name"), QStringLiteral("A")});
    const QString b = Add(path, {QStringLiteral("--name"), QStringLiteral("B")});
    const QString c = Add(path, {QStringLiteral("--name"), QStringLiteral("C")});

    // One unknown id: nothing is deleted.
    const QByteArray before = Bytes(path);
    // A valid id stands first on purpose. A tool that deleted as it read along would have lost A
    // before it met the unknown id.
    const TRun unknown = Run({QStringLiteral("delete"), path, a, QStringLiteral("{00000000-0000-0000-0000-000000000001}")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("No task has the id"))) << unknown.err.toStdString();
    EXPECT_EQ(Bytes(path), before);

    // A is named twice, which is no error: the second mention must not be reported as unknown
    // after the first one is gone.
    EXPECT_EQ(Run({QStringLiteral("delete"), path, a, c, a}).exitCode, 0);
    EXPECT_EQ(Run({QStringLiteral("move"), path, b, QStringLiteral("--category"), QStringLiteral("Errands")}).exitCode,
              0);
    const QJsonObject dump = Dump(path);
    const QJsonArray tasks = dump.value(QStringLiteral("tasks")).toArray();
    // A and C are deleted, so B is at index 0 for the checks that follow.
    ASSERT_EQ(tasks.size(), 1);
    const QJsonArray categories = dump.value(QStringLiteral("categories")).toArray();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories.at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Errands"));
    EXPECT_EQ(tasks.at(0).toObject().value(QStringLiteral("category_id")),
              categories.at(1).toObject().value(QStringLiteral("id")));
    // Moving into an existing category makes no new one.
    EXPECT_EQ(Run({QStringLiteral("move"), path, b, QStringLiteral("--category"), QStringLiteral("My Tasks")}).exitCode,
              0);
    // "My Tasks" is the category the database began with. Errands stays as well, although its only
    // task has left it.
    EXPECT_EQ(Dump(path).value(QStringLiteral("categories")).toArray().size(), 2);
}

// The output is one date a line, a blank line, then the rule in words. The checks start at the top
// and run through the blank line, so one date too many makes them fail.
TEST_F(CliTest, OccurrencesListTheSeriesAndDescribeTheRule)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    QString id, once;
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMCategory* category = k.CategoryManager()->Root()->Child(0);
        ITMTask* task = NewTask(k, QStringLiteral("Stand-up"), category);
        // Ends after three occurrences, so the list without --count comes to a stop by itself: 16,
        // 17 and 18 May.
        MakeDaily(task, 3);
        id = task->GetIdText();
        ITMTask* single = NewTask(k, QStringLiteral("Dentist"), category);
        single->SetHasDueDate(true);
        single->SetDueDate(Dt(2024, 6, 3, 14, 30));
        once = single->GetIdText();
    });
    const TRun all = Run({QStringLiteral("occurrences"), path, id});
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_TRUE(all.out.startsWith(QStringLiteral("2024-05-16 09:00\n2024-05-17 09:00\n2024-05-18 09:00\n\n")))
        << all.out.toStdString();
    EXPECT_TRUE(all.out.contains(QStringLiteral("Start at"))) << all.out.toStdString();
    EXPECT_TRUE(all.out.contains(QStringLiteral("will be finished after 3 repeats"))) << all.out.toStdString();

    // --count limits how many dates are shown; here it cuts the three of the series to two.
    const TRun two = Run({QStringLiteral("occurrences"), path, id, QStringLiteral("--count"), QStringLiteral("2")});
    EXPECT_TRUE(two.out.startsWith(QStringLiteral("2024-05-16 09:00\n2024-05-17 09:00\n\n"))) << two.out.toStdString();

    const TRun single = Run({QStringLiteral("occurrences"), path, once});
    // A task that does not repeat has its own due date as its only occurrence.
    EXPECT_TRUE(single.out.startsWith(QStringLiteral("2024-06-03 14:30\n\n"))) << single.out.toStdString();
}

// With the clock at 10:30, two alarms are past and one is still to come. The run has to print the
// two, switch them off in the file and leave the third armed.
TEST_F(CliTest, RemindFiresDueRemindersOnceAndSavesTheDisarmedAlarms)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    QString now, later, before;
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMCategory* category = k.CategoryManager()->Root()->Child(0);
        // The date and the time of a reminder are separate fields, so one moment is split in two.
        // RecomputeAlarm comes last because it has to see the finished settings.
        auto remindAt = [&](const QString& name, TDateTime at) {
            ITMTask* task = NewTask(k, name, category);
            task->SetReminderOn(true);
            task->SetReminderKind(ReminderKind::At);
            task->SetReminderDate(DateUtil::DateOf(at));
            task->SetReminderTime(DateUtil::TimeOf(at));
            task->RecomputeAlarm();
            return task;
        };
        now = remindAt(QStringLiteral("Call Ann"), Dt(2024, 5, 15, 10, 0))->GetIdText();
        later = remindAt(QStringLiteral("Leave"), Dt(2024, 5, 15, 17, 0))->GetIdText();
        // Two hours before a due date at noon.
        ITMTask* due = NewTask(k, QStringLiteral("Lunch talk"), category);
        // The alarm is worked out from the due date: 12:00 less 2 hours is 10:00, half an hour
        // before the clock, so this one fires as well.
        due->SetHasDueDate(true);
        due->SetDueDate(Dt(2024, 5, 15, 12, 0));
        due->SetReminderOn(true);
        due->SetReminderKind(ReminderKind::Before);
        due->SetReminderBeforeUnit(ReminderUnit::Hours);
        due->SetReminderBeforeValue(2);
        due->RecomputeAlarm();
        before = due->GetIdText();
    });
    const TRun first = Run({QStringLiteral("remind"), path});
    EXPECT_EQ(first.exitCode, 0);
    // The middle column is the due date, with "-" for a task that has none. It is not the alarm
    // time: "Lunch talk" shows 12:00 though its alarm was at 10:00.
    EXPECT_EQ(first.out, QStringLiteral("%1  -  Call Ann\n%2  2024-05-15 12:00  Lunch talk\n").arg(now, before));
    const QJsonObject dump = Dump(path);
    EXPECT_FALSE(TaskOf(dump, now).value(QStringLiteral("reminder_on")).toBool());
    EXPECT_TRUE(TaskOf(dump, later).value(QStringLiteral("reminder_on")).toBool());

    // A reminder fires once.
    const QByteArray saved = Bytes(path);
    const TRun second = Run({QStringLiteral("remind"), path});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.isEmpty());
    // With nothing to fire there is nothing to disarm, and the file has to stay as the first run
    // left it.
    EXPECT_EQ(Bytes(path), saved);

    // Moves the clock for the runs that follow to half a minute past the last alarm. Only "Leave"
    // may come out; the two from before stay silent.
    Now = QStringLiteral("2024-05-15 17:00:30");
    EXPECT_EQ(Run({QStringLiteral("remind"), path}).out, QStringLiteral("%1  -  Leave\n").arg(later));
}

TEST_F(CliTest, PasswdProtectsAndClearsTheDatabase)
{
    const QString path = NewDatabase();
    // Passwords are lower case, as the windows' password boxes make them.
    TRun set = Run({QStringLiteral("passwd"), path}, "Secret\nsecret\n");
    // "Secret" and "secret" pass as the same password because both are made lower case before they
    // are compared.
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(Run({QStringLiteral("info"), path}).exitCode, 3);
    const QString passwordFile = FilePath(QStringLiteral("pw.txt"));
    // Capitals and a line end in the file: the first must be made lower case and the second cut
    // off, or the password would not fit.
    ASSERT_TRUE(WriteBytes(passwordFile, "SECRET\n"));
    const TRun info = Run({QStringLiteral("info"), path, QStringLiteral("--password-file"), passwordFile});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Password protected: yes")));

    // A new password, after the current one on standard input.
    set = Run({QStringLiteral("passwd"), path, QStringLiteral("--password-stdin")}, "secret\nother\nother\n");
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    // The old password must stop working as soon as the new one is set, so both are tried.
    EXPECT_EQ(Run({QStringLiteral("info"), path, QStringLiteral("--password-stdin")}, "secret\n").exitCode, 3);
    EXPECT_EQ(Run({QStringLiteral("info"), path, QStringLiteral("--password-stdin")}, "other\n").exitCode, 0);

    // Clearing takes the current password only; there is no new one to type twice.
    const TRun clear = Run({QStringLiteral("passwd"), path, QStringLiteral("--clear"), QStringLiteral("--password-stdin")},
                           "other\n");
    ASSERT_EQ(clear.exitCode, 0) << clear.err.toStdString();
    const TRun open = Run({QStringLiteral("info"), path});
    EXPECT_EQ(open.exitCode, 0);
    EXPECT_TRUE(open.out.contains(QStringLiteral("Password protected: no")));
}

// The four inputs are a pair that differs, an empty password, a missing second line and a pair of
// 16 letters. The last pair matches and is not empty, so it is its length that is refused.
TEST_F(CliTest, PasswdRefusesABadNewPasswordAndWritesNothing)
{
    const QString path = NewDatabase();
    const QByteArray before = Bytes(path);
    const QByteArray inputs[] = {"one\ntwo\n", "\n\n", "only once\n", "abcdefghijklmnop\nabcdefghijklmnop\n"};
    for (const QByteArray& input : inputs) {
        const TRun run = Run({QStringLiteral("passwd"), path}, input);
        EXPECT_EQ(run.exitCode, 1) << input.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Invalid Password"))) << run.err.toStdString();
    }
    // Compared once after the loop; a password set by any of the inputs would have changed the
    // file.
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(CliTest, UpgradeRewritesAnOlderFormatOnce)
{
    // The fixture writes the old format directly, since the tool's own new command makes files of
    // version 21.
    fixture::Database db;
    db.categories = {fixture::Category{QStringLiteral("{A0000000-0000-0000-0000-000000000001}"), QStringLiteral("Old")}};
    const QString path = FilePath(QStringLiteral("old.tvdb"));
    ASSERT_TRUE(WriteBytes(path, fixture::Write(db, 13)));
    const TRun first = Run({QStringLiteral("upgrade"), path});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("%1: format version 13 rewritten as format version 21.\n").arg(path));
    // The file starts with its format version as a 32-bit little-endian number. Reading it here
    // shows that the file itself was rewritten and not just the message printed.
    EXPECT_EQ(qFromLittleEndian<qint32>(Bytes(path).constData()), 21);
    // Nothing left to change: said so, exit code 1.
    const TRun second = Run({QStringLiteral("upgrade"), path});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, QString());
    EXPECT_TRUE(second.err.contains(QStringLiteral("%1 already has format version 21.").arg(path))) << second.err.toStdString();
    // The content has to survive the change of format: the one category still has its name.
    EXPECT_EQ(Dump(path).value(QStringLiteral("categories")).toArray().at(0).toObject().value(QStringLiteral("name")),
              QStringLiteral("Old"));
}
