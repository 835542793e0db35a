// How `tarvo` fails: usage errors, files it cannot open or read, a file that
// another program is writing, and protected databases. None of them may change
// a byte of the database.
#include "CliTestSupport.h"

#include "kernel/TTMTaskManager.h"

using cli_test::CliTest;
using cli_test::TRun;

namespace {

// Lists files whose names begin with a dot and have ".tvdb." further on; the database "x.tvdb"
// itself does not match. An empty result means that a save left no such file behind.
QStringList SaveLeftovers(const QString& folder)
{
    // QDir::Hidden is needed because names with a leading dot are hidden on Unix and would
    // otherwise be left out, which would make the list empty whatever was there.
    return QDir(folder).entryList({QStringLiteral(".*.tvdb.*")}, QDir::Files | QDir::Hidden);
}

}  // namespace

// Runs a table of wrong command lines against one good database. They must exit with 1, explain
// themselves on standard error, print nothing on standard output and leave the file alone.
TEST_F(CliTest, UsageErrorsExitWithOneAndShowTheUsage)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("A")});
    const QByteArray before = Bytes(path);
    struct Case {
        QStringList args;
        // A fragment of the expected message, searched for anywhere in the error output, so the
        // text around it is free to change.
        const char* message;
        // Null skips the check. The two `done` rows at the end use it as well: their command is
        // known, but they test the message alone.
        const char* usage;  // the usage line that follows, when the command is known
    };
    // Some rows differ in a small but telling way. "someday" is no date at all, while 2024-02-30
    // has the right form but names a day that does not exist. "not-an-id" is refused for its form,
    // while "abc0" is accepted as an id and then matches no task.
    const Case cases[] = {
        {{QStringLiteral("frobnicate"), path}, "unknown command 'frobnicate'", nullptr},
        {{QStringLiteral("add")}, "No database file given", "Usage: tarvo add [FILE] --name TEXT"},
        {{QStringLiteral("new")}, "Too few arguments.", "Usage: tarvo new FILE"},
        {{QStringLiteral("info"), path, QStringLiteral("extra")}, "Too many arguments.", "Usage: tarvo info [FILE]"},
        {{QStringLiteral("add"), path, QStringLiteral("--name")}, "The option --name needs a value.",
         "Usage: tarvo add"},
        {{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--colour"),
          QStringLiteral("red")},
         "Unknown option --colour.", "Usage: tarvo add"},
        {{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--name"),
          QStringLiteral("y")},
         "The option --name may be given only once.", "Usage: tarvo add"},
        {{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--priority"),
          QStringLiteral("extreme")},
         "--priority: unknown priority 'extreme'", "Usage: tarvo add"},
        {{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--due"),
          QStringLiteral("someday")},
         "--due: 'someday' is not a date", "Usage: tarvo add"},
        {{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--due"),
          QStringLiteral("2024-02-30 10:00")},
         "is not a date", "Usage: tarvo add"},
        {{QStringLiteral("list"), path, QStringLiteral("--done"), QStringLiteral("maybe")}, "--done takes yes or no.",
         "Usage: tarvo list"},
        {{QStringLiteral("list"), path, QStringLiteral("--due"), QStringLiteral("Someday")},
         "--due: unknown range 'Someday'", "Usage: tarvo list"},
        {{QStringLiteral("list"), path, QStringLiteral("--status"), QStringLiteral("9")}, "unknown status '9'",
         "Usage: tarvo list"},
        {{QStringLiteral("list"), path, QStringLiteral("--json"), QStringLiteral("--count")},
         "Give either --json or --count.", "Usage: tarvo list"},
        {{QStringLiteral("list"), path, QStringLiteral("--json=yes")}, "The option --json takes no value.",
         "Usage: tarvo list"},
        {{QStringLiteral("info"), path, QStringLiteral("--password-file"), QStringLiteral("pw"),
          QStringLiteral("--password-stdin")},
         "either with --password-file or with --password-stdin", "Usage: tarvo info"},
        {{QStringLiteral("occurrences"), path, id, QStringLiteral("--count"), QStringLiteral("0")},
         "--count takes a number", "Usage: tarvo occurrences"},
        {{QStringLiteral("move"), path, id}, "--category is required.", "Usage: tarvo move"},
        {{QStringLiteral("done"), path, QStringLiteral("not-an-id")}, "'not-an-id' is not a task id", nullptr},
        {{QStringLiteral("done"), path, QStringLiteral("abc0")}, "No task has the id 'abc0'.", nullptr},
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.args);
        // Labels the failures with the command line, as the rows share the same assertions.
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, 1) << what;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << what << "\n" << run.err.toStdString();
        if (c.usage) {
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.usage))) << what << "\n" << run.err.toStdString();
        }
        // Keeps error text out of a pipe or a redirected file, where it would be taken for data.
        EXPECT_TRUE(run.out.isEmpty()) << what;
    }
    // A call without arguments is a usage error too, unlike a request for help, which exits with
    // 0.
    EXPECT_EQ(Run({}).exitCode, 1);
    // One comparison after the whole table is enough: a write by one of the rows would show here.
    EXPECT_EQ(Bytes(path), before);

    // A clock that cannot be read is reported by the name of its variable, even for `info`, which
    // takes no date. This comes last because the setting stays in place for later runs in the same
    // test.
    Now = QStringLiteral("tomorrow at noon");
    const TRun clock = Run({QStringLiteral("info"), path});
    EXPECT_EQ(clock.exitCode, 1);
    EXPECT_TRUE(clock.err.contains(QStringLiteral("TARVO_NOW"))) << clock.err.toStdString();
}

