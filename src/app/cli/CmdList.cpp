// tarvo list FILE [filter options]: the tasks that the kernel's working filter
// accepts once the options have been turned into its conditions, as the filter
// panel and the category tree build them.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/DateArguments.h"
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
#include "kernel/TaskCodes.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>

namespace {

// A code per value of a repeatable option.
template <class Code>
std::vector<Code> Codes(const TCommandLine& args, const QString& option, Code (*parse)(const QString&, const QString&))
{
    // Codes come out in the order the values were given, and a repeated value is kept twice. The
    // option's name goes to the parser along with each text, so one parser can serve any option.
    std::vector<Code> codes;
    for (const QString& text : args.Values(option))
        codes.push_back(parse(text, option));
    return codes;
}

// Turns a range's caption into its index; a negative lookup result means that no caption matched.
// The error lists the captions from DateRangeCaption, index 0 up to Count - 1, so a range added
// there appears in the message without a change here.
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

// Fails with InputError, not UsageError, since whether a name is valid depends on the database and
// not on the command line. A database without presets gets its own message, because a list of the
// known names would be empty.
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

// Turns the options into conditions of the kernel's own filter manager. Nothing is returned:
// RunList afterwards passes the same manager to AcceptedTasks, so this must run first. The order
// matters: Reset clears the start, the preset comes next, and the single options are laid over
// what the preset set. Applied last, the preset would act on top of the options instead.
void BuildFilter(TInvocation& invocation, TTMFacade& kernel)
{
    const TCommandLine& args = invocation.Args();
    TTMFilterManager* filters = kernel.FilterManager();
    TFilterBuilder builder(*filters);
    // The batch spans everything from Reset to Finish and ends when the function is left, also
    // when a bad option value throws halfway. It is declared after the builder and therefore
    // closes before the builder is destroyed.
    TKernelBatch batch(&kernel);
    builder.Reset();
    if (args.Has(QStringLiteral("preset")))
        ApplyPreset(builder, *filters, args.Value(QStringLiteral("preset")));
    if (args.Has(QStringLiteral("status")))
        builder.SetStatuses(Codes(args, QStringLiteral("status"), &TaskArgs::Status));
    if (args.Has(QStringLiteral("priority")))
        builder.SetPriorities(Codes(args, QStringLiteral("priority"), &TaskArgs::Priority));
    // A category that is not found is an error here, unlike in the move command, which creates it:
    // a read-only listing has no business adding one. The category manager goes along because the
    // condition also takes in the categories under the chosen one.
    if (args.Has(QStringLiteral("category"))) {
        const QString nameOrId = args.Value(QStringLiteral("category"));
        const ITMCategory* category = TaskArgs::FindCategory(kernel, nameOrId);
        if (!category)
            throw InputError(QCoreApplication::translate("CmdList", "No category is named '%1'.").arg(nameOrId));
        builder.SetCategory(*category, *kernel.CategoryManager());
    }
    if (args.Has(QStringLiteral("name")))
        builder.SetNameText(args.Value(QStringLiteral("name")));
    // Case does not matter, so "YES" works. Other words are refused; without that check the
    // comparison below would quietly read "true" as no.
    if (args.Has(QStringLiteral("done"))) {
        const QString done = args.Value(QStringLiteral("done")).toLower();
        if (done != QLatin1String("yes") && done != QLatin1String("no"))
            throw UsageError(QCoreApplication::translate("CmdList", "--done takes yes or no."));
        builder.SetDone(done == QLatin1String("yes"));
    }
    // Both options set the due date condition, so giving the two together is refused rather than
    // letting the later call decide.
    if (args.Has(QStringLiteral("due")) && args.Has(QStringLiteral("due-before")))
        throw UsageError(QCoreApplication::translate("CmdList", "Give either --due or --due-before."));
    if (args.Has(QStringLiteral("due")))
        builder.SetDueRange(DueRange(args.Value(QStringLiteral("due"))));
    if (args.Has(QStringLiteral("due-before")))
        builder.SetDueBefore(DateArguments::Parse(args.Value(QStringLiteral("due-before")), QStringLiteral("due-before")));
    builder.Finish();
}

// Free texts get a cap, so that one long name cannot widen every row, and may
// give up cells on a narrow terminal; the other columns hold the program's own
// short texts.
constexpr int kNameMaxCells = 60;
constexpr int kNameMinCells = 12;
constexpr int kCategoryMaxCells = 30;
constexpr int kCategoryMinCells = 8;

// What the table knows of a task besides the task itself.
struct TRowContext {
    // Starts at the minimum length; RunList replaces it with the length computed for the database
    // when the short id column is shown.
    int shortIdLength = TaskArgs::kMinShortId;
};

// An unset date gives an empty cell, and the value passed with it is ignored. The created and
// modified columns pass true, as they have no flag to ask.
QString DateCell(bool has, TDateTime value)
{
    return has ? DateArguments::Text(value) : QString();
}

// A task may have no category; it then yields an empty string. The category column and the
// category sort both go through here, so neither has to test for null.
QString CategoryName(const ITMTask& task)
{
    return task.GetCategory() ? task.GetCategory()->GetName() : QString();
}

// Ties the key typed after --columns to the heading, the width limits and the function that fills
// the cell. The cell is a plain function pointer, so its lambda cannot capture anything: whatever
// it needs besides the task has to travel in TRowContext.
struct TColumnKind {
    const char* key;
    TTextTable::Column column;
    QString (*cell)(const ITMTask&, const TRowContext&);
};

// Built on the first call and kept until the program ends. ChosenColumns hands out pointers to the
// elements, so the vector must stay constant. The keys "id" and "fullid" share the heading "Id"
// and differ only in the cell text.
const std::vector<TColumnKind>& ColumnKinds()
{
    static const std::vector<TColumnKind> kinds = {
        {"id", {QStringLiteral("Id")},
         [](const ITMTask& t, const TRowContext& c) { return TaskArgs::ShortId(t.GetIdText(), c.shortIdLength); }},
        {"fullid", {QStringLiteral("Id")}, [](const ITMTask& t, const TRowContext&) { return t.GetIdText(); }},
        {"done", {QStringLiteral("Done")},
         [](const ITMTask& t, const TRowContext&) { return t.GetDone() ? QStringLiteral("x") : QString(); }},
        {"name", {QStringLiteral("Name"), kNameMaxCells, kNameMinCells},
         [](const ITMTask& t, const TRowContext&) { return TaskArgs::CellText(t.GetName()); }},
        {"priority", {QStringLiteral("Priority")}, [](const ITMTask& t, const TRowContext&) { return t.PriorityStr(); }},
        {"due", {QStringLiteral("Due Date&Time")},
         [](const ITMTask& t, const TRowContext&) { return DateCell(t.GetHasDueDate(), t.GetDueDate()); }},
        {"status", {QStringLiteral("Status")}, [](const ITMTask& t, const TRowContext&) { return t.StatusStr(); }},
        {"complete", {QStringLiteral("Complete")}, [](const ITMTask& t, const TRowContext&) { return t.CompleteText(); }},
        {"category", {QStringLiteral("Category"), kCategoryMaxCells, kCategoryMinCells},
         [](const ITMTask& t, const TRowContext&) { return TaskArgs::CellText(CategoryName(t)); }},
        {"created", {QStringLiteral("Date Created")},
         [](const ITMTask& t, const TRowContext&) { return DateCell(true, t.GetDateCreated()); }},
        {"modified", {QStringLiteral("Date Modified")},
         [](const ITMTask& t, const TRowContext&) { return DateCell(true, t.GetDateModified()); }},
    };
    return kinds;
}

// Read by the same parser as a list the user types. The text "id," with its comma matters: --ids
// replaces exactly that, so moving id to the end of the list would make --ids do nothing.
const QString kDefaultColumns = QStringLiteral("id,done,name,priority,due,status,complete,category");

QStringList Keys(const std::vector<TColumnKind>& kinds)
{
    QStringList keys;
    for (const TColumnKind& kind : kinds)
        keys.append(QLatin1String(kind.key));
    return keys;
}

// Without --columns the default list is used, and --ids turns it into "fullid,done,name,..."; with
// --columns, --ids has no effect. Columns keep the order given, and a key named twice gives two
// columns. Empty parts are skipped, so "name,,due" gives two columns, while a part of blanks only
// is trimmed to nothing and refused as unknown.
std::vector<const TColumnKind*> ChosenColumns(const TCommandLine& args)
{
    QString list = args.Has(QStringLiteral("columns")) ? args.Value(QStringLiteral("columns")) : kDefaultColumns;
    // --ids keeps its meaning: the whole id in place of the short one.
    if (args.Has(QStringLiteral("ids")) && !args.Has(QStringLiteral("columns")))
        list.replace(QStringLiteral("id,"), QStringLiteral("fullid,"));
    std::vector<const TColumnKind*> chosen;
    for (const QString& key : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString wanted = key.trimmed().toLower();
        const auto found = std::find_if(ColumnKinds().begin(), ColumnKinds().end(),
                                        [&](const TColumnKind& kind) { return wanted == QLatin1String(kind.key); });
        if (found == ColumnKinds().end())
            throw UsageError(QCoreApplication::translate("CmdList", "--columns: unknown column '%1'; use %2.")
                                 .arg(key, Keys(ColumnKinds()).join(QLatin1Char(','))));
        chosen.push_back(&*found);
    }
    // Reached when the list is empty or holds only commas, since all its parts were skipped.
    if (chosen.empty())
        throw UsageError(QCoreApplication::translate("CmdList", "--columns: name at least one column."));
    return chosen;
}

// The column definitions are copied out of the shared table before they are moved into TTextTable,
// which leaves ColumnKinds() intact for other callers. Cell i of a row always belongs to kinds[i],
// the order in which the columns were added.
void PrintTable(TOutput& out, const std::vector<ITMTask*>& tasks, const std::vector<const TColumnKind*>& kinds,
                const TRowContext& context)
{
    std::vector<TTextTable::Column> columns;
    for (const TColumnKind* kind : kinds)
        columns.push_back(kind->column);
    TTextTable table(std::move(columns));
    // One row serves all tasks. It has as many cells as there are columns, and each pass
    // overwrites every one, so no text of the previous task is left over.
    std::vector<QString> row(kinds.size());
    for (const ITMTask* task : tasks) {
        for (size_t i = 0; i < kinds.size(); ++i)
            row[i] = kinds[i]->cell(*task, context);
        table.AddRow(row);
    }
    table.Print(out, out.TerminalWidth());
}

// --sort: fields compared in turn, each ascending or ("-name") descending.
// Tasks that compare equal keep the database's order; tasks without a due
// date come after those with one.
struct TSortKey {
    // Negative when the first task belongs before the second in ascending order, positive when
    // after, 0 when this field does not tell them apart.
    int (*compare)(const ITMTask&, const ITMTask&);
    bool descending;
};

// Needs only operator< of T, which lets it serve both dates and the integer codes. Two values of
// which neither is less than the other count as equal and give 0.
template <class T>
int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

struct TSortField {
    const char* key;
    int (*compare)(const ITMTask&, const ITMTask&);
};

// The functions know only the ascending order; Sort applies the direction. Priority and status are
// compared by their numeric codes, not by the words shown in the table, whereas names and
// categories follow the collation of the user's locale.
const std::vector<TSortField>& SortFields()
{
    static const std::vector<TSortField> fields = {
        {"due",
         [](const ITMTask& a, const ITMTask& b) {
             // When just one of the tasks has a due date, that alone decides. The dates themselves
             // are compared only when both are set; two tasks without one are equal here and fall
             // to the next key.
             if (a.GetHasDueDate() != b.GetHasDueDate())
                 return a.GetHasDueDate() ? -1 : 1;
             return a.GetHasDueDate() ? Compare(a.GetDueDate(), b.GetDueDate()) : 0;
         }},
        {"priority",
         [](const ITMTask& a, const ITMTask& b) {
             return Compare(static_cast<int>(a.GetPriority()), static_cast<int>(b.GetPriority()));
         }},
        {"name", [](const ITMTask& a, const ITMTask& b) { return QString::localeAwareCompare(a.GetName(), b.GetName()); }},
        {"created", [](const ITMTask& a, const ITMTask& b) { return Compare(a.GetDateCreated(), b.GetDateCreated()); }},
        {"modified", [](const ITMTask& a, const ITMTask& b) { return Compare(a.GetDateModified(), b.GetDateModified()); }},
        {"category",
         [](const ITMTask& a, const ITMTask& b) { return QString::localeAwareCompare(CategoryName(a), CategoryName(b)); }},
        {"status",
         [](const ITMTask& a, const ITMTask& b) {
             return Compare(static_cast<int>(a.GetStatus()), static_cast<int>(b.GetStatus()));
         }},
    };
    return fields;
}

// Splits the text into keys, the first being the most significant. For "-due, name" the parts are
// "-due" and " name": the first loses its sign and becomes due with descending true, the second is
// trimmed to name and stays ascending. A leading + also means ascending. Only one sign is removed
// and blanks are trimmed before it, so "--due" and "- due" are both unknown fields.
std::vector<TSortKey> SortKeys(const QString& text)
{
    std::vector<TSortKey> keys;
    for (QString field : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        field = field.trimmed().toLower();
        const bool descending = field.startsWith(QLatin1Char('-'));
        if (descending || field.startsWith(QLatin1Char('+')))
            field.remove(0, 1);
        const auto found = std::find_if(SortFields().begin(), SortFields().end(),
                                        [&](const TSortField& f) { return field == QLatin1String(f.key); });
        if (found == SortFields().end()) {
            // The names come from the table itself, so a field added to SortFields() is accepted
            // and listed here at once.
            QStringList names;
            for (const TSortField& f : SortFields())
                names.append(QLatin1String(f.key));
            throw UsageError(QCoreApplication::translate("CmdList", "--sort: unknown field '%1'; use %2, each with - "
                                                                    "before it for descending order.")
                                 .arg(field, names.join(QStringLiteral(", "))));
        }
        keys.push_back({found->compare, descending});
    }
    if (keys.empty())
        throw UsageError(QCoreApplication::translate("CmdList", "--sort: name at least one field."));
    return keys;
}

// The first key that tells two tasks apart decides and later keys are not consulted. With
// "-priority,due", priorities 4 and 2 compare as 1; descending asks for order > 0, so the task
// with 4 goes first. The sort has to be the stable one, or tasks equal in all keys would lose the
// database's order.
void Sort(std::vector<ITMTask*>& tasks, const std::vector<TSortKey>& keys)
{
    std::stable_sort(tasks.begin(), tasks.end(), [&](const ITMTask* a, const ITMTask* b) {
        for (const TSortKey& key : keys) {
            const int order = key.compare(*a, *b);
            if (order != 0)
                return key.descending ? order > 0 : order < 0;
        }
        // Equal tasks must answer false in both directions; true would break the strict ordering
        // that std::stable_sort requires.
        return false;
    });
}

// The sort fields and columns are parsed before the session opens, so a mistake in them is
// reported without touching the file. The filter options wait until after, since presets and
// categories can only be looked up in the open database. The columns are checked even with --json
// or --count, which do not use them.
int RunList(TInvocation& invocation)
{
    const TCommandLine& args = invocation.Args();
    if (args.Has(QStringLiteral("json")) && args.Has(QStringLiteral("count")))
        throw UsageError(QCoreApplication::translate("CmdList", "Give either --json or --count."));
    const std::vector<TSortKey> sortKeys =
        args.Has(QStringLiteral("sort")) ? SortKeys(args.Value(QStringLiteral("sort"))) : std::vector<TSortKey>();
    const std::vector<const TColumnKind*> columns = ChosenColumns(args);
    TSession session(invocation, TSession::Access::Read);
    BuildFilter(invocation, session.Kernel());
    // The tasks are plain pointers to the kernel's objects. The session is declared earlier and so
    // outlives them; they must not be kept beyond this function.
    std::vector<ITMTask*> tasks = AcceptedTasks(*session.Kernel().FilterManager(), *session.Kernel().Tasks());
    if (!sortKeys.empty())
        Sort(tasks, sortKeys);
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
        // The length for short ids is worked out from the database only if the "id" column is
        // shown. Other columns, "fullid" included, ignore the context, and the minimum serves as a
        // filler.
        const bool shortIds = std::any_of(columns.begin(), columns.end(), [](const TColumnKind* kind) {
            return QLatin1String(kind->key) == QLatin1String("id");
        });
        const TRowContext context{shortIds ? TaskArgs::ShortIdLength(session.Kernel()) : TaskArgs::kMinShortId};
        PrintTable(out, tasks, columns, context);
    }
    return 0;
}

}  // namespace

