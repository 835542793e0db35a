// Real servers for the publishing tests, started by the tests themselves on
// 127.0.0.1 with ports chosen at run time and stopped when the test ends: the
// Python mail, FTP and misbehaving servers of this folder, tinyproxy, and
// certificates made with openssl.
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

// A port nobody listens on at the moment.
int FreePort();
// Whether something accepts connections on the port, waiting up to timeoutMs.
bool PortAccepts(int port, int timeoutMs);

// tinyproxy on 127.0.0.1, configured and logged in the folder; with a user it
// asks for basic authentication.
class TTinyproxy {
public:
    explicit TTinyproxy(const QString& folder, const QString& user = QString(), const QString& password = QString());
    ~TTinyproxy();
    TTinyproxy(const TTinyproxy&) = delete;
    TTinyproxy& operator=(const TTinyproxy&) = delete;

    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    QString Log() const;

private:
    QProcess m_process;
    QString m_logFile;
    int m_port = 0;
    bool m_ready = false;
};

// The messages the mail server recorded, in the order it received them.
QList<QJsonObject> RecordedMessages(const QString& folder);
// The lines of a file the servers append to (connections, commands).
QStringList FileLines(const QString& path);
QByteArray FileBytes(const QString& path);

}  // namespace publish_test