// Help that was asked for is a result and not an error, hence exit code 0 and standard output,
// where the usage shown after a mistake goes to standard error.
TEST_F(CliTest, HelpGoesToStandardOutput)
{
    const TRun general = Run({QStringLiteral("--help")});
    EXPECT_EQ(general.exitCode, 0);
    // The summaries stand in one column, as wide as the longest command name.
    EXPECT_TRUE(general.out.contains(QRegularExpression(QStringLiteral("\n  occurrences +The task's next N due dates"))))
        << general.out.toStdString();
    // No file and no name are given here; the request for help has to be handled before the
    // required arguments are checked.
    const TRun add = Run({QStringLiteral("add"), QStringLiteral("--help")});
    EXPECT_EQ(add.exitCode, 0);
    // The usage has to come first, with no error text before it.
    EXPECT_TRUE(add.out.startsWith(QStringLiteral("Usage: tarvo add [FILE] --name TEXT"))) << add.out.toStdString();
}

// Exit code 2 stands for trouble with a file, as against 1 for a wrong command line. The commands
// here are well formed, so the path alone makes them fail.
TEST_F(CliTest, AFileThatCannotBeOpenedExitsWithTwo)
{
    const QString missing = FilePath(QStringLiteral("missing.tvdb"));
    // `add` must not create the database it is missing; that is the work of `new`.
    const TRun add = Run({QStringLiteral("add"), missing, QStringLiteral("--name"), QStringLiteral("x")});
    EXPECT_EQ(add.exitCode, 2);
    for (const char* command : {"info", "dump", "list", "remind", "upgrade", "passwd"}) {
        // The two equal lines on standard input are meant for `passwd`, so that a lack of input
        // cannot be the reason it fails.
        const TRun run = Run({QString::fromLatin1(command), missing}, "new\nnew\n");
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_TRUE(run.err.contains(missing)) << run.err.toStdString();
    }
    // Checked after the loop, so it covers `add` and the six commands in the loop together.
    EXPECT_FALSE(QFile::exists(missing));
    const TRun folder = Run({QStringLiteral("info"), FilePath(QStringLiteral("home"))});
    EXPECT_EQ(folder.exitCode, 2);
    // `new` creates a file but not the folders that lead to it.
    const TRun nowhere = Run({QStringLiteral("new"), FilePath(QStringLiteral("no/such/folder/x.tvdb"))});
    EXPECT_EQ(nowhere.exitCode, 2);
}

// Opens the database in the test itself to play the other program, then runs commands against it.
// Those that need to write are refused with 2, while `list` still reads.
TEST_F(CliTest, ASecondWriterIsRefusedWhileReadersStillRead)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("A")});
    const QByteArray before = Bytes(path);
    {
        // Another program holds the database open for writing.
        DatabaseFile::Status status;
        QString error;
        // The lock lasts as long as this object, so it must stay alive until the end of the inner
        // block. Leaving the block releases it, which the last `add` relies on.
        auto holder = DatabaseFile::Open(path, DatabaseFile::Access::ReadWrite, false, &status, &error);
        // Without the lock the refusals below would prove nothing, so the test stops here if the
        // file cannot be opened.
        ASSERT_TRUE(holder) << error.toStdString();

        // `remind` stands among the writers although its name suggests reading: it is refused in
        // the same way as `add`, `done` and `upgrade`.
        for (const QStringList& args :
             {QStringList{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("B")},
              QStringList{QStringLiteral("done"), path, QStringLiteral("{00000000-0000-0000-0000-000000000001}")},
              QStringList{QStringLiteral("upgrade"), path}, QStringList{QStringLiteral("remind"), path}}) {
            const TRun run = Run(args);
            EXPECT_EQ(run.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("The file is in use by another program.")))
                << run.err.toStdString();
        }
        const TRun reader = Run({QStringLiteral("list"), path, QStringLiteral("--count")});
        EXPECT_EQ(reader.exitCode, 0);
        // The count is still 1, so a reader sees task A and nothing of the refused B.
        EXPECT_EQ(reader.out, QStringLiteral("1\n"));
    }
    EXPECT_EQ(Bytes(path), before);
    // Once the other program is gone the file can be written again.
    EXPECT_EQ(Run({QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("B")}).exitCode, 0);
}

