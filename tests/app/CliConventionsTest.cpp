// The conventions of the tool that every command shares: ids by any unique
// beginning, date arguments, help and suggestions, confirmations and
// --quiet, "-" for standard input and output, the default database, the
// sorted and narrowed table, and passwords typed without echo.
#include "CliTestSupport.h"

#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/TMApplicationPropManager.h"
#include "support/TestSupport.h"

#include <QFile>

using cli_test::CliTest;
using cli_test::TRun;
using testing_support::Dt;

namespace {

// The id is given by the caller, because these tests are about how ids begin and need to know
// their digits. The task always gets a due date; a caller that wants none clears the flag
// afterwards.
ITMTask* NewTask(TTMFacade& kernel, const QString& id, const QString& name, TDateTime due)
{
    ITMTask* task = kernel.Tasks()->NewTask();
    task->SetIdText(id);
    task->SetName(name);
    task->SetCategory(kernel.CategoryManager()->Root()->Child(0));
    task->SetHasDueDate(true);
    task->SetDueDate(due);
    return task;
}

// Blank lines are dropped, so the result counts lines with text and cannot show whether an empty
// one was printed.
QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// The tasks share digits step by step: two begin with AB and part at the third digit, the third
// begins with CD. Each has a due date of its own, which tells the cases which task was found.
TEST_F(CliTest, AnyUniqueBeginningOfAnIdNamesTheTask)
{
    const QString path = FilePath(QStringLiteral("ids.tvdb"));
    MakeDatabase(path, [](TTMFacade& k) {
        NewTask(k, QStringLiteral("{AB120000-0000-0000-0000-000000000001}"), QStringLiteral("First"), Dt(2024, 6, 1, 8, 0));
        NewTask(k, QStringLiteral("{AB340000-0000-0000-0000-000000000002}"), QStringLiteral("Second"), Dt(2024, 6, 2, 8, 0));
        NewTask(k, QStringLiteral("{CD000000-0000-0000-0000-000000000003}"), QStringLiteral("Third"), Dt(2024, 6, 3, 8, 0));
        ITMResource* ann = k.ResourceManager()->NewResource();
        ann->SetIdText(QStringLiteral("{EE000000-0000-0000-0000-000000000001}"));
        ann->SetName(QStringLiteral("Ann"));
        ITMResource* bob = k.ResourceManager()->NewResource();
        bob->SetIdText(QStringLiteral("{EE100000-0000-0000-0000-000000000002}"));
        bob->SetName(QStringLiteral("Bob"));
        // The first task goes to Ann and the other two to Bob, so both resources have something to
        // do.
        for (int i = 0; i < k.Tasks()->Count(); ++i)
            k.AssignmentManager()->Assign(k.Tasks()->GetTask(i), i == 0 ? ann : bob);
    });
    struct Case {
        const char* id;
        int exitCode;
        const char* firstLine;  // of occurrences on success, of the message otherwise
    };
    // Case, braces and hyphens do not count: "{c" has an opening brace only, and "ab12-0000" has
    // its hyphen where the full id has none. "ab5" is a proper beginning that no task has, while
    // "xyz" is not made of hex digits and gets another message. An empty text must not match every
    // task.
    const Case cases[] = {
        {"ab1", 0, "2024-06-01 08:00"},
        {"AB34", 0, "2024-06-02 08:00"},
        {"{c", 0, "2024-06-03 08:00"},
        {"ab12-0000", 0, "2024-06-01 08:00"},
        {"{CD000000-0000-0000-0000-000000000003}", 0, "2024-06-03 08:00"},
        {"cd000000000000000000000000000003", 0, "2024-06-03 08:00"},
        {"ab", 1, "The id 'ab' is ambiguous: 2 tasks begin with it; give more digits."},
        {"ab5", 1, "No task has the id 'ab5'."},
        {"xyz", 1, "'xyz' is not a task id"},
        {"", 1, "'' is not a task id"},
    };
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        // occurrences serves as the probe because it changes nothing and prints the due date,
        // which differs for each task.
        const TRun run = Run({QStringLiteral("occurrences"), path, id, QStringLiteral("--count"), QStringLiteral("1")});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.id << run.err.toStdString();
        // value(0) gives an empty string when nothing was printed, so the check fails with its
        // message instead of reading past the list.
        const QString first = Lines(c.exitCode == 0 ? run.out : run.err).value(0);
        EXPECT_TRUE(first.contains(QString::fromLatin1(c.firstLine))) << c.id << ": " << first.toStdString();
    }
    // The ambiguous prefix lists whom it could mean.
    const TRun ambiguous = Run({QStringLiteral("done"), path, QStringLiteral("ab")});
    // Full ids with their names, so the user can pick the right one and add a digit. "Third" does
    // not begin with "ab" and must stay out.
    EXPECT_TRUE(ambiguous.err.contains(QStringLiteral("{AB120000-0000-0000-0000-000000000001}  First")));
    EXPECT_TRUE(ambiguous.err.contains(QStringLiteral("{AB340000-0000-0000-0000-000000000002}  Second")));
    EXPECT_FALSE(ambiguous.err.contains(QStringLiteral("Third")));

