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

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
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
    while (clock.elapsed() < StartTimeoutMs && m_process.state() != QProcess::NotRunning) {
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

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool PortAccepts(int port, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_in address = Loopback(port);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        if (connected)
            return true;
        ::usleep(50 * 1000);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

TTinyproxy::TTinyproxy(const QString& folder, const QString& user, const QString& password)
{
    m_port = FreePort();
    m_logFile = folder + QStringLiteral("/tinyproxy.log");
    const QString config = folder + QStringLiteral("/tinyproxy.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray text = "Port " + QByteArray::number(m_port) + "\nListen 127.0.0.1\nTimeout 20\nMaxClients 8\n";
    text += "LogFile \"" + m_logFile.toUtf8() + "\"\nLogLevel Connect\nAllow 127.0.0.1\n";
    if (!user.isEmpty())
        text += "BasicAuth " + user.toUtf8() + ' ' + password.toUtf8() + '\n';
    file.write(text);
    file.close();
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), config});
    m_ready = m_process.waitForStarted(StartTimeoutMs) && PortAccepts(m_port, StartTimeoutMs);
}

TTinyproxy::~TTinyproxy()
{
    StopProcess(m_process);
}

QString TTinyproxy::Log() const
{
    return QString::fromUtf8(FileBytes(m_logFile));
}

QList<QJsonObject> RecordedMessages(const QString& folder)
{
    QList<QJsonObject> messages;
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
