/*
 * These tests check that a database file is locked against other writers and that a save replaces
 * it as a whole or not at all. DatabaseFile opens or creates the file and saves through
 * BeginWrite() and CommitWrite(). Most tests drive it through a TTMFacade, which takes the file
 * over with SetStream(), must Load() before tasks are added, and writes on Save(). The lock lasts
 * as long as the DatabaseFile object, so scopes and temporaries decide when the next writer can
 * open the path.
 */
#include "base/KernelErrors.h"
#include "document/TMFacade.h"
#include "kernel/TTMTaskManager.h"
#include "platform/DatabaseFile.h"
#include "support/FullDisk.h"
#include "support/ScriptedPrompt.h"
#include "support/TestRandom.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Returns null when the file can't be opened. The reason is handed out only to a caller that
// passes status, and the error text is dropped.
std::unique_ptr<DatabaseFile> OpenFile(const QString& path, DatabaseFile::Access access, bool create = false,
                                       DatabaseFile::Status* status = nullptr)
{
    DatabaseFile::Status s;
    QString error;
    auto file = DatabaseFile::Open(path, access, create, &s, &error);
    if (status)
        *status = s;
    return file;
}

// A database of `count` tasks all named `name`, saved to path.
void WriteDatabase(const QString& path, int count, const QString& name)
{
    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt);
    kernel.SetStream(OpenFile(path, DatabaseFile::Access::ReadWrite, true));
    ASSERT_TRUE(kernel.HasDatabase());
    ASSERT_TRUE(kernel.Load(false));
    for (int i = 0; i < count; ++i) {
        ITMTask* t = kernel.TaskManager()->NewTask();
        t->SetName(name);
        t->SetNotePlainText({QStringLiteral("a note long enough to make the file a few megabytes in all")});
    }
    // The tasks reach the disk only here. The kernel then goes out of scope and gives up the lock,
    // so callers can open the path for writing straight away.
    kernel.Save();
}

QStringList HiddenSaves(const QString& folder)
{
    // Names that start with a dot are left out of a listing unless QDir::Hidden is given. The
    // pattern needs a leading dot and something after ".tvdb.", so tasks.tvdb itself does not
    // match.
    return QDir(folder).entryList({QStringLiteral(".*.tvdb.*")}, QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(DatabaseFile, AWriterHoldsALockThatKeepsOutASecondWriterButNotReaders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tasks.tvdb"));
    DatabaseFile::Status status;
    // Without the create flag a missing file is reported and not made.
    EXPECT_EQ(OpenFile(path, DatabaseFile::Access::ReadWrite, false, &status), nullptr);
    EXPECT_EQ(status, DatabaseFile::Status::NotFound);

    auto first = OpenFile(path, DatabaseFile::Access::ReadWrite, true);
    ASSERT_NE(first, nullptr);
    // The second attempt comes from the same process and is still refused, so the lock belongs to
    // the open file object and not to the process.
    EXPECT_EQ(OpenFile(path, DatabaseFile::Access::ReadWrite, false, &status), nullptr);
    EXPECT_EQ(status, DatabaseFile::Status::Locked);
    EXPECT_NE(OpenFile(path, DatabaseFile::Access::ReadOnly), nullptr);

    // After a save the lock is on the new file.
    QIODevice* out = first->BeginWrite();
    out->write("new contents");
    first->CommitWrite();
    EXPECT_EQ(OpenFile(path, DatabaseFile::Access::ReadWrite, false, &status), nullptr);
    EXPECT_EQ(status, DatabaseFile::Status::Locked);
    // After the commit the device reads the new contents from their beginning.
    EXPECT_EQ(first->Device()->readAll(), QByteArray("new contents"));
    EXPECT_TRUE(HiddenSaves(dir.path()).isEmpty());

    first.reset();
    EXPECT_NE(OpenFile(path, DatabaseFile::Access::ReadWrite), nullptr);
}

TEST(DatabaseFile, AReadOnlyDatabaseRefusesToSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tasks.tvdb"));
    // The returned object is dropped at once, which leaves an existing file with no lock on it.
    OpenFile(path, DatabaseFile::Access::ReadWrite, true);
    auto reader = OpenFile(path, DatabaseFile::Access::ReadOnly);
    ASSERT_NE(reader, nullptr);
    // Opening for reading succeeds; the refusal comes only when a save begins.
    EXPECT_THROW(reader->BeginWrite(), EWriteError);
}

TEST(DatabaseFile, ANewDatabaseTakesItsNameAtItsFirstSaveAndOnlyWhileItIsFree)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tasks.tvdb"));
    const auto create = [&] {
        DatabaseFile::Status status;
        QString error;
        auto file = DatabaseFile::Create(path, &status, &error);
        EXPECT_EQ(status, DatabaseFile::Status::Ok) << error.toStdString();
        return file;
    };
    TScriptedPrompt prompt;
    {
        // This kernel lives in its own block so that its lock is gone before the name is used
        // again below.
        TTMFacade kernel(&prompt);
        kernel.SetStream(create());
        ASSERT_TRUE(kernel.Load(false));
        EXPECT_FALSE(QFile::exists(path));  // nothing under the name until it is saved
        kernel.Save();
        ASSERT_TRUE(QFile::exists(path));
        DatabaseFile::Status status;
        EXPECT_EQ(OpenFile(path, DatabaseFile::Access::ReadWrite, false, &status), nullptr);
        EXPECT_EQ(status, DatabaseFile::Status::Locked);  // held from the start, as any writer holds it
    }
    // Someone else takes the name while a second new database is being made:
    // their file stays, and the new database leaves nothing behind.
    ASSERT_TRUE(QFile::remove(path));
    TTMFacade kernel(&prompt);
    kernel.SetStream(create());
    ASSERT_TRUE(kernel.Load(false));
    QFile theirs(path);
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly) && theirs.write("their file") == 10);
    theirs.close();
    try {
        // The name was free when the database was created, so the clash can only be noticed at
        // this point.
        kernel.Save();
        ADD_FAILURE() << "a new database replaced a file";
    } catch (const EWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "File already exists.");
    }
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), QByteArray("their file"));
    EXPECT_TRUE(HiddenSaves(dir.path()).isEmpty());
}