    // Resources the same way; the page goes to standard output.
    const TRun ann = Run({QStringLiteral("todo-html"), path, QStringLiteral("ee0"), QStringLiteral("-")});
    EXPECT_EQ(ann.exitCode, 0) << ann.err.toStdString();
    EXPECT_TRUE(ann.out.contains(QStringLiteral("To Do List for 'Ann'")));
    // One digit fewer than above and the brace in front: now both Ann and Bob fit, and no page is
    // written.
    const TRun both = Run({QStringLiteral("todo-html"), path, QStringLiteral("{ee"), QStringLiteral("-")});
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_TRUE(both.err.contains(QStringLiteral("2 resources begin with it"))) << both.err.toStdString();

    // The table's short ids are as long as it takes to tell the tasks apart.
    const TRun table = Run({QStringLiteral("list"), path, QStringLiteral("--columns"), QStringLiteral("id,name")});
    // Three digits would be enough to tell these apart (ab1, ab3, cd0), but six are shown, so a
    // short id does not go below that length here.
    EXPECT_EQ(table.out, QStringLiteral("Id      Name\n"
                                        "ab1200  First\n"
                                        "ab3400  Second\n"
                                        "cd0000  Third\n"));
}

// Follows the other direction from the test above: ids that agree for longer than six digits have
// to be shown with more.
TEST_F(CliTest, ShortIdsGrowUntilTheyAreUnique)
{
    const QString path = FilePath(QStringLiteral("close.tvdb"));
    MakeDatabase(path, [](TTMFacade& k) {
        // The first nine digits are the same, 12345678 and 9; the tenth is A or B. Ten digits are
        // therefore needed, and the hyphen after the eighth is left out.
        NewTask(k, QStringLiteral("{12345678-9A00-0000-0000-000000000001}"), QStringLiteral("One"), Dt(2024, 6, 1));
        NewTask(k, QStringLiteral("{12345678-9B00-0000-0000-000000000002}"), QStringLiteral("Two"), Dt(2024, 6, 1));
    });
    const TRun table = Run({QStringLiteral("list"), path, QStringLiteral("--columns"), QStringLiteral("id")});
    EXPECT_EQ(table.out, QStringLiteral("Id\n123456789a\n123456789b\n"));
    // mid(1) skips the heading. What the table shows must be accepted as an argument again, or a
    // copied short id would be of no use.
    for (const QString& shortId : Lines(table.out).mid(1))
        EXPECT_EQ(Run({QStringLiteral("occurrences"), path, shortId}).exitCode, 0) << shortId.toStdString();
}

TEST_F(CliTest, DateArgumentsCountFromTheToolsClock)
{
    // Wednesday, 15 May 2024, 10:30.
    const QString path = NewDatabase();
    struct Case {
        const char* text;
        const char* due;  // as the dump writes it; null: refused
    };
    // A day without a time means midnight. Weekdays look ahead from Wednesday the 15th: "fri" is
    // the 17th, "mon" the 20th, and "wednesday" is seven days on. "+2w" is the 29th. "now" brings
    // its own time, so "now 10:00" is refused, as are 25 o'clock and 30 February, a day that even
    // the leap year 2024 lacks.
    const Case cases[] = {
        {"2024-06-01", "2024-06-01T00:00:00.000"},
        {"2024-06-01 08:15", "2024-06-01T08:15:00.000"},
        {"today", "2024-05-15T00:00:00.000"},
        {"Tomorrow 9:30", "2024-05-16T09:30:00.000"},
        {"yesterday 23:59", "2024-05-14T23:59:00.000"},
        {"now", "2024-05-15T10:30:00.000"},
        {"fri", "2024-05-17T00:00:00.000"},
        {"wednesday", "2024-05-22T00:00:00.000"},  // the next one, never today
        {"mon 07:00", "2024-05-20T07:00:00.000"},
        {"+3d", "2024-05-18T00:00:00.000"},
        {"+2w 12:00", "2024-05-29T12:00:00.000"},
        {"-1d", "2024-05-14T00:00:00.000"},
        {"someday", nullptr},
        {"+3x", nullptr},
        {"tomorrow 25:00", nullptr},
        {"2024-02-30", nullptr},
        {"now 10:00", nullptr},
        {"we", nullptr},  // too short to be a weekday
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        // The accepted dates go on adding tasks to the same database; each is found again by the
        // id add prints.
        const TRun run = Run({QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("Task"), QStringLiteral("--due"), text});
        if (!c.due) {
            EXPECT_EQ(run.exitCode, 1) << c.text;
            // The message lists the forms that are allowed, and the check takes in the start of
            // that list.
            EXPECT_TRUE(run.err.contains(QStringLiteral("is not a date; use yyyy-mm-dd, today"))) << c.text << run.err.toStdString();
            continue;
        }
        // An ASSERT, because the output of a failed add holds no id for the lookup in the next
        // line.
        ASSERT_EQ(run.exitCode, 0) << c.text << run.err.toStdString();
        // add ends the id with a line break, which trimmed() takes off.
        const QJsonObject task = TaskOf(Dump(path), run.out.trimmed());
        EXPECT_EQ(task.value(QStringLiteral("due_date")).toString(), QString::fromLatin1(c.due)) << c.text;
    }
}

