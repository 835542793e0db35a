// `modify`, `reopen` and `show`: changing tasks as the task editor's OK does,
// with one confirmation line per change, and reading one task in full.
#include "CliTestSupport.h"

using cli_test::CliTest;
using cli_test::TRun;

namespace {

// Decodes the narrow literals of the case table as UTF-8. An empty literal gives an empty string,
// so a row without options still goes through Split and adds no arguments.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Turns one table string into an argument list. Spaces part the arguments and underscores stand
// for spaces inside a value: "--status put_on_hold" becomes the two arguments "--status" and "put
// on hold". A value with a real underscore therefore cannot be written in the table.
QStringList Split(const char* options)
{
    // Without SkipEmptyParts an empty string would split into one empty argument, and `add` would
    // receive it as a stray parameter.
    QStringList list = S(options).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The underscores are replaced after the split; done earlier, "put_on_hold" would fall apart
    // into three arguments.
    for (QString& item : list)
        item.replace(QLatin1Char('_'), QLatin1Char(' '));
    return list;
}

}  // namespace

// Runs the rows through up to three commands: `add` with the start options, an optional first
// `modify`, and the `modify` under test. For the fourth row that means open, then 40 % complete,
// then "--status ok", which must end as status 5, 100 % and done.
TEST_F(CliTest, ModifyCouplesStatusCompletionAndDoneAsTheTaskEditorDoes)
{
    struct TCase {
        const char* start;   // options of `add` and of a first `modify` ("-" for none)
        // Use "-" and not an empty string when there is nothing to prepare: an empty one would run
        // `modify` without a field, which exits with 1 and stops the test.
        const char* prepare;
        const char* modify;
        // The values between are 1 open, 2 waiting, 3 put on hold and 4 cancelled, as the rows
        // below pair them with the names.
        int status;  // 0 Created .. 5 Ok
        int complete;
        bool done;
    };
    // The result depends on the earlier state as well as on the new status. On hold keeps a
    // completion of 40 but drops the 100 of a finished task to 0, while reopening a finished task
    // as open leaves 99. Cancelled counts as done with 100, and created goes back to 0. A
    // completion given alone picks the status: 40 means open, 100 means ok.
    const std::vector<TCase> cases = {
        {"", "-", "--status open", 1, 1, false},
        {"", "-", "--complete 40", 1, 40, false},
        {"", "-", "--complete 100", 5, 100, true},
        {"--status open", "--complete 40", "--status ok", 5, 100, true},
        {"--status ok", "-", "--status open", 1, 99, false},
        {"--status open", "--complete 40", "--status put_on_hold", 3, 40, false},
        {"--status ok", "-", "--status put_on_hold", 3, 0, false},
        {"--status open", "--complete 40", "--status cancelled", 4, 100, true},
        {"--status open", "--complete 40", "--status created", 0, 0, false},
        {"--status open", "--complete 40", "--status waiting", 2, 40, false},
        {"", "-", "--status ok --complete 100", 5, 100, true},
    };
    // The rows share one database, but each adds its own task and looks it up by id, so earlier
    // rows do not affect later ones.
    const QString path = NewDatabase();
    for (const TCase& c : cases) {
        // The rows run through the same assertions, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.start) + " / " + c.prepare + " / " + c.modify);
        const QString id = Add(path, QStringList{QStringLiteral("--name"), QStringLiteral("T")} + Split(c.start));
        if (S(c.prepare) != QLatin1String("-")) {
            // An ASSERT, since a failed preparation would leave the task in another state than the
            // row describes and make the checks below meaningless.
            ASSERT_EQ(Run(QStringList{QStringLiteral("modify"), path, id} + Split(c.prepare)).exitCode, 0);
        }
        const TRun run = Run(QStringList{QStringLiteral("modify"), path, id} + Split(c.modify));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Read back from the database after the command has ended, so the checks cover what was
        // stored and not what was reported.
        const QJsonObject task = TaskOf(Dump(path), id);
        EXPECT_EQ(task.value(QStringLiteral("status")).toInt(), c.status);
        EXPECT_EQ(task.value(QStringLiteral("complete")).toInt(), c.complete);
        EXPECT_EQ(task.value(QStringLiteral("done")).toBool(), c.done);
    }
}

// Three ways to give a completion that cannot stand: 50 for a waiting task, 50 together with ok,
// which means 100, and 101, which is above the full 100 %. The pair ok and 100 agrees with itself
// and is accepted in the table above.
TEST_F(CliTest, ModifyRefusesACompletionTheStatusFixesAndWritesNothing)
{
    const QString path = NewDatabase();
    const QString waiting = Add(path, {QStringLiteral("--name"), QStringLiteral("W"), QStringLiteral("--status"),
                                       QStringLiteral("waiting")});
    // Taken after Add, which itself writes the file.
    const QByteArray before = Bytes(path);
    for (const QStringList& options : {QStringList{QStringLiteral("--complete"), QStringLiteral("50")},
                                       QStringList{QStringLiteral("--status"), QStringLiteral("ok"),
                                                   QStringLiteral("--complete"), QStringLiteral("50")},
                                       QStringList{QStringLiteral("--complete"), QStringLiteral("101")}}) {
        SCOPED_TRACE(options.join(QLatin1Char(' ')).toStdString());
        // The same task serves for the three runs; that works because a refused run leaves it
        // waiting.
        const TRun run = Run(QStringList{QStringLiteral("modify"), path, waiting} + options);
        EXPECT_EQ(run.exitCode, 1);
        // Exit code 1 is shared by many errors, so the message must also name the option at fault.
        EXPECT_TRUE(run.err.contains(QStringLiteral("--complete"))) << run.err.toStdString();
    }
    EXPECT_EQ(Bytes(path), before);
}