// Tries four commands on three kinds of broken content. `dump` reads, the others would write, and
// they must all stop at the reading error with exit code 2.
TEST_F(CliTest, ADamagedFileExitsWithTwoAndIsNotWritten)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("A task with a name long enough")});
    // The intact bytes are kept in memory because two of the broken variants are made from them.
    const QByteArray whole = Bytes(path);
    // The second variant replaces the first four bytes and keeps the rest, so its length is that
    // of the good file and the leading number alone gives it away.
    const QByteArray damaged[] = {
        whole.left(whole.size() / 2),                             // cut off
        QByteArray::fromHex("63000000") + whole.mid(4),           // a format from the future
        QByteArray("This is not a database at all, just some text."),
    };
    for (const QByteArray& bytes : damaged) {
        // Overwrites the file for each variant, so no variant depends on what the one before left
        // there.
        ASSERT_TRUE(WriteBytes(path, bytes));
        for (const QStringList& args :
             {QStringList{QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("B")},
              QStringList{QStringLiteral("dump"), path}, QStringList{QStringLiteral("upgrade"), path},
              QStringList{QStringLiteral("passwd"), path, QStringLiteral("--clear")}}) {
            const TRun run = Run(args);
            EXPECT_EQ(run.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("Error while reading file."))) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        }
        // Compared with the broken bytes and not with the good ones: a file that cannot be read
        // must be neither repaired nor emptied.
        EXPECT_EQ(Bytes(path), bytes);
        // Looks for temporary files beside the database as well, which a save begun and then given
        // up could leave there.
        EXPECT_TRUE(SaveLeftovers(QFileInfo(path).absolutePath()).isEmpty());
    }
}

// Exit code 3 is kept for a password that is missing or wrong, so a script can tell it from a bad
// command line (1) and from a file that cannot be read (2).
TEST_F(CliTest, AProtectedFileNeedsItsPassword)
{
    const QString path = FilePath(QStringLiteral("secret.tvdb"));
    // Builds the database through the kernel instead of the command line, with protection switched
    // on, a password set and one task to count later.
    MakeDatabase(path, [](TTMFacade& k) {
        k.SetPasswordProtected(true);
        k.SetDatabasePassword(QStringLiteral("opensesame"));
        k.Tasks()->NewTask()->SetName(QStringLiteral("Hidden"));
    });
    const QByteArray before = Bytes(path);
    // Without a password the error names the option that supplies one.
    const TRun missing = Run({QStringLiteral("list"), path});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("--password-file"))) << missing.err.toStdString();
    EXPECT_TRUE(missing.out.isEmpty());

    const TRun wrong = Run({QStringLiteral("dump"), path, QStringLiteral("--password-stdin")}, "letmein\n");
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Invalid Password"))) << wrong.err.toStdString();
    EXPECT_TRUE(wrong.out.isEmpty());
    // Asking for the password from standard input and then sending none ends like a wrong
    // password, not like a usage error.
    const TRun empty = Run({QStringLiteral("dump"), path, QStringLiteral("--password-stdin")});
    EXPECT_EQ(empty.exitCode, 3);

    // A writing command is checked too, because the file must stay the same when the password is
    // wrong.
    const TRun add = Run({QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("B"),
                          QStringLiteral("--password-stdin")},
                         "letmein\n");
    EXPECT_EQ(add.exitCode, 3);
    EXPECT_EQ(Bytes(path), before);

    // The password was set as "opensesame" and is given as "OpenSesame": upper and lower case do
    // not matter. The line break that ends the input is not part of it.
    const TRun right = Run({QStringLiteral("list"), path, QStringLiteral("--password-stdin"), QStringLiteral("--count")},
                           "OpenSesame\n");
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_EQ(right.out, QStringLiteral("1\n"));
    // A password file that does not exist is a file error, so the code is 2 although the database
    // is protected.
    const TRun noFile = Run({QStringLiteral("list"), path, QStringLiteral("--password-file"),
                             FilePath(QStringLiteral("nope.txt"))});
    EXPECT_EQ(noFile.exitCode, 2);
}