// The command names are read from the general help itself, so a command listed there without a
// help page of its own makes the test fail.
TEST_F(CliTest, EveryCommandHasItsOwnHelp)
{
    const TRun general = Run({QStringLiteral("help")});
    ASSERT_EQ(general.exitCode, 0);
    EXPECT_EQ(Run({QStringLiteral("-h")}).out, general.out);
    // The command names are the first word of the lines between "Commands:" and the blank line.
    const QString commandList = general.out.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList names;
    for (const QString& line : Lines(commandList))
        names.append(line.trimmed().section(QLatin1Char(' '), 0, 0));
    // Guards the loop below: if the heading "Commands:" changed, the list would be empty and the
    // loop would pass without checking anything.
    ASSERT_GE(names.size(), 16);
    for (const QString& name : names) {
        const TRun help = Run({QStringLiteral("help"), name});
        const std::string what = name.toStdString();
        EXPECT_EQ(help.exitCode, 0) << what;
        // The space after the name matters: it keeps the page of a command with a longer name from
        // passing for this one.
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tarvo %1 ").arg(name))) << what << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("\nOptions:\n"))) << what;
        EXPECT_TRUE(help.out.contains(QStringLiteral("  --quiet "))) << what;
        // Help wins over everything else on the line: no file is needed or touched.
        EXPECT_EQ(Run({name, QStringLiteral("--help")}).out, help.out) << what;
        // The file does not exist. A command that opened it before looking for -h would report an
        // error instead of the help.
        EXPECT_EQ(Run({name, QStringLiteral("no-such.tvdb"), QStringLiteral("-h")}).out, help.out) << what;
    }
    const TRun listHelp = Run({QStringLiteral("help"), QStringLiteral("list")});
    EXPECT_TRUE(listHelp.out.contains(QStringLiteral("  --sort FIELD[,FIELD]  "))) << listHelp.out.toStdString();

    const TRun version = Run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The version has four numbers, and the format number stands beside it. The pattern leaves the
    // values open, so a release does not break the test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tarvo \\d+\\.\\d+\\.\\d+\\.\\d+ \\(database format \\d+\\)\n$"))
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();
}

TEST_F(CliTest, AMistypedCommandOrOptionGetsASuggestionNotTheManual)
{
    const QString path = NewDatabase();
    struct Case {
        QStringList args;
        const char* message;
    };
    // Two letters swapped, one left out or the beginning of a longer name still find a suggestion.
    // "--sor=due" must be cut at the equals sign before it is compared. "frobnicate" and
    // "--colour" resemble nothing; the line break straight after the full stop in their messages
    // shows that no guess follows.
    const Case cases[] = {
        {{QStringLiteral("lsit")}, "tarvo: unknown command 'lsit'. Did you mean 'list'?"},
        {{QStringLiteral("dmup"), path}, "unknown command 'dmup'. Did you mean 'dump'?"},
        {{QStringLiteral("export")}, "Did you mean 'export-csv'?"},
        {{QStringLiteral("help"), QStringLiteral("remnd")}, "Did you mean 'remind'?"},
        {{QStringLiteral("frobnicate")}, "tarvo: unknown command 'frobnicate'.\n"},
        {{QStringLiteral("list"), path, QStringLiteral("--stauts"), QStringLiteral("Ok")},
         "Unknown option --stauts. Did you mean --status?"},
        {{QStringLiteral("list"), path, QStringLiteral("--sor=due")}, "Did you mean --sort?"},
        {{QStringLiteral("add"), path, QStringLiteral("--nmae"), QStringLiteral("x")}, "Did you mean --name?"},
        {{QStringLiteral("list"), path, QStringLiteral("-x")}, "Unknown option -x"},
        {{QStringLiteral("list"), path, QStringLiteral("--colour"), QStringLiteral("red")}, "Unknown option --colour.\n"},
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.args);
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, 1) << what;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << what << "\n" << run.err.toStdString();
        // Three lines with text at most, blank ones not counted: enough for a message and a hint,
        // too few for the manual.
        EXPECT_LE(Lines(run.err).size(), 3) << what << "\n" << run.err.toStdString();
        EXPECT_EQ(run.out, QString()) << what;
    }
}