// One run changes seven fields at once, then three runs that have nothing valid to change must
// fail and leave the file as it was.
TEST_F(CliTest, ModifyConfirmsEachChangeAndFailsWhenNothingChanges)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Water the plants")});
    // The options come in another order than the confirmations, which follow an order of their
    // own: category is given fifth but reported second. A bare number is taken as minutes, so 90
    // is shown as 1.5 hours, while "2h" carries its unit.
    TRun run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--name"), QStringLiteral("Water the roses"),
                    QStringLiteral("--priority"), QStringLiteral("high"), QStringLiteral("--estimated"),
                    QStringLiteral("90"), QStringLiteral("--actual"), QStringLiteral("2h"), QStringLiteral("--category"),
                    QStringLiteral("Garden"), QStringLiteral("--due"), QStringLiteral("2024-05-20 18:00"),
                    QStringLiteral("--note"), QStringLiteral("Rain water\nnot tap")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Compared as a whole to fix the order and the number of lines. The rename comes first and the
    // later lines already use the new name. The note is reported without its text, which may run
    // over several lines.
    EXPECT_EQ(run.out, QStringLiteral("Renamed task 'Water the plants' to 'Water the roses'.\n"
                                      "Changed the category of task 'Water the roses' from My Tasks to Garden.\n"
                                      "Changed the priority of task 'Water the roses' from Normal to High.\n"
                                      "Changed the due date of task 'Water the roses' from none to 2024-05-20 18:00.\n"
                                      "Changed the estimated time of task 'Water the roses' from 0 minutes to 1.5 hours.\n"
                                      "Changed the actual time of task 'Water the roses' from 0 minutes to 2 hours.\n"
                                      "Changed the note of task 'Water the roses'.\n"));
    const QJsonObject task = TaskOf(Dump(path), id);
    EXPECT_EQ(task.value(QStringLiteral("name")).toString(), QStringLiteral("Water the roses"));
    EXPECT_TRUE(task.value(QStringLiteral("has_due_date")).toBool());

    // The same values again: nothing to do, nothing written.
    const QByteArray saved = Bytes(path);
    // The number 3 is another way to write the priority High, which the first run has set, so the
    // comparison must be made on the value and not on the text given.
    run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--priority"), QStringLiteral("3")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("Task 'Water the roses' already has these values; nothing was changed.")));
    EXPECT_EQ(Bytes(path), saved);

    // No field at all is a different error from fields that change nothing, and has its own
    // message.
    run = Run({QStringLiteral("modify"), path, id});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Give at least one field to change."))) << run.err.toStdString();

    // A name of blanks counts as empty.
    run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--name"), QStringLiteral("  ")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("You must fill 'Name'"))) << run.err.toStdString();
    // Covers the two last runs together, as neither may write.
    EXPECT_EQ(Bytes(path), saved);
}

