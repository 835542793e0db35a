// Which database a start opens: the command-line file, the recorded one, the
// old single-user file, or a new one the user names; and when the single-user
// edition must end.
#include "LifecycleFixture.h"

#include <QFileInfo>

// Each test plants files and settings, runs a start, and compares the path the lifecycle reports
// and the one the settings remember, or the tasks in memory and those stored on disk. The dialogs
// and the prompt are scripted: answers are queued before the start, proposals and messages are
// read back after it. A start that returns true tells the program to end, and false lets it go on,
// even without a database. Restart() has to come after a change of the settings file or the
// edition and before a second start in the same test.
TEST_F(LifecycleTest, TheCommandLineFileIsOpenedAndRecordedAMissingOneIsIgnored)
{
    const QString recorded = File(QStringLiteral("recorded.tvdb"));
    const QString given = File(QStringLiteral("given.tvdb"));
    WriteDatabase(recorded, {QStringLiteral("from the recorded file")});
    WriteDatabase(given, {QStringLiteral("from the given file")});
    settings.SetLastOpened(recorded);
    settings.SaveSettings();

    struct Case {
        QString argument;
        QString opened;
    };
    // The order matters: the last case makes given.tvdb the recorded file, so a case placed after
    // it could no longer fall back to recorded.tvdb.
    const Case cases[] = {
        {File(QStringLiteral("missing.tvdb")), recorded},
        {File(QStringLiteral("home")), recorded},  // a folder is no database
        {given, given},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        Restart();
        ASSERT_FALSE(Start(c.argument));
        EXPECT_EQ(life->CurrentPath(), c.opened);
        EXPECT_EQ(settings.LastOpened(), c.opened);
        // Comparing the loaded tasks with those in the file shows that the content, and not just
        // the path, comes from the expected database.
        EXPECT_EQ(Open(), Stored(c.opened));
        EXPECT_TRUE(dialogs.Proposals.isEmpty());
    }
    // Checked once after the three starts: an unusable argument is passed over without a word to
    // the user.
    EXPECT_TRUE(prompt.Messages.isEmpty());
}

TEST_F(LifecycleTest, AFirstStartTakesACopyOfTheOldSingleUserDatabase)
{
    const QString old = Paths().SoloDatabaseFile();
    WriteDatabase(old, {QStringLiteral("kept since the old version")});

    ASSERT_FALSE(Start());
    const QString copy = Paths().OldVersionFile();
    EXPECT_EQ(life->CurrentPath(), copy);
    EXPECT_EQ(Open(), QStringList{QStringLiteral("kept since the old version")});
    EXPECT_TRUE(dialogs.Proposals.isEmpty());

    // Work done in the copy is never overwritten by a later first start (lost settings).
    AddTask(QStringLiteral("done in the copy"));
    // The added task must be on disk and the database closed before the settings file goes.
    // Without that file the next start no longer knows the copy's path and takes the first-start
    // route again, where it has to find the copy already there.
    ASSERT_TRUE(life->Save());
    life->Close();
    QFile::remove(Paths().SettingsFile());
    Restart();
    ASSERT_FALSE(Start());
    EXPECT_EQ(life->CurrentPath(), copy);
    EXPECT_EQ(Open(), (QStringList{QStringLiteral("kept since the old version"), QStringLiteral("done in the copy")}));
    // The old file still holds its single task, so the added one went to the copy alone.
    EXPECT_EQ(Stored(old), QStringList{QStringLiteral("kept since the old version")});
}

TEST_F(LifecycleTest, AFirstStartWithNothingProposesANewDatabaseInDocumentsAndCancelLeavesNone)
{
    ASSERT_FALSE(Start());
    const QString documents = File(QStringLiteral("home/Documents"));
    // The proposal is a full path in Documents, without a suffix.
    EXPECT_EQ(dialogs.Proposals, QStringList{documents + QStringLiteral("/new_database")});
    EXPECT_FALSE(kernel->HasDatabase());
    EXPECT_TRUE(life->CurrentPath().isEmpty());
    // A cancelled dialog records nothing either.
    EXPECT_TRUE(settings.LastOpened().isEmpty());
    EXPECT_TRUE(prompt.Messages.isEmpty());
}

