// tarvo todo-html FILE RESOURCE-ID OUT: the resource's to-do list page, the
// page the windows mail and put on the FTP server: the resource's open tasks
// by due date, priority and name, with the columns chosen in the options.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Publishing.h"
#include "cli/Session.h"
#include "exchange/Publisher.h"
#include "exchange/TaskToHTML.h"
#include "kernel/ITMResource.h"
#include "kernel/KernelErrors.h"
#include "platform/ExportFile.h"

#include <QCoreApplication>

namespace {

ITMResource* FindResource(TTMFacade& kernel, const QString& idText)
{
    QString braced = idText.trimmed().toUpper();
    if (!braced.startsWith(QLatin1Char('{')))
        braced = QLatin1Char('{') + braced + QLatin1Char('}');
    const int index = kernel.ResourceManager()->IndexOfId(braced);
    if (index < 0)
        throw InputError(QCoreApplication::translate("CmdTodoHtml", "No resource has the id '%1'.").arg(idText));
    return kernel.ResourceManager()->GetResource(index);
}

// As the pages for the FTP server are written: UTF-8 with its byte-order mark
// (the page names no character set), every line ended by CR LF.
void WritePage(const QString& path, const QStringList& lines)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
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
    const ITMResource* resource = FindResource(kernel, invocation.Args().Arg(1));
    TTMApplicationPropManager settings;
    LoadProgramSettings(settings);
    TCliPublishUi ui;
    TPublisher publisher(kernel, settings, ui);
    const std::vector<ITMTask*> tasks = publisher.CollectTasks(*resource, true);
    if (tasks.empty()) {
        ui.Information(QCoreApplication::translate("CmdTodoHtml", "No data to send for resource '%1',all task have been completed.")
                           .arg(resource->GetName()));
        return 0;
    }
    QStringList lines;
    // The name goes into the markup escaped, as on the published pages.
    const QString name = resource->GetName().isEmpty() ? QString() : TTaskToHTML::HtmlEscape(resource->GetName());
    const QString title = QCoreApplication::translate("CmdTodoHtml", "To Do List for '%1'").arg(name);
    TTaskToHTML(settings.TaskColumnList(), kernel.AssignmentManager()).RenderPage(lines, tasks, title);
    WritePage(outPath, lines);
    return 0;
}

}  // namespace

TCommandInfo TodoHtmlCommand()
{
    return {QStringLiteral("todo-html"), QStringLiteral("FILE RESOURCE-ID OUT"),
            QStringLiteral("Write the resource's to-do list page (its open tasks) as HTML; nothing when all its "
                           "tasks are done."),
            WithPasswordOptions({}), 3, 3, &RunTodoHtml};
}
