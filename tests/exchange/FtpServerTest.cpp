// The FTP client against a real FTP server on 127.0.0.1: uploads in ASCII mode
// under the remote names in the configured directory, explicit TLS, failures
// that keep pages queued, and the proxy of the settings through a real HTTP
// proxy.
#include "exchange/FtpUploadQueue.h"
#include "transfer/curl/CurlFtpClient.h"

#include "servers/PublishFakes.h"
#include "servers/TestServers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace publish_test;

namespace {

// Members are declared in the order they depend on each other: the folder comes before the paths
// built from it, and the client and the recording UI before the queue that is given both.
// Destruction runs the other way, so the server process goes first and the temporary folder last,
// when nothing uses its files any more.
struct FtpServer : ::testing::Test {
    QTemporaryDir folder;
    QString root = folder.filePath(QStringLiteral("root"));
    QString logs = folder.filePath(QStringLiteral("logs"));
    QString pages = folder.filePath(QStringLiteral("pages"));
    // Names one remote file per line that the server is to refuse. The file does not exist until a
    // test writes it, so by default nothing is refused. A test can also delete it while the server
    // runs to lift the refusal.
    QString refuse = folder.filePath(QStringLiteral("refuse.txt"));
    TRecordingUi ui;
    TCurlFtpClient client;
    TFtpUploadQueue queue{client, ui};
    TFtpSettings settings;
    std::unique_ptr<TServerProcess> server;

    // Fills in everything but the host, which depends on the port a server gets and is set by
    // Start() or by the test itself. A FAIL() here leaves SetUp at once, and GoogleTest then skips
    // the test body.
    void SetUp() override
    {
        if (!PythonHas(QStringLiteral("pyftpdlib")))
            FAIL() << "python3-pyftpdlib is not installed (scripts/install-deps.sh installs it)";  // install-deps.sh installs it: missing means a broken set-up
        // mkpath creates missing parents too, so this also makes the server's root. The upload
        // directory has to exist beforehand, because the tests expect a missing one to be an
        // error.
        for (const QString& path : {root + QStringLiteral("/pub/todo"), logs, pages})
            QDir().mkpath(path);
        settings.User = QStringLiteral("bob");
        settings.Password = QStringLiteral("ftp-s3cret");
        settings.Outdir = QStringLiteral("pub/todo");
        // Three seconds keep the tests with unresponsive servers short and lie far below the 60
        // seconds that Upload() waits by default.
        settings.ConnectTimeoutMs = 3000;
        settings.ResponseTimeoutMs = 3000;
        settings.LogFile = folder.filePath(QStringLiteral("ftp.log"));
    }

