// The mail client against a real SMTP server on 127.0.0.1: plain, with a login,
// with STARTTLS, and servers that refuse, keep silent or hang up.
#include "exchange/MailQueue.h"
#include "transfer/curl/CurlSmtpClient.h"

#include "servers/PublishFakes.h"
#include "servers/TestServers.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace publish_test;

namespace {

// The fixed parts around the reason in the error box. The reason comes from libcurl or the server
// and may differ in wording, so most tests check only the start and the end.
const QString ErrorStart = QStringLiteral("Error|Error while trying to send email.\n(");
const QString ErrorEnd =
    QStringLiteral(")\nThe error can occur with failing internet connections or wrong SMTP options(Tools->Options->SMTP).");

// The queue is built on the client and the UI, so both are declared before it. Server files and
// logs live in the temporary folder, which is declared first and thus removed last.
struct MailServer : ::testing::Test {
    QTemporaryDir folder;
    QString inbox = folder.filePath(QStringLiteral("inbox"));
    TRecordingUi ui;
    TCurlSmtpClient client;
    TMailQueue queue{client, ui};
    TSmtpSettings settings;
    TMailSender sender{QStringLiteral("Tarvo Desk"), QStringLiteral("desk@example.org")};
    std::unique_ptr<TServerProcess> server;

    // Leaves the port open, because it is known only when a server has started: Start() or the
    // test sets it. The time-outs of three seconds keep failing servers from slowing the tests.
    void SetUp() override
    {
        if (!PythonHas(QStringLiteral("aiosmtpd")))
            FAIL() << "python3-aiosmtpd is not installed (scripts/install-deps.sh installs it)";  // install-deps.sh installs it: missing means a broken set-up
        settings.Host = QStringLiteral("127.0.0.1");
        settings.ConnectTimeoutMs = 3000;
        settings.ResponseTimeoutMs = 3000;
        settings.LogFile = folder.filePath(QStringLiteral("smtp.log"));
    }

    // What the batch reported; nothing when none started.
    std::optional<bool> Send(int limitMs = 60000)
    {
        if (!queue.SendQueuedMail(settings, sender))
            return std::nullopt;
        return AwaitFinished(queue, limitMs);
    }
    // Has to be called before a send that should reach the real server. By default it offers
    // neither login nor TLS; tests add these through the options.
    void Start(QStringList options = {})
    {
        server = std::make_unique<TServerProcess>(QStringLiteral("smtp_server.py"),
                                                  QStringList{QStringLiteral("--dir"), inbox} + options);
        ASSERT_TRUE(server->Ready()) << server->Output().toStdString();
        settings.Port = server->Port();
    }
    TTestCertificate Certificate(const QString& name)
    {
        TTestCertificate certificate = TTestCertificate::Make(folder.path(), name);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can only be
        // used in functions that return void.
        EXPECT_TRUE(certificate.Made) << "openssl could not make a certificate";
        return certificate;
    }
    void Queue(const QString& subject, const QString& recipients = QStringLiteral("ann@example.org"))
    {
        queue.QueueMail(false, recipients, QString(), {QStringLiteral("Hello")}, subject);
    }
    // Messages as the server recorded them, in order of arrival. The list grows over all batches
    // of a test, so an unchanged size proves that nothing more was delivered.
    QList<QJsonObject> Messages() const { return RecordedMessages(inbox); }
};

}  // namespace

