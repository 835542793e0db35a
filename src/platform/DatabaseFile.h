// An open database file. While it is open for writing it holds an advisory lock,
// so a second copy of the program cannot write it (others may still read it).
// Saving never rewrites the file in place: the new contents go to a file beside
// it, are flushed to disk and renamed over the old one (SafeFileWriter), and the
// lock moves to the new file. A crash or a full disk at any moment leaves the
// old or the new database whole, never a mix. Only a regular file (or a
// symbolic link to one) is a database.
#pragma once

#include "base/DatabaseStream.h"

#include <QFile>
#include <QString>

#include <memory>
#include <sys/types.h>

class SafeFileWriter;

class DatabaseFile : public IDatabaseStream {
public:
    enum class Access { ReadOnly, ReadWrite };
    enum class Status { Ok, NotFound, Locked, Failed };

    // Opens an existing file (or, with create, a new empty one). On failure the
    // result is none and *status / *error say why.
    static std::unique_ptr<DatabaseFile> Open(const QString& path, Access access, bool create, Status* status,
                                              QString* error);
    // A new database for path, open for writing. It lives in a file of its own
    // beside path, locked and empty at first, and takes the name at its first
    // save, only while the name is free ("File already exists." otherwise).
    // Until then path is untouched; a new database that never gets the name
    // leaves nothing behind.
    static std::unique_ptr<DatabaseFile> Create(const QString& path, Status* status, QString* error);

    // Whether the file (device and inode) is a database this process holds
    // open, so that nothing else the process writes replaces it.
    static bool IsOpenDatabase(dev_t device, ino_t inode);

    ~DatabaseFile() override;

    const QString& Path() const { return m_path; }
    Access GetAccess() const { return m_access; }

    QIODevice* Device() override;
    QIODevice* BeginWrite() override;
    void CommitWrite() override;
    void AbortWrite() override;

private:
    DatabaseFile(const QString& path, const QString& filePath, Access access, int fd);
    void AttachReader();
    void TakeFile(int fd);
    [[noreturn]] void FailWrite(const QString& why);

    QString m_path;      // as the user named it
    QString m_filePath;  // the file itself, symbolic links followed: saves replace it
    Access m_access;
    int m_fd = -1;  // the open database; holds the lock when writable
    bool m_named = true;  // false for a new database until its first save
    // The file a save is writing; for a new database, the database itself.
    std::unique_ptr<SafeFileWriter> m_save;
    QFile m_reader;
};
