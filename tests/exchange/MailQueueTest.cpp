/*
 * Checks the mail queue against a fake SMTP client. Mails are queued with an optional attachment
 * file, and a send takes the whole queue through one session on a transfer thread, the last queued
 * mail first. In contrast to a queue that keeps work for a retry, a failed or cancelled batch is
 * dropped together with its attachments. A gate holds the transfer thread where a test has to
 * queue, send or cancel while a batch is running.
 */
#include "exchange/MailQueue.h"

#include "servers/PublishFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using publish_test::AwaitFinished;
using publish_test::TFakeSmtp;
using publish_test::TGate;
using publish_test::TRecordingUi;

namespace {

// The complete text of the error box. %1 takes the reason given by the client or by the check of
// the mail, so tests can compare the whole message.
const QString SendError = QStringLiteral(
    "Error|Error while trying to send email.\n(%1)\nThe error can occur with failing internet connections or wrong "
    "SMTP options(Tools->Options->SMTP).");

// Holds the queue's partners in an order that lets them outlive it: UI, client and gate are
// declared before the queue and destroyed after it.
struct MailQueue : ::testing::Test {
    TRecordingUi ui;
    TFakeSmtp smtp;
    TGate gate;  // holds a send on the transfer thread while the test acts
    TMailQueue queue{smtp, ui};
    TSmtpSettings settings;
    TMailSender sender{QStringLiteral("Desk"), QStringLiteral("desk@example.org")};
    QTemporaryDir folder;

    MailQueue() { settings.Host = QStringLiteral("mail.example.org"); }
    // A session held at the gate must end before the queue waits for it.
    void TearDown() override { gate.Open(); }

    // What the batch reported; nothing when none started.
    std::optional<bool> Send()
    {
        // SendQueuedMail returns false when no batch starts, for instance with an empty queue, no
        // host, or a batch already running. Waiting for an end would then make no sense.
        if (!queue.SendQueuedMail(settings, sender))
            return std::nullopt;
        return AwaitFinished(queue);
    }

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
        // Without an attachment argument the path is empty, which means that the mail has no file
        // to send or to remove.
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

