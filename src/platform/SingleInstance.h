// One running copy per user and per installation. The first copy holds a lock
// file and listens on a local socket only its user can reach; a later copy
// hands it the file it was started with and gives way. Both are named from the
// program file's full path, so two installations side by side do not meet.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,     // this copy runs; FileRequested tells what later copies ask for
        GaveWay,   // another copy runs and has the file: end this one
        Blocked,   // another copy holds the lock but does not answer: ErrorString says so
    };

    // folder: where the lock and the socket live; the user's runtime folder
    // when empty.
    explicit SingleInstance(const QString& executablePath, const QString& folder = QString(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy, or hands file (made absolute; may be empty:
    // then the running copy only comes to the front) to the one that runs.
    Role Claim(const QString& file);
    QString ErrorString() const { return m_error; }

    QString LockFilePath() const { return m_lockPath; }
    QString ServerPath() const { return m_serverPath; }

signals:
    // A later copy was started, with this file (absolute; empty for none).
    void FileRequested(const QString& file);

private:
    bool Listen();
    bool HandOver(const QString& file);
    void Accept();
    void Read(QLocalSocket* socket);

    QString m_lockPath;
    QString m_serverPath;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;  // owned as a child
};
