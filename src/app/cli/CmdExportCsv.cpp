// tarvo export-csv FILE CSV: every task of the database as a CSV file, as the
// export command of the windows writes it; "-" writes it to standard output.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "exchange/CSVExport.h"

#include <QBuffer>
#include <QCoreApplication>

namespace {

int RunExportCsv(TInvocation& invocation)
{
    const QString csvPath = invocation.Args().Arg(1);
    if (csvPath.isEmpty())
        throw UsageError(QCoreApplication::translate("CmdExportCsv", "The CSV file name is empty."));
    TSession session(invocation, TSession::Access::Read);
    if (IsStandardStream(csvPath)) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TCSVExport(session.Kernel().TaskManager(), &buffer).ExportTasks();
        invocation.Out().Append(buffer.data());
        return 0;
    }
    QString error;
    if (!ExportAllTasksToFile(session.Kernel().TaskManager(), csvPath, &error))
        throw FileError(QStringLiteral("%1: %2").arg(csvPath, error));
    return 0;
}

}  // namespace

TCommandInfo ExportCsvCommand()
{
    return {QStringLiteral("export-csv"), QStringLiteral("FILE CSV"),
            QStringLiteral("Write every task to a CSV file (an existing file is replaced; - for standard output)."),
            WithPasswordOptions({}), 2, 2, &RunExportCsv};
}
