// What `tarvo` publishes: a resource's to-do page, and reminder mail sent to a
// real mail server (the recording server of the publishing tests) on 127.0.0.1.
#include "CliTestSupport.h"

#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/TMApplicationPropManager.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>

using cli_test::CliTest;
using cli_test::TRun;
using testing_support::Dt;

namespace {

// The mail server script of the publishing tests; it prints "READY <port>".
class TMailServer {
public:
    // Starts the script and blocks until it has announced its port, has ended, or 20 seconds are
    // over. In the last two cases the port stays 0 and nothing is thrown, so the caller has to
    // check Port() before using the server.
    explicit TMailServer(const QString& folder)
    {
        const QString script = QStringLiteral(TARVO_TESTS_DIR "/exchange/servers/smtp_server.py");
        // Error output joins the normal output, so a Python failure ends up in Output() and is
        // printed when the test finds no port.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"), {script, QStringLiteral("--dir"), folder});
        const QDeadlineTimer deadline(20000);
        // Each pass waits at most 200 ms for output, so a script that fails to start or dies early
        // ends the loop long before the deadline.
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(200);
            // Output can arrive in pieces, so it is collected and the whole text is searched again
            // on each pass.
            m_output += QString::fromUtf8(m_process.readAll());
            const qsizetype at = m_output.indexOf(QStringLiteral("READY "));
            // The line end has to be there too. With just "READY 40" read so far from "READY
            // 40213", the port would otherwise be taken as 40.
            if (at >= 0 && m_output.indexOf(QLatin1Char('\n'), at) > at) {
                // Skips the six characters of "READY " and reads to the end of that line: "READY
                // 40213\n" gives 40213. Text that is no number gives 0, the same as no answer.
                m_port = m_output.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
                break;
            }
        }
    }
    // Runs as well when an ASSERT leaves the test early, so the server does not outlive its test.
    // It is asked to end first and is killed if it has not done so within 5 seconds.
    ~TMailServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    int Port() const { return m_port; }
    // The reference points into this object and is valid no longer than the server object itself.
    const QString& Output() const { return m_output; }

private:
    QProcess m_process;
    QString m_output;
    int m_port = 0;
};

}  // namespace

TEST_F(CliTest, TodoHtmlWritesTheResourcesOpenTasks)
{
    const QString path = FilePath(QStringLiteral("crew.tvdb"));
    QString ann, bob;
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMResource* a = k.ResourceManager()->NewResource();
        // The ampersand is there for the heading check below, which expects it escaped as &amp; in
        // the page.
        a->SetName(QStringLiteral("Ann & Co"));
        ITMResource* b = k.ResourceManager()->NewResource();
        b->SetName(QStringLiteral("Bob"));
        ann = a->GetIdText();
        bob = b->GetIdText();
        // Adds one task in the first category under the root. A null resource leaves the task
        // without an assignment.
        auto task = [&](const QString& name, bool done, ITMResource* resource) {
            ITMTask* t = k.Tasks()->NewTask();
            t->SetName(name);
            t->SetCategory(k.CategoryManager()->Root()->Child(0));
            t->SetDone(done);
            if (resource)
                k.AssignmentManager()->Assign(t, resource);
        };
        // The four tasks separate the two conditions for a place on the page. Just the first is
        // both open and Ann's; the others are finished, nobody's, or finished and Bob's. Bob thus
        // has an assignment but nothing open.
        task(QStringLiteral("Proofread chapter 3"), false, a);
        task(QStringLiteral("Old report"), true, a);
        task(QStringLiteral("Nobody's task"), false, nullptr);
        task(QStringLiteral("Finished for Bob"), true, b);
    });
    const QString page = FilePath(QStringLiteral("ann.html"));
    // The id is given without its braces and in lower case, a form the tool has to accept too.
    const TRun run = Run({QStringLiteral("todo-html"), path, ann.mid(1, 36).toLower(), page});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray bytes = Bytes(page);
    // The file must begin with the UTF-8 byte order mark. This is checked on the raw bytes, before
    // they are turned into text.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << bytes.left(40).toStdString();
    const QString html = QString::fromUtf8(bytes);
    EXPECT_TRUE(html.contains(QStringLiteral("To Do List for 'Ann &amp; Co'"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Proofread chapter 3")));
    EXPECT_FALSE(html.contains(QStringLiteral("Old report")));
    // Searches for the first word alone, so the check holds however the apostrophe in "Nobody's
    // task" would be written in HTML.
    EXPECT_FALSE(html.contains(QStringLiteral("Nobody")));

    // Nothing open: no page, and the windows' message.
    const QString empty = FilePath(QStringLiteral("bob.html"));
    const TRun none = Run({QStringLiteral("todo-html"), path, bob, empty});
    // Having nothing to send counts as success: the exit code is 0, the message goes to the error
    // output and no file is made. An unknown id, further down, gives 1.
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.err.contains(QStringLiteral("No data to send for resource 'Bob'"))) << none.err.toStdString();
    EXPECT_FALSE(QFile::exists(empty));

    const TRun unknown = Run({QStringLiteral("todo-html"), path, QStringLiteral("{00000000-0000-0000-0000-000000000009}"),
                              page});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("No resource has the id"))) << unknown.err.toStdString();
}