// A command that changes something says so in one line on standard output. One that finds nothing
// to change says that on standard error and fails, and --quiet silences the confirmation.
TEST_F(CliTest, EachChangeIsConfirmedInOneLineUnlessQuiet)
{
    const QString path = NewDatabase();
    const QString plants = Add(path, {QStringLiteral("--name"), QStringLiteral("Water the plants")});
    const QString a = Add(path, {QStringLiteral("--name"), QStringLiteral("A")});
    const QString b = Add(path, {QStringLiteral("--name"), QStringLiteral("B")});
    const QString c = Add(path, {QStringLiteral("--name"), QStringLiteral("C")});
    const QString d = Add(path, {QStringLiteral("--name"), QStringLiteral("D")});
    struct Case {
        QStringList args;
        int exitCode;
        const char* out;
        const char* err;
    };
    // The order counts, since each case works on what the ones before it left. The second done
    // fails because the first succeeded, and the second move because A is in Errands by then.
    // Three ids give "Deleted 3 tasks." while a single one is named. D is completed and deleted
    // without a word.
    const Case cases[] = {
        {{QStringLiteral("done"), path, plants}, 0, "Completed task 'Water the plants'.\n", ""},
        {{QStringLiteral("done"), path, plants}, 1, "", "Task 'Water the plants' is already done; nothing was changed."},
        {{QStringLiteral("move"), path, a, QStringLiteral("--category"), QStringLiteral("Errands")}, 0,
         "Moved task 'A' to category 'Errands'.\n", ""},
        {{QStringLiteral("move"), path, a, QStringLiteral("--category"), QStringLiteral("Errands")}, 1, "",
         "Task 'A' is already in category 'Errands'; nothing was changed."},
        {{QStringLiteral("delete"), path, a, b, c}, 0, "Deleted 3 tasks.\n", ""},
        {{QStringLiteral("done"), path, d, QStringLiteral("--quiet")}, 0, "", ""},
        {{QStringLiteral("delete"), path, d, QStringLiteral("-q")}, 0, "", ""},
        {{QStringLiteral("passwd"), path, QStringLiteral("--clear")}, 1, "", "has no password; nothing was changed."},
        {{QStringLiteral("delete"), path, plants}, 0, "Deleted task 'Water the plants'.\n", ""},
        {{QStringLiteral("new"), FilePath(QStringLiteral("second.tvdb"))}, 0, "Created database ", ""},
    };
    for (const Case& run : cases) {
        // Taken anew for each case, because the successful ones before it have changed the file.
        const QByteArray before = Bytes(path);
        const TRun result = Run(run.args);
        const std::string what = run.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(result.exitCode, run.exitCode) << what << result.err.toStdString();
        // An empty text in the table means that nothing at all may be printed. Otherwise only the
        // beginning is compared, as the line of new goes on after "Created database ".
        EXPECT_TRUE(QString::fromLatin1(run.out).isEmpty() ? result.out.isEmpty()
                                                           : result.out.startsWith(QString::fromLatin1(run.out)))
            << what << ": " << result.out.toStdString();
        // A case with an empty text here asks nothing of standard error, since every string
        // contains the empty one.
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(run.err))) << what << ": " << result.err.toStdString();
        if (run.exitCode != 0) {
            EXPECT_EQ(Bytes(path), before) << what;
        }
    }
    // All five tasks are gone. For D this is the only proof, because its delete was quiet.
    EXPECT_EQ(Dump(path).value(QStringLiteral("tasks")).toArray().size(), 0);
}