TEST_F(LifecycleTest, TheFirstDatabaseDialogComesBackUntilADatabaseCouldBeCreated)
{
    const QString existing = File(QStringLiteral("existing.tvdb"));
    WriteDatabase(existing, {QStringLiteral("somebody's tasks")});
    // A plain file stands where the second answer needs a folder, so creating a database below it
    // must fail.
    QFile blocker(File(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Documents does not exist yet on a fresh machine: it is made.
    const QString chosen = File(QStringLiteral("home/Documents/mine.tvdb"));
    // The answers are used up in this order: the first gives "File already exists.", the second
    // the creation error, and the third ends the loop. That makes two messages but three
    // proposals.
    dialogs.NewDatabaseAnswers = {existing, File(QStringLiteral("a-file/cannot.tvdb")), chosen};

    ASSERT_FALSE(Start());
    ASSERT_EQ(prompt.Messages.size(), 2);
    EXPECT_EQ(prompt.Messages[0], QStringLiteral("File already exists."));
    EXPECT_TRUE(prompt.Messages[1].startsWith(QStringLiteral("Error while creating database.")));
    EXPECT_EQ(dialogs.Proposals.size(), 3);
    // The next proposal is built from the refused answer: existing.tvdb comes back in the same
    // folder without its suffix.
    EXPECT_EQ(dialogs.Proposals[1], File(QStringLiteral("existing")));
    EXPECT_EQ(life->CurrentPath(), chosen);
    EXPECT_EQ(settings.LastOpened(), chosen);
    EXPECT_TRUE(Open().isEmpty());
    EXPECT_EQ(Stored(existing), QStringList{QStringLiteral("somebody's tasks")});
}

TEST_F(LifecycleTest, TheSingleUserEditionMakesItsFixedDatabaseOnFirstStart)
{
    SetEditionCode(Edition::Solo);
    Restart();
    ASSERT_FALSE(Start(File(QStringLiteral("ignored.tvdb"))));
    EXPECT_EQ(life->CurrentPath(), Paths().SoloDatabaseFile());
    EXPECT_EQ(settings.LastOpened(), Paths().SoloDatabaseFile());
    EXPECT_TRUE(QFileInfo::exists(Paths().SoloDatabaseFile()));
    EXPECT_TRUE(dialogs.Proposals.isEmpty());
}

TEST_F(LifecycleTest, TheSingleUserEditionEndsWhenItsDatabaseCannotBeRead)
{
    SetEditionCode(Edition::Solo);
    const QString solo = Paths().SoloDatabaseFile();

    // Held by another program: said plainly, and the file is left alone.
    WriteDatabase(solo, {QStringLiteral("precious")});
    {
        // The holder lives in this block only, so the file is free again before Stored() reads it
        // below.
        DatabaseFile::Status status;
        QString error;
        auto holder = DatabaseFile::Open(solo, DatabaseFile::Access::ReadWrite, false, &status, &error);
        ASSERT_TRUE(holder);
        Restart();
        // StartUp() is called directly, because the order to end must come from opening the file,
        // not from a later load.
        EXPECT_TRUE(life->StartUp(QString()));
        ASSERT_EQ(prompt.Messages.size(), 1);
        EXPECT_TRUE(prompt.Messages[0].startsWith(QStringLiteral("The database is in use by another program.")));
    }
    EXPECT_EQ(Stored(solo), QStringList{QStringLiteral("precious")});

    // Not a database at all: the start opens it, the load refuses it.
    QFile garbage(solo);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a database, and it is not ours to throw away");
    garbage.close();
    // Emptied so that the exact comparison below sees the second start's message alone.
    prompt.Messages.clear();
    Restart();
    EXPECT_TRUE(Start());
    EXPECT_EQ(prompt.Messages, QStringList{QStringLiteral("Error while reading file.")});
    EXPECT_FALSE(kernel->HasDatabase());
    ASSERT_TRUE(garbage.open(QIODevice::ReadOnly));
    EXPECT_EQ(garbage.readAll(), QByteArray("this is not a database, and it is not ours to throw away"));
}

TEST_F(LifecycleTest, AStartOnAFileInUseElsewhereSaysSoAndGoesOnWithoutADatabase)
{
    const QString path = File(QStringLiteral("shared.tvdb"));
    WriteDatabase(path, {QStringLiteral("theirs")});
    // Held through a pointer so that reset() can give up the lock before the file is read back at
    // the end.
    auto holder = std::make_unique<TForeignLock>(path);
    ASSERT_TRUE(holder->Locked());

    // Unlike the single-user case above, a file in use does not end the program here.
    EXPECT_FALSE(Start(path));
    ASSERT_EQ(prompt.Messages.size(), 1);
    EXPECT_TRUE(prompt.Messages[0].startsWith(QStringLiteral("The database is in use by another program.")));
    EXPECT_FALSE(kernel->HasDatabase());
    holder.reset();
    EXPECT_EQ(Stored(path), QStringList{QStringLiteral("theirs")});
}

TEST_F(LifecycleTest, EnsureFileExistsMakesAnEmptyFileAndKeepsAnExistingOne)
{
    const QString missing = File(QStringLiteral("tips.txt"));
    ASSERT_TRUE(TDatabaseLifecycle::EnsureFileExists(missing));
    EXPECT_EQ(QFileInfo(missing).size(), 0);

    QFile kept(File(QStringLiteral("kept.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("a tip");
    kept.close();
    ASSERT_TRUE(TDatabaseLifecycle::EnsureFileExists(kept.fileName()));
    // Five bytes is the length of "a tip": an existing file is not truncated.
    EXPECT_EQ(QFileInfo(kept.fileName()).size(), 5);

    // kept.txt is a file and not a folder, so nothing can be made below it and the call returns
    // false.
    EXPECT_FALSE(TDatabaseLifecycle::EnsureFileExists(File(QStringLiteral("kept.txt/below"))));
}
