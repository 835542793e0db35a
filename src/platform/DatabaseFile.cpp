#include "platform/DatabaseFile.h"

#include "kernel/KernelErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// An open-file-description lock: unlike a classic process lock it is not lost
// when some other descriptor of the same file is closed, and it also keeps out
// a second opening within the same process.
bool LockForWriting(int fd)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool SameFile(int fd, const QString& path)
{
    struct stat a, b;
    if (fstat(fd, &a) != 0 || stat(QFile::encodeName(path).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Files a save was writing when its program died. They can only be stale while
// we hold the write lock: a program that is saving holds it too.
void RemoveStaleSaves(const QString& path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QStringList names = folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        folder.remove(name);
}

void SyncFolderOf(const QString& path)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
}

}  // namespace

std::unique_ptr<DatabaseFile> DatabaseFile::Open(const QString& path, Access access, bool create, Status* status,
                                                 QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    const int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0);
    // A save that renames a new file over this one while we open it would leave us
    // locking the old file; try again until the path and the lock agree.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), flags, 0644);
        if (fd < 0) {
            *status = errno == ENOENT ? Status::NotFound : Status::Failed;
            *error = ErrnoText();
            return nullptr;
        }
        if (access == Access::ReadWrite && !LockForWriting(fd)) {
            const bool busy = errno == EAGAIN || errno == EACCES;
            *status = busy ? Status::Locked : Status::Failed;
            *error = busy ? QStringLiteral("The file is in use by another program.") : ErrnoText();
            ::close(fd);
            return nullptr;
        }
        if (SameFile(fd, path)) {
            if (access == Access::ReadWrite)
                RemoveStaleSaves(path);
            *status = Status::Ok;
            return std::unique_ptr<DatabaseFile>(new DatabaseFile(path, access, fd));
        }
        ::close(fd);
    }
    *status = Status::Failed;
    *error = QStringLiteral("The file keeps changing.");
    return nullptr;
}

DatabaseFile::DatabaseFile(const QString& path, Access access, int fd)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_access(access)
    , m_fd(fd)
{
    AttachReader();
}

DatabaseFile::~DatabaseFile()
{
    AbortWrite();
    m_reader.close();
    if (m_fd >= 0)
        ::close(m_fd);
}

void DatabaseFile::AttachReader()
{
    m_reader.close();
    lseek(m_fd, 0, SEEK_SET);
    m_reader.open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
}

QIODevice* DatabaseFile::Device()
{
    return &m_reader;
}

QIODevice* DatabaseFile::BeginWrite()
{
    if (m_access != Access::ReadWrite)
        throw EWriteError("the database is open for reading only");
    AbortWrite();
    const QFileInfo info(m_path);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".XXXXXX"));
    m_tempFd = mkostemp(pattern.data(), O_CLOEXEC);
    if (m_tempFd < 0)
        throw EWriteError(("cannot create a file beside the database: " + ErrnoText()).toStdString());
    m_tempPath = QFile::decodeName(pattern);
    struct stat st;
    if (fstat(m_fd, &st) == 0)
        fchmod(m_tempFd, st.st_mode & 07777);
    m_writer.open(m_tempFd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    return &m_writer;
}

void DatabaseFile::CommitWrite()
{
    if (m_tempFd < 0)
        throw EWriteError("nothing was written");
    const bool flushed = m_writer.flush() && m_writer.error() == QFileDevice::NoError;
    m_writer.close();
    if (!flushed || fsync(m_tempFd) != 0) {
        const std::string why = "cannot write the database: " + ErrnoText().toStdString();
        AbortWrite();
        throw EWriteError(why);
    }
    // Lock the new file before it takes the name, so no other program can slip in.
    if (!LockForWriting(m_tempFd) ||
        ::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
        const std::string why = "cannot replace the database: " + ErrnoText().toStdString();
        AbortWrite();
        throw EWriteError(why);
    }
    SyncFolderOf(m_path);
    m_reader.close();
    ::close(m_fd);
    m_fd = m_tempFd;
    m_tempFd = -1;
    m_tempPath.clear();
    AttachReader();
}

void DatabaseFile::AbortWrite()
{
    m_writer.close();
    if (m_tempFd < 0)
        return;
    ::close(m_tempFd);
    m_tempFd = -1;
    ::unlink(QFile::encodeName(m_tempPath).constData());
    m_tempPath.clear();
}
