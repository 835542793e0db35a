/*
 * Runs the upload queue against a fake FTP client, so order, failures and cancels can be checked
 * without a network. Pages are queued with a local file and a remote name, and one upload takes
 * them through a single session on a transfer thread. The fake logs the calls it gets, while the
 * recording UI collects errors and status texts. Where a test must act in the middle of an upload,
 * a gate holds the transfer thread until the test opens it.
 */
#include "exchange/FtpUploadQueue.h"

#include "servers/PublishFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using publish_test::AwaitFinished;
using publish_test::TFakeFtp;
using publish_test::TGate;
using publish_test::TRecordingUi;

namespace {

// The gate, the client and the UI are declared before the queue and so outlive it. An ASSERT that
// leaves a test early can leave a session waiting at the gate; TearDown runs before the members
// are destroyed and releases it.
struct UploadQueue : ::testing::Test {
    TRecordingUi ui;
    TFakeFtp ftp;
    TGate gate;  // holds an upload on the transfer thread while the test acts
    TFtpUploadQueue queue{ftp, ui};
    TFtpSettings settings;
    QTemporaryDir folder;

    // A host has to be set for the queue to accept an upload, though the fake client never
    // resolves it.
    UploadQueue() { settings.Host = QStringLiteral("ftp.example.org"); }
    // A session held at the gate must end before the queue waits for it.
    void TearDown() override { gate.Open(); }

    // What the upload reported; nothing when none started.
    std::optional<bool> Upload()
    {
        if (!queue.UploadQueued(settings))
            return std::nullopt;
        return AwaitFinished(queue);
    }

