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
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <array>
#include <vector>

namespace {

const QString kCategoryField = QStringLiteral("FCategory");

// The working filter's condition of that name and kind, emptied and enabled:
// an option replaces whatever a preset said about the same field.
template <class Condition>
Condition* FreshCondition(TTMFilterItem* filter, const QString& name)
{
    auto* condition = dynamic_cast<Condition*>(filter->FindField(name));
    if (!condition) {
        filter->RemoveField(name);
        condition = static_cast<Condition*>(filter->AddField(Condition::StaticClassName(), name));
    }
    condition->Clear();
    condition->SetEnabled(true);
    return condition;
}

QString Simplified(const QString& text)
{
    QString simple = text.toLower();
    simple.remove(QLatin1Char(' '));
    simple.remove(QLatin1Char('-'));
    simple.remove(QLatin1Char('_'));
    return simple;
}

int DateRangeByCaption(const QString& text)
{
    for (int range = 0; range < TMDateRange::Count; ++range) {
        if (Simplified(text) == Simplified(DateRangeCaption(range)))
            return range;
    }
    QStringList captions;
    for (int range = 0; range < TMDateRange::Count; ++range)
        captions.append(DateRangeCaption(range));
    throw UsageError(QStringLiteral("--due: unknown range '%1'; use one of %2.")
                         .arg(text, captions.join(QStringLiteral(", "))));
}

void ApplyPreset(TTMFilterManager* filters, const QString& name)
{
    int found = -1;
    for (int i = 0; i < filters->GetPresetCount() && found < 0; ++i) {
        if (filters->GetPreset(i)->GetName() == name)
            found = i;
    }
    for (int i = 0; i < filters->GetPresetCount() && found < 0; ++i) {
        if (filters->GetPreset(i)->GetName().compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found < 0) {
        QStringList names;
        for (int i = 0; i < filters->GetPresetCount(); ++i)
            names.append(filters->GetPreset(i)->GetName());
        throw InputError(names.isEmpty() ? QStringLiteral("The database has no filter presets.")
                                         : QStringLiteral("No filter preset is named '%1'; the presets are: %2.")
                                               .arg(name, names.join(QStringLiteral(", "))));
    }
    filters->ApplyPreset(found);
}

// A category chosen in the tree filters by itself and its whole subtree.
void FilterByCategory(TTMFacade& kernel, TTMFilterItem* work, const QString& nameOrId)
{
    ITMCategory* category = TaskArgs::FindCategory(kernel, nameOrId);
    if (!category)
        throw InputError(QStringLiteral("No category is named '%1'.").arg(nameOrId));
    QStringList ids;
    kernel.CategoryManager()->CollectDescendantIds(category, &ids);
    ids.append(category->GetIdText());
    auto* condition = dynamic_cast<TTMFilterItemField_Array*>(work->FindField(kCategoryField));
    if (!condition) {
        work->RemoveField(kCategoryField);
        condition = static_cast<TTMFilterItemField_Array*>(
            work->AddField(TTMFilterItemField_Array::StaticClassName(), kCategoryField));
        condition->SetFixed(true);
    }
    condition->Clear();
    for (const QString& id : ids)
        condition->AddValue(id, QString());
}

void BuildFilter(TInvocation& invocation, TTMFacade& kernel)
{
    const TCommandLine& args = invocation.Args();
    TTMFilterManager* filters = kernel.FilterManager();
    TTMFilterItem* work = filters->GetWorkItem();
    TKernelBatch batch(&kernel);
    // Whatever filter the windows left in the file does not apply here.
    work->Clear(false);
    work->ClearField(kCategoryField);
    if (args.Has(QStringLiteral("preset")))
        ApplyPreset(filters, args.Value(QStringLiteral("preset")));

    if (args.Has(QStringLiteral("status"))) {
        auto* status = FreshCondition<TTMFilterItemField_Array>(work, QStringLiteral("FStatus"));
        for (const QString& text : args.Values(QStringLiteral("status"))) {
            const TaskStatus code = TaskArgs::Status(text, QStringLiteral("status"));
            status->AddValue(QString::number(TaskCodes::ToByte(code)), TaskCodes::Token(code));
        }
    }
    if (args.Has(QStringLiteral("priority"))) {
        auto* priority = FreshCondition<TTMFilterItemField_Array>(work, QStringLiteral("FPriority"));
        for (const QString& text : args.Values(QStringLiteral("priority"))) {
            const TaskPriority code = TaskArgs::Priority(text, QStringLiteral("priority"));
            priority->AddValue(QString::number(TaskCodes::ToByte(code)), TaskCodes::Token(code));
        }
    }
    if (args.Has(QStringLiteral("category")))
        FilterByCategory(kernel, work, args.Value(QStringLiteral("category")));
    if (args.Has(QStringLiteral("name")))
        FreshCondition<TTMFilterItemField_String>(work, QStringLiteral("FTaskName"))
            ->SetText(args.Value(QStringLiteral("name")));
    if (args.Has(QStringLiteral("done"))) {
        const QString done = args.Value(QStringLiteral("done")).toLower();
        if (done != QLatin1String("yes") && done != QLatin1String("no"))
            throw UsageError(QStringLiteral("--done takes yes or no."));
        // The completion field holds 1 for a done task and 2 for one that is not.
        auto* condition = FreshCondition<TTMFilterItemField_Integer>(work, QStringLiteral("FDone"));
        condition->SetValue(done == QLatin1String("yes") ? 1 : 2);
        condition->SetActive(true);
    }
    if (args.Has(QStringLiteral("due")) && args.Has(QStringLiteral("due-before")))
        throw UsageError(QStringLiteral("Give either --due or --due-before."));
    if (args.Has(QStringLiteral("due"))) {
        auto* due = FreshCondition<TTMFilterItemField_Date>(work, QStringLiteral("FDueDate"));
        due->SetRange(static_cast<quint8>(DateRangeByCaption(args.Value(QStringLiteral("due")))));
        due->SetMode(TMDateFilterMode::Range);
    }
    if (args.Has(QStringLiteral("due-before"))) {
        auto* due = FreshCondition<TTMFilterItemField_Date>(work, QStringLiteral("FDueDate"));
        due->SetValue(TaskArgs::DateTime(args.Value(QStringLiteral("due-before")), QStringLiteral("due-before")));
        due->SetOperator(TMDateOperator::Less);
        due->SetMode(TMDateFilterMode::Compare);
    }
    filters->NotifyChanged();
}

std::vector<ITMTask*> AcceptedTasks(TTMFacade& kernel)
{
    TTMFilterManager* filters = kernel.FilterManager();
    const TTMFilterItem* work = filters->GetWorkItem();
    TTMFilterPass pass(filters);
    std::vector<ITMTask*> accepted;
    const TTMTaskManager& tasks = *kernel.Tasks();
    for (int i = 0; i < tasks.Count(); ++i) {
        ITMTask* task = tasks.GetTask(i);
        if (work->Accepts(*task))
            accepted.push_back(task);
    }
    return accepted;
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
        throw UsageError(QStringLiteral("Give either --json or --count."));
    TSession session(invocation, TSession::Access::Read);
    BuildFilter(invocation, session.Kernel());
    const std::vector<ITMTask*> tasks = AcceptedTasks(session.Kernel());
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
