// tarvo new FILE: an empty database, written at once so that the file is a
// database of the current format from the start.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"

#include <QFile>
#include <QFileInfo>

namespace {

int RunNew(TInvocation& invocation)
{
    const QString path = invocation.DatabasePath();
    if (path.isEmpty())
        throw UsageError(QStringLiteral("The database file name is empty."));
    if (QFileInfo::exists(path))
        throw FileError(QStringLiteral("%1: File already exists.").arg(path));
    // Made exclusively, so that a file created meanwhile by someone else is
    // refused rather than overwritten.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw FileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    file.close();
    try {
        TSession session(invocation, TSession::Access::Write);
        session.Save();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return ExitCode::Ok;
}

}  // namespace

TCommandInfo NewCommand()
{
    return {QStringLiteral("new"), QStringLiteral("FILE"),
            QStringLiteral("Create an empty database (an existing file is refused)."), {}, 1, 1, &RunNew};
}
