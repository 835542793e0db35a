// tarvo resource add|list|modify|delete: the people tasks are assigned to, as
// the resource dialog fills them in (a name and an e-mail address are
// required; the FTP file name takes letters, digits and "_" in lower case).
// The to-do pages of `todo-html` and the publishing are made per person.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/ResourceArgs.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "cli/TextTable.h"
#include "document/TMFacade.h"
#include "kernel/ITMResource.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CmdResource", text);
}

// The options are read into fields before the session opens, so an error raised there ends the
// command without touching the database.
int RunAdd(TInvocation& invocation)
{
    ResourceArgs::TFields fields;
    ResourceArgs::Apply(invocation.Args(), fields);
    TSession session(invocation, TSession::Access::Write);
    ITMResourceManager& resources = *session.Kernel().ResourceManager();
    ITMResource* resource = nullptr;
    {
        TKernelBatch batch(&session.Kernel());
        resource = resources.NewResource();
        // The fields are written before NotifyAdded, so whoever is told of the new resource finds
        // it filled in. The batch ends with this block, ahead of the save.
        fields.WriteTo(*resource);
        resources.NotifyAdded(resource);
    }
    session.Save();
    TOutput& out = invocation.Out();
    // By now the resource is in the file, and its id is what the caller needs to address it. The
    // note is set before the id is written, so that it is in place if that output fails.
    out.SetNoteIfLost(Tr("the resource was saved with the id %1").arg(resource->GetIdText()));
    out << resource->GetIdText() << '\n';
    return 0;
}

int RunList(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Read);
    TTMFacade& kernel = session.Kernel();
    const ITMResourceManager& resources = *kernel.ResourceManager();
    // The cells of AddRow below follow this column order; a column added here needs its cell at
    // the same position there.
    TTextTable table({{Tr("Id")},
                      {Tr("Name"), 40, 12},
                      {Tr("E-Mail"), 40, 12},
                      {Tr("Job Title"), 30, 8},
                      {Tr("Department"), 30, 8},
                      {Tr("FTP File Name"), 30, 8},
                      {Tr("Open Tasks")}});
    for (int i = 0; i < resources.Count(); ++i) {
        const ITMResource& resource = *resources.GetResource(i);
        // The flag is true for the "Open Tasks" column; RunDelete passes false, because there the
        // finished tasks count as assignments too.
        const auto open = kernel.AssignmentManager()->TasksOfResource(&resource, true);
        table.AddRow({resource.GetIdText(), TaskArgs::CellText(resource.GetName()),
                      TaskArgs::CellText(resource.GetEMail()), TaskArgs::CellText(resource.GetJobtitle()),
                      TaskArgs::CellText(resource.GetDepartment()), resource.GetFtpFileName(),
                      QString::number(open.size())});
    }
    table.Print(invocation.Out(), invocation.Out().TerminalWidth());
    return 0;
}

// Compares two copies of the fields, before and after the options are applied, and writes only
// when they differ. The same two copies yield the confirmation lines, so those don't depend on the
// resource's state after the save.
int RunModify(TInvocation& invocation)
{
    // Only the field options count here: a call with nothing but --quiet or a password option is
    // still refused, and that before the database is opened.
    bool anyField = false;
    for (const TOptionInfo& option : ResourceArgs::Options())
        anyField = anyField || invocation.Args().Has(option.Name);
    if (!anyField)
        throw UsageError(Tr("Give at least one field to change."));
    TSession session(invocation, TSession::Access::Write);
    ITMResource* resource = ResourceArgs::Resource(session.Kernel(), invocation.Args().Arg(1));
    const ResourceArgs::TFields before = ResourceArgs::TFields::Of(*resource);
    // Starting from the current values keeps the fields that no option names. Giving --department
    // Sales to a person already in Sales leaves both copies equal, so the command throws and
    // nothing is saved.
    ResourceArgs::TFields after = before;
    ResourceArgs::Apply(invocation.Args(), after);
    if (after == before)
        throw InputError(Tr("Resource '%1' already has these values; nothing was changed.").arg(before.name));
    {
        TKernelBatch batch(&session.Kernel());
        after.WriteTo(*resource);
        session.Kernel().ResourceManager()->NotifyChanged(resource);
        // The tasks show the names and departments of their people.
        session.Kernel().AssignmentManager()->TouchTasksOfResource(resource);
    }
    session.Save();
    for (const QString& line : ResourceArgs::ChangeLines(before, after))
        invocation.Confirm(line);
    return 0;
}

