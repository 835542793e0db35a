// tarvo export-xml FILE OUT: the whole database as an XML data file. The
// windows offer this in the team edition only; the tool writes it for a
// database of any edition, to a file or (OUT "-") to standard output.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "exchange/XmlDataFile.h"

#include <QBuffer>
#include <QCoreApplication>

namespace {

int RunExportXml(TInvocation& invocation)
{
    const QString outPath = invocation.Args().Arg(1);
    if (outPath.isEmpty())
        throw UsageError(QCoreApplication::translate("CmdExportXml", "The XML file name is empty."));
    TSession session(invocation, TSession::Access::Read);
    if (IsStandardStream(outPath)) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        XmlDataFile::Export(session.Kernel(), &buffer);
        invocation.Out().Append(buffer.data());
        return 0;
    }
    // A failure raises the kernel's write error, which the runner reports
    // with exit code 2; any earlier file at the path is left as it was.
    XmlDataFile::ExportToFile(session.Kernel(), outPath);
    return 0;
}

}  // namespace

TCommandInfo ExportXmlCommand()
{
    return {QStringLiteral("export-xml"), QStringLiteral("FILE OUT"),
            QStringLiteral("Write the whole database as an XML data file (in any edition; - for standard output)."), WithPasswordOptions({}),
            2, 2, &RunExportXml};
}
