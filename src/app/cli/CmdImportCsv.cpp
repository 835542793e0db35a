// tarvo import-csv FILE CSV [--lenient]: reads tasks from a CSV file as the
// import command of the windows does (a record whose id names a task updates
// it, the others become new tasks, unknown categories are made at the top
// level). All or nothing: every value that cannot be read and every record
// without a name is listed on standard error and the database stays as it was,
// unless --lenient reads such values as their defaults and skips such records.
// A damaged file is refused either way.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "exchange/CSVImport.h"
#include "kernel/TTMTaskManager.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

const QString kLenient = QStringLiteral("lenient");

void PrintReport(const QString& csvPath, const TCSVReport& report)
{
    QByteArray bytes;
    for (const QString& line : report.Lines())
        bytes += QStringLiteral("%1: %2\n").arg(csvPath, line).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

int RunImportCsv(TInvocation& invocation)
{
    const QString csvPath = invocation.Args().Arg(1);
    const TCSVImport::Mode mode =
        invocation.Args().Has(kLenient) ? TCSVImport::Mode::Lenient : TCSVImport::Mode::Strict;
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("%1: %2").arg(csvPath, csv.errorString()));
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    const int before = kernel.Tasks()->Count();
    TCSVImport importer(kernel.TaskManager(), &csv, mode);
    bool imported = false;
    {
        TKernelBatch batch(&kernel);
        imported = importer.Import();
    }
    const TCSVReport& report = importer.Report();
    PrintReport(csvPath, report);
    if (!imported) {
        if (report.HasFileProblem() || report.IsEmpty()) {
            throw FileError(QCoreApplication::translate("CmdImportCsv", "%1: The file cannot be read. Nothing was imported.").arg(csvPath));
        }
        throw InputError(QCoreApplication::translate("CmdImportCsv",
                                                     "%1: %2 problem(s) above. Nothing was imported; --lenient "
                                                     "imports the file with default values and without the "
                                                     "records that have no name.")
                             .arg(csvPath)
                             .arg(report.Problems().size()));
    }
    session.Save();
    invocation.Out() << QCoreApplication::translate("CmdImportCsv", "Operation is successfully accomplished: %1 new tasks, %2 tasks in all.\n")
                            .arg(kernel.Tasks()->Count() - before)
                            .arg(kernel.Tasks()->Count());
    return 0;
}

}  // namespace

TCommandInfo ImportCsvCommand()
{
    return {QStringLiteral("import-csv"), QStringLiteral("FILE CSV [--lenient]"),
            QStringLiteral("Import tasks from a CSV file (tasks whose id is in the database are updated); "
                           "--lenient reads values it cannot read as defaults and skips records without a name."),
            WithPasswordOptions({{kLenient, false, false}}), 2, 2, &RunImportCsv};
}