    EXPECT_EQ(Send(), true);
    // Sending starts at the end of the queue, so "third" goes first. All three mails share one
    // connect and one disconnect.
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
    EXPECT_EQ(ui.ForeignThreadCalls, 0) << "the window hears of the batch on its own thread";
    EXPECT_TRUE(ui.Errors.isEmpty());
}

TEST_F(MailQueue, WithoutAnSmtpHostTheUserIsToldAndTheQueueIsDropped)
{
    const QString attachment = Attachment(QStringLiteral("a.csv"));
    Queue(QStringLiteral("first"), attachment);
    // A host of blanks counts as no host. Nothing is started, so the result is empty and not
    // false, and the user gets a warning instead of an error.
    settings.Host = QStringLiteral("  ");

    EXPECT_EQ(Send(), std::nullopt);
    EXPECT_EQ(ui.Warnings,
              QStringList({"You need to fill SMTP Options (Tools->Options->SMTP), before sending email."}));
    EXPECT_TRUE(smtp.Log.isEmpty());
    // The mail is dropped although no session ran, and its attachment goes with it. A later send
    // with a correct host will not find it.
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(QFile::exists(attachment));
}

TEST_F(MailQueue, AFailedSendIsReportedOnceAndDropsTheMailsNotYetSent)
{
    const QString unsent = Attachment(QStringLiteral("unsent.csv"));
    Queue(QStringLiteral("first"), unsent);
    Queue(QStringLiteral("second"));
    Queue(QStringLiteral("third"));
    // The index counts from 0 in sending order: "third" is 0 and succeeds, "second" is 1 and
    // fails, and "first" is never tried. That is why the attachment hangs on "first".
    smtp.FailAtSend = 1;  // the second to go out: "second"

    EXPECT_EQ(Send(), false);
    EXPECT_EQ(smtp.Log, QStringList({"connect", "send third", "send second", "disconnect"}));
    // One box for the whole batch, although two mails were lost.
    EXPECT_EQ(ui.Errors, QStringList({SendError.arg(QStringLiteral("550 mailbox unavailable"))}));
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(QFile::exists(unsent));
    EXPECT_EQ(ui.Statuses.last(), QString());

    // The next batch starts afresh.
    smtp.FailAtSend = -1;
    // -1 matches no send and so switches the failure off. The first batch left four log entries,
    // which mid(4) skips.
    Queue(QStringLiteral("again"));
    EXPECT_EQ(Send(), true);
    EXPECT_EQ(smtp.Log.mid(4), QStringList({"connect", "send again", "disconnect"}));
}

TEST_F(MailQueue, AFailedConnectionAndAnUnusableMailAreReportedTheSameWay)
{
    Queue(QStringLiteral("first"));
    smtp.FailConnect = QStringLiteral("Couldn't connect to server");
    EXPECT_EQ(Send(), false);
    EXPECT_EQ(ui.Errors, QStringList({SendError.arg(QStringLiteral("Couldn't connect to server"))}));
    EXPECT_EQ(queue.Count(), 0);

    smtp.FailConnect.clear();
    // This failure comes from the recipient and not from the server, yet it ends in the same error
    // box with its own reason filled in.
    queue.QueueMail(false, QStringLiteral("not an address"), QString(), {}, QStringLiteral("bad"));
    EXPECT_EQ(Send(), false);
    EXPECT_EQ(ui.Errors.last(), SendError.arg(QStringLiteral("\"not an address\" is not a valid e-mail address.")));
    EXPECT_FALSE(smtp.Connected());
}

TEST_F(MailQueue, ASendStartedWhileOneIsUnderWayWaitsAndItsMailFollowsInTheNextBatch)
{
    Queue(QStringLiteral("first"));
    std::atomic<int> sends = 0;
    // Runs on the transfer thread, hence the atomic counter. Only the first send waits, so the
    // follow-up batch is not held again.
    smtp.DuringSend = [&] {
        if (sends++ == 0)
            gate.Pass();
    };
    ASSERT_TRUE(queue.SendQueuedMail(settings, sender));
    ASSERT_TRUE(gate.AwaitArrival());
    // A reminder pass queues mail while the batch is on the wire.
    Queue(QStringLiteral("queued meanwhile"));
    // Returns false because a batch is running, but the request is not lost: the new mail goes out
    // in a session of its own when the first one ends.
    EXPECT_FALSE(queue.SendQueuedMail(settings, sender));
    EXPECT_TRUE(queue.Busy());
    gate.Open();
    // The end is reported once, after the second batch, so no further wait is needed.
    EXPECT_EQ(AwaitFinished(queue), true);
    EXPECT_EQ(smtp.Log, QStringList({"connect", "send first", "disconnect", "connect", "send queued meanwhile",
                                     "disconnect"}));
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(MailQueue, ACancelledBatchDropsItsMailsWithoutAnErrorAndLeavesLaterMailQueued)
{
    const QString attachment = Attachment(QStringLiteral("a.csv"));
    Queue(QStringLiteral("first"), attachment);
    Queue(QStringLiteral("second"));
    // No counter is needed here: "second" goes out first and is cancelled at the gate, so no other
    // send follows.
    smtp.DuringSend = [&] { gate.Pass(); };
    ASSERT_TRUE(queue.SendQueuedMail(settings, sender));
    ASSERT_TRUE(gate.AwaitArrival());
    // Queued after the batch was taken, so it is not part of what the cancel drops. No send is
    // asked for it either, which is why it stays in the queue at the end.
    Queue(QStringLiteral("later"));
    queue.Cancel();
    gate.Open();

    EXPECT_EQ(AwaitFinished(queue), false);
    EXPECT_EQ(smtp.Log, QStringList({"connect", "send second", "disconnect"}));
    // The log shows that "second" was begun, but the fake has recorded no mail as sent.
    EXPECT_TRUE(smtp.Mails.empty());
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    // The attachment belongs to "first", which was never begun. Dropping the batch has to remove
    // the files of such mails too.
    EXPECT_FALSE(QFile::exists(attachment));
    EXPECT_EQ(ui.Statuses.last(), QString());
    EXPECT_FALSE(queue.Busy());
    EXPECT_EQ(queue.Count(), 1) << "a mail queued meanwhile waits for the next send";
}

TEST_F(MailQueue, AnEmptyQueueSendsNothingAndMailsNeverSentLeaveNoFilesBehind)
{
    EXPECT_EQ(Send(), std::nullopt);
    EXPECT_TRUE(smtp.Log.isEmpty());
    EXPECT_TRUE(ui.Statuses.isEmpty());

    QString attachment;
    {
        // Destroying the queue is the last chance to remove the attachments of mails that were
        // never sent.
        TMailQueue other(smtp, ui);
        attachment = Attachment(QStringLiteral("left.csv"));
        other.QueueMail(true, QStringLiteral("ann@example.org"), attachment, {}, QStringLiteral("never sent"));
    }
    EXPECT_FALSE(QFile::exists(attachment));
}
