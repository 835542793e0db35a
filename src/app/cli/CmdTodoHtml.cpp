// tarvo todo-html FILE RESOURCE-ID OUT: the resource's to-do list page, the
// page the windows mail and put on the FTP server: the resource's open tasks
// by due date, priority and name, with the columns chosen in the options.
#include "base/KernelErrors.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Publishing.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "exchange/Publisher.h"
#include "kernel/ITMResource.h"
#include "platform/ExportFile.h"

#include <QCoreApplication>

namespace {

void WritePage(const QString& path, const QByteArray& bytes)
{
    ExportFile file(path);
    if (!file.Open() || file.Device()->write(bytes) != bytes.size() || !file.Commit())
        throw FileError(QStringLiteral("%1: %2").arg(path, file.ErrorString()));
}

int RunTodoHtml(TInvocation& invocation)
{
    const QString outPath = invocation.Args().Arg(2);
    if (outPath.isEmpty())
        throw UsageError(QCoreApplication::translate("CmdTodoHtml", "The page's file name is empty."));
    TSession session(invocation, TSession::Access::Read);
    TTMFacade& kernel = session.Kernel();
    const ITMResource* resource = TaskArgs::Resource(kernel, invocation.Args().Arg(1));
    TTMApplicationPropManager settings;
    LoadProgramSettings(settings);
    TCliPublishUi ui;
    TPublisher publisher(kernel, settings, ui);
    // The publisher tells the user when there is nothing to write.
    const QStringList page = publisher.ToDoListPage(*resource);
    if (page.isEmpty())
        return 0;
    if (IsStandardStream(outPath))
        invocation.Out().Append(TPublisher::PageBytes(page));
    else
        WritePage(outPath, TPublisher::PageBytes(page));
    return 0;
}

}  // namespace

TCommandInfo TodoHtmlCommand()
{
    return {QStringLiteral("todo-html"), QStringLiteral("FILE RESOURCE-ID OUT"),
            QStringLiteral("Write the resource's to-do list page (its open tasks) as HTML (- for standard output); "
                           "nothing when all its tasks are done."),
            WithPasswordOptions({}), 3, 3, &RunTodoHtml};
}