    // What the upload reported; nothing when none started.
    std::optional<bool> Upload(int limitMs = 60000)
    {
        // An empty optional equals neither true nor false. EXPECT_EQ(Upload(), false) therefore
        // demands an upload that was accepted and then reported failure, and does not pass when
        // none was started.
        if (!queue.UploadQueued(settings))
            return std::nullopt;
        return AwaitFinished(queue, limitMs);
    }
    // Has to run before an upload that should reach the real server, since it writes the server's
    // port into settings.Host. Extra options go after the fixed ones, as the TLS test does with
    // its certificate and key.
    void Start(const QStringList& options = {})
    {
        server = std::make_unique<TServerProcess>(
            QStringLiteral("ftp_server.py"),
            QStringList{QStringLiteral("--root"), root, QStringLiteral("--log"), logs, QStringLiteral("--user"),
                        QStringLiteral("bob"), QStringLiteral("--password"), QStringLiteral("ftp-s3cret"),
                        QStringLiteral("--refuse"), refuse} +
                options);
        ASSERT_TRUE(server->Ready()) << server->Output().toStdString();
        settings.Host = QStringLiteral("127.0.0.1:%1").arg(server->Port());
    }
    QString Page(const QString& name, const QByteArray& content)
    {
        const QString path = pages + QLatin1Char('/') + name;
        // The QFile closes and flushes when the function returns, so the content is on disk before
        // the queue is given the path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    // The local file gets ".tmp" after the remote name, so "Ann.html" is read from
    // pages/Ann.html.tmp. A test that finds "Ann.html" on the server thus knows that the remote
    // name was used and not the local one.
    void QueuePage(const QString& remoteName, const QByteArray& content = "<html>\r\n</html>\r\n")
    {
        queue.QueueUpload(Page(remoteName + QStringLiteral(".tmp"), content), remoteName);
    }
    QByteArray Remote(const QString& name) const { return FileBytes(root + QStringLiteral("/pub/todo/") + name); }
    // Lists the remote names in queue order, so one comparison checks both which pages are left
    // and the order they will go up in.
    QStringList Queued() const
    {
        QStringList names;
        for (int i = 0; i < queue.Queue().Count(); ++i)
            names.append(queue.Queue().Item(i).RemoteName);
        return names;
    }
    // The log grows over all sessions of the running server. Tests with more than one upload use
    // lastIndexOf to look at the latest session.
    QStringList Commands() const { return FileLines(logs + QStringLiteral("/commands.txt")); }
    int Connections() const { return FileLines(logs + QStringLiteral("/connections.txt")).size(); }
};

}  // namespace

TEST_F(FtpServer, PagesAreStoredInAsciiModeUnderTheirNamesInTheDirectoryReplacingOldOnes)
{
    Start();
    // The old page has 63 bytes and the new one 26. If the upload wrote over the start of the file
    // without truncating it, 37 old bytes would remain and the comparison below would fail.
    QFile old(root + QStringLiteral("/pub/todo/Ann.html"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an old page that is longer than the new one, and must not stay\n");
    old.close();
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows: "\x9Fe" would be read as one number too large for a char. The bytes spell "Grüße"
    // in UTF-8 and show that ASCII mode leaves characters beyond ASCII alone.
    QueuePage(QStringLiteral("Ann.html"), "<html>\r\nGr\xC3\xBC\xC3\x9F" "e\r\n</html>\r\n");
    QueuePage(QStringLiteral("Smith__J___QA_.html"));

    EXPECT_EQ(Upload(), true) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    // What a server does with line ends in ASCII mode is its own business; this
    // one stores the bytes as they come.
    EXPECT_EQ(Remote(QStringLiteral("Ann.html")), QByteArray("<html>\r\nGr\xC3\xBC\xC3\x9F" "e\r\n</html>\r\n"));
    EXPECT_EQ(Remote(QStringLiteral("Smith__J___QA_.html")), QByteArray("<html>\r\n</html>\r\n"));
    EXPECT_EQ(queue.Queue().Count(), 0);
    EXPECT_TRUE(QDir(pages).isEmpty()) << "uploaded pages are removed";
    // Both pages travel over one control connection; a login per page would give 2.
    EXPECT_EQ(Connections(), 1);
    const QStringList commands = Commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("CWD pub"))) << commands.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(commands.contains(QStringLiteral("CWD todo")));
    EXPECT_LT(commands.indexOf(QStringLiteral("TYPE A")), commands.indexOf(QStringLiteral("STOR Ann.html")));
    // indexOf gives -1 for a missing command, and -1 is less than any position. Without this line
    // the comparison above would also hold if TYPE A had never been sent.
    EXPECT_NE(commands.indexOf(QStringLiteral("TYPE A")), -1);
    EXPECT_LT(commands.indexOf(QStringLiteral("STOR Ann.html")), commands.indexOf(QStringLiteral("STOR Smith__J___QA_.html")));
    // APPE would add to an existing file instead of replacing it.
    EXPECT_FALSE(commands.join(QLatin1Char('|')).contains(QLatin1String("APPE")));
    EXPECT_TRUE(ui.Statuses.contains(QStringLiteral("FTP: Stored Ann.html.")));
    const QByteArray log = FileBytes(settings.LogFile);
    // The protocol log keeps the PASS command but masks its argument. Checking for the masked line
    // first proves that the login was logged at all, so the absence of the password below means
    // something.
    EXPECT_TRUE(log.contains("> PASS ***")) << log.constData();
    EXPECT_FALSE(log.contains("ftp-s3cret"));
}

TEST_F(FtpServer, ARefusedUploadKeepsTheRemainingPagesQueuedAndTheNextUploadSendsThemFirst)
{
    Start();
    // Ann.html goes up, Bob.html is refused, and Cid.html shows what happens to the pages behind a
    // refusal.
    QFile list(refuse);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Bob.html\n");
    list.close();
    QueuePage(QStringLiteral("Ann.html"));
    QueuePage(QStringLiteral("Bob.html"));
    QueuePage(QStringLiteral("Cid.html"));

    EXPECT_EQ(Upload(), false);
    ASSERT_EQ(ui.Errors.size(), 1);
    EXPECT_TRUE(ui.Errors[0].startsWith(QStringLiteral("Error|"))) << ui.Errors[0].toStdString();
    EXPECT_TRUE(ui.Errors[0].contains(QLatin1String("550"))) << ui.Errors[0].toStdString();
    // Ann.html has left the queue because it was stored. The refused page stays at the head, and
    // Cid.html was not tried.
    EXPECT_EQ(Queued(), QStringList({"Bob.html", "Cid.html"}));
    EXPECT_FALSE(Remote(QStringLiteral("Ann.html")).isEmpty());
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/pub/todo/Cid.html")));
    EXPECT_FALSE(client.Connected());

    // With the list gone the server accepts Bob.html, so the same queue can now be emptied.
    // Dan.html is added behind the two leftovers to show that they keep their place in front.
    QFile::remove(refuse);
    QueuePage(QStringLiteral("Dan.html"));
    EXPECT_EQ(Upload(), true);
    const QStringList commands = Commands();
    // lastIndexOf picks the second session, as the log may also hold the refused attempt of the
    // first.
    const qsizetype bob = commands.lastIndexOf(QStringLiteral("STOR Bob.html"));
    EXPECT_LT(bob, commands.lastIndexOf(QStringLiteral("STOR Cid.html")));
    EXPECT_LT(commands.lastIndexOf(QStringLiteral("STOR Cid.html")), commands.lastIndexOf(QStringLiteral("STOR Dan.html")));
    EXPECT_EQ(queue.Queue().Count(), 0);
}

TEST_F(FtpServer, AWrongLoginOrDirectoryIsReportedAndNothingLeavesTheQueue)
{
    Start();
    QueuePage(QStringLiteral("Ann.html"));
    // The one queued page serves all three uploads of this test: a failed login, a failed change
    // of directory, and a success. That works only because a failure leaves it in the queue.
    settings.Password = QStringLiteral("wrong");
    EXPECT_EQ(Upload(), false);
    settings.Password = QStringLiteral("ftp-s3cret");
    settings.Outdir = QStringLiteral("pub/missing");
    EXPECT_EQ(Upload(), false);
    ASSERT_EQ(ui.Errors.size(), 2);
    // The two failures must not share one general message, or the user could not tell a wrong
    // password from a wrong directory.
    EXPECT_NE(ui.Errors[0], ui.Errors[1]);
    EXPECT_EQ(Queued(), QStringList({"Ann.html"}));
    EXPECT_FALSE(Commands().join(QLatin1Char('|')).contains(QLatin1String("STOR")));

    // An absolute directory names the server's root, here the user's home.
    settings.Outdir = QStringLiteral("/pub/todo/");
    EXPECT_EQ(Upload(), true) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Remote(QStringLiteral("Ann.html")).isEmpty());
    // The leading slash becomes a CWD of its own, before the levels below it.
    EXPECT_TRUE(Commands().contains(QStringLiteral("CWD /")));
}

