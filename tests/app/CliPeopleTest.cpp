// The people of a database from the command line: `resource add|list|modify|
// delete` with the resource dialog's checks, and `assign`/`unassign`, far
// enough that a person's to-do page can be made with the tool alone.
#include "CliTestSupport.h"

using cli_test::CliTest;
using cli_test::TRun;

namespace {

// Puts the verb second and the database path third, which leaves rest to hold the options, or the
// people's names or ids followed by options. Resource("modify", path, {"Ann", "--email", "a@b"})
// runs as: resource modify <path> Ann --email a@b.
QStringList Resource(const char* action, const QString& path, const QStringList& rest = {})
{
    return QStringList{QStringLiteral("resource"), QString::fromLatin1(action), path} + rest;
}

// Finds a resource in a dump by exact, case-sensitive comparison of the id, so callers pass the id
// just as `resource add` printed it.
QJsonObject ResourceOf(const QJsonObject& dump, const QString& id)
{
    for (const QJsonValue& resource : dump.value(QStringLiteral("resources")).toArray()) {
        if (resource.toObject().value(QStringLiteral("id")).toString() == id)
            return resource.toObject();
    }
    // An id that is not in the dump gives an empty object. Its fields then read as empty strings,
    // so a caller's comparison with an expected name fails instead of the lookup stopping the
    // test.
    return QJsonObject();
}

}  // namespace

TEST_F(CliTest, ResourceAddKeepsTheResourceDialogsChecks)
{
    // One `resource add` call and its expected outcome. An accepted row must put --name first,
    // because the loop reads the expected name from options.at(1).
    struct TCase {
        QStringList options;
        const char* message;  // empty: accepted
        // The name expected in the dump, read for accepted rows alone. It can differ from what was
        // typed: Ann_Todo7 is stored in lower case as ann_todo7, and a person added without the
        // option has an empty one.
        const char* ftpFileName;
    };
    // The rows share one database and run in order. The first two are accepted, so the refusals
    // after them are tried on a file that already holds Ann and Bob. The listing after the loop
    // counts on exactly these two being stored; another accepted row would change its expected
    // line count.
    const std::vector<TCase> cases = {
        {{"--name", "Ann", "--email", "ann@example.org", "--ftp-file-name", "Ann_Todo7"}, "", "ann_todo7"},
        {{"--name", "Bob", "--email", "bob@example.org"}, "", ""},
        {{"--email", "x@example.org"}, "You must fill 'Name'", ""},
        // Both missing: only the name is named, as the dialog checks in order.
        {{"--address", "Main St"}, "You must fill 'Name'", ""},
        {{"--name", "Cy"}, "You must fill 'E-Mail'.", ""},
        {{"--name", "Cy", "--email", "  "}, "You must fill 'E-Mail'.", ""},
        {{"--name", "Cy", "--email", "cy@example.org", "--ftp-file-name", "cy-list"}, "may hold only letters", ""},
        {{"--name", "Cy", "--email", "cy@example.org", "--ftp-file-name", "cy.html"}, "may hold only letters", ""},
        {{"--name", "Cy", "--email", "cy@example.org", "--ftp-file-name", "../cy"}, "may hold only letters", ""},
        {{"--name", "Cy", "--email", "cy@example.org", "--ftp-file-name", "çy"}, "may hold only letters", ""},
    };
    const QString path = NewDatabase();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        // Taken anew for each row, since an accepted row changes the file and a snapshot from
        // before the loop would no longer match at the first refusal.
        const QByteArray before = Bytes(path);
        const TRun run = Run(Resource("add", path, c.options));
        if (*c.message == '\0') {
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            // The printed text is checked to be an id before it serves as the lookup key, so a
            // stray message on standard output is reported as such and not as a missing resource.
            ASSERT_TRUE(cli_test::IdPattern().match(run.out.trimmed()).hasMatch()) << run.out.toStdString();
            const QJsonObject resource = ResourceOf(Dump(path), run.out.trimmed());
            EXPECT_EQ(resource.value(QStringLiteral("name")).toString(), c.options.at(1));
            EXPECT_EQ(resource.value(QStringLiteral("ftp_file_name")).toString(), QString::fromUtf8(c.ftpFileName));
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
            // Guards the order of the checks. For the row with just --address both fields are
            // missing, and an error naming the e-mail as well would fail here. For rows that
            // expect another message the second half is false, so the line demands nothing of
            // them.
            EXPECT_FALSE(run.err.contains(QStringLiteral("E-Mail")) && QByteArray(c.message).contains("Name"));
            EXPECT_EQ(Bytes(path), before);
        }
    }
    const TRun list = Run(Resource("list", path));
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("ann@example.org"))) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("ann_todo7"))) << list.out.toStdString();
    // Two people are stored and three line ends are expected, one more than there are people. A
    // refused row that had been stored after all would raise the count.
    EXPECT_EQ(list.out.count(QLatin1Char('\n')), 3) << list.out.toStdString();
}