// Works in two passes: the first turns every argument into a resource, the second deletes them. An
// error while looking one up leaves before the second pass and the save.
int RunDelete(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    // Every name is found before anything is deleted: all or none.
    std::vector<ITMResource*> doomed;
    // mid(1) skips FILE. The same person may be given twice, say by id and by name; the pointer is
    // then already in the list and is deleted only once.
    for (const QString& idOrName : invocation.Args().Positional().mid(1)) {
        ITMResource* resource = ResourceArgs::Resource(kernel, idOrName);
        if (std::find(doomed.begin(), doomed.end(), resource) == doomed.end())
            doomed.push_back(resource);
    }
    QStringList lines;
    {
        TKernelBatch batch(&kernel);
        for (ITMResource* resource : doomed) {
            // The assignments and the name are read before Delete, since the resource must not be
            // used after it. One assignment gets a wording of its own, two or more get the number.
            const auto tasks = kernel.AssignmentManager()->TasksOfResource(resource, false);
            const QString name = resource->GetName();
            if (tasks.empty())
                lines << Tr("Deleted resource '%1'.").arg(name);
            else if (tasks.size() == 1)
                lines << Tr("Deleted resource '%1' and its assignment.").arg(name);
            else
                lines << Tr("Deleted resource '%1' and its %2 assignments.").arg(name).arg(tasks.size());
            kernel.ResourceManager()->Delete(resource);
        }
    }
    session.Save();
    // Printed only after the save, so a save that throws leaves no line claiming a deletion.
    for (const QString& line : lines)
        invocation.Confirm(line);
    return 0;
}

// Every field is optional when modifying, hence the brackets; ResourceAddCommand spells out its
// own list because the name and the e-mail address are required there. Both texts are written by
// hand and must follow ResourceArgs::Options().
QString FieldUsage()
{
    return QStringLiteral("[--name TEXT] [--email ADDRESS] [--address TEXT] [--phone TEXT] [--job-title TEXT] "
                          "[--department TEXT] [--ftp-file-name NAME]");
}

}  // namespace

TCommandInfo ResourceAddCommand()
{
    return {QStringLiteral("resource add"),
            QStringLiteral("FILE --name TEXT --email ADDRESS [--address TEXT] [--phone TEXT] [--job-title TEXT] "
                           "[--department TEXT] [--ftp-file-name NAME]"),
            QStringLiteral("Add a person tasks can be assigned to and print the id (the FTP file name: letters, "
                           "digits and _ only)."),
            WithPasswordOptions(ResourceArgs::Options()), 1, 1, &RunAdd};
}

TCommandInfo ResourceListCommand()
{
    return {QStringLiteral("resource list"), QStringLiteral("FILE"),
            QStringLiteral("The people of the database with their number of open tasks."), WithPasswordOptions({}),
            1, 1, &RunList};
}

TCommandInfo ResourceModifyCommand()
{
    return {QStringLiteral("resource modify"), QStringLiteral("FILE RESOURCE ") + FieldUsage(),
            QStringLiteral("Change a person's fields (RESOURCE: the id or the name); one line for each change."),
            WithPasswordOptions(ResourceArgs::Options()), 2, 2, &RunModify};
}

TCommandInfo ResourceDeleteCommand()
{
    // The minimum of 2 is FILE and one resource; -1 means there is no upper limit.
    return {QStringLiteral("resource delete"), QStringLiteral("FILE RESOURCE..."),
            QStringLiteral("Delete people and their assignments (the tasks stay); when one names nobody, nobody "
                           "is deleted."),
            WithPasswordOptions({}), 2, -1, &RunDelete};
}