TEST(DatabaseFile, AFailedSaveLeavesTheOldFileAndTheKernelAsTheyWere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tasks.tvdb"));
    WriteDatabase(path, 10, QStringLiteral("old"));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = before.readAll();

    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt);
    kernel.SetStream(OpenFile(path, DatabaseFile::Access::ReadWrite));
    ASSERT_TRUE(kernel.Load(false));
    // These come on top of the 10 tasks loaded from the file, which gives the 2010 expected below.
    for (int i = 0; i < 2000; ++i)
        kernel.TaskManager()->NewTask()->SetName(QStringLiteral("new"));

    {
        // A disk that fills up: writes beyond a few kilobytes fail.
        const FileSizeLimit full(4096);
        try {
            kernel.Save();
            ADD_FAILURE() << "saved beyond the limit";
        } catch (const EWriteError& error) {
            // The system's reason, not a made-up one.
            EXPECT_EQ(std::string(error.what()), std::string(std::strerror(EFBIG)));
        }
    }

    EXPECT_FALSE(kernel.IsBusy());
    // The new tasks are still in memory although they were not saved, so the user can try again.
    EXPECT_EQ(kernel.TaskManager()->Count(), 2010);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), oldBytes);
    EXPECT_TRUE(HiddenSaves(dir.path()).isEmpty());
    // With room again the same kernel saves.
    kernel.Save();
    TTMFacade reread(&prompt);
    // The first kernel still holds the writer's lock, which does not keep a reader out.
    reread.SetStream(OpenFile(path, DatabaseFile::Access::ReadOnly));
    ASSERT_TRUE(reread.Load(false));
    EXPECT_EQ(reread.TaskManager()->Count(), 2010);
}

TEST(DatabaseFile, KillingASaveAtAnyMomentLeavesTheOldOrTheNewDatabaseWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.tvdb"));
    const int taskCount = 20000;
    WriteDatabase(path, taskCount, QStringLiteral("round 0"));
    TTestRandom random;
    // The file is carried from one attempt to the next, so each child starts from whatever the
    // last kill left behind.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QProcess child;
        child.start(QStringLiteral(SAVE_LOOP_CHILD), {path});
        ASSERT_TRUE(child.waitForStarted());
        // Let it get some way into its saves, then kill it without warning.
        child.waitForReadyRead(20000);
        // The random delay spreads the kills over different moments of a save.
        QThread::msleep(random.Bounded(1, 400));
        child.kill();
        child.waitForFinished();
        const QList<QByteArray> rounds = child.readAllStandardOutput().split('\n');

        TScriptedPrompt prompt;
        TTMFacade kernel(&prompt);
        // Opening for writing also shows that the dead child's lock went with it.
        kernel.SetStream(OpenFile(path, DatabaseFile::Access::ReadWrite));
        ASSERT_TRUE(kernel.HasDatabase()) << "attempt " << attempt;
        ASSERT_TRUE(kernel.Load(false)) << "attempt " << attempt;
        ASSERT_EQ(kernel.TaskManager()->Count(), taskCount);
        // Every task belongs to one round: a whole save, never a mix.
        const QString name = kernel.TaskManager()->GetTask(0)->GetName();
        // Steps of 997 sample 21 tasks, from index 1 to 19941. The last task, 19999, is not among
        // them and is checked on its own.
        for (int i = 1; i < taskCount; i += 997)
            ASSERT_EQ(kernel.TaskManager()->GetTask(i)->GetName(), name);
        ASSERT_EQ(kernel.TaskManager()->GetTask(taskCount - 1)->GetName(), name);
        // It is the last round the child finished, or the one it was in the middle of.
        const int round = name.mid(6).toInt();
        int finished = 0;
        // Blank or unreadable pieces count as 0 and cannot raise the maximum.
        for (const QByteArray& line : rounds)
            finished = std::max(finished, line.trimmed().toInt());
        // If the child last reported 7, the file may hold 7, or 8 when the kill came after the new
        // file was in place but before its line arrived.
        EXPECT_TRUE(round == finished || round == finished + 1) << round << " after " << finished;
        EXPECT_TRUE(HiddenSaves(dir.path()).isEmpty());  // stale partial saves are cleared
    }
}