TEST_F(MailServer, QueuedMailsArriveLastFirstOverOneConnectionAsBlindCopiesWithTheirToHeader)
{
    Start();
    // True asks for an HTML mail. The two recipients, one with a display name, test how the list
    // is split, and the umlauts and the check mark test the encoding of subject and body.
    queue.QueueMail(true, QStringLiteral("ann@example.org; Bob <bob@example.org>"), QString(),
                    {QStringLiteral("<p>Grüße, Zoë ✓</p>"), QStringLiteral(".a line starting with a dot")},
                    QStringLiteral("Übersicht für Zoë"));
    Queue(QStringLiteral("second"), QStringLiteral("cid@example.org"));

    EXPECT_EQ(Send(), true);
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    const QList<QJsonObject> messages = Messages();
    ASSERT_EQ(messages.size(), 2);
    // The mail queued last was sent first, so "second" is message 0 and the mail with the umlauts
    // is message 1.
    EXPECT_EQ(messages[0]["headers"].toObject()["Subject"].toString(), QStringLiteral("second"));
    const QJsonObject first = messages[1];
    EXPECT_EQ(first["mail_from"].toString(), QStringLiteral("desk@example.org"));
    EXPECT_EQ(first["rcpt_tos"].toArray().toVariantList(), QVariantList({"ann@example.org", "bob@example.org"}));
    const QJsonObject headers = first["headers"].toObject();
    EXPECT_EQ(headers["Subject"].toString(), QStringLiteral("Übersicht für Zoë"));
    EXPECT_EQ(headers["To"].toString(), QStringLiteral("ann@example.org; Bob <bob@example.org>"));
    for (const char* name : {"From", "Sender", "Reply-To"})
        EXPECT_EQ(headers[QLatin1String(name)].toString(), QStringLiteral("\"Tarvo Desk\" <desk@example.org>")) << name;
    // A Bcc header would show the recipients what a blind copy is meant to hide, so the addresses
    // go into the envelope only.
    EXPECT_FALSE(headers.contains(QLatin1String("Bcc")));
    const QJsonObject part = first["parts"].toArray()[0].toObject();
    EXPECT_EQ(part["content_type"].toString(), QStringLiteral("text/html"));
    EXPECT_EQ(part["charset"].toString(), QStringLiteral("utf-8"));
    // The body lines are joined with CRLF, and the last one ends with it too.
    EXPECT_EQ(part["text"].toString(), QStringLiteral("<p>Grüße, Zoë ✓</p>\r\n.a line starting with a dot\r\n"));
    EXPECT_FALSE(first["tls"].toBool());

    // The same client port for both mails means the same TCP connection; a second connection open
    // at that moment would have another port.
    EXPECT_EQ(messages[0]["peer_port"].toInt(), messages[1]["peer_port"].toInt());
    EXPECT_EQ(FileLines(inbox + QStringLiteral("/connections.txt")).size(), 1);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(ui.Statuses.contains(QStringLiteral("SMTP: Sending message.")));
    const QByteArray log = FileBytes(settings.LogFile);
    EXPECT_TRUE(log.contains("> MAIL FROM:<desk@example.org>")) << log.constData();
    // The log check above shows that commands are recorded, so this one proves that the body was
    // left out on purpose and not for lack of a log.
    EXPECT_FALSE(log.contains("Grüße")) << "no message content in the protocol log";
}

TEST_F(MailServer, ALoginIsSentWhenAskedForAndAWrongPasswordIsReportedWithoutLoggingIt)
{
    Start({QStringLiteral("--auth"), QStringLiteral("ann:s3cret-pw")});
    settings.Authenticate = true;
    settings.User = QStringLiteral("ann");
    settings.Password = QStringLiteral("s3cret-pw");
    Queue(QStringLiteral("with login"));
    EXPECT_EQ(Send(), true);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0]["login"].toString(), QStringLiteral("ann"));

    settings.Password = QStringLiteral("wrong-pw");
    Queue(QStringLiteral("refused"));
    EXPECT_EQ(Send(), false);
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors[0].startsWith(ErrorStart)) << ui.Errors[0].toStdString();
    EXPECT_TRUE(ui.Errors[0].endsWith(ErrorEnd));
    // The message is longer than its two fixed parts together, so there is a reason between the
    // brackets.
    EXPECT_GT(ui.Errors[0].size(), ErrorStart.size() + ErrorEnd.size());
    // Still the one mail from the successful login. The refused one was not delivered, and it has
    // left the queue as well.
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(client.Connected());

    // Without the login setting no login is tried, and this server wants one.
    settings.Authenticate = false;
    settings.Password = QStringLiteral("s3cret-pw");
    // The password is right again, so the missing login is the only thing that can make this send
    // fail.
    Queue(QStringLiteral("no login"));
    EXPECT_EQ(Send(), false);
    EXPECT_EQ(Messages().size(), 1);

    const QByteArray log = FileBytes(settings.LogFile);
    EXPECT_TRUE(log.contains("> AUTH ")) << log.constData();
    // Looks for each password in the forms a login could leave in the log: as plain text, in
    // base64 as AUTH LOGIN sends it, and inside the joined string of AUTH PLAIN.
    for (const QByteArray& secret : {QByteArray("s3cret-pw"), QByteArray("wrong-pw")}) {
        EXPECT_FALSE(log.contains(secret));
        EXPECT_FALSE(log.contains(secret.toBase64()));
        // AUTH PLAIN sends a zero byte, the user, a zero byte and the password. The length 5 is
        // given because the text starts with a zero byte, which would otherwise end it at once.
        EXPECT_FALSE(log.contains((QByteArray("\0ann\0", 5) + secret).toBase64()));
        // AUTH LOGIN sends the user name as a base64 line of its own. The line end in the pattern
        // limits the match to text that closes a line.
        EXPECT_FALSE(log.contains(QByteArray("ann").toBase64() + "\n"));
    }
}

