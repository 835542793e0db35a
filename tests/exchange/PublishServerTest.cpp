// Publishing end to end: to-do lists mailed to a real SMTP server with their CSV
// attachments, pages put on a real FTP server with the link mailed, reminder mail.
#include "exchange/Publisher.h"

#include "servers/PublishFakes.h"
#include "servers/TestServers.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace publish_test;
using testing_support::Dt;

namespace {

// Members are destroyed in reverse order, so the publisher goes before the UI and world it was
// built with, and the temporary folder outlives everything that writes into it. The paths are
// filled from folder by their default initializers, so folder has to stay declared above them.
struct PublishServers : ::testing::Test {
    TEditionScope crew{Edition::Crew};
    QTemporaryDir folder;
    QString inbox = folder.filePath(QStringLiteral("inbox"));
    QString root = folder.filePath(QStringLiteral("root"));
    QString temp = folder.filePath(QStringLiteral("temp"));
    TPublishWorld world;
    TRecordingUi ui;
    std::unique_ptr<TPublisher> publisher;
    std::unique_ptr<TServerProcess> smtp;
    std::unique_ptr<TServerProcess> ftp;

    void SetUp() override
    {
        // FAIL returns from SetUp, and GoogleTest then skips the test body, so no test ever runs
        // with a null publisher.
        if (!PythonHas(QStringLiteral("aiosmtpd")) || !PythonHas(QStringLiteral("pyftpdlib")))
            FAIL() << "python3-aiosmtpd and python3-pyftpdlib are needed (scripts/install-deps.sh)";  // install-deps.sh installs it: missing means a broken set-up
        // The FTP settings below name www as the output folder, so it has to exist under the
        // server's root before the first upload. mkpath makes the missing parents as well, so root
        // needs no call of its own.
        QDir().mkpath(root + QStringLiteral("/www"));
        QDir().mkpath(temp);
        // Both servers must be up before the settings are filled in, because their port numbers
        // are read from the running processes. A server that fails to start ends the test here
        // with its own output as the message.
        smtp = std::make_unique<TServerProcess>(QStringLiteral("smtp_server.py"), QStringList{QStringLiteral("--dir"), inbox});
        ASSERT_TRUE(smtp->Ready()) << smtp->Output().toStdString();
        ftp = std::make_unique<TServerProcess>(
            QStringLiteral("ftp_server.py"),
            QStringList{QStringLiteral("--root"), root, QStringLiteral("--log"), folder.filePath(QStringLiteral("ftplog")),
                        QStringLiteral("--user"), QStringLiteral("web"), QStringLiteral("--password"), QStringLiteral("pw")});
        ASSERT_TRUE(ftp->Ready()) << ftp->Output().toStdString();

        // A reference, so the values land in the settings object that the publisher is given
        // further down.
        TTMApplicationPropManager& s = world.settings;
        s.SetSmtpHost(QStringLiteral("127.0.0.1"));
        s.SetSmtpPort(smtp->Port());
        // Type 0 means that the publisher does not log in to the mail server.
        s.SetSmtpType(0);
        s.SetSmtpSenderName(QStringLiteral("Team Desk"));
        s.SetSmtpSenderEMail(QStringLiteral("desk@example.org"));
        // The FTP port travels inside the host text, whereas SMTP has a setting of its own for it.
        s.SetFtpHost(QStringLiteral("127.0.0.1:%1").arg(ftp->Port()));
        s.SetFtpUser(QStringLiteral("web"));
        s.SetFtpPassword(QStringLiteral("pw"));
        s.SetFtpOutdir(QStringLiteral("www"));
        s.SetFtpHttpAddress(QStringLiteral("http://intra.example.org/todo/"));
        s.SetAttachCSV(true);
        s.SetFtpSendNotify(true);
        // No clients are passed in and no CSV writer is set, so the publisher uses its own for
        // both. That is what makes these tests run end to end.
        publisher = std::make_unique<TPublisher>(world.kernel, world.settings, ui);
        TPublishOptions options;
        // The limits keep a silent server from holding up a test for long. The temp folder is
        // private to the test, so checking that it is empty afterwards shows whether the publisher
        // cleaned up.
        options.ConnectTimeoutMs = 3000;
        options.ResponseTimeoutMs = 5000;
        options.TempFolder = temp;
        options.SmtpLogFile = folder.filePath(QStringLiteral("smtp.log"));
        options.FtpLogFile = folder.filePath(QStringLiteral("ftp.log"));
        publisher->SetOptions(options);
    }
};

}  // namespace

