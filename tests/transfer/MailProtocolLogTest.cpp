/*
 * Plays both sides of SMTP and FTP dialogues into a TProtocolLog and reads the written file back
 * to see which lines were kept and which were masked. Each log lives in an inner scope, so that it
 * is destroyed before its file is read. The last test covers the log without a path and the size
 * limit.
 */
#include "transfer/curl/CurlTransfer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using CurlTransfer::TProtocolLog;

namespace {

// Gives empty bytes when the file cannot be opened. Checks that a text is absent would then pass,
// so the tests also look for lines that must be there.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(MailProtocolLog, TheLogKeepsTheDialogueButNoLoginSecret)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("smtp.log"));
    {
        TProtocolLog log(path, TProtocolLog::Protocol::Smtp);
        ASSERT_TRUE(log.Enabled());
        log.Received("220 mail.example.org ESMTP\r\n");
        log.Sent("EHLO desk\r\n");
        // Two lines in one call: each must get its own "<" mark in the log.
        log.Received("250-mail.example.org\r\n250 AUTH PLAIN LOGIN\r\n");
        // Here the credentials follow the mechanism on the same line, so the command stays and
        // only the rest becomes "***".
        log.Sent("AUTH PLAIN AGAbbwOmL3SiJ5B=\r\n");
        log.Received("235 2.7.0 Authentication successful\r\n");
        log.Sent("AUTH LOGIN\r\n");
        log.Received("334 VXNlcm5hbWU6\r\n");
        // A bare answer to a 334 prompt. Nothing in the line itself marks it as a login, so the
        // log has to remember the AUTH LOGIN before it and mask the whole line.
        log.Sent("YW5u\r\n");
        log.Received("334 UGFzc3dvcmQ6\r\n");
        log.Sent("czNjcjN0\r\n");
        log.Received("235 2.7.0 Authentication successful\r\n");
        // After the login has been accepted, lines must appear in full again.
        log.Sent("MAIL FROM:<desk@example.org>\r\n");
        log.Info("Connection #0 to host 127.0.0.1 left intact\n");
    }
    const QByteArray text = Read(path);
    for (const char* secret : {"AGAbbwOmL3SiJ5B=", "YW5u", "czNjcjN0"})
        EXPECT_FALSE(text.contains(secret)) << secret;
    for (const char* kept : {"> EHLO desk", "> AUTH PLAIN ***", "> AUTH LOGIN", "< 334 UGFzc3dvcmQ6", "> ***",
                             "> MAIL FROM:<desk@example.org>", "* Connection #0", "< 250 AUTH PLAIN LOGIN"})
        EXPECT_TRUE(text.contains(kept)) << kept;
    // Neither the group nor others may read the file.
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

TEST(MailProtocolLog, FtpPasswordsAndProxyCredentialsAreMasked)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ftp.log"));
    {
        TProtocolLog log(path, TProtocolLog::Protocol::Ftp);
        // One call with several header lines, of which only the value of Proxy-Authorization may
        // be masked.
        log.Sent("CONNECT 127.0.0.1:21 HTTP/1.1\r\nHost: 127.0.0.1:21\r\nProxy-Authorization: Basic Ym9iOnByb3h5\r\n\r\n");
        // In FTP this asks for encryption and carries no credentials, so it stays whole.
        log.Sent("AUTH TLS\r\n");
        log.Received("234 AUTH TLS successful\r\n");
        log.Sent("USER bob\r\n");
        log.Sent("PASS hunter2\r\n");
        log.Sent("STOR Ann.html\r\n");
    }
    const QByteArray text = Read(path);
    EXPECT_FALSE(text.contains("Ym9iOnByb3h5"));
    EXPECT_FALSE(text.contains("hunter2"));
    for (const char* kept : {"> Proxy-Authorization: ***", "> AUTH TLS", "> USER bob", "> PASS ***", "> STOR Ann.html"})
        EXPECT_TRUE(text.contains(kept)) << kept;
}

TEST(MailProtocolLog, NoPathWritesNothingAndALogGrownTooLargeStartsAfresh)
{
    TProtocolLog none(QString(), TProtocolLog::Protocol::Smtp);
    EXPECT_FALSE(none.Enabled());
    // Must do nothing, since there is no file to write to.
    none.Sent("PASS x\r\n");

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("smtp.log"));
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte more than 1 MiB.
    big.write(QByteArray(1024 * 1024 + 1, 'x'));
    big.close();
    {
        TProtocolLog log(path, TProtocolLog::Protocol::Smtp);
        log.Sent("QUIT\r\n");
    }
    EXPECT_LT(QFile(path).size(), 100);
    {
        // The file is small now, so a second log appends: QUIT from the first must still be there
        // beside NOOP.
        TProtocolLog log(path, TProtocolLog::Protocol::Smtp);
        log.Sent("NOOP\r\n");
    }
    EXPECT_TRUE(Read(path).contains("QUIT"));
    EXPECT_TRUE(Read(path).contains("NOOP"));
}
