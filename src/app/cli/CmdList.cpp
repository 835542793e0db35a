// tarvo list FILE [filter options]: the tasks that the kernel's working filter
// accepts once the options have been turned into its conditions, as the filter
// panel and the category tree build them.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "cli/JsonWriter.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "cli/TextTable.h"
#include "filtering/DateRanges.h"
#include "filtering/FilterBuilder.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <vector>

#include <QCoreApplication>

namespace {

// A code per value of a repeatable option.
template <class Code>
std::vector<Code> Codes(const TCommandLine& args, const QString& option, Code (*parse)(const QString&, const QString&))
{
    std::vector<Code> codes;
    for (const QString& text : args.Values(option))
        codes.push_back(parse(text, option));
    return codes;
}

int DueRange(const QString& text)
{
    const int range = DateRangeByCaption(text);
    if (range >= 0)
        return range;
    QStringList captions;
    for (int i = 0; i < TMDateRange::Count; ++i)
        captions.append(DateRangeCaption(i));
    throw UsageError(QCoreApplication::translate("CmdList", "--due: unknown range '%1'; use one of %2.")
                         .arg(text, captions.join(QStringLiteral(", "))));
}

void ApplyPreset(TFilterBuilder& builder, const TTMFilterManager& filters, const QString& name)
{
    const int found = builder.FindPreset(name);
    if (found < 0) {
        QStringList names;
        for (int i = 0; i < filters.GetPresetCount(); ++i)
            names.append(filters.GetPreset(i)->GetName());
        throw InputError(names.isEmpty() ? QCoreApplication::translate("CmdList", "The database has no filter presets.")
                                           : QCoreApplication::translate("CmdList", "No filter preset is named '%1'; the presets are: %2.")
                                               .arg(name, names.join(QStringLiteral(", "))));
    }
    builder.ApplyPreset(found);
}

void BuildFilter(TInvocation& invocation, TTMFacade& kernel)
{
    const TCommandLine& args = invocation.Args();
    TTMFilterManager* filters = kernel.FilterManager();
    TFilterBuilder builder(*filters);
    TKernelBatch batch(&kernel);
    builder.Reset();
    if (args.Has(QStringLiteral("preset")))
        ApplyPreset(builder, *filters, args.Value(QStringLiteral("preset")));
    if (args.Has(QStringLiteral("status")))
        builder.SetStatuses(Codes(args, QStringLiteral("status"), &TaskArgs::Status));
    if (args.Has(QStringLiteral("priority")))
        builder.SetPriorities(Codes(args, QStringLiteral("priority"), &TaskArgs::Priority));
    if (args.Has(QStringLiteral("category"))) {
        const QString nameOrId = args.Value(QStringLiteral("category"));
        const ITMCategory* category = TaskArgs::FindCategory(kernel, nameOrId);
        if (!category)
            throw InputError(QCoreApplication::translate("CmdList", "No category is named '%1'.").arg(nameOrId));
        builder.SetCategory(*category, *kernel.CategoryManager());
    }
    if (args.Has(QStringLiteral("name")))
        builder.SetNameText(args.Value(QStringLiteral("name")));
    if (args.Has(QStringLiteral("done"))) {
        const QString done = args.Value(QStringLiteral("done")).toLower();
        if (done != QLatin1String("yes") && done != QLatin1String("no"))
            throw UsageError(QCoreApplication::translate("CmdList", "--done takes yes or no."));
        builder.SetDone(done == QLatin1String("yes"));
    }
    if (args.Has(QStringLiteral("due")) && args.Has(QStringLiteral("due-before")))
        throw UsageError(QCoreApplication::translate("CmdList", "Give either --due or --due-before."));
    if (args.Has(QStringLiteral("due")))
        builder.SetDueRange(DueRange(args.Value(QStringLiteral("due"))));
    if (args.Has(QStringLiteral("due-before")))
        builder.SetDueBefore(TaskArgs::DateTime(args.Value(QStringLiteral("due-before")), QStringLiteral("due-before")));
    builder.Finish();
}

// Free texts get a cap, so that one long name cannot widen every row, and may
// give up cells on a narrow terminal; the other columns hold the program's own
// short texts.
constexpr int kNameMaxCells = 60;
constexpr int kNameMinCells = 12;
constexpr int kCategoryMaxCells = 30;
constexpr int kCategoryMinCells = 8;

void PrintTable(TOutput& out, const std::vector<ITMTask*>& tasks, bool withIds)
{
    std::vector<TTextTable::Column> columns = {{QStringLiteral("Done")},
                                               {QStringLiteral("Name"), kNameMaxCells, kNameMinCells},
                                               {QStringLiteral("Priority")},
                                               {QStringLiteral("Due Date&Time")},
                                               {QStringLiteral("Status")},
                                               {QStringLiteral("Complete")},
                                               {QStringLiteral("Category"), kCategoryMaxCells, kCategoryMinCells}};
    if (withIds)
        columns.insert(columns.begin(), {QStringLiteral("Id")});
    TTextTable table(std::move(columns));
    for (const ITMTask* task : tasks) {
        std::vector<QString> row = {task->GetDone() ? QStringLiteral("x") : QString(),
                                    TaskArgs::CellText(task->GetName()),
                                    task->PriorityStr(),
                                    task->DueDateText(),
                                    task->StatusStr(),
                                    task->CompleteText(),
                                    task->GetCategory() ? TaskArgs::CellText(task->GetCategory()->GetName())
                                                        : QString()};
        if (withIds)
            row.insert(row.begin(), task->GetIdText());
        table.AddRow(row);
    }
    table.Print(out, out.TerminalWidth());
}

int RunList(TInvocation& invocation)
{
    const TCommandLine& args = invocation.Args();
    if (args.Has(QStringLiteral("json")) && args.Has(QStringLiteral("count")))
        throw UsageError(QCoreApplication::translate("CmdList", "Give either --json or --count."));
    TSession session(invocation, TSession::Access::Read);
    BuildFilter(invocation, session.Kernel());
    const std::vector<ITMTask*> tasks = AcceptedTasks(*session.Kernel().FilterManager(), *session.Kernel().Tasks());
    TOutput& out = invocation.Out();
    if (args.Has(QStringLiteral("count"))) {
        out << QString::number(tasks.size()) << '\n';
    } else if (args.Has(QStringLiteral("json"))) {
        TJsonWriter json(out, 1);  // one task per line
        json.BeginArray();
        for (const ITMTask* task : tasks)
            DumpJson::WriteTask(json, *task);
        json.EndArray();
    } else {
        PrintTable(out, tasks, args.Has(QStringLiteral("ids")));
    }
    return 0;
}

}  // namespace

TCommandInfo ListCommand()
{
    return {QStringLiteral("list"),
            QStringLiteral("FILE [--status S]... [--priority P]... [--category NAME-OR-ID] [--name TEXT] "
                           "[--done yes|no] [--due RANGE | --due-before DATE] [--preset NAME] "
                           "[--json | --count] [--ids]"),
            QStringLiteral("The tasks the filter accepts, as a table (--ids adds their ids), as JSON or counted."),
            WithPasswordOptions({{QStringLiteral("status"), true, true},
                                 {QStringLiteral("priority"), true, true},
                                 {QStringLiteral("category")},
                                 {QStringLiteral("name")},
                                 {QStringLiteral("done")},
                                 {QStringLiteral("due")},
                                 {QStringLiteral("due-before")},
                                 {QStringLiteral("preset")},
                                 {QStringLiteral("json"), false},
                                 {QStringLiteral("count"), false},
                                 {QStringLiteral("ids"), false}}),
            1,
            1,
            &RunList};
}