// The trailing true on status and priority marks them as repeatable, matching Codes(), which reads
// all their values; the others are read as one value. The field and column names in the help texts
// for --sort and --columns are written out by hand, so a new entry in SortFields() or
// ColumnKinds() has to be added here too.
TCommandInfo ListCommand()
{
    const QString dates = DateArguments::FormsText();
    return {QStringLiteral("list"),
            QStringLiteral("FILE [--status S]... [--priority P]... [--category NAME-OR-ID] [--name TEXT] "
                           "[--done yes|no] [--due RANGE | --due-before DATE] [--preset NAME] "
                           "[--sort FIELD[,FIELD]] [--columns COLUMN[,COLUMN]] [--json | --count] [--ids]"),
            QStringLiteral("The tasks the filter accepts, as a table (in the database's order unless --sort), as "
                           "JSON or counted."),
            WithPasswordOptions({
                ValueOption(QStringLiteral("status"), QStringLiteral("S"), QStringLiteral("only tasks of this status: %1 or 0 to 5").arg(TaskCodes::StatusTokens()), true),
                ValueOption(QStringLiteral("priority"), QStringLiteral("P"), QStringLiteral("only tasks of this priority: %1 or 0 to 5").arg(TaskCodes::PriorityTokens()), true),
                ValueOption(QStringLiteral("category"), QStringLiteral("NAME-OR-ID"), QStringLiteral("only tasks of this category and the categories under it")),
                ValueOption(QStringLiteral("name"), QStringLiteral("TEXT"), QStringLiteral("only tasks whose name contains the text")),
                ValueOption(QStringLiteral("done"), QStringLiteral("yes|no"), QStringLiteral("only done (yes) or open (no) tasks")),
                ValueOption(QStringLiteral("due"), QStringLiteral("RANGE"), QStringLiteral("only tasks due in the range (Today, Tomorrow, This Week, ...)")),
                ValueOption(QStringLiteral("due-before"), QStringLiteral("DATE"), QStringLiteral("only tasks due before the date: ") + dates),
                ValueOption(QStringLiteral("preset"), QStringLiteral("NAME"), QStringLiteral("start from the database's filter preset of that name")),
                ValueOption(QStringLiteral("sort"), QStringLiteral("FIELD[,FIELD]"), QStringLiteral("order by due, priority, name, created, modified, category or status; -FIELD descending")),
                ValueOption(QStringLiteral("columns"), QStringLiteral("COLUMN[,COLUMN]"), QStringLiteral("the table's columns: id, fullid, done, name, priority, due, status, complete, category, created, modified")),
                FlagOption(QStringLiteral("json"), QStringLiteral("the tasks as JSON, one per line")),
                FlagOption(QStringLiteral("count"), QStringLiteral("only the number of tasks")),
                FlagOption(QStringLiteral("ids"), QStringLiteral("whole ids in the Id column")),
            }),
            1,
            1,
            &RunList};
}