// Three resources are asked for, but Dan's only task is done, so he yields a notice and two mails
// go out. The last resource in the list is mailed first, which makes Bob messages[0] and Ann
// messages[1].
TEST_F(PublishServers, ToDoListsArriveAsHtmlMailsWithTheirCsvAttachmentInReverseOrderOverOneConnection)
{
    ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    // One address field may hold several addresses. They become separate envelope recipients,
    // while the To header keeps the text as entered.
    ITMResource* bob = world.AddResource(QStringLiteral("Bob"), QStringLiteral("bob@example.org, boss@example.org"));
    ITMResource* done = world.AddResource(QStringLiteral("Done Dan"), QStringLiteral("dan@example.org"));
    // Ann's later task is added first, so finding them the other way round in the page shows
    // sorting by due date and not by creation.
    world.Assign(world.AddTask(QStringLiteral("Write the report"), Dt(2024, 5, 20)), ann);
    world.Assign(world.AddTask(QStringLiteral("Book the room"), Dt(2024, 5, 17)), ann);
    world.Assign(world.AddTask(QStringLiteral("Order paper"), Dt(2024, 6, 1)), bob);
    ITMTask* finished = world.AddTask(QStringLiteral("Finished"));
    finished->SetDone(true);
    world.Assign(finished, done);

    publisher->SendToDoListByMail({ann, done, bob});
    ASSERT_TRUE(AwaitIdle(*publisher));
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.Infos, QStringList({"No data to send for resource 'Done Dan',all task have been completed."}));
    const QList<QJsonObject> messages = RecordedMessages(inbox);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0]["headers"].toObject()["Subject"].toString(), QStringLiteral("To Do List for 'Bob'"));
    EXPECT_EQ(messages[0]["rcpt_tos"].toArray().toVariantList(), QVariantList({"bob@example.org", "boss@example.org"}));
    EXPECT_EQ(messages[0]["headers"].toObject()["To"].toString(), QStringLiteral("bob@example.org, boss@example.org"));
    EXPECT_EQ(messages[1]["headers"].toObject()["Subject"].toString(), QStringLiteral("To Do List for 'Ann'"));
    // Two mails from the same client port came over the same socket. The server's connection list,
    // with one line, confirms it from the other side.
    EXPECT_EQ(messages[0]["peer_port"].toInt(), messages[1]["peer_port"].toInt());
    EXPECT_EQ(FileLines(inbox + QStringLiteral("/connections.txt")).size(), 1);

    // Ann's mail has the HTML page as its first part and the CSV attachment as its second. The
    // size is asserted because both parts are indexed below.
    const QJsonArray parts = messages[1]["parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    const QString html = parts[0].toObject()["text"].toString();
    EXPECT_EQ(parts[0].toObject()["content_type"].toString(), QStringLiteral("text/html"));
    EXPECT_TRUE(html.startsWith(QLatin1String("<html>\r\n<head>\r\n<title>\r\nTo Do List for 'Ann'\r\n")));
    EXPECT_LT(html.indexOf(QLatin1String("Book the room")), html.indexOf(QLatin1String("Write the report")));
    const QJsonObject csv = parts[1].toObject();
    EXPECT_TRUE(csv["filename"].toString().endsWith(QLatin1String(".csv")));
    EXPECT_TRUE(csv["text"].toString().startsWith(QLatin1String("\"id\",\"name\",")));
    EXPECT_TRUE(csv["text"].toString().contains(QLatin1String("\"Book the room\"")));
    // Bob's task must not leak into Ann's attachment.
    EXPECT_FALSE(csv["text"].toString().contains(QLatin1String("Order paper")));
    EXPECT_TRUE(QDir(temp).isEmpty()) << "temporary attachments are removed";
    EXPECT_EQ(ui.Statuses.last(), QString());
}

