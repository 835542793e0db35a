// An open database file. While it is open for writing it holds an advisory lock,
// so a second copy of the program cannot write it (others may still read it).
// Saving never rewrites the file in place: the new contents go to a file beside
// it, are flushed to disk and renamed over the old one, and the lock moves to
// the new file. A crash or a full disk at any moment leaves the old or the new
// database whole, never a mix.
#pragma once

#include "kernel/DatabaseStream.h"

#include <QFile>
#include <QString>

#include <memory>

class DatabaseFile : public IDatabaseStream {
public:
    enum class Access { ReadOnly, ReadWrite };
    enum class Status { Ok, NotFound, Locked, Failed };

    // Opens an existing file (or, with create, a new empty one). On failure the
    // result is none and *status / *error say why.
    static std::unique_ptr<DatabaseFile> Open(const QString& path, Access access, bool create, Status* status,
                                              QString* error);
    ~DatabaseFile() override;

    const QString& Path() const { return m_path; }
    Access GetAccess() const { return m_access; }

    QIODevice* Device() override;
    QIODevice* BeginWrite() override;
    void CommitWrite() override;
    void AbortWrite() override;

private:
    DatabaseFile(const QString& path, Access access, int fd);
    void AttachReader();

    QString m_path;
    Access m_access;
    int m_fd = -1;       // the open database; holds the lock when writable
    int m_tempFd = -1;   // the file being written by a save
    QString m_tempPath;
    QFile m_reader;
    QFile m_writer;
};