TEST_F(FtpServer, ExplicitTlsIsUsedWhenOfferedAndTheCertificateIsChecked)
{
    if (!PythonHas(QStringLiteral("OpenSSL")))
        FAIL() << "the FTP server needs python3-openssl for TLS";  // install-deps.sh installs it: missing means a broken set-up
    const TTestCertificate certificate = TTestCertificate::Make(folder.path(), QStringLiteral("ftp"));
    const TTestCertificate stranger = TTestCertificate::Make(folder.path(), QStringLiteral("stranger"));
    ASSERT_TRUE(certificate.Made && stranger.Made);
    Start({QStringLiteral("--tls"), certificate.CertFile, certificate.KeyFile});
    // Trusting only the unrelated certificate makes the check of the server's own certificate
    // fail, although both were made in the same way.
    settings.CaFile = stranger.CertFile;
    QueuePage(QStringLiteral("Ann.html"));
    EXPECT_EQ(Upload(), false);
    EXPECT_EQ(ui.Errors.size(), 1);
    EXPECT_FALSE(Commands().contains(QStringLiteral("USER bob"))) << "no login to an unverified server";

    settings.CaFile = certificate.CertFile;
    // Nothing is queued again here: the page sent now is the one the failed upload left behind.
    EXPECT_EQ(Upload(), true) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Remote(QStringLiteral("Ann.html")), QByteArray("<html>\r\n</html>\r\n"));
    const QStringList commands = Commands();
    // AUTH TLS has to come before USER, or the name and password would cross the network
    // unencrypted.
    EXPECT_LT(commands.lastIndexOf(QStringLiteral("AUTH TLS")), commands.lastIndexOf(QStringLiteral("USER bob")));
    // Protection of the data is asked for; this server offers it for the control
    // connection only, and the transfer goes on without it.
    EXPECT_TRUE(commands.contains(QStringLiteral("PROT P")));
}

