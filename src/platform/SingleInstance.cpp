#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 3000;
// A copy that has just taken the lock needs a moment before it listens.
constexpr int kHandOverAttempts = 10;
constexpr unsigned long kHandOverPauseMs = 100;
// A file name is far shorter; anything longer is not one of ours.
constexpr qint64 kMaxMessage = 64 * 1024;
constexpr char kAnswer = '\n';

// The folder of the user's sockets; a private one under the temporary folder
// when the session has none.
QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty())
        return folder;
    folder = QDir::tempPath() + QStringLiteral("/tarvo-desk-%1").arg(getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString InstallationKey(const QString& executablePath)
{
    const QByteArray path = QFile::encodeName(QFileInfo(executablePath).absoluteFilePath());
    return QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

}  // namespace

SingleInstance::SingleInstance(const QString& executablePath, const QString& folder, QObject* parent)
    : QObject(parent)
{
    const QString base = (folder.isEmpty() ? RuntimeFolder() : folder) + QStringLiteral("/tarvo-desk-") +
                         InstallationKey(executablePath);
    m_lockPath = base + QStringLiteral(".lock");
    m_serverPath = base + QStringLiteral(".socket");
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // The lock lasts as long as the program: only a dead holder makes it stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

SingleInstance::Role SingleInstance::Claim(const QString& file)
{
    if (m_lock->tryLock(0)) {
        // A copy that cannot listen still runs; later copies find it blocked.
        Listen();
        return Role::First;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_error = tr("Cannot create the lock file %1.").arg(m_lockPath);
        return Role::Blocked;
    }
    const QString absolute = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    for (int attempt = 0; attempt < kHandOverAttempts; ++attempt) {
        if (HandOver(absolute))
            return Role::GaveWay;
        QThread::msleep(kHandOverPauseMs);
    }
    // Nobody answers behind the lock: it was left by a copy that is gone.
    if (m_lock->removeStaleLockFile() && m_lock->tryLock(0)) {
        Listen();
        return Role::First;
    }
    m_error = tr("Another copy of %1 is running but does not answer.").arg(QCoreApplication::applicationName());
    return Role::Blocked;
}

bool SingleInstance::Listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a copy that crashed would refuse the name.
    QLocalServer::removeServer(m_serverPath);
    if (!m_server->listen(m_serverPath)) {
        m_error = m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    return true;
}

bool SingleInstance::HandOver(const QString& file)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverPath);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(file.toUtf8() + kAnswer);
    if (!socket.waitForBytesWritten(kAnswerTimeoutMs))
        return false;
    // The answer says the running copy has the file, not just the bytes.
    while (!socket.bytesAvailable()) {
        if (!socket.waitForReadyRead(kAnswerTimeoutMs))
            return false;
    }
    return socket.read(1) == QByteArray(1, kAnswer);
}

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable())
            Read(socket);
    }
}

void SingleInstance::Read(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessage)
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(kMaxMessage);
    line.chop(1);
    socket->write(QByteArray(1, kAnswer));
    socket->flush();
    emit FileRequested(QString::fromUtf8(line));
}