// Ann has a file name of her own and Smith has none, so both ways of naming a page are tried
// against the real server.
TEST_F(PublishServers, PagesAreUploadedAndEachResourceIsMailedItsLink)
{
    ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"), QStringLiteral("ann"));
    ITMResource* smith = world.AddResource(QStringLiteral("Smith, J. (QA)"), QStringLiteral("smith@example.org"));
    world.Assign(world.AddTask(QStringLiteral("Test the release")), ann);
    world.Assign(world.AddTask(QStringLiteral("Review <all> tests")), smith);

    publisher->PutToDoListOnFtp({ann, smith});
    ASSERT_TRUE(AwaitIdle(*publisher));
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    // Every character of the resource name that is not kept turns into one underscore: the comma
    // and space give two, the full stop, space and bracket three, and the closing bracket one.
    const QByteArray page = FileBytes(root + QStringLiteral("/www/Smith__J___QA_.html"));
    EXPECT_TRUE(page.contains("<h3>To Do List for 'Smith, J. (QA)'</h3>")) << page.constData();
    EXPECT_TRUE(page.contains("Review &lt;all&gt; tests"));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/www/ann.html")));
    EXPECT_EQ(publisher->Uploads().Queue().Count(), 0);
    EXPECT_TRUE(QDir(temp).isEmpty());

    const QList<QJsonObject> messages = RecordedMessages(inbox);
    ASSERT_EQ(messages.size(), 2);
    // The link mails also go out in reverse, so Ann, first in the list, is the second message.
    EXPECT_EQ(messages[1]["headers"].toObject()["Subject"].toString(),
              QStringLiteral("To Do List for 'Ann' has been updated"));
    EXPECT_EQ(messages[1]["parts"].toArray()[0].toObject()["text"].toString(),
              QStringLiteral("Click to link below for view your new to do list:\r\nhttp://intra.example.org/todo/ann.html\r\n"));
    EXPECT_EQ(messages[0]["rcpt_tos"].toArray().toVariantList(), QVariantList({"smith@example.org"}));
}

// The inner scope replaces the Crew edition of the fixture for this test, because reminder mail
// must work without it.
TEST_F(PublishServers, AReminderMailIsPlainTextWithTheNoteInEveryEdition)
{
    TEditionScope desk(Edition::Desk);
    ITMTask* task = world.AddTask(QStringLiteral("Dentist"));
    task->SetReminderEMail(QStringLiteral("me@example.org"));
    // The dash and the umlaut lie outside ASCII, so the text only compares equal below if its
    // encoding survives the trip through the server.
    task->SetNotePlainText({QStringLiteral("Bring the card"), QStringLiteral("Zimmer 4 – Süd")});
    // Queueing alone sends nothing. RemindersChecked, called once the reminders have been gone
    // through, starts the sending.
    publisher->QueueReminderMail(*task);
    publisher->RemindersChecked();
    ASSERT_TRUE(AwaitIdle(*publisher));
    const QList<QJsonObject> messages = RecordedMessages(inbox);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0]["headers"].toObject()["Subject"].toString(), QStringLiteral("Task 'Dentist' coming soon"));
    const QJsonObject part = messages[0]["parts"].toArray()[0].toObject();
    EXPECT_EQ(part["content_type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(part["text"].toString(), QStringLiteral("Bring the card\r\nZimmer 4 – Süd\r\n"));
}