    // Writes the page's own name as its content, so a test can tell from the bytes received which
    // local file was read.
    QString Page(const QString& name)
    {
        const QString path = folder.filePath(name + QStringLiteral(".tmp"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(name.toUtf8());
        return path;
    }
    QStringList Queued() const
    {
        QStringList names;
        for (int i = 0; i < queue.Queue().Count(); ++i)
            names.append(queue.Queue().Item(i).RemoteName);
        return names;
    }
};

}  // namespace

TEST_F(UploadQueue, PagesGoUpInOrderAndTheirLocalFilesAreRemoved)
{
    const QString ann = Page(QStringLiteral("ann"));
    const QString bob = Page(QStringLiteral("bob"));
    queue.QueueUpload(ann, QStringLiteral("Ann.html"));
    queue.QueueUpload(bob, QStringLiteral("Bob.html"));

    EXPECT_EQ(Upload(), true);
    EXPECT_EQ(ftp.Log, QStringList({"connect", "upload Ann.html", "upload Bob.html", "disconnect"}));
    ASSERT_EQ(ftp.Files.size(), 2u);
    // The second file received holds the bytes of the local page "bob", so names and contents were
    // not mixed up between pages.
    EXPECT_EQ(ftp.Files[1].content, QByteArray("bob"));
    EXPECT_EQ(queue.Queue().Count(), 0);
    EXPECT_FALSE(QFile::exists(ann));
    EXPECT_FALSE(QFile::exists(bob));
    EXPECT_EQ(ui.Statuses.first(), QStringLiteral("Putting data to ftp..."));
    EXPECT_TRUE(ui.Statuses.contains(QStringLiteral("FTP: Connected.")));
    // The last status is empty: the text shown during the upload is cleared at the end, also after
    // a failure or a cancel.
    EXPECT_EQ(ui.Statuses.last(), QString());
    EXPECT_EQ(ui.ForeignThreadCalls, 0) << "the window hears of the upload on its own thread";
}

TEST_F(UploadQueue, AFailedUploadKeepsThePagesNotYetStoredInOrderForTheNextUpload)
{
    const QString ann = Page(QStringLiteral("ann"));
    const QString bob = Page(QStringLiteral("bob"));
    const QString cid = Page(QStringLiteral("cid"));
    queue.QueueUpload(ann, QStringLiteral("Ann.html"));
    queue.QueueUpload(bob, QStringLiteral("Bob.html"));
    queue.QueueUpload(cid, QStringLiteral("Cid.html"));
    ftp.FailOnName = QStringLiteral("Bob.html");

    EXPECT_EQ(Upload(), false);
    EXPECT_EQ(ui.Errors, QStringList({"Error|550 Refused."}));
    // The refused upload of Bob.html is in the log because the fake notes attempts. Cid.html is
    // missing, as the first failure ends the session.
    EXPECT_EQ(ftp.Log, QStringList({"connect", "upload Ann.html", "upload Bob.html", "disconnect"}));
    EXPECT_EQ(Queued(), QStringList({"Bob.html", "Cid.html"}));
    EXPECT_FALSE(QFile::exists(ann));
    // The local files of unsent pages have to stay, because the next upload reads them again.
    EXPECT_TRUE(QFile::exists(bob));
    EXPECT_TRUE(QFile::exists(cid));
    EXPECT_EQ(ui.Statuses.last(), QString());

    ftp.FailOnName.clear();
    queue.QueueUpload(Page(QStringLiteral("dan")), QStringLiteral("Dan.html"));
    EXPECT_EQ(Upload(), true);
    // The first four log entries belong to the failed session, so mid(4) starts at the second
    // connect.
    EXPECT_EQ(ftp.Log.mid(4),
              QStringList({"connect", "upload Bob.html", "upload Cid.html", "upload Dan.html", "disconnect"}));
    EXPECT_EQ(queue.Queue().Count(), 0);
}

TEST_F(UploadQueue, AFailedLoginKeepsEveryPageQueued)
{
    queue.QueueUpload(Page(QStringLiteral("ann")), QStringLiteral("Ann.html"));
    ftp.FailConnect = QStringLiteral("Access denied: 530");
    EXPECT_EQ(Upload(), false);
    EXPECT_EQ(ui.Errors, QStringList({"Error|Access denied: 530"}));
    EXPECT_EQ(Queued(), QStringList({"Ann.html"}));
    EXPECT_FALSE(ftp.Connected());
}

TEST_F(UploadQueue, PagesQueuedDuringAnUploadGoUpRightAfterItInASessionOfTheirOwn)
{
    queue.QueueUpload(Page(QStringLiteral("ann")), QStringLiteral("Ann.html"));
    // The counter is atomic because the callback runs on the transfer thread. Only the first
    // upload stops at the gate; the second, for Bob.html, passes straight through.
    std::atomic<int> uploads = 0;
    ftp.DuringUpload = [&] {
        if (uploads++ == 0)
            gate.Pass();
    };
    ASSERT_TRUE(queue.UploadQueued(settings));
    // Returns once the transfer thread stands at the gate inside Ann.html's upload. Bob.html is
    // thus certain to be queued while the session is running.
    ASSERT_TRUE(gate.AwaitArrival());
    queue.QueueUpload(Page(QStringLiteral("bob")), QStringLiteral("Bob.html"));
    EXPECT_FALSE(queue.UploadQueued(settings)) << "one upload at a time";
    gate.Open();
    // One wait covers both sessions: the queue reports the end only after the follow-up session is
    // done.
    EXPECT_EQ(AwaitFinished(queue), true);
    EXPECT_EQ(ftp.Log, QStringList({"connect", "upload Ann.html", "disconnect", "connect", "upload Bob.html",
                                    "disconnect"}));
    EXPECT_EQ(queue.Queue().Count(), 0);
}

TEST_F(UploadQueue, ACancelledUploadKeepsThePagesNotYetStoredWithoutAnError)
{
    const QString ann = Page(QStringLiteral("ann"));
    const QString bob = Page(QStringLiteral("bob"));
    queue.QueueUpload(ann, QStringLiteral("Ann.html"));
    queue.QueueUpload(bob, QStringLiteral("Bob.html"));
    std::atomic<int> uploads = 0;
    ftp.DuringUpload = [&] {
        // Counting from 0, this holds the second upload. Ann.html is stored by then, and Bob.html
        // is the page under way when the cancel comes.
        if (uploads++ == 1)
            gate.Pass();
    };
    ASSERT_TRUE(queue.UploadQueued(settings));
    ASSERT_TRUE(gate.AwaitArrival());
    // The cancel comes before the gate opens, so the session finds it as soon as it moves on. The
    // other order would let Bob.html finish first.
    queue.Cancel();
    gate.Open();

    EXPECT_EQ(AwaitFinished(queue), false);
    EXPECT_EQ(ftp.Log, QStringList({"connect", "upload Ann.html", "upload Bob.html", "disconnect"}));
    EXPECT_EQ(Queued(), QStringList({"Bob.html"}));
    EXPECT_FALSE(QFile::exists(ann));
    EXPECT_TRUE(QFile::exists(bob));
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.Statuses.last(), QString());
}

TEST_F(UploadQueue, APageThatCannotBeReadEndsTheUploadThereAndStaysQueued)
{
    queue.QueueUpload(Page(QStringLiteral("ann")), QStringLiteral("Ann.html"));
    queue.QueueUpload(folder.filePath(QStringLiteral("missing.tmp")), QStringLiteral("Gone.html"));
    queue.QueueUpload(Page(QStringLiteral("cid")), QStringLiteral("Cid.html"));
    EXPECT_EQ(Upload(), false);
    // There is no "upload Gone.html": the local file is read before the client is asked to send
    // it. Cid.html could be read but is not tried, which keeps the order of the pages.
    EXPECT_EQ(ftp.Log, QStringList({"connect", "upload Ann.html", "disconnect"}));
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors[0].startsWith(QStringLiteral("Error|Cannot read \"") + folder.filePath(QStringLiteral("missing.tmp"))))
        << ui.Errors[0].toStdString();
    EXPECT_EQ(Queued(), QStringList({"Gone.html", "Cid.html"}));
}

TEST_F(UploadQueue, AnEmptyQueueDoesNothingAndPagesNeverUploadedLeaveNoFilesBehind)
{
    EXPECT_EQ(Upload(), std::nullopt);
    EXPECT_TRUE(ftp.Log.isEmpty());
    QString page;
    {
        // This queue goes out of scope without an upload, and its destructor has to remove the
        // local file it was given.
        TFtpUploadQueue other(ftp, ui);
        page = Page(QStringLiteral("left"));
        other.QueueUpload(page, QStringLiteral("Left.html"));
    }
    EXPECT_FALSE(QFile::exists(page));
}
