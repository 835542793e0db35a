#include "exchange/FtpUploadQueue.h"

#include "servers/PublishFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using publish_test::TFakeFtp;
using publish_test::TRecordingUi;

namespace {

struct UploadQueue : ::testing::Test {
    TRecordingUi ui;
    TFakeFtp ftp;
    TFtpUploadQueue queue{ftp, ui};
    TFtpSettings settings;
    QTemporaryDir folder;

    UploadQueue() { settings.Host = QStringLiteral("ftp.example.org"); }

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

    EXPECT_TRUE(queue.UploadQueued(settings));
    EXPECT_EQ(ftp.Log, QStringList({"connect", "upload Ann.html", "upload Bob.html", "disconnect"}));
    ASSERT_EQ(ftp.Files.size(), 2u);
    EXPECT_EQ(ftp.Files[1].content, QByteArray("bob"));
    EXPECT_EQ(queue.Queue().Count(), 0);
    EXPECT_FALSE(QFile::exists(ann));
    EXPECT_FALSE(QFile::exists(bob));
    EXPECT_EQ(ui.Statuses.first(), QStringLiteral("Putting data to ftp..."));
    EXPECT_TRUE(ui.Statuses.contains(QStringLiteral("FTP: Connected.")));
    EXPECT_EQ(ui.Statuses.last(), QString());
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

    EXPECT_FALSE(queue.UploadQueued(settings));
    EXPECT_EQ(ui.Errors, QStringList({"Error|550 Refused."}));
    EXPECT_EQ(ftp.Log, QStringList({"connect", "upload Ann.html", "upload Bob.html", "disconnect"}));
    EXPECT_EQ(Queued(), QStringList({"Bob.html", "Cid.html"}));
    EXPECT_FALSE(QFile::exists(ann));
    EXPECT_TRUE(QFile::exists(bob));
    EXPECT_TRUE(QFile::exists(cid));
    EXPECT_EQ(ui.Statuses.last(), QString());

    ftp.FailOnName.clear();
    queue.QueueUpload(Page(QStringLiteral("dan")), QStringLiteral("Dan.html"));
    EXPECT_TRUE(queue.UploadQueued(settings));
    EXPECT_EQ(ftp.Log.mid(4),
              QStringList({"connect", "upload Bob.html", "upload Cid.html", "upload Dan.html", "disconnect"}));
    EXPECT_EQ(queue.Queue().Count(), 0);
}

TEST_F(UploadQueue, AFailedLoginKeepsEveryPageQueued)
{
    queue.QueueUpload(Page(QStringLiteral("ann")), QStringLiteral("Ann.html"));
    ftp.FailConnect = QStringLiteral("Access denied: 530");
    EXPECT_FALSE(queue.UploadQueued(settings));
    EXPECT_EQ(ui.Errors, QStringList({"Error|Access denied: 530"}));
    EXPECT_EQ(Queued(), QStringList({"Ann.html"}));
    EXPECT_FALSE(ftp.Connected());
}

TEST_F(UploadQueue, PagesQueuedDuringAnUploadGoUpInTheSameSession)
{
    queue.QueueUpload(Page(QStringLiteral("ann")), QStringLiteral("Ann.html"));
    bool nestedResult = true;
    ftp.DuringUpload = [&] {
        ftp.DuringUpload = nullptr;
        queue.QueueUpload(Page(QStringLiteral("bob")), QStringLiteral("Bob.html"));
        nestedResult = queue.UploadQueued(settings);
    };
    EXPECT_TRUE(queue.UploadQueued(settings));
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(ftp.Log, QStringList({"connect", "upload Ann.html", "upload Bob.html", "disconnect"}));
}

TEST_F(UploadQueue, AnEmptyQueueDoesNothingAndPagesNeverUploadedLeaveNoFilesBehind)
{
    EXPECT_TRUE(queue.UploadQueued(settings));
    EXPECT_TRUE(ftp.Log.isEmpty());
    QString page;
    {
        TFtpUploadQueue other(ftp, ui);
        page = Page(QStringLiteral("left"));
        other.QueueUpload(page, QStringLiteral("Left.html"));
    }
    EXPECT_FALSE(QFile::exists(page));
}