TEST_F(MailServer, StartTlsIsUsedWhenOfferedAndTheCertificateIsChecked)
{
    const TTestCertificate certificate = Certificate(QStringLiteral("smtp"));
    const TTestCertificate stranger = Certificate(QStringLiteral("stranger"));
    // The server gets both a TLS requirement and a login, so a delivered mail with a recorded
    // login shows that both steps worked together.
    Start({QStringLiteral("--tls"), certificate.CertFile, certificate.KeyFile, QStringLiteral("--require-tls"),
           QStringLiteral("--auth"), QStringLiteral("ann:pw")});
    settings.Authenticate = true;
    settings.User = QStringLiteral("ann");
    settings.Password = QStringLiteral("pw");
    settings.CaFile = certificate.CertFile;
    Queue(QStringLiteral("secured"));
    EXPECT_EQ(Send(), true) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0]["tls"].toBool());
    EXPECT_EQ(Messages()[0]["login"].toString(), QStringLiteral("ann"));

    // A certificate nobody vouches for stops the mail before any login.
    settings.CaFile = stranger.CertFile;
    Queue(QStringLiteral("to an impostor"));
    EXPECT_EQ(Send(), false);
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors[0].startsWith(ErrorStart));
    EXPECT_EQ(Messages().size(), 1);
}

TEST_F(MailServer, ARefusedRecipientEndsTheBatchAndDropsTheMailsNotYetSent)
{
    Start({QStringLiteral("--reject-rcpt"), QStringLiteral("nobody@example.org")});
    // Queued in reverse of how they go out: "delivered" is sent first, "refused" ends the batch,
    // and "never sent" is dropped untried.
    Queue(QStringLiteral("never sent"));
    Queue(QStringLiteral("refused"), QStringLiteral("nobody@example.org"));
    Queue(QStringLiteral("delivered"));
    EXPECT_EQ(Send(), false);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0]["headers"].toObject()["Subject"].toString(), QStringLiteral("delivered"));
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors[0].startsWith(ErrorStart)) << ui.Errors[0].toStdString();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(ui.Statuses.last(), QString());
}

TEST_F(MailServer, ServersThatRefuseHangUpOrKeepSilentGiveTheErrorBoxAndNeverHang)
{
    struct Case {
        const char* mode;  // nullptr: nobody listens on the port
    };
    for (const Case& c : {Case{nullptr}, Case{"close"}, Case{"hangup"}, Case{"silent"}}) {
        // Declared inside the loop, so each faulty server is stopped before the next case starts
        // its own.
        std::unique_ptr<TServerProcess> bad;
        TClosedPort closed;
        if (c.mode) {
            bad = std::make_unique<TServerProcess>(QStringLiteral("bad_server.py"),
                                                   QStringList{QStringLiteral("--mode"), QString::fromLatin1(c.mode),
                                                               QStringLiteral("--greeting"), QStringLiteral("220 hello")});
            ASSERT_TRUE(bad->Ready()) << bad->Output().toStdString();
            settings.Port = bad->Port();
        } else {
            ASSERT_GT(closed.Port(), 0);
            settings.Port = closed.Port();
        }
        // Cleared for every case so that the size check below counts the boxes of this case alone.
        ui.Errors.clear();
        // Every case needs a mail of its own, because a failed batch drops the one it was given.
        Queue(QStringLiteral("lost"));
        EXPECT_EQ(Send(), false) << (c.mode ? c.mode : "refused");
        ASSERT_EQ(ui.Errors.size(), 1) << (c.mode ? c.mode : "refused");
        EXPECT_TRUE(ui.Errors[0].startsWith(ErrorStart)) << ui.Errors[0].toStdString();
        EXPECT_TRUE(ui.Errors[0].endsWith(ErrorEnd));
        EXPECT_EQ(queue.Count(), 0);
        EXPECT_FALSE(client.Connected());
    }
}

