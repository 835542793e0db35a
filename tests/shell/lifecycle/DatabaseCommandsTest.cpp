// Open, New, Save, Save As, Save Copy As, autosave and the password question on
// real files: every failure is said, and no file of the user's is lost or
// replaced unless they chose it.
#include "LifecycleFixture.h"

#include "support/FullDisk.h"

#include <QFileInfo>

namespace {

// Each test runs one or more commands of the TDatabaseLifecycle that the fixture builds over a
// temporary folder, starting from a database that holds the single task "first". Answers go into
// the script of `dialogs` before a command runs, because an empty script counts as Cancel.
// Afterwards the tests compare what the user was told (`prompt`), what is in memory (Open()), what
// the settings remember, and what is on disk (Stored()). Stored() loads the file afresh into a
// second kernel, so it shows what was really saved and not what the running program holds.
const QString kRead = QStringLiteral("Error while reading file.");

}  // namespace

class DatabaseCommandsTest : public LifecycleTest {
protected:
    // Leaves `current` open and loaded with one task. The file has to exist before Start(), which
    // returns true when the program would have to end.
    void SetUp() override
    {
        LifecycleTest::SetUp();
        current = File(QStringLiteral("current.tvdb"));
        WriteDatabase(current, {QStringLiteral("first")});
        ASSERT_FALSE(Start(current));
        ASSERT_EQ(Open(), QStringList{QStringLiteral("first")});
        // Starting up may already have reported a change, so counting begins here and each test
        // sees only the switches it causes.
        changes = 0;
    }