// What goes to standard output must be the very bytes that would have gone to a file, and import
// must be able to read them from standard input again.
TEST_F(CliTest, ADashIsStandardOutputForExportsAndStandardInputForImport)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("Pay the rent"), QStringLiteral("--category"), QStringLiteral("Home")});
    // The quotation marks in the name have to be escaped by the CSV export and undone by the
    // import, which the names read back further down show.
    Add(path, {QStringLiteral("--name"), QStringLiteral("Call \"Bo\""), QStringLiteral("--priority"), QStringLiteral("High")});
    for (const char* command : {"export-csv", "export-xml"}) {
        // The command is used as the file's extension, so the two exports do not overwrite each
        // other.
        const QString file = FilePath(QStringLiteral("out.") + QLatin1String(command));
        const TRun toFile = Run({QLatin1String(command), path, file});
        ASSERT_EQ(toFile.exitCode, 0) << command << toFile.err.toStdString();
        const TRun toOut = Run({QLatin1String(command), path, QStringLiteral("-")});
        EXPECT_EQ(toOut.exitCode, 0) << command << toOut.err.toStdString();
        EXPECT_FALSE(toOut.out.isEmpty()) << command;
        // Comparing with the file also rules out a confirmation line mixed into the data.
        EXPECT_EQ(toOut.out.toUtf8(), Bytes(file)) << command;
        // A dash must not be taken for the name of a file to create.
        EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("-")))) << command;
    }
    // The CSV read back from standard input, after the password line.
    const QByteArray csv = Run({QStringLiteral("export-csv"), path, QStringLiteral("-")}).out.toUtf8();
    // A second database, empty at first, so the count "2 new tasks, 2 tasks in all" can only come
    // from the import.
    const QString copy = NewDatabase(QStringLiteral("copy.tvdb"));
    const TRun imported = Run({QStringLiteral("import-csv"), copy, QStringLiteral("-")}, csv);
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("Operation is successfully accomplished: 2 new tasks, 2 tasks in all.\n"));
    QStringList names;
    for (const QJsonValue& task : Dump(copy).value(QStringLiteral("tasks")).toArray())
        names.append(task.toObject().value(QStringLiteral("name")).toString());
    // The order is kept too: the imported tasks stand as they were exported.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Pay the rent"), QStringLiteral("Call \"Bo\"")}));

    const QString third = NewDatabase(QStringLiteral("third.tvdb"));
    ASSERT_EQ(Run({QStringLiteral("passwd"), third}, "pw\npw\n").exitCode, 0);
    // Password and data share one stream. The first line is the password and the rest is the CSV,
    // so reading the password may not swallow anything after its line break.
    const TRun protectedImport =
        Run({QStringLiteral("import-csv"), third, QStringLiteral("-"), QStringLiteral("--password-stdin"), QStringLiteral("-q")},
            "pw\n" + csv);
    EXPECT_EQ(protectedImport.exitCode, 0) << protectedImport.err.toStdString();
    EXPECT_EQ(protectedImport.out, QString());
    // The import was quiet, so its result is counted here: both tasks have arrived.
    EXPECT_EQ(Run({QStringLiteral("list"), third, QStringLiteral("--count"), QStringLiteral("--password-stdin")}, "pw\n").out,
              QStringLiteral("2\n"));
}

