// The command-line tool `tarvo`: scripting, inspection and measurement of
// database files through the same kernel as the windows.
#include "cli/CliRunner.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunCli(QCoreApplication::arguments().mid(1));
}
