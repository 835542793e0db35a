// The command-line tool `tarvo`: scripting, inspection and measurement of
// database files through the same kernel as the windows.
#include "cli/CliRunner.h"
#include "cli/HugePages.h"
#include "cli/Session.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    RestartWithHugePagesForLargeDatabase(argc, argv);
    QCoreApplication app(argc, argv);
    TSession::EndWithProcess(true);
    const int code = RunCli(QCoreApplication::arguments().mid(1));
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