// Where the database comes from, strongest first: a file named on the line, TARVO_DB, the last one
// opened in the windows program, then its file history. The test starts with none of them and adds
// one at a time. Each database holds a task that tells which one was read.
TEST_F(CliTest, TheDatabaseMayBeLeftOut)
{
    const QString named = NewDatabase(QStringLiteral("named.tvdb"));
    const QString last = NewDatabase(QStringLiteral("last.tvdb"));
    Add(named, {QStringLiteral("--name"), QStringLiteral("In the named one")});
    Add(last, {QStringLiteral("--name"), QStringLiteral("In the last one")});

    // Neither TARVO_DB nor a file of the windows program: the user is told what to do.
    const TRun none = Run({QStringLiteral("list")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("No database file given"))) << none.err.toStdString();

    // The windows program's last database.
    QDir().mkpath(TarvoHome() + QStringLiteral("/Dsk"));
    {
        // The settings are written by the program's own class, so the tool has to find the entry
        // where the windows program puts it. The block ends the object before the tool runs.
        TTMApplicationPropManager settings;
        settings.SetSettingsFile(TarvoHome() + QStringLiteral("/Dsk/tarvo-desk.dsk"));
        settings.SetSecretKeyFile(TarvoHome() + QStringLiteral("/secret.key"));
        settings.SetLastOpened(last);
        settings.SaveSettings();
    }
    const QStringList nameOnly = {QStringLiteral("--columns"), QStringLiteral("name")};
    EXPECT_EQ(Run(QStringList{QStringLiteral("list")} + nameOnly).out, QStringLiteral("Name\nIn the last one\n"));
    // Without a last database, the newest entry of the file history that still exists.
    {
        // Truncate throws away the settings written above, the last opened database among them, so
        // only the history is left to go by.
        QFile file(TarvoHome() + QStringLiteral("/Dsk/tarvo-desk.dsk"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The newest entry comes first and names a file that was never made. It has to be passed
        // over for the second one.
        file.write(QStringLiteral("[DatabaseFile]\nFileHistory=%1,%2\n")
                       .arg(FilePath(QStringLiteral("deleted.tvdb")), last)
                       .toUtf8());
    }
    EXPECT_EQ(Run(QStringList{QStringLiteral("list")} + nameOnly).out, QStringLiteral("Name\nIn the last one\n"));
    // TARVO_DB before it; a named file before both.
    Env.insert(QStringLiteral("TARVO_DB"), named);
    // The history still names the other database, so this shows that the variable goes first. It
    // stays set for the rest of the test.
    EXPECT_EQ(Run(QStringList{QStringLiteral("list")} + nameOnly).out, QStringLiteral("Name\nIn the named one\n"));
    // A path on the line wins although TARVO_DB points elsewhere.
    EXPECT_EQ(Run(QStringList{QStringLiteral("list"), last} + nameOnly).out, QStringLiteral("Name\nIn the last one\n"));

    // Every kind of command: fixed arguments, any number of them, a file to write.
    const QString id = Add(named, {QStringLiteral("--name"), QStringLiteral("Second")});
    // With no path the first argument is an option, and the task has to land in the database of
    // TARVO_DB; the delete below finds it there.
    const QString other = Run({QStringLiteral("add"), QStringLiteral("--name"), QStringLiteral("Third")}).out.trimmed();
    EXPECT_TRUE(cli_test::IdPattern().match(other).hasMatch()) << other.toStdString();
    // mid(1, 6) skips the brace and takes six digits. The tool must see that this lone argument is
    // an id and not a database.
    EXPECT_EQ(Run({QStringLiteral("done"), id.mid(1, 6)}).exitCode, 0);
    EXPECT_EQ(Run({QStringLiteral("export-csv"), QStringLiteral("-")}).exitCode, 0);
    // Here the number of arguments cannot tell whether the first is a database, as delete takes
    // any number of ids.
    EXPECT_EQ(Run({QStringLiteral("delete"), id.mid(1, 6), other.mid(1, 6)}).out, QStringLiteral("Deleted 2 tasks.\n"));
    EXPECT_EQ(Run({QStringLiteral("delete"), named, QStringLiteral("0000")}).exitCode, 1);
    // The two added tasks are gone and the first is still there, so the failed delete removed
    // nothing.
    EXPECT_EQ(Run(QStringList{QStringLiteral("list"), named} + nameOnly).out, QStringLiteral("Name\nIn the named one\n"));
    // A database is never made where none was named.
    EXPECT_EQ(Run({QStringLiteral("new")}).exitCode, 1);
}

// The tasks are made in an order that fits neither their ids nor their names, so a sort that does
// nothing is noticed.
TEST_F(CliTest, ListSortsAndChoosesItsColumns)
{
    const QString path = FilePath(QStringLiteral("sort.tvdb"));
    MakeDatabase(path, [](TTMFacade& k) {
        ITMTask* b = NewTask(k, QStringLiteral("{20000000-0000-0000-0000-000000000000}"), QStringLiteral("Bravo"), Dt(2024, 6, 3));
        b->SetPriority(TaskPriority::High);
        ITMTask* a = NewTask(k, QStringLiteral("{10000000-0000-0000-0000-000000000000}"), QStringLiteral("alpha"), Dt(2024, 6, 1));
        a->SetPriority(TaskPriority::Low);
        // The due date 0 is only a filler for the helper; the flag cleared on the next line is
        // what leaves Charlie without one.
        ITMTask* c = NewTask(k, QStringLiteral("{30000000-0000-0000-0000-000000000000}"), QStringLiteral("Charlie"), 0);
        c->SetHasDueDate(false);
        c->SetPriority(TaskPriority::High);
        c->SetStatus(TaskStatus::Waiting);
    });
    struct Case {
        const char* sort;
        const char* names;
    };
    // Names are compared without regard to case, or the capitals would come before "alpha". A
    // missing due date counts as the latest, so it moves to the front under "-due". Bravo and
    // Charlie are both High and keep the database's order until a second field decides:
    // "-priority,-name" puts Charlie first. A minus belongs to its own field only, and spaces
    // around fields are ignored.
    const Case cases[] = {
        {nullptr, "Bravo alpha Charlie"},  // the database's order
        {"name", "alpha Bravo Charlie"},
        {"-name", "Charlie Bravo alpha"},
        {"due", "alpha Bravo Charlie"},  // no due date last
        {"-due", "Charlie Bravo alpha"},
        {"priority", "alpha Bravo Charlie"},  // equal ones keep their order
        {"-priority,name", "Bravo Charlie alpha"},
        {"-priority,-name", "Charlie Bravo alpha"},
        {"status,due", "alpha Bravo Charlie"},
        {" -status , name ", "Charlie alpha Bravo"},
    };
    for (const Case& c : cases) {
        QStringList args = {QStringLiteral("list"), path, QStringLiteral("--columns"), QStringLiteral("name")};
        // A null entry means no --sort at all, which is not the same as an empty one.
        if (c.sort)
            args << QStringLiteral("--sort") << QString::fromLatin1(c.sort);
        const TRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << c.sort << run.err.toStdString();
        // mid(1) leaves out the heading; the names are joined with spaces to match the table of
        // cases.
        EXPECT_EQ(Lines(run.out).mid(1).join(QLatin1Char(' ')), QString::fromLatin1(c.names)) << (c.sort ? c.sort : "none");
    }
    // "fullid" gives the whole id under the same heading "Id" as the short one, and column names
    // may be written in any case. The columns come in the order asked for.
    const TRun columns = Run({QStringLiteral("list"), path, QStringLiteral("--columns"), QStringLiteral("fullid,due,Priority"),
                              QStringLiteral("--sort"), QStringLiteral("due")});
    EXPECT_EQ(columns.out, QStringLiteral("Id                                      Due Date&Time     Priority\n"
                                          "{10000000-0000-0000-0000-000000000000}  2024-06-01 00:00  Low\n"
                                          "{20000000-0000-0000-0000-000000000000}  2024-06-03 00:00  High\n"
                                          "{30000000-0000-0000-0000-000000000000}                    High\n"));
    // A comma alone names no field and is refused rather than taken as no sorting. An unknown
    // column is refused even though a known one stands before it.
    const struct {
        QStringList args;
        const char* message;
    } errors[] = {
        {{QStringLiteral("--sort"), QStringLiteral("colour")}, "--sort: unknown field 'colour'"},
        {{QStringLiteral("--sort"), QStringLiteral(",")}, "--sort: name at least one field."},
        {{QStringLiteral("--columns"), QStringLiteral("name,size")}, "--columns: unknown column 'size'"},
    };
    for (const auto& e : errors) {
        const TRun run = Run(QStringList{QStringLiteral("list"), path} + e.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(e.message))) << run.err.toStdString();
    }
}

// The page takes the form of its times from the windows program's settings. The same two efforts
// are printed under each setting and compared to the letter.
TEST_F(CliTest, TheToDoPageWritesEffortsInTheFormTheSettingsChoose)
{
    const QString path = FilePath(QStringLiteral("effort.tvdb"));
    QString resource;
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMTask* task = NewTask(k, QStringLiteral("{10000000-0000-0000-0000-000000000000}"), QStringLiteral("Survey"), Dt(2024, 6, 1));
        // Efforts are in days: 1.5 is 36 hours, or 1 day and 12 hours, and 0.125 is 3 hours. The
        // second is under a day, which shows how each form writes a missing day.
        task->SetEstimatedTime(1.5);
        task->SetActualTime(0.125);
        ITMResource* ann = k.ResourceManager()->NewResource();
        ann->SetName(QStringLiteral("Ann"));
        k.AssignmentManager()->Assign(task, ann);
        resource = ann->GetIdText();
    });
    const QString settingsFile = TarvoHome() + QStringLiteral("/Dsk/tarvo-desk.dsk");
    QDir().mkpath(TarvoHome() + QStringLiteral("/Dsk"));
    struct Case {
        const char* settings;  // null: no settings file
        const char* estimated;
        const char* actual;
    };
    // RoundEA 0 gives days, hours and minutes, with a space in front when there are no days; 1
    // gives hours and minutes; 2 gives days and hours and writes out "0d". No file, no such
    // section and an unknown number all lead to the same form as 1.
    const Case cases[] = {
        {nullptr, "36h 0m", "3h 0m"},
        {"[EMail]\nAttachCSV=0\n", "36h 0m", "3h 0m"},  // no Options section
        {"[Options]\nRoundEA=0\n", "1d 12h 0m", " 3h 0m"},
        {"[Options]\nRoundEA=1\n", "36h 0m", "3h 0m"},
        {"[Options]\nRoundEA=2\n", "1d 12h", "0d 3h"},
        {"[Options]\nRoundEA=7\n", "36h 0m", "3h 0m"},  // no such form: the default
    };
    for (const Case& c : cases) {
        // The file of the case before has to go, or a case without settings would still be read
        // with the old ones.
        QFile::remove(settingsFile);
        if (c.settings) {
            ASSERT_TRUE(WriteBytes(settingsFile, c.settings));
        }
        const TRun run = Run({QStringLiteral("todo-html"), path, resource, QStringLiteral("-")});
        const std::string what = c.settings ? c.settings : "no settings";
        ASSERT_EQ(run.exitCode, 0) << what << run.err.toStdString();
        // One task: caption and value lines, each value on a line of its own.
        const QStringList lines = run.out.split(QRegularExpression(QStringLiteral("\\r?\\n")));
        const qsizetype estimated = lines.indexOf(QStringLiteral("<b>Estimated Time:</b>"));
        const qsizetype actual = lines.indexOf(QStringLiteral("<b>Actual Time:</b>"));
        // indexOf gives -1 for a caption that is not there, and the line three further on would
        // then be an unrelated one, so the test stops here.
        ASSERT_GE(estimated, 0) << what << run.out.toStdString();
        ASSERT_GE(actual, 0) << what;
        // The value stands three lines below its caption, with markup between them. It is not
        // trimmed, since the space before " 3h 0m" is part of the form.
        EXPECT_EQ(lines.value(estimated + 3), QLatin1String(c.estimated)) << what;
        EXPECT_EQ(lines.value(actual + 3), QLatin1String(c.actual)) << what;
    }
}

