/*
 * Starts helper programs for the publishing tests and reads back the files the servers leave.
 * Constructing a server blocks until its script prints its port, exits or runs out of time, so a
 * test looks at Ready() before it connects and at Output() when that is false. Waits for child
 * processes have time limits, and a process that ignores a polite request to end is killed. The
 * file readers give empty results rather than errors when there is nothing to read.
 */
#include "TestServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace publish_test {

namespace {

const char* const SystemPython = "/usr/bin/python3";
constexpr int StartTimeoutMs = 15000;
constexpr int StopTimeoutMs = 3000;

// Asks first, so that a script can end by itself, and kills after three seconds. The wait after
// the kill lets QProcess collect the child before it is destroyed. A second call returns at once,
// so Stop() may come before the destructor.
void StopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(StopTimeoutMs)) {
        process.kill();
        process.waitForFinished(StopTimeoutMs);
    }
}

}  // namespace

QString ServersFolder()
{
    return QStringLiteral(TARVO_TESTS_DIR "/exchange/servers");
}

bool PythonHas(const QString& module)
{
    QProcess probe;
    probe.start(QString::fromLatin1(SystemPython), {QStringLiteral("-c"), QStringLiteral("import ") + module});
    // An interpreter that cannot be started also ends here, as waitForFinished then returns false.
    // A failed import is seen below, by its exit code.
    if (!probe.waitForFinished(StartTimeoutMs)) {
        probe.kill();
        probe.waitForFinished(StopTimeoutMs);
        return false;
    }
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

TServerProcess::TServerProcess(const QString& script, const QStringList& arguments)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QString::fromLatin1(SystemPython), QStringList{ServersFolder() + QLatin1Char('/') + script} + arguments);
    QElapsedTimer clock;
    clock.start();
    // The wait goes in slices of 200 ms, so that the limit and an early exit of the script are
    // both noticed. Without a READY line m_port stays 0; "READY 2525" gives 2525.
    while (clock.elapsed() < StartTimeoutMs && m_process.state() != QProcess::NotRunning) {
        // Lines already buffered are taken first, since waitForReadyRead reports only new data.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(200))
            continue;
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            m_output += line + QLatin1Char('\n');
            if (line.startsWith(QLatin1String("READY "))) {
                m_port = line.mid(6).toInt();
                return;
            }
        }
    }
}

TServerProcess::~TServerProcess()
{
    Stop();
}

QString TServerProcess::Output()
{
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

void TServerProcess::Stop()
{
    StopProcess(m_process);
}

TTestCertificate TTestCertificate::Make(const QString& folder, const QString& name)
{
    TTestCertificate certificate;
    certificate.CertFile = folder + QLatin1Char('/') + name + QStringLiteral("-cert.pem");
    certificate.KeyFile = folder + QLatin1Char('/') + name + QStringLiteral("-key.pem");
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -nodes leaves the key without a passphrase, so a server can load it unattended. The address
    // stands in subjectAltName because TLS clients look there for an IP address.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), certificate.KeyFile,
                   QStringLiteral("-out"), certificate.CertFile});
    if (!openssl.waitForFinished(StartTimeoutMs)) {
        openssl.kill();
        openssl.waitForFinished(StopTimeoutMs);
        return certificate;
    }
    certificate.Made = openssl.exitCode() == 0 && QFileInfo::exists(certificate.CertFile);
    return certificate;
}

TClosedPort::TClosedPort()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;  // the system chooses
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Only getsockname tells which port the system chose; the address passed to bind still holds
    // 0.
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

TClosedPort::~TClosedPort()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

QList<QJsonObject> RecordedMessages(const QString& folder)
{
    QList<QJsonObject> messages;
    // Sorted as text, where msg-10.json precedes msg-2.json, so the order of arrival depends on
    // numbers of equal width.
    const QStringList names = QDir(folder).entryList({QStringLiteral("msg-*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        messages.append(QJsonDocument::fromJson(FileBytes(folder + QLatin1Char('/') + name)).object());
    return messages;
}

QStringList FileLines(const QString& path)
{
    return QString::fromUtf8(FileBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace publish_test
