#include "exchange/MailQueue.h"

#include "servers/PublishFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using publish_test::TFakeSmtp;
using publish_test::TRecordingUi;

namespace {

const QString SendError = QStringLiteral(
    "Error|Error while trying to send email.\n(%1)\nThe error can occur with failing internet connections or wrong "
    "SMTP options(Tools->Options->SMTP).");

struct MailQueue : ::testing::Test {
    TRecordingUi ui;
    TFakeSmtp smtp;
    TMailQueue queue{smtp, ui};
    TSmtpSettings settings;
    TMailSender sender{QStringLiteral("Desk"), QStringLiteral("desk@example.org")};
    QTemporaryDir folder;

    MailQueue() { settings.Host = QStringLiteral("mail.example.org"); }

    QString Attachment(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("\"id\"\r");
        return path;
    }
    void Queue(const QString& subject, const QString& attachment = QString())
    {
        queue.QueueMail(false, QStringLiteral("ann@example.org"), attachment, {QStringLiteral("body")}, subject);
    }
};

}  // namespace

TEST_F(MailQueue, MailsGoOutLastQueuedFirstOverOneSessionAndTheirAttachmentsAreRemoved)
{
    const QString first = Attachment(QStringLiteral("a.csv"));
    const QString second = Attachment(QStringLiteral("b.csv"));
    Queue(QStringLiteral("first"), first);
    Queue(QStringLiteral("second"), second);
    Queue(QStringLiteral("third"));

    EXPECT_TRUE(queue.SendQueuedMail(settings, sender));
    EXPECT_EQ(smtp.Log, QStringList({"connect", "send third", "send second", "send first", "disconnect"}));
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(smtp.LastSettings.Host, QStringLiteral("mail.example.org"));
    EXPECT_EQ(smtp.Mails[0].mail.From, QStringLiteral("desk@example.org"));
    ASSERT_GE(ui.Statuses.size(), 3);
    EXPECT_EQ(ui.Statuses.first(), QStringLiteral("Sending message..."));
    EXPECT_TRUE(ui.Statuses.contains(QStringLiteral("SMTP: Connected.")));
    EXPECT_TRUE(ui.Statuses.contains(QStringLiteral("SMTP: Disconnected.")));
    EXPECT_EQ(ui.Statuses.last(), QString());
    EXPECT_GE(ui.IdleCalls, 3) << "the window runs while mail goes out";
    EXPECT_TRUE(ui.Errors.isEmpty());
}

TEST_F(MailQueue, WithoutAnSmtpHostTheUserIsToldAndTheQueueIsDropped)
{
    const QString attachment = Attachment(QStringLiteral("a.csv"));
    Queue(QStringLiteral("first"), attachment);
    settings.Host = QStringLiteral("  ");

    EXPECT_FALSE(queue.SendQueuedMail(settings, sender));
    EXPECT_EQ(ui.Warnings,
              QStringList({"You need to fill SMTP Options (Tools->Options->SMTP), before sending email."}));
    EXPECT_TRUE(smtp.Log.isEmpty());
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(QFile::exists(attachment));
}

TEST_F(MailQueue, AFailedSendIsReportedOnceAndDropsTheMailsNotYetSent)
{
    const QString unsent = Attachment(QStringLiteral("unsent.csv"));
    Queue(QStringLiteral("first"), unsent);
    Queue(QStringLiteral("second"));
    Queue(QStringLiteral("third"));
    smtp.FailAtSend = 1;  // the second to go out: "second"

    EXPECT_FALSE(queue.SendQueuedMail(settings, sender));
    EXPECT_EQ(smtp.Log, QStringList({"connect", "send third", "send second", "disconnect"}));
    EXPECT_EQ(ui.Errors, QStringList({SendError.arg(QStringLiteral("550 mailbox unavailable"))}));
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(QFile::exists(unsent));
    EXPECT_EQ(ui.Statuses.last(), QString());

    // The next batch starts afresh.
    smtp.FailAtSend = -1;
    Queue(QStringLiteral("again"));
    EXPECT_TRUE(queue.SendQueuedMail(settings, sender));
    EXPECT_EQ(smtp.Log.mid(4), QStringList({"connect", "send again", "disconnect"}));
}

TEST_F(MailQueue, AFailedConnectionAndAnUnusableMailAreReportedTheSameWay)
{
    Queue(QStringLiteral("first"));
    smtp.FailConnect = QStringLiteral("Couldn't connect to server");
    EXPECT_FALSE(queue.SendQueuedMail(settings, sender));
    EXPECT_EQ(ui.Errors, QStringList({SendError.arg(QStringLiteral("Couldn't connect to server"))}));
    EXPECT_EQ(queue.Count(), 0);

    smtp.FailConnect.clear();
    queue.QueueMail(false, QStringLiteral("not an address"), QString(), {}, QStringLiteral("bad"));
    EXPECT_FALSE(queue.SendQueuedMail(settings, sender));
    EXPECT_EQ(ui.Errors.last(), SendError.arg(QStringLiteral("\"not an address\" is not a valid e-mail address.")));
    EXPECT_FALSE(smtp.Connected());
}

TEST_F(MailQueue, ASendStartedWhileOneIsUnderWayWaitsAndItsMailFollowsInTheNextBatch)
{
    Queue(QStringLiteral("first"));
    bool nestedResult = true;
    int nested = 0;
    smtp.DuringSend = [&] {
        if (nested++ > 0)
            return;
        Queue(QStringLiteral("queued meanwhile"));
        nestedResult = queue.SendQueuedMail(settings, sender);
    };
    EXPECT_TRUE(queue.SendQueuedMail(settings, sender));
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(smtp.Log, QStringList({"connect", "send first", "disconnect", "connect", "send queued meanwhile",
                                     "disconnect"}));
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(MailQueue, AnEmptyQueueSendsNothingAndMailsNeverSentLeaveNoFilesBehind)
{
    EXPECT_FALSE(queue.SendQueuedMail(settings, sender));
    EXPECT_TRUE(smtp.Log.isEmpty());
    EXPECT_TRUE(ui.Statuses.isEmpty());

    QString attachment;
    {
        TMailQueue other(smtp, ui);
        attachment = Attachment(QStringLiteral("left.csv"));
        other.QueueMail(true, QStringLiteral("ann@example.org"), attachment, {}, QStringLiteral("never sent"));
    }
    EXPECT_FALSE(QFile::exists(attachment));
}
