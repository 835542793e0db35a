#include "platform/DatabaseFile.h"

#include "base/KernelErrors.h"
#include "platform/SafeFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kNotRegular = QT_TRANSLATE_NOOP(
    "DatabaseFile", "Not a regular file: a database is a regular file (or a symbolic link to one).");
const char* const kInUse = QT_TRANSLATE_NOOP("DatabaseFile", "The file is in use by another program.");
const char* const kNameTaken = QT_TRANSLATE_NOOP("DatabaseFile", "File already exists.");

// Taken literally: ".." after a symbolic link to a folder is not the folder
// the text suggests.
QString Absolute(const QString& path)
{
    return QDir::current().absoluteFilePath(path);
}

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

bool IsRegular(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// The databases this process holds open, by device and inode; exports look
// here so that they never land on one.
struct TOpenFile {
    const DatabaseFile* owner;
    dev_t device;
    ino_t inode;
};
std::mutex g_openMutex;
std::vector<TOpenFile> g_openFiles;

void Forget(const DatabaseFile* owner)
{
    const std::lock_guard<std::mutex> guard(g_openMutex);
    std::erase_if(g_openFiles, [&](const TOpenFile& f) { return f.owner == owner; });
}

void Remember(const DatabaseFile* owner, int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
    Forget(owner);
    const std::lock_guard<std::mutex> guard(g_openMutex);
    g_openFiles.push_back({owner, st.st_dev, st.st_ino});
}

std::unique_ptr<DatabaseFile> Refuse(DatabaseFile::Status* status, QString* error, DatabaseFile::Status why,
                                     const QString& text)
{
    *status = why;
    *error = text;
    return nullptr;
}

// The clock file times come from: a save that starts after this moment leaves
// a file at least this new.
struct timespec FileClockNow()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

}  // namespace

std::unique_ptr<DatabaseFile> DatabaseFile::Open(const QString& path, Access access, bool create, Status* status,
                                                 QString* error)
{
    const QString filePath = SafeFileWriter::ResolveLinks(Absolute(path));
    const QByteArray name = QFile::encodeName(filePath);
    // A pipe or a device is not even opened: opening a pipe waits for a
    // writer, and some devices act on being opened.
    struct stat st;
    if (stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return Refuse(status, error, Status::Failed, QCoreApplication::translate("DatabaseFile", kNotRegular));
    const int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                      (create ? O_CREAT : 0);
    // A save that renames a new file over this one while we open it would leave us
    // locking the old file; try again until the path and the lock agree.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), flags, 0644);
        if (fd < 0)
            return Refuse(status, error, errno == ENOENT ? Status::NotFound : Status::Failed, ErrnoText());
        // Something else took the name since it was looked at.
        if (!IsRegular(fd)) {
            ::close(fd);
            return Refuse(status, error, Status::Failed, QCoreApplication::translate("DatabaseFile", kNotRegular));
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (access == Access::ReadWrite && !LockForWriting(fd)) {
            const bool busy = errno == EAGAIN || errno == EACCES;
            const QString why = busy ? QCoreApplication::translate("DatabaseFile", kInUse) : ErrnoText();
            ::close(fd);
            return Refuse(status, error, busy ? Status::Locked : Status::Failed, why);
        }
        if (SameFile(fd, filePath)) {
            // Saves that crashed can only be left over while we hold the lock:
            // a program that is saving holds it too.
            if (access == Access::ReadWrite)
                SafeFileWriter::RemovePartialSaves(filePath, FileClockNow());
            *status = Status::Ok;
            return std::unique_ptr<DatabaseFile>(new DatabaseFile(path, filePath, access, fd));
        }
        ::close(fd);
    }
    return Refuse(status, error, Status::Failed, QCoreApplication::translate("DatabaseFile", "The file keeps changing."));
}

std::unique_ptr<DatabaseFile> DatabaseFile::Create(const QString& path, Status* status, QString* error)
{
    auto writer = std::make_unique<SafeFileWriter>(Absolute(path));
    if (!writer->Open())
        return Refuse(status, error, Status::Failed, writer->ErrorString());
    // Read through a descriptor of its own; the lock belongs to both.
    const int fd = LockForWriting(writer->Handle()) ? fcntl(writer->Handle(), F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0)
        return Refuse(status, error, Status::Failed, ErrnoText());
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(path, writer->TargetPath(), Access::ReadWrite, fd));
    file->m_named = false;
    file->m_save = std::move(writer);
    *status = Status::Ok;
    return file;
}

bool DatabaseFile::IsOpenDatabase(dev_t device, ino_t inode)
{
    const std::lock_guard<std::mutex> guard(g_openMutex);
    return std::any_of(g_openFiles.begin(), g_openFiles.end(),
                       [&](const TOpenFile& f) { return f.device == device && f.inode == inode; });
}

DatabaseFile::DatabaseFile(const QString& path, const QString& filePath, Access access, int fd)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_filePath(filePath)
    , m_access(access)
    , m_fd(fd)
{
    Remember(this, m_fd);
    AttachReader();
}

DatabaseFile::~DatabaseFile()
{
    m_save.reset();
    m_reader.close();
    if (m_fd >= 0)
        ::close(m_fd);
    Forget(this);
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
        throw EWriteError(QCoreApplication::translate("DatabaseFile", "the database is open for reading only").toStdString());
    if (!m_named) {
        // Nobody else can see the new database yet: it is written in place.
        if (!m_save)
            throw EWriteError(QCoreApplication::translate("DatabaseFile", "the new database was given up after a failed save").toStdString());
        return m_save->Start();
    }
    m_save = std::make_unique<SafeFileWriter>(m_filePath);
    if (!m_save->Open())
        FailWrite(QCoreApplication::translate("DatabaseFile", "cannot create a file beside the database: ") + m_save->ErrorString());
    return m_save->Start();
}

void DatabaseFile::CommitWrite()
{
    if (!m_save)
        throw EWriteError(QCoreApplication::translate("DatabaseFile", "nothing was written").toStdString());
    if (!m_save->Finish())
        FailWrite(m_save->ErrorString());
    // Lock the new file before it takes the name, so no other program can slip in.
    if (!LockForWriting(m_save->Handle()))
        FailWrite(ErrnoText());
    if (!m_save->Place(m_named ? SafeFileWriter::Placing::Replace : SafeFileWriter::Placing::NoReplace)) {
        const bool taken = !m_named && m_save->LastErrno() == EEXIST;
        FailWrite(taken ? QCoreApplication::translate("DatabaseFile", kNameTaken) : m_save->ErrorString());
    }
    TakeFile(m_save->TakeHandle());
    m_save.reset();
    m_named = true;
}

void DatabaseFile::TakeFile(int fd)
{
    m_reader.close();
    ::close(m_fd);
    m_fd = fd;
    Remember(this, m_fd);
    AttachReader();
}

void DatabaseFile::FailWrite(const QString& why)
{
    AbortWrite();
    throw EWriteError(why.toStdString());
}

void DatabaseFile::AbortWrite()
{
    // A new database whose save failed is given up whole: it never had a name,
    // so nothing of the user's goes with it.
    m_save.reset();
}