    // A file that is not a database.
    QString Garbage(const QString& name)
    {
        // The file is flushed and closed when `f` goes out of scope, so the caller gets a path
        // with its full contents on disk.
        const QString path = File(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no database at all");
        return path;
    }

    QString current;
};

// "unsaved" is added to memory only. Finding it in Stored(current) afterwards shows that
// OpenDatabase() saved the old database before letting it go.
TEST_F(DatabaseCommandsTest, OpenSavesTheCurrentDatabaseAndSwitchesToTheChosenOne)
{
    const QString other = File(QStringLiteral("other.tvdb"));
    WriteDatabase(other, {QStringLiteral("elsewhere")});
    int commits = 0;
    int closes = 0;
    // Both hooks are counted because one switch must run each exactly once: a second commit or
    // close would show as 2.
    life->SetCommitPendingEdits([&] { ++commits; });
    life->SetBeforeClose([&] { ++closes; });
    AddTask(QStringLiteral("unsaved"));

    life->OpenDatabase(other);
    EXPECT_EQ(Open(), QStringList{QStringLiteral("elsewhere")});
    EXPECT_EQ(life->CurrentPath(), other);
    // The history lists the newest file first, and the database just left stays in it.
    EXPECT_EQ(settings.FileHistory(), (QStringList{other, current}));
    EXPECT_EQ(Stored(current), (QStringList{QStringLiteral("first"), QStringLiteral("unsaved")}));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(prompt.Messages.isEmpty());
    // The settings were written at once.
    Restart();
    EXPECT_EQ(settings.LastOpened(), other);
}

// Runs each kind of failure against the same open database. After every case the tasks, the path
// and the remembered file must be those of `current`, so one case cannot hide damage done by the
// one before.
TEST_F(DatabaseCommandsTest, AFileThatCannotBeOpenedPutsThePreviousDatabaseBack)
{
    const QString held = File(QStringLiteral("held.tvdb"));
    WriteDatabase(held, {QStringLiteral("theirs")});
    DatabaseFile::Status status;
    QString error;
    // `holder` has to live until the end of the loop, as the file counts as in use only while it
    // is open for writing.
    auto holder = DatabaseFile::Open(held, DatabaseFile::Access::ReadWrite, false, &status, &error);
    ASSERT_TRUE(holder);
    const QString protectedFile = File(QStringLiteral("protected.tvdb"));
    WriteDatabase(protectedFile, {QStringLiteral("secret")}, QStringLiteral("sesame"));

    struct Case {
        QString path;
        QString message;  // what the first message starts with
    };
    // An empty message means that nothing may be said. The protected file gets there because
    // PasswordAnswers is left empty, so its question is answered with Cancel.
    const Case cases[] = {
        {File(QStringLiteral("missing.tvdb")), QStringLiteral("Invalid file name.")},
        {Garbage(QStringLiteral("garbage.tvdb")), kRead},
        {held, QStringLiteral("The database is in use by another program.")},
        {protectedFile, QString()},  // the password question cancelled
        {File(QStringLiteral("home")), QStringLiteral("Invalid file name.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prompt.Messages.clear();
        life->OpenDatabase(c.path);
        EXPECT_EQ(Open(), QStringList{QStringLiteral("first")});
        EXPECT_EQ(life->CurrentPath(), current);
        EXPECT_EQ(settings.LastOpened(), current);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompt.Messages.isEmpty()) << prompt.Messages.join(u'|').toStdString();
        } else {
            ASSERT_EQ(prompt.Messages.size(), 1);
            EXPECT_TRUE(prompt.Messages[0].startsWith(c.message)) << prompt.Messages[0].toStdString();
        }
    }
    // The counter is not reset between the cases, so 1 means that only the protected file led to a
    // question.
    EXPECT_EQ(dialogs.PasswordQuestions, 1);
    EXPECT_EQ(Stored(held), QStringList{QStringLiteral("theirs")});
    // sizeof counts the terminating zero, hence the minus one: the file must still have its 18
    // bytes, neither truncated nor overwritten.
    EXPECT_EQ(QFileInfo(File(QStringLiteral("garbage.tvdb"))).size(), qint64(sizeof("no database at all") - 1));
}

TEST_F(DatabaseCommandsTest, AProtectedDatabaseOpensOnlyWithItsPasswordTypedInAnyCase)
{
    const QString protectedFile = File(QStringLiteral("protected.tvdb"));
    WriteDatabase(protectedFile, {QStringLiteral("secret")}, QStringLiteral("sesame"));
    // "wrong" brings the message and a second question; "SESAME" then opens a file whose password
    // was set as "sesame".
    dialogs.PasswordAnswers = {QStringLiteral("wrong"), QStringLiteral("SESAME")};

    life->OpenDatabase(protectedFile);
    EXPECT_EQ(prompt.Messages, QStringList{QStringLiteral("Invalid Password")});
    EXPECT_EQ(dialogs.PasswordQuestions, 2);
    EXPECT_EQ(Open(), QStringList{QStringLiteral("secret")});
    EXPECT_EQ(life->CurrentPath(), protectedFile);
}

// The first half answers with a name that exists and must change nothing; the second half answers
// with a free name and must save, switch and start empty.
TEST_F(DatabaseCommandsTest, NewDatabaseMakesAnEmptyOneBesideTheCurrentAndNeverTakesAnExistingName)
{
    const QString taken = File(QStringLiteral("taken.tvdb"));
    WriteDatabase(taken, {QStringLiteral("not to be touched")});
    dialogs.NewDatabaseAnswers = {taken};
    life->NewDatabase();
    EXPECT_EQ(prompt.Messages, QStringList{QStringLiteral("File already exists.")});
    EXPECT_EQ(life->CurrentPath(), current);
    EXPECT_EQ(Stored(taken), QStringList{QStringLiteral("not to be touched")});

    prompt.Messages.clear();
    AddTask(QStringLiteral("unsaved"));
    const QString fresh = File(QStringLiteral("fresh.tvdb"));
    dialogs.NewDatabaseAnswers = {fresh};
    life->NewDatabase();
    EXPECT_TRUE(prompt.Messages.isEmpty());
    // The proposal is a bare name in the current database's folder, without an extension.
    EXPECT_EQ(dialogs.Proposals.last(), File(QStringLiteral("new_database")));
    EXPECT_EQ(life->CurrentPath(), fresh);
    EXPECT_EQ(settings.LastOpened(), fresh);
    EXPECT_TRUE(Open().isEmpty());
    // An empty task list alone could also mean that no database is open, so this check tells the
    // two apart.
    EXPECT_TRUE(kernel->HasDatabase());
    EXPECT_EQ(Stored(current), (QStringList{QStringLiteral("first"), QStringLiteral("unsaved")}));
    // Counted over both halves: the refused name must not have reported a change.
    EXPECT_EQ(changes, 1);
}

TEST_F(DatabaseCommandsTest, SaveAsOntoTheOpenFileIsRefused)
{
    // Three spellings of one file: the plain path, one with "./" in it, and one without extension.
    // The last is caught only if ".tvdb" is added before the paths are compared.
    for (const QString& answer : {current, File(QStringLiteral("./current.tvdb")), File(QStringLiteral("current"))}) {
        SCOPED_TRACE(answer.toStdString());
        prompt.Messages.clear();
        dialogs.SaveAnswers = {answer};
        life->SaveAs();
        EXPECT_EQ(prompt.Messages, QStringList{QStringLiteral("Database file has been locked")});
        EXPECT_EQ(life->CurrentPath(), current);
    }
    dialogs.SaveAnswers = {current};
    life->SaveCopyAs();
    EXPECT_EQ(prompt.Messages.last(), QStringLiteral("Database file has been locked"));
    EXPECT_EQ(dialogs.SaveFolders.last(), QFileInfo(current).absolutePath());
}

// The target already holds a task named "replaced". Its absence afterwards shows that the file was
// overwritten and not merged with the open database.
TEST_F(DatabaseCommandsTest, SaveAsReplacesAChosenFileAndSwitchesToIt)
{
    const QString target = File(QStringLiteral("target.tvdb"));
    WriteDatabase(target, {QStringLiteral("replaced")});
    AddTask(QStringLiteral("second"));
    dialogs.SaveAnswers = {target};

    life->SaveAs();
    EXPECT_TRUE(prompt.Messages.isEmpty());
    EXPECT_EQ(life->CurrentPath(), target);
    EXPECT_EQ(settings.LastOpened(), target);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Stored(target), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // The old file is let go and keeps what it had; the new one is held.
    EXPECT_EQ(Stored(current), QStringList{QStringLiteral("first")});
    DatabaseFile::Status status;
    QString error;
    // Opening for writing works only if nobody holds the file, so success here means `current` was
    // released. The result is a temporary and is closed again at the end of the statement.
    EXPECT_TRUE(DatabaseFile::Open(current, DatabaseFile::Access::ReadWrite, false, &status, &error));
    EXPECT_FALSE(DatabaseFile::Open(target, DatabaseFile::Access::ReadWrite, false, &status, &error));
    // Read right after the second Open(), so the status belongs to `target`.
    EXPECT_EQ(status, DatabaseFile::Status::Locked);

    // A name without extension gets one.
    dialogs.SaveAnswers = {File(QStringLiteral("plain"))};
    life->SaveAs();
    EXPECT_EQ(life->CurrentPath(), File(QStringLiteral("plain.tvdb")));
}

// "second" has not been saved to `current` when the copy is made, so the copy must come from
// memory and not from the file on disk.
TEST_F(DatabaseCommandsTest, SaveCopyAsLeavesTheCurrentDatabaseAndTheSettingsAlone)
{
    const QString copy = File(QStringLiteral("copy.tvdb"));
    AddTask(QStringLiteral("second"));
    dialogs.SaveAnswers = {copy};
    const QStringList history = settings.FileHistory();

    life->SaveCopyAs();
    EXPECT_TRUE(prompt.Messages.isEmpty());
    EXPECT_EQ(Stored(copy), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(life->CurrentPath(), current);
    EXPECT_EQ(settings.LastOpened(), current);
    EXPECT_EQ(settings.FileHistory(), history);
    EXPECT_EQ(changes, 0);
    // The copy is let go; the database still saves to its own file.
    DatabaseFile::Status status;
    QString error;
    EXPECT_TRUE(DatabaseFile::Open(copy, DatabaseFile::Access::ReadWrite, false, &status, &error));
    AddTask(QStringLiteral("third"));
    // Saves once more after the copy, to show where the database now writes: `current` gets all
    // three tasks while the copy stays at two.
    ASSERT_TRUE(life->Save());
    EXPECT_EQ(Stored(current), (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(Stored(copy), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(DatabaseCommandsTest, SavingToAFileInUseElsewhereOrAFolderThatCannotTakeItChangesNothing)
{
    const QString held = File(QStringLiteral("held.tvdb"));
    WriteDatabase(held, {QStringLiteral("theirs")});
    // A child process takes the lock, since POSIX record locks do not conflict within the process
    // that owns them. It sleeps for 60 seconds, so the cases below must finish within that time.
    auto holder = std::make_unique<TForeignLock>(held);
    ASSERT_TRUE(holder->Locked());
    // An ordinary file stands where the target path needs a folder, so "a-file/x.tvdb" cannot be
    // created whatever rights the user has.
    QFile blocker(File(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case {
        QString target;
        QString message;
    };
    const Case cases[] = {
        {held, QStringLiteral("The database is in use by another program.")},
        {File(QStringLiteral("a-file/x.tvdb")), QStringLiteral("The database could not be written to")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // Both commands must fail in the same way, so each target is tried with each of them, four
        // runs in all.
        for (auto command : {&TDatabaseLifecycle::SaveAs, &TDatabaseLifecycle::SaveCopyAs}) {
            prompt.Messages.clear();
            dialogs.SaveAnswers = {c.target};
            ((*life).*command)();
            ASSERT_EQ(prompt.Messages.size(), 1);
            EXPECT_TRUE(prompt.Messages[0].startsWith(c.message)) << prompt.Messages[0].toStdString();
            EXPECT_EQ(life->CurrentPath(), current);
        }
    }
    // Kills the child and waits for it, so the lock is gone before the file is read back.
    holder.reset();
    EXPECT_EQ(Stored(held), QStringList{QStringLiteral("theirs")});
    AddTask(QStringLiteral("still saves"));
    ASSERT_TRUE(life->Save());
    EXPECT_EQ(Stored(current), (QStringList{QStringLiteral("first"), QStringLiteral("still saves")}));
}

TEST_F(DatabaseCommandsTest, AFullDiskKeepsTheOldFileAndTheWorkInTheProgram)
{
    const QString target = File(QStringLiteral("target.tvdb"));
    WriteDatabase(target, {QStringLiteral("replaced only by a whole save")});
    // The names alone come to more than 12,000 characters, far beyond the 64 spare bytes allowed
    // below.
    for (int i = 0; i < 200; ++i)
        AddTask(QStringLiteral("a task with a name long enough to fill the little space left %1").arg(i));
    const QStringList work = Open();
    const qint64 before = QFileInfo(current).size();
    {
        // `before` is the size with only "first" stored. The limit belongs to this block, so the
        // last save of the test runs without it.
        FileSizeLimit full(before + 64);
        EXPECT_FALSE(life->Save());
        ASSERT_EQ(prompt.Messages.size(), 1);
        EXPECT_TRUE(prompt.Messages[0].startsWith(QStringLiteral("The database could not be saved")));
        EXPECT_TRUE(prompt.Messages[0].contains(QStringLiteral("previous contents")));

        dialogs.SaveAnswers = {target};
        life->SaveAs();
        // Messages are not cleared in this block, so the counts add up: one from Save(), a second
        // from SaveAs(), a third from the two autosave ticks together.
        EXPECT_EQ(prompt.Messages.size(), 2);
        EXPECT_EQ(life->CurrentPath(), current);

        // Autosave says it once, not at every tick.
        life->AutoSaveTick(true);
        life->AutoSaveTick(true);
        EXPECT_EQ(prompt.Messages.size(), 3);
    }
    // Neither file may be left half written: each still loads with the tasks it had before the
    // failed saves.
    EXPECT_EQ(Stored(current), QStringList{QStringLiteral("first")});
    EXPECT_EQ(Stored(target), QStringList{QStringLiteral("replaced only by a whole save")});
    EXPECT_EQ(Open(), work);
    // With room again the work reaches the file.
    ASSERT_TRUE(life->Save());
    EXPECT_EQ(Stored(current), work);
}

TEST_F(DatabaseCommandsTest, AutosaveWaitsWhileADialogIsActive)
{
    AddTask(QStringLiteral("autosaved"));
    // The argument says whether the main window is active. With false the tick must leave the file
    // alone, and the task waits for the next tick with true.
    life->AutoSaveTick(false);
    EXPECT_EQ(Stored(current), QStringList{QStringLiteral("first")});
    life->AutoSaveTick(true);
    EXPECT_EQ(Stored(current), (QStringList{QStringLiteral("first"), QStringLiteral("autosaved")}));
    EXPECT_TRUE(prompt.Messages.isEmpty());
}

TEST_F(DatabaseCommandsTest, AMissingSettingsFolderIsMadeAgainWhenTheSettingsAreWritten)
{
    // The folder vanishes while the program runs; switching databases then forces a settings write
    // that has to create it again.
    ASSERT_TRUE(QDir(Paths().DskDir()).removeRecursively());
    const QString other = File(QStringLiteral("other.tvdb"));
    WriteDatabase(other, {QStringLiteral("elsewhere")});
    life->OpenDatabase(other);
    EXPECT_TRUE(prompt.Messages.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Paths().SettingsFile()));
    Restart();
    EXPECT_EQ(settings.LastOpened(), other);
}
