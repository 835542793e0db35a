// The command-line tool `tarvo`: scripting, inspection and measurement of
// database files through the same kernel as the windows.
#include "cli/CliRunner.h"
#include "cli/HugePages.h"
#include "cli/Session.h"
#include "cli/Translations.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A standard stream the caller closed (`tarvo add FILE ... >&-`) would pass its
// number on to the next file opened, the database among them, and messages
// meant for the user would be written into that file. Each closed one is held
// by /dev/null, opened the wrong way round so that using it fails as using the
// closed stream would.
void HoldClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    HoldClosedStandardStreams();
    RestartWithHugePagesForLargeDatabase(argc, argv);
    QCoreApplication app(argc, argv);
    InstallTranslations();
    TSession::EndWithProcess(true);
    // A reader that goes away (`tarvo list FILE | head`) shows as EPIPE on the
    // next write, which the output handles; dying of SIGPIPE instead could end
    // a command between its save and what it does after (the mail of remind).
    std::signal(SIGPIPE, SIG_IGN);
    const int code = RunCli(QCoreApplication::arguments().mid(1));
    // RunCli has written standard output and checked every write.
    std::fflush(stderr);
    std::_Exit(code);
}
