/*
 * Gathers small writes in memory and passes them to the descriptor in order, sending large ones
 * straight through. Bytes still buffered reach the system only through Flush, so it must be called
 * before close or a new Attach.
 */
#include "platform/DescriptorWriter.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qint64 kBufferSize = 64 * 1024;

}  // namespace

void DescriptorWriter::Attach(int fd)
{
    close();
    m_fd = fd;
    setErrorString(QString());
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool DescriptorWriter::Flush()
{
    // The buffer is emptied before writing, so a failed flush is not repeated later.
    const QByteArray pending = std::move(m_buffer);
    m_buffer.clear();
    return WriteOut(pending.constData(), pending.size());
}

void DescriptorWriter::close()
{
    m_buffer.clear();
    QIODevice::close();
}

qint64 DescriptorWriter::writeData(const char* data, qint64 size)
{
    // With 60 KiB waiting, a 10 KiB write flushes first and is then buffered.
    if (m_buffer.size() + size > kBufferSize && !Flush())
        return -1;
    if (size >= kBufferSize)
        return WriteOut(data, size) ? size : -1;
    m_buffer.append(data, size);
    return size;
}

bool DescriptorWriter::WriteOut(const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t put = ::write(m_fd, data, static_cast<size_t>(size));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(put < 0 ? errno : EIO)));
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}