TEST_F(FtpServer, ServersThatRefuseOrKeepSilentAreReportedWithinTheTimeOutsAndKeepThePages)
{
    // This page is offered to three servers in turn: a closed port, a silent one, and one that
    // hangs up. It must survive all three failures.
    QueuePage(QStringLiteral("Ann.html"));
    TClosedPort closed;
    ASSERT_GT(closed.Port(), 0);
    settings.Host = QStringLiteral("127.0.0.1:%1").arg(closed.Port());
    EXPECT_EQ(Upload(), false);
    for (const char* mode : {"silent", "hangup"}) {
        TServerProcess bad(QStringLiteral("bad_server.py"),
                           {QStringLiteral("--mode"), QString::fromLatin1(mode), QStringLiteral("--greeting"),
                            QStringLiteral("220 hello")});
        ASSERT_TRUE(bad.Ready()) << bad.Output().toStdString();
        settings.Host = QStringLiteral("127.0.0.1:%1").arg(bad.Port());
        // Counts turns of this thread's event loop while the queue is busy. If the queue did its
        // network work on the calling thread, the loop could not turn in the meantime.
        TLoopTurns turns([this] { return queue.Busy(); });
        EXPECT_EQ(Upload(), false) << mode;
        // Only the silent server keeps the upload waiting until a time-out, which leaves enough
        // time for the loop to turn. A hang-up can end the upload too soon for a count to prove
        // anything.
        if (QLatin1String(mode) == QLatin1String("silent")) {
            EXPECT_GT(turns.Turns(), 2) << "the calling thread waited on the network";
        }
    }
    EXPECT_EQ(ui.Errors.size(), 3);
    // Errors follow the order of the attempts: 0 is the closed port, 1 the silent server, 2 the
    // hang-up.
    EXPECT_TRUE(MentionsTimeOut(ui.Errors[1])) << ui.Errors[1].toStdString();
    EXPECT_EQ(Queued(), QStringList({"Ann.html"}));
    EXPECT_EQ(ui.ForeignThreadCalls, 0);
}

TEST_F(FtpServer, ACancelledUploadStopsWaitingOnASilentServerAndKeepsThePages)
{
    TServerProcess silent(QStringLiteral("bad_server.py"), {QStringLiteral("--mode"), QStringLiteral("silent")});
    ASSERT_TRUE(silent.Ready()) << silent.Output().toStdString();
    settings.Host = QStringLiteral("127.0.0.1:%1").arg(silent.Port());
    // Far longer than the wait below, and libcurl's own waits are a minute:
    // only the cancel can end the upload in time.
    settings.ConnectTimeoutMs = 600000;
    settings.ResponseTimeoutMs = 600000;
    QueuePage(QStringLiteral("Ann.html"));
    TLoopTurns turns([this] { return queue.Busy(); });
    // Waiting for the third turn lets the upload get under way first, so the cancel has to
    // interrupt a running session.
    turns.OnTurn([&] {
        if (turns.Turns() == 3)
            queue.Cancel();
    });
    // The limit of 30 seconds is below both libcurl's minute and the 600 seconds set above, so an
    // upload that ignores the cancel cannot finish in time.
    EXPECT_EQ(Upload(30000), false);
    // The user asked for the stop, so no error box appears, unlike after a time-out.
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Queued(), QStringList({"Ann.html"}));
    EXPECT_FALSE(client.Connected());
}