// An unknown id among several stops the whole command, whereas a task that already has the value
// is merely passed over.
TEST_F(CliTest, ModifyChangesSeveralTasksOrNone)
{
    const QString path = NewDatabase();
    const QString a = Add(path, {QStringLiteral("--name"), QStringLiteral("A")});
    const QString b = Add(path, {QStringLiteral("--name"), QStringLiteral("B"), QStringLiteral("--priority"),
                                 QStringLiteral("urgent")});
    const QByteArray before = Bytes(path);
    // The first id is good and its priority would change from Normal to Urgent. The unchanged file
    // shows that the id without a task holds back that change too.
    TRun run = Run({QStringLiteral("modify"), path, a, QStringLiteral("{00000000-0000-0000-0000-000000000000}"),
                    QStringLiteral("--priority"), QStringLiteral("urgent")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Bytes(path), before);

    // One task already as asked: the other is changed and confirmed.
    run = Run({QStringLiteral("modify"), path, a, b, QStringLiteral("--priority"), QStringLiteral("urgent")});
    // Success although B was urgent from the start: the command fails for lack of changes when no
    // task changes, not when one of them stays the same. B gets no confirmation line.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Changed the priority of task 'A' from Normal to Urgent.\n"));
}

// For a repeating task "--status ok" finishes one occurrence instead of the series. The daily task
// due on 16 May moves on to 17 May, and the database holds a second task afterwards.
TEST_F(CliTest, ModifyToDoneCompletesAnOccurrenceOfARepeatingTask)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Stand-up"), QStringLiteral("--due"),
                                  QStringLiteral("2024-05-16 09:00"), QStringLiteral("--repeat"), QStringLiteral("daily")});
    const TRun run = Run({QStringLiteral("modify"), path, id, QStringLiteral("--status"), QStringLiteral("ok")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Completed an occurrence of task 'Stand-up'; it is next due 2024-05-17 09:00.\n"));
    const QJsonArray tasks = Dump(path).value(QStringLiteral("tasks")).toArray();
    ASSERT_EQ(tasks.size(), 2);
    // The original id stays with the task that goes on repeating, so it must not be done.
    EXPECT_FALSE(TaskOf(Dump(path), id).value(QStringLiteral("done")).toBool());
}

// Starts from a task added as ok, so it is done before `reopen` runs for the first time.
TEST_F(CliTest, ReopenUndoesDoneAndRefusesATaskThatIsNotDone)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Report"), QStringLiteral("--status"),
                                  QStringLiteral("ok")});
    TRun run = Run({QStringLiteral("reopen"), path, id});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Reopened task 'Report'.\n"));
    const QJsonObject task = TaskOf(Dump(path), id);
    EXPECT_FALSE(task.value(QStringLiteral("done")).toBool());
    // Open, and so started: the full completion is undone down to the 1 % of an open task.
    EXPECT_EQ(task.value(QStringLiteral("status")).toInt(), 1);
    EXPECT_EQ(task.value(QStringLiteral("complete")).toInt(), 1);

    // Taken after the successful reopen, which did write; the second run is measured against this
    // state.
    const QByteArray saved = Bytes(path);
    // The task is open by now, so the same command is an error with exit code 1 and not a silent
    // success.
    run = Run({QStringLiteral("reopen"), path, id});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Task 'Report' is not done; nothing was changed.")));
    EXPECT_EQ(Bytes(path), saved);
}

// Fills many fields of one task so that `show` has a line to print for them, among them values it
// has to work out, such as the next due dates and the next alarm.
TEST_F(CliTest, ShowPrintsOneTaskInFull)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Water the plants"), QStringLiteral("--due"),
                                  QStringLiteral("2024-05-20 09:00"), QStringLiteral("--repeat"), QStringLiteral("weekly"),
                                  QStringLiteral("--on"), QStringLiteral("mon,thu"), QStringLiteral("--remind-before"),
                                  QStringLiteral("2h"), QStringLiteral("--estimated"), QStringLiteral("15m"),
                                  QStringLiteral("--note"), QStringLiteral("Rain water\nnot tap"), QStringLiteral("--url"),
                                  QStringLiteral("https://example.org/plants")});
    // The resource has to exist before `assign` can refer to it by its name.
    const TRun ann = Run({QStringLiteral("resource"), QStringLiteral("add"), path, QStringLiteral("--name"),
                          QStringLiteral("Ann"), QStringLiteral("--email"), QStringLiteral("ann@example.org"),
                          QStringLiteral("--job-title"), QStringLiteral("Gardener")});
    ASSERT_EQ(ann.exitCode, 0) << ann.err.toStdString();
    ASSERT_EQ(Run({QStringLiteral("assign"), path, id, QStringLiteral("Ann")}).exitCode, 0);

    const TRun run = Run({QStringLiteral("show"), path, id});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The due date is a Monday, so the repetition on Monday and Thursday gives 20, 23, 27 and 30
    // May and 3 June. The alarm comes two hours before 09:00, at 07:00. The creation time is that
    // of the test's clock.
    const QStringList expected = {
        QStringLiteral("Id:              %1").arg(id),
        QStringLiteral("Name:            Water the plants"),
        QStringLiteral("Category:        My Tasks"),
        QStringLiteral("Priority:        Normal"),
        QStringLiteral("Status:          Created"),
        QStringLiteral("Completion:      0%"),
        QStringLiteral("Done:            no"),
        QStringLiteral("Due date:        2024-05-20 09:00"),
        QStringLiteral("Next due dates:  2024-05-20 09:00, 2024-05-23 09:00, 2024-05-27 09:00, 2024-05-30 09:00, "
                       "2024-06-03 09:00"),
        QStringLiteral("Reminder:        2 hours before the due date"),
        QStringLiteral("Next alarm:      2024-05-20 07:00"),
        QStringLiteral("Estimated time:  15 minutes"),
        QStringLiteral("Hyperlink:       https://example.org/plants"),
        QStringLiteral("Assigned to:     Ann (Gardener) <ann@example.org>"),
        QStringLiteral("Created:         2024-05-15 10:30"),
        QStringLiteral("Opened:          -"),
        QStringLiteral("Note:\n  Rain water\n  not tap\n"),
    };
    // The line break is part of the search, so that a longer value with the same beginning does
    // not match; the note brings its own. The order of the lines is not checked.
    for (const QString& line : expected)
        EXPECT_TRUE(run.out.contains(line + (line.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n"))))
            << line.toStdString() << "\n" << run.out.toStdString();
    // Searched without a line break, so further text may follow the sentence.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Repetition:      Weekly, every 1 week. Day(s) of week are Monday, Thursday.")))
        << run.out.toStdString();
}
