// Full disks for tests: a device every write to fails, and a limit that makes
// the disk fill up.
#pragma once

#include <csignal>
#include <sys/resource.h>

// Every write to it fails with "No space left on device".
inline constexpr char kFullDevice[] = "/dev/full";

// A disk that fills up, for one scope: no file this process (or a program it
// starts meanwhile) writes may grow beyond the limit. A write past it fails with
// the system's "File too large" instead of killing the writer.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_old;
    void (*m_previous)(int);
};