TEST_F(FtpServer, SettingsThatCannotWorkAreRefusedBeforeAnyConnection)
{
    QueuePage(QStringLiteral("Ann.html"));
    // The cases are an empty host, a host with "/" and "@", which have meanings of their own in a
    // URL, and a port above the highest possible one, 65535.
    const struct {
        const char* host;
        const char* message;
    } cases[] = {
        {"", "Error|You need to fill FTP Options (Tools->Options->FTP), before putting data to ftp."},
        {"ftp.example.org/x@evil", "Error|\"ftp.example.org/x@evil\" is not a valid FTP host name."},
        {"ftp.example.org:99999", "Error|\"ftp.example.org:99999\" is not a valid FTP host name."},
    };
    for (const auto& c : cases) {
        settings.Host = QString::fromUtf8(c.host);
        // Even settings refused beforehand report a finished, failed upload, so a caller waiting
        // for the result gets one.
        EXPECT_EQ(Upload(), false);
        EXPECT_EQ(ui.Errors.last(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(Queued(), QStringList({"Ann.html"}));
}

TEST_F(FtpServer, TheHttpProxyTunnelsTheSessionAndAGatewayTypeIsRefusedRatherThanBypassed)
{
    Start();
    const QString proxyFolder = folder.filePath(QStringLiteral("proxy"));
    QDir().mkpath(proxyFolder);
    TServerProcess proxy(QStringLiteral("http_proxy.py"), {QStringLiteral("--log"), proxyFolder,
                                                           QStringLiteral("--auth"), QStringLiteral("carl:proxy-pw")});
    ASSERT_TRUE(proxy.Ready()) << proxy.Output().toStdString();
    // Reads the proxy's log anew on every call, so the same lambda shows requests made after it
    // was defined.
    const auto requests = [&] { return FileLines(proxyFolder + QStringLiteral("/requests.txt")).join(QLatin1Char('\n')); };
    settings.Proxy.Host = QStringLiteral("127.0.0.1");
    settings.Proxy.Port = proxy.Port();
    settings.Proxy.User = QStringLiteral("carl");
    settings.Proxy.Password = QStringLiteral("proxy-pw");

    // Every type the client cannot speak is refused before anything is sent.
    QueuePage(QStringLiteral("Ann.html"));
    // The last value, 9, has no named constant and stands for a damaged or foreign setting. It
    // must be refused like the known but unsupported types, and is named "unknown (9)" in the
    // message.
    for (qint32 type : {FtpProxyType::Open, FtpProxyType::Site, FtpProxyType::Transparent, FtpProxyType::UserPass,
                        FtpProxyType::UserSite, 9}) {
        settings.Proxy.Type = type;
        EXPECT_EQ(Upload(), false) << type;
        EXPECT_TRUE(ui.Errors.last().contains(QStringLiteral("\"%1\" is not supported").arg(FtpProxyType::Name(type))))
            << ui.Errors.last().toStdString();
    }
    EXPECT_EQ(Connections(), 0) << "no direct connection behind the user's back";
    EXPECT_TRUE(ui.Errors.last().contains(QLatin1String("unknown (9)")));

    // Now the type is supported but the proxy rejects the login. The FTP server must still see no
    // connection.
    settings.Proxy.Password = QStringLiteral("wrong");
    settings.Proxy.Type = FtpProxyType::HttpProxyWithFtp;
    EXPECT_EQ(Upload(), false);
    EXPECT_EQ(Connections(), 0);

    settings.Proxy.Password = QStringLiteral("proxy-pw");
    EXPECT_EQ(Upload(), true) << ui.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Remote(QStringLiteral("Ann.html")).isEmpty());
    EXPECT_EQ(queue.Queue().Count(), 0);
    // The proxy was asked for a tunnel to the FTP server's own address and port, which proves that
    // the page did not go around it.
    EXPECT_TRUE(requests().contains(QStringLiteral("CONNECT 127.0.0.1:%1").arg(server->Port()))) << requests().toStdString();
    const QByteArray log = FileBytes(settings.LogFile);
    EXPECT_FALSE(log.contains("proxy-pw"));
    // Basic proxy authentication sends "user:password" in base64, so a search for the plain
    // password alone would miss a leaked header.
    EXPECT_FALSE(log.contains(QByteArray("carl:proxy-pw").toBase64()));

    // A proxy that does not answer is an error, never a reason to go direct.
    TClosedPort closed;
    ASSERT_GT(closed.Port(), 0);
    settings.Proxy.Port = closed.Port();
    QueuePage(QStringLiteral("Bob.html"));
    // The successful upload has already connected, so the count is compared with its value before
    // the attempt and not with 0.
    const int before = Connections();
    EXPECT_EQ(Upload(), false);
    EXPECT_EQ(Connections(), before);
    EXPECT_EQ(Queued(), QStringList({"Bob.html"}));
}
