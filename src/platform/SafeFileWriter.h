// Replaces a file's whole contents without ever leaving half of them: the new
// bytes go to a file of their own beside the target, are flushed to disk and
// then take the target's name by rename. A symbolic link is followed, so the
// file it points to is replaced and the link stays a link. The new file gets
// the old one's mode, and its owner and group as far as the process may set
// them. A hard link cannot be kept: the name gets a new file, the other names
// keep the old one.
#pragma once

#include "platform/DescriptorWriter.h"

#include <QString>

#include <ctime>

class SafeFileWriter {
public:
    enum class Placing {
        Replace,    // over whatever file has the name
        NoReplace,  // only while the name is free
    };

    // Removes what crashed saves of path left beside it: files named as this
    // class names its new files (".<name>.tarvo-save-XXXXXX", a marker no
    // user's file carries by chance) that are regular files, ours, and older
    // than the given time. Only for a caller that knows no save of path runs.
    static void RemovePartialSaves(const QString& path, const struct timespec& olderThan);

    // Symbolic links are followed to the file they name, existing or not.
    static QString ResolveLinks(const QString& path);

    // Nothing is created yet; the target is `path` with its links followed.
    explicit SafeFileWriter(const QString& path);
    // Removes the new file unless it took the target's name.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the new file beside the target, readable by the owner only until
    // it has the target's mode. False (and ErrorString) when it cannot.
    bool Open();
    // Where the new contents go, from the start (bytes an earlier attempt wrote
    // are dropped).
    QIODevice* Start();
    // The new file's descriptor, for locking it before it takes the name.
    int Handle() const { return m_fd; }
    // Flushes the contents to disk.
    bool Finish();
    // Gives the new file the target's name; with NoReplace the error is
    // EEXIST when the name is taken (LastErrno).
    bool Place(Placing how);
    bool Commit() { return Finish() && Place(Placing::Replace); }
    // After Place: the descriptor of the file now at the target, for the caller
    // to keep open (and close).
    int TakeHandle();

    const QString& TargetPath() const { return m_target; }
    const QString& ErrorString() const { return m_error; }
    int LastErrno() const { return m_errno; }

private:
    bool Fail(int error);
    void TakeOverMetadata();
    void Discard();

    QString m_target;
    QString m_tempPath;
    int m_fd = -1;
    bool m_placed = false;
    DescriptorWriter m_device;
    QString m_error;
    int m_errno = 0;
};
