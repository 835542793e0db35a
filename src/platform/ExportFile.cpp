#include "platform/ExportFile.h"

#include "platform/DatabaseFile.h"
#include "platform/SafeFileWriter.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kOpenDatabase =
    QT_TRANSLATE_NOOP("ExportFile", "This file is an open database; an export never writes over a database.");
const char* const kHeld =
    QT_TRANSLATE_NOOP("ExportFile", "The file is in use by another program; an export does not write over it.");
const char* const kNobodyReads = QT_TRANSLATE_NOOP("ExportFile", "No program reads from this pipe.");

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why an export may not write into the open file; empty when it may.
QString DatabaseRefusal(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    if (DatabaseFile::IsOpenDatabase(st.st_dev, st.st_ino))
        return QCoreApplication::translate("ExportFile", kOpenDatabase);
    // The lock a program holds on the database it has open for writing (ours
    // included), whatever the program.
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_WRLCK)
        return QCoreApplication::translate("ExportFile", kHeld);
    return QString();
}

}  // namespace

const QString& ExportFile::StandardOutput()
{
    static const QString name = QStringLiteral("-");
    return name;
}

ExportFile::ExportFile(const QString& path)
    : m_path(path)
{
}

ExportFile::~ExportFile()
{
    m_direct.close();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ExportFile::Open()
{
    if (m_path == StandardOutput())
        return WriteInto(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    struct stat st;
    if (stat(QFile::encodeName(m_path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return Replace();
    if (S_ISDIR(st.st_mode))
        return Fail(SystemText(EISDIR));
    // Without waiting: a pipe that nobody reads is refused at once rather
    // than holding the export until some reader comes.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno == ENXIO && S_ISFIFO(st.st_mode) ? QCoreApplication::translate("ExportFile", kNobodyReads) : SystemText(errno));
    // Blocking again, so that a full pipe makes the export wait for its reader.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return WriteInto(fd);
}

bool ExportFile::WriteInto(int fd)
{
    if (fd < 0)
        return Fail(SystemText(errno));
    m_fd = fd;
    // Standard output may be redirected onto a database.
    const QString refusal = DatabaseRefusal(fd);
    if (!refusal.isEmpty())
        return Fail(refusal);
    m_direct.Attach(fd);
    m_device = &m_direct;
    return true;
}

bool ExportFile::Replace()
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const QString refusal = fd >= 0 ? DatabaseRefusal(fd) : QString();
    if (fd >= 0)
        ::close(fd);
    if (!refusal.isEmpty())
        return Fail(refusal);
    m_replacement = std::make_unique<SafeFileWriter>(m_path);
    if (!m_replacement->Open())
        return Fail(m_replacement->ErrorString());
    m_device = m_replacement->Start();
    return true;
}

bool ExportFile::Commit()
{
    if (m_replacement)
        return m_replacement->Commit() || Fail(m_replacement->ErrorString());
    if (!m_device)
        return Fail(SystemText(EBADF));
    if (!m_direct.Flush())
        return Fail(m_direct.errorString());
    m_direct.close();
    return true;
}

QString ExportFile::ErrorString() const
{
    return m_error.isEmpty() && m_device ? m_device->errorString() : m_error;
}

bool ExportFile::Fail(const QString& why)
{
    m_error = why;
    return false;
}