// Run hands the tool its input redirected, so the prompts need another way in: a script starts the
// tool and is given the password to type.
TEST_F(CliTest, PasswdAsksWithoutEchoOnATerminal)
{
    const QString path = NewDatabase();
    // The script's arguments are the tool, the command with its database, and last the password.
    // The two names in capitals are string literals set by the build and joined with the text
    // beside them.
    const TRun typed = RunProgram(QStringLiteral("/usr/bin/python3"),
                                  {QStringLiteral(TARVO_TESTS_DIR "/app/type_password.py"), QStringLiteral(TARVO_CLI),
                                   QStringLiteral("passwd"), path, QStringLiteral("Secret7")});
    EXPECT_EQ(typed.exitCode, 0) << typed.out.toStdString() << typed.err.toStdString();
    // What the terminal showed: the prompts and the confirmation, never the password.
    EXPECT_TRUE(typed.out.contains(QStringLiteral("New password: "))) << typed.out.toStdString();
    EXPECT_TRUE(typed.out.contains(QStringLiteral("Retype the new password: "))) << typed.out.toStdString();
    EXPECT_TRUE(typed.out.contains(QStringLiteral("Set a new password for"))) << typed.out.toStdString();
    // Any mix of case counts as shown, because the tool makes the password lower case and might
    // print either form.
    EXPECT_FALSE(typed.out.contains(QStringLiteral("Secret7"), Qt::CaseInsensitive)) << typed.out.toStdString();
    // The terminal has its echo back once the tool is done.
    EXPECT_TRUE(typed.out.contains(QStringLiteral("ECHO ON AFTER"))) << typed.out.toStdString();
    // Typed as "Secret7" and stored in lower case, the same as a password that is piped in.
    EXPECT_EQ(Run({QStringLiteral("info"), path, QStringLiteral("--password-stdin")}, "secret7\n").exitCode, 0);
    // A wrong password is tried too, to show that the file is really protected and does not open
    // with just anything.
    EXPECT_EQ(Run({QStringLiteral("info"), path, QStringLiteral("--password-stdin")}, "other\n").exitCode, 3);

    // Not a terminal: two lines of standard input, nothing prompted.
    const TRun piped = Run({QStringLiteral("passwd"), path, QStringLiteral("--password-stdin")}, "secret7\nnew\nnew\n");
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // Prompts in a pipe would only end up in someone's log, so standard error has to stay empty.
    EXPECT_EQ(piped.err, QString());
    // Of the three lines the first was the current password and the other two the new one, which
    // has to open the file now.
    EXPECT_EQ(Run({QStringLiteral("info"), path, QStringLiteral("--password-stdin")}, "new\n").exitCode, 0);
}
