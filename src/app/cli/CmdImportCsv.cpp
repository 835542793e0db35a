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

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

const QString kLenient = QStringLiteral("lenient");
constexpr size_t kInputBlock = 65536;

void PrintReport(const QString& csvPath, const TCSVReport& report)
{
    QByteArray bytes;
    for (const QString& line : report.Lines())
        bytes += QStringLiteral("%1: %2\n").arg(csvPath, line).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

// The file, or for "-" all of standard input (after the password line that
// --password-stdin takes from it).
std::unique_ptr<QIODevice> OpenCsv(TInvocation& invocation, const QString& csvPath)
{
    if (!IsStandardStream(csvPath)) {
        auto file = std::make_unique<QFile>(csvPath);
        if (!file->open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("%1: %2").arg(csvPath, file->errorString()));
        return file;
    }
    invocation.Password();
    QByteArray bytes;
    char block[kInputBlock];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0)
        bytes.append(block, static_cast<qsizetype>(got));
    if (std::ferror(stdin))
        throw FileError(QCoreApplication::translate("CmdImportCsv", "-: standard input cannot be read."));
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

int RunImportCsv(TInvocation& invocation)
{
    const QString csvPath = invocation.Args().Arg(1);
    const TCSVImport::Mode mode =
        invocation.Args().Has(kLenient) ? TCSVImport::Mode::Lenient : TCSVImport::Mode::Strict;
    std::unique_ptr<QIODevice> csv = OpenCsv(invocation, csvPath);
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    const int before = kernel.Tasks()->Count();
    TCSVImport importer(kernel.TaskManager(), csv.get(), mode);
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
    invocation.Confirm(QCoreApplication::translate("CmdImportCsv", "Operation is successfully accomplished: %1 new tasks, %2 tasks in all.")
                           .arg(kernel.Tasks()->Count() - before)
                           .arg(kernel.Tasks()->Count()));
    return 0;
}

}  // namespace

TCommandInfo ImportCsvCommand()
{
    return {QStringLiteral("import-csv"), QStringLiteral("FILE CSV [--lenient]"),
            QStringLiteral("Import tasks from a CSV file (- for standard input; tasks whose id is in the database "
                           "are updated)."),
            WithPasswordOptions({FlagOption(kLenient, QStringLiteral("read values that cannot be read as their defaults and skip "
                                                         "records without a name"))}),
            2, 2, &RunImportCsv};
}