TEST_F(MailServer, WhileAServerKeepsSilentTheCallersLoopKeepsTurningUntilTheTimeOutEndsTheBatch)
{
    TServerProcess silent(QStringLiteral("bad_server.py"), {QStringLiteral("--mode"), QStringLiteral("silent")});
    ASSERT_TRUE(silent.Ready()) << silent.Output().toStdString();
    settings.Port = silent.Port();
    // Shorter than the fixture's three seconds, yet long enough for the event loop to turn several
    // times during the wait.
    settings.ResponseTimeoutMs = 1500;
    Queue(QStringLiteral("never answered"));
    TLoopTurns turns([this] { return queue.Busy(); });

    EXPECT_EQ(Send(), false);
    // The loop of the calling thread went on turning while the batch waited. A send that blocked
    // this thread would leave the count at or near 0.
    EXPECT_GT(turns.Turns(), 2) << "the calling thread waited on the network";
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors[0].startsWith(ErrorStart)) << ui.Errors[0].toStdString();
    EXPECT_TRUE(MentionsTimeOut(ui.Errors[0])) << ui.Errors[0].toStdString();
    EXPECT_EQ(ui.ForeignThreadCalls, 0);
    EXPECT_EQ(ui.Statuses.last(), QString());
}

TEST_F(MailServer, CancellingOrDestroyingTheQueueStopsABatchThatWaitsOnASilentServer)
{
    TServerProcess silent(QStringLiteral("bad_server.py"), {QStringLiteral("--mode"), QStringLiteral("silent")});
    ASSERT_TRUE(silent.Ready()) << silent.Output().toStdString();
    settings.Port = silent.Port();
    // Far longer than the wait below, and libcurl's own waits are a minute:
    // only the cancel can end the batch in time.
    settings.ConnectTimeoutMs = 600000;
    settings.ResponseTimeoutMs = 600000;
    Queue(QStringLiteral("cancelled"));
    TLoopTurns turns([this] { return queue.Busy(); });
    // Cancels from within the event loop on its third turn, when the batch is under way and the
    // server has said nothing.
    turns.OnTurn([&] {
        if (turns.Turns() == 3)
            queue.Cancel();
    });
    // With 600 seconds allowed for both phases, a batch that missed the cancel would run past this
    // limit of 30 seconds.
    EXPECT_EQ(Send(30000), false);
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(client.Connected());

    // A window closed halfway through takes its queue along; the session stops.
    TCurlSmtpClient other;
    {
        TMailQueue doomed(other, ui);
        doomed.QueueMail(false, QStringLiteral("ann@example.org"), QString(), {QStringLiteral("x")},
                         QStringLiteral("never"));
        // Only the start is checked and nothing waits for the end, so the queue is destroyed with
        // its batch still open. The destructor has to stop the session before it returns, or the
        // transfer thread would go on using a queue that is gone.
        ASSERT_TRUE(doomed.SendQueuedMail(settings, sender));
    }
    EXPECT_FALSE(other.Connected());
}

TEST_F(MailServer, AHostThatIsNoHostNameIsRefusedBeforeAnyConnection)
{
    settings.Host = QStringLiteral("evil.example.org/path@other");
    // A port is set so that the host name is the only thing wrong with the settings.
    settings.Port = 25;
    Queue(QStringLiteral("x"));
    EXPECT_EQ(Send(), false);
    // The whole text is compared, because the reason comes from the program's own check and not
    // from libcurl or a server.
    EXPECT_EQ(ui.Errors, QStringList({ErrorStart + QStringLiteral("\"evil.example.org/path@other\" is not a valid SMTP host name.") + ErrorEnd}));
}
