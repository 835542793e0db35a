#include "cli/Output.h"

#include <QtGlobal>

#include <cerrno>

#include <sys/ioctl.h>
#include <unistd.h>

void TOutput::Failed(int error)
{
    // A stream can fail without telling why (an error left on it by an
    // earlier writer); EIO then stands for the unknown cause.
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
    m_buffer.clear();
}

void TOutput::Flush()
{
    if (!m_stream || m_error != 0)
        return;
    errno = 0;
    const auto size = static_cast<size_t>(m_buffer.size());
    if (size > 0 && std::fwrite(m_buffer.constData(), 1, size, m_stream) != size) {
        Failed(errno);
        return;
    }
    m_buffer.clear();
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        Failed(errno);
}

bool TOutput::Close()
{
    Flush();
    if (m_stream) {
        errno = 0;
        if (std::fclose(m_stream) != 0)
            Failed(errno);
        m_stream = nullptr;
    }
    return m_error == 0;
}

int TOutput::TerminalWidth() const
{
    if (!m_stream)
        return 0;
    const int fd = fileno(m_stream);
    if (!isatty(fd))
        return 0;
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    // A terminal that does not know its size (a serial line, some
    // emulators) may still be described by the shell.
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 0;
}
