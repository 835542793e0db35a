// Real servers for the publishing tests, started by the tests themselves on
// 127.0.0.1 and stopped when the test ends: the Python mail, FTP, proxy and
// misbehaving servers of this folder, each listening on a port the system gave
// it and reporting that port; and certificates made with openssl.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace publish_test {

// This folder, where the server scripts lie.
QString ServersFolder();
// Whether the system Python has the module (the servers need it).
bool PythonHas(const QString& module);

// A process that prints "READY <port>" once it listens; stopped on destruction.
class TServerProcess {
public:
    // A script of this folder, run by the system Python.
    TServerProcess(const QString& script, const QStringList& arguments);
    ~TServerProcess();
    TServerProcess(const TServerProcess&) = delete;
    TServerProcess& operator=(const TServerProcess&) = delete;

    bool Ready() const { return m_port > 0; }
    int Port() const { return m_port; }
    // What the process wrote, for the failure message of a test.
    QString Output();
    void Stop();

private:
    QProcess m_process;
    QString m_output;
    int m_port = 0;
};

// A self-signed certificate for 127.0.0.1, made in the folder.
struct TTestCertificate {
    QString CertFile;
    QString KeyFile;
    bool Made = false;
    static TTestCertificate Make(const QString& folder, const QString& name);
};

// A port of 127.0.0.1 that refuses connections for as long as this lives: it
// is bound (so nobody else gets it) but never listens.
class TClosedPort {
public:
    TClosedPort();
    ~TClosedPort();
    TClosedPort(const TClosedPort&) = delete;
    TClosedPort& operator=(const TClosedPort&) = delete;

    // 0 when no port could be bound.
    int Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Whether an error text says that the server took too long ("timed out",
// "server response timeout").
inline bool MentionsTimeOut(const QString& text)
{
    return text.contains(QLatin1String("timed out"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("timeout"), Qt::CaseInsensitive);
}

// The messages the mail server recorded, in the order it received them.
QList<QJsonObject> RecordedMessages(const QString& folder);
// The lines of a file the servers append to (connections, commands).
QStringList FileLines(const QString& path);
QByteArray FileBytes(const QString& path);

}  // namespace publish_test
