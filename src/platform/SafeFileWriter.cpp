#include "platform/SafeFileWriter.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kMarker(".tarvo-save-");
constexpr int kRandomLength = 6;  // the XXXXXX of mkostemp
constexpr int kMaxLinks = 40;     // as many as the system follows itself

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// The folder part of a path, taken literally: "a/../b" must stay as it is,
// for ".." after a symbolic link is not the folder the text suggests.
QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString NameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The process's umask, read rather than set: setting it to look would change
// it for a moment for every thread.
mode_t ProcessUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return static_cast<mode_t>(mask);
        }
    }
    return 077;  // unknown: a new file stays private
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

// Moves from to to unless to exists. File systems without an atomic way get
// link and unlink, which is just as safe for the name, only not one step.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

bool IsPartialSaveOf(const QString& fileName, const QString& targetName)
{
    const QString prefix = QLatin1Char('.') + targetName + kMarker;
    if (fileName.size() != prefix.size() + kRandomLength || !fileName.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

bool Older(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

void SafeFileWriter::RemovePartialSaves(const QString& path, const struct timespec& olderThan)
{
    const QString targetName = NameOf(path);
    DIR* folder = opendir(Native(FolderOf(path)).constData());
    if (!folder)
        return;
    const uid_t us = geteuid();
    while (const dirent* entry = readdir(folder)) {
        if (!IsPartialSaveOf(QFile::decodeName(entry->d_name), targetName))
            continue;
        struct stat st;
        if (fstatat(dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == us && Older(st.st_mtim, olderThan))
            unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
}

QString SafeFileWriter::ResolveLinks(const QString& path)
{
    QString current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st;
        if (lstat(Native(current).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t length = readlink(Native(current).constData(), target, sizeof target);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof target))
            return current;
        const QString next = QFile::decodeName(QByteArray(target, length));
        current = next.startsWith(QLatin1Char('/')) ? next : FolderOf(current) + QLatin1Char('/') + next;
    }
    return current;  // a loop of links: opening it says so
}

SafeFileWriter::SafeFileWriter(const QString& path)
    : m_target(ResolveLinks(path))
{
}

SafeFileWriter::~SafeFileWriter()
{
    Discard();
}

bool SafeFileWriter::Open()
{
    Discard();
    QByteArray pattern =
        Native(FolderOf(m_target) + QStringLiteral("/.") + NameOf(m_target) + kMarker + QStringLiteral("XXXXXX"));
    m_fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return Fail(errno);
    m_tempPath = QFile::decodeName(pattern);
    TakeOverMetadata();
    return true;
}

void SafeFileWriter::TakeOverMetadata()
{
    struct stat st;
    if (stat(Native(m_target).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fchmod(m_fd, 0666 & ~ProcessUmask());
        return;
    }
    // Only root may give a file away; anyone may pass it on to a group of
    // their own. Where neither is allowed the new file stays ours, which is no
    // reason to refuse the save.
    [[maybe_unused]] const bool kept = fchown(m_fd, st.st_uid, st.st_gid) == 0 ||
                                       fchown(m_fd, static_cast<uid_t>(-1), st.st_gid) == 0;
    // After the owner: changing the owner clears the set-id bits.
    fchmod(m_fd, st.st_mode & 07777);
}

QIODevice* SafeFileWriter::Start()
{
    m_device.close();
    if (m_fd >= 0 && ftruncate(m_fd, 0) == 0 && lseek(m_fd, 0, SEEK_SET) == 0)
        m_device.Attach(m_fd);
    return &m_device;
}

bool SafeFileWriter::Finish()
{
    if (m_fd < 0)
        return Fail(EBADF);
    if (!m_device.Flush()) {
        m_error = m_device.errorString();
        return false;
    }
    m_device.close();
    return fsync(m_fd) == 0 || Fail(errno);
}

bool SafeFileWriter::Place(Placing how)
{
    if (m_fd < 0)
        return Fail(EBADF);
    const QByteArray from = Native(m_tempPath);
    const QByteArray to = Native(m_target);
    const int placed = how == Placing::Replace ? ::rename(from.constData(), to.constData())
                                               : RenameNoReplace(from, to);
    if (placed != 0)
        return Fail(errno);
    m_placed = true;
    SyncFolder(FolderOf(m_target));
    return true;
}

int SafeFileWriter::TakeHandle()
{
    if (!m_placed)
        return -1;
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool SafeFileWriter::Fail(int error)
{
    m_errno = error;
    m_error = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

void SafeFileWriter::Discard()
{
    m_device.close();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_placed && !m_tempPath.isEmpty())
        ::unlink(Native(m_tempPath).constData());
    m_tempPath.clear();
    m_placed = false;
}
