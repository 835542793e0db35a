// tarvo import-csv FILE CSV: reads tasks from a CSV file as the import command
// of the windows does (a record whose id names a task updates it, the others
// become new tasks, unknown categories are made at the top level). All or
// nothing: a file that cannot be read to its end leaves the database as it was.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "exchange/CSVImport.h"
#include "kernel/TTMTaskManager.h"

#include <QFile>

namespace {

int RunImportCsv(TInvocation& invocation)
{
    const QString csvPath = invocation.Args().Arg(1);
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("%1: %2").arg(csvPath, csv.errorString()));
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    const int before = kernel.Tasks()->Count();
    bool imported = false;
    QString error;
    {
        TKernelBatch batch(&kernel);
        TCSVImport importer(kernel.TaskManager(), &csv);
        imported = importer.Import();
        error = importer.ErrorText();
    }
    if (!imported) {
        throw FileError(QStringLiteral("%1: %2 Nothing was imported.")
                            .arg(csvPath, error.isEmpty() ? QStringLiteral("The file cannot be read.") : error));
    }
    session.Save();
    invocation.Out() << QStringLiteral("Operation is successfully accomplished: %1 new tasks, %2 tasks in all.\n")
                            .arg(kernel.Tasks()->Count() - before)
                            .arg(kernel.Tasks()->Count());
    return 0;
}

}  // namespace

TCommandInfo ImportCsvCommand()
{
    return {QStringLiteral("import-csv"), QStringLiteral("FILE CSV"),
            QStringLiteral("Import tasks from a CSV file (tasks whose id is in the database are updated)."),
            WithPasswordOptions({}), 2, 2, &RunImportCsv};
}