TEST_F(CliTest, RemindMailsTheReminderThroughTheMailServerOfTheOptions)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    // The reminder is set for 2024-05-15 09:00, which must not be later than the clock the tool
    // runs with, or neither run below would fire it. RecomputeAlarm is called after the switch,
    // date and time have been set.
    MakeDatabase(path, [](TTMFacade& k) {
        ITMTask* task = k.Tasks()->NewTask();
        task->SetName(QStringLiteral("Pay the rent"));
        task->SetCategory(k.CategoryManager()->Root()->Child(0));
        task->SetNotePlainText({QStringLiteral("Account 12-345")});
        task->SetReminderOn(true);
        task->SetReminderDate(DateUtil::DateOf(Dt(2024, 5, 15, 9, 0)));
        task->SetReminderTime(DateUtil::TimeOf(Dt(2024, 5, 15, 9, 0)));
        task->SetReminderEMail(QStringLiteral("ann@example.org"));
        task->RecomputeAlarm();
    });
    // The file before its reminder has fired. The first run uses the reminder up, so these bytes
    // are written back later to let the same reminder fire a second time.
    const QString before = QString::fromLatin1(Bytes(path).toHex());

    // Without a mail server in the options the reminder still fires, unmailed.
    const TRun unmailed = Run({QStringLiteral("remind"), path});
    // A reminder that cannot be mailed is not a failure: it is still listed, the exit code is 0,
    // and the note about the mail goes to the error output.
    EXPECT_EQ(unmailed.exitCode, 0);
    EXPECT_TRUE(unmailed.out.contains(QStringLiteral("Pay the rent")));
    EXPECT_TRUE(unmailed.err.contains(QStringLiteral("No reminder mail was sent"))) << unmailed.err.toStdString();

    // Armed again, and a mail server set in the options of the windows program.
    ASSERT_TRUE(WriteBytes(path, QByteArray::fromHex(before.toLatin1())));
    const QString mailFolder = FilePath(QStringLiteral("mail"));
    QDir().mkpath(mailFolder);
    TMailServer server(mailFolder);
    // Has to stop the test here: port 0 means that no server answered, and the settings below
    // would point the tool at nothing.
    ASSERT_GT(server.Port(), 0) << server.Output().toStdString();
    QDir().mkpath(TarvoHome() + QStringLiteral("/Dsk"));
    {
        // Writes the options the next run will read. This comes after the server has started,
        // because its port is known only then, and SaveSettings comes last so that the file holds
        // the values set before it.
        TTMApplicationPropManager settings;
        settings.SetSettingsFile(TarvoHome() + QStringLiteral("/Dsk/tarvo-desk.dsk"));
        settings.SetSecretKeyFile(TarvoHome() + QStringLiteral("/secret.key"));
        settings.SetSmtpHost(QStringLiteral("127.0.0.1"));
        settings.SetSmtpPort(server.Port());
        settings.SetSmtpSenderEMail(QStringLiteral("desk@example.org"));
        settings.SetSmtpSenderName(QStringLiteral("Tarvo Desk"));
        settings.SaveSettings();
    }
    const TRun mailed = Run({QStringLiteral("remind"), path});
    EXPECT_EQ(mailed.exitCode, 0) << mailed.err.toStdString();
    EXPECT_TRUE(mailed.out.contains(QStringLiteral("Pay the rent")));
    const QStringList messages = QDir(mailFolder).entryList({QStringLiteral("msg-*.json")}, QDir::Files, QDir::Name);
    // Exactly one message: one reminder with one address must not be mailed twice. The assertion
    // also guards messages.first() below against an empty list.
    ASSERT_EQ(messages.size(), 1) << mailed.err.toStdString();
    const QJsonObject message = QJsonDocument::fromJson(Bytes(mailFolder + QLatin1Char('/') + messages.first())).object();
    EXPECT_EQ(message.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Subject")).toString(),
              QStringLiteral("Task 'Pay the rent' coming soon"));
    // Compares the whole recipient list, so an additional recipient would fail the test as well.
    EXPECT_EQ(message.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{QStringLiteral("ann@example.org")});
}