TEST_F(CliTest, ResourceModifyConfirmsChangesAndKeepsTheChecks)
{
    const QString path = NewDatabase();
    // The id is kept so that the person can be addressed both ways: by name in the first change,
    // by id in the later ones.
    const QString id = Run(Resource("add", path, {"--name", "Ann", "--email", "ann@example.org"})).out.trimmed();
    TRun run = Run(Resource("modify", path, {"Ann", "--email", "ann@example.com", "--department", "Sales"}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Two fields change in one call and give one line apiece, with the old value first. A field
    // that held nothing is shown as (none).
    EXPECT_EQ(run.out, QStringLiteral("Changed the e-mail of resource 'Ann' from ann@example.org to ann@example.com.\n"
                                      "Changed the department of resource 'Ann' from (none) to Sales.\n"));
    const QByteArray saved = Bytes(path);
    // Four ways to be refused: a department Ann already has, an e-mail emptied although it is
    // required, a page name with a blank in it, and no change asked for at all.
    for (const QStringList& options : {QStringList{"--department", "Sales"}, QStringList{"--email", ""},
                                       QStringList{"--ftp-file-name", "a b"}, QStringList{}}) {
        SCOPED_TRACE(options.join(QLatin1Char(' ')).toStdString());
        run = Run(Resource("modify", path, QStringList{id} + options));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.err.isEmpty());
    }
    // Compared once, after the loop: a write by any of the four refused calls would still show
    // here.
    EXPECT_EQ(Bytes(path), saved);
    // The id is printed in braces, and mid(1, 36) takes the 36 characters between them (32 digits
    // and 4 hyphens). Together with toLower this shows that a person is found by an id without
    // braces and in lower case.
    run = Run(Resource("modify", path, {id.toLower().mid(1, 36), "--name", "Ann Smith"}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Renamed resource 'Ann' to 'Ann Smith'.\n"));
}

TEST_F(CliTest, AssignAndUnassignChangeOnlyWhatIsAskedAndAmbiguousNamesAreRefused)
{
    const QString path = NewDatabase();
    const QString task = Add(path, {QStringLiteral("--name"), QStringLiteral("Paint the fence")});
    // Ann's id is kept because she is addressed by name and by id below. The two Bobs differ in
    // their e-mail alone, which makes the name 'Bob' ambiguous.
    const QString ann = Run(Resource("add", path, {"--name", "Ann", "--email", "ann@example.org"})).out.trimmed();
    Run(Resource("add", path, {"--name", "Bob", "--email", "bob@example.org"}));
    Run(Resource("add", path, {"--name", "Bob", "--email", "bob2@example.org"}));

    TRun run = Run({QStringLiteral("assign"), path, task, QStringLiteral("Ann")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Assigned task 'Paint the fence' to Ann.\n"));
    // The same person under another key: the first call named Ann, this one gives her id. The
    // repeat is noticed on the resource that was found, not on the text that was typed.
    run = Run({QStringLiteral("assign"), path, task, ann});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("already assigned"))) << run.err.toStdString();

    // With two people of that name the tool refuses instead of picking one, and its message gives
    // the number of matches.
    run = Run({QStringLiteral("assign"), path, task, QStringLiteral("Bob")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("2 resources are named 'Bob'"))) << run.err.toStdString();
    run = Run({QStringLiteral("assign"), path, task, QStringLiteral("Nobody")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("No resource has the id or name 'Nobody'."))) << run.err.toStdString();

    // One success and three refusals must leave exactly one assignment.
    EXPECT_EQ(Dump(path).value(QStringLiteral("assignments")).toArray().size(), 1);
    run = Run({QStringLiteral("unassign"), path, task, QStringLiteral("Ann")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Took task 'Paint the fence' from Ann.\n"));
    EXPECT_EQ(Dump(path).value(QStringLiteral("assignments")).toArray().size(), 0);
    // Taking the task away a second time is an error, not a silent success, because the assignment
    // is already gone.
    EXPECT_EQ(Run({QStringLiteral("unassign"), path, task, QStringLiteral("Ann")}).exitCode, 1);
}

TEST_F(CliTest, ResourceDeleteTakesItsAssignmentsAndLeavesTheTasks)
{
    const QString path = NewDatabase();
    const QString task = Add(path, {QStringLiteral("--name"), QStringLiteral("Paint the fence")});
    Run(Resource("add", path, {"--name", "Ann", "--email", "ann@example.org"}));
    ASSERT_EQ(Run({QStringLiteral("assign"), path, task, QStringLiteral("Ann")}).exitCode, 0);

    const QByteArray before = Bytes(path);
    // Ann exists and Nobody does not. One unknown name refuses the whole command, so Ann and her
    // assignment must still be there, byte for byte.
    TRun run = Run(Resource("delete", path, {"Ann", "Nobody"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Bytes(path), before);

    run = Run(Resource("delete", path, {"Ann"}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The wording is in the singular, as Ann holds exactly one assignment at this point.
    EXPECT_EQ(run.out, QStringLiteral("Deleted resource 'Ann' and its assignment.\n"));
    const QJsonObject dump = Dump(path);
    EXPECT_TRUE(dump.value(QStringLiteral("resources")).toArray().isEmpty());
    EXPECT_TRUE(dump.value(QStringLiteral("assignments")).toArray().isEmpty());
    EXPECT_FALSE(TaskOf(dump, task).isEmpty());
}

TEST_F(CliTest, ATodoPageCanBeMadeWithTheToolAlone)
{
    const QString path = NewDatabase();
    const QString open = Add(path, {QStringLiteral("--name"), QStringLiteral("Paint the fence"), QStringLiteral("--due"),
                                    QStringLiteral("2024-05-20 09:00")});
    // Both tasks go to the same person, so the status is what keeps this one off the page: a task
    // with status ok counts as finished.
    const QString finished = Add(path, {QStringLiteral("--name"), QStringLiteral("Buy paint"), QStringLiteral("--status"),
                                        QStringLiteral("ok")});
    const QString ann = Run(Resource("add", path, {"--name", "Ann", "--email", "ann@example.org", "--ftp-file-name",
                                                   "ann"}))
                            .out.trimmed();
    ASSERT_EQ(Run({QStringLiteral("assign"), path, open, ann}).exitCode, 0);
    ASSERT_EQ(Run({QStringLiteral("assign"), path, finished, ann}).exitCode, 0);
    // A hyphen in place of the file name sends the page to standard output, where the checks below
    // read it.
    const TRun page = Run({QStringLiteral("todo-html"), path, ann, QStringLiteral("-")});
    ASSERT_EQ(page.exitCode, 0) << page.err.toStdString();
    EXPECT_TRUE(page.out.contains(QStringLiteral("Paint the fence"))) << page.out.toStdString();
    EXPECT_FALSE(page.out.contains(QStringLiteral("Buy paint")));
}
