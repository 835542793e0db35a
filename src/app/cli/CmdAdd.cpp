// tarvo add FILE --name TEXT [...]: creates a task the way the task editor's
// "Create Task" does: the editor's defaults, its validation messages, its
// duration syntax, and its order of writing the fields back into the task.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/Clock.h"
#include "kernel/DurationText.h"
#include "kernel/ITMCategory.h"
#include "kernel/KernelErrors.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "kernel/TextLines.h"
#include "platform/AppPaths.h"
#include "scheduling/TMRecurrenceRuleList.h"

namespace {

// What the editor's controls would hold when OK is pressed.
struct TNewTask {
    QString name;
    QString categoryText;  // empty: the editor's default category
    TaskPriority priority = TaskPriority::Normal;
    TaskStatus status = TaskStatus::Created;
    qint32 complete = 0;
    bool hasDueDate = false;
    TDateTime due = 0;
    QStringList note;
    QString url;
    double estimatedDays = 0;
};

// The completion the status box sets when the status changes from "Created"
// with the completion at 0, and whether the task is then done.
qint32 CompletionForStatus(TaskStatus status)
{
    switch (status) {
    case TaskStatus::Open:
        return 1;
    case TaskStatus::Cancelled:
    case TaskStatus::Ok:
        return 100;
    default:
        return 0;
    }
}

// Everything that can be refused is checked before the database is opened.
TNewTask ReadArguments(const TCommandLine& args)
{
    TNewTask t;
    t.name = args.Value(QStringLiteral("name"));
    if (t.name.trimmed().isEmpty())
        throw InputError(QStringLiteral("You must fill 'Name'"));
    t.categoryText = args.Value(QStringLiteral("category"));
    if (args.Has(QStringLiteral("category")) && t.categoryText.trimmed().isEmpty())
        throw InputError(QStringLiteral("You must select 'Category'"));
    if (args.Has(QStringLiteral("priority")))
        t.priority = TaskArgs::Priority(args.Value(QStringLiteral("priority")), QStringLiteral("priority"));
    if (args.Has(QStringLiteral("status")))
        t.status = TaskArgs::Status(args.Value(QStringLiteral("status")), QStringLiteral("status"));
    t.complete = CompletionForStatus(t.status);
    t.due = Clock::Now();
    if (args.Has(QStringLiteral("due"))) {
        t.hasDueDate = true;
        t.due = TaskArgs::DateTime(args.Value(QStringLiteral("due")), QStringLiteral("due"));
    }
    if (args.Has(QStringLiteral("note")))
        t.note = TextLines::Split(args.Value(QStringLiteral("note")));
    t.url = args.Value(QStringLiteral("url"));
    if (args.Has(QStringLiteral("estimated"))) {
        qint64 minutes = 0;
        QString error;
        if (!DurationText::ParseMinutes(args.Value(QStringLiteral("estimated")), &minutes, &error))
            throw InputError(QStringLiteral("--estimated: %1").arg(error));
        t.estimatedDays = static_cast<double>(minutes) / 1440.0;
    }
    return t;
}

// The editor proposes the category the category tree filters by, else the
// first top-level category.
ITMCategory* DefaultCategory(TTMFacade& kernel)
{
    const auto* chosen = dynamic_cast<const TTMFilterItemField_Array*>(
        kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FCategory")));
    if (chosen && !chosen->IsEmpty()) {
        if (ITMCategory* category = kernel.CategoryManager()->FindById(chosen->FirstKey()))
            return category;
    }
    ITMCategory* root = kernel.CategoryManager()->Root();
    return root->ChildCount() > 0 ? root->Child(0) : nullptr;
}

// The rules the editor starts from: those last confirmed in it, when they can
// be read, else the defaults.
void LoadRecurrenceDefaults(TTMRecurrenceRuleList& rules)
{
    rules.CreateDefaults();
    TTMRecurrenceRuleList stored;
    try {
        stored.LoadFromFile(AppPaths::ForApplication().RecurrenceFile());
    } catch (const EKernelError&) {
        return;  // an unreadable settings file only costs the remembered rules
    }
    bool complete = true;
    for (quint8 kind = 0; kind < RuleKind::Count; ++kind)
        complete = complete && stored.FindByKind(kind);
    if (complete)
        rules.Assign(stored);
}

ITMTask* CreateTask(TTMFacade& kernel, const TNewTask& t, ITMCategory* category)
{
    TTMRecurrenceRuleList rules;
    LoadRecurrenceDefaults(rules);
    // "Once" with the due date and time of the boxes: the edited due date
    // travels in the Once rule.
    rules.FindByKind(RuleKind::Once)->SetStartDate(t.due);

    TKernelBatch batch(&kernel);
    ITMTask* task = kernel.Tasks()->NewTask();
    task->SetEditing(true);
    task->SetName(t.name);
    task->SetCategory(category);
    task->SetNotePlainText(t.note);
    task->SetNoteRTFText(t.note);
    task->SetPriority(t.priority);
    task->SetHasDueDate(t.hasDueDate);
    task->SetDueDate(Clock::Now());
    task->SetReminderOn(false);
    task->SetReminderShowMessage(true);
    task->SetComplete(t.complete);
    task->SetStatus(t.status);
    task->SetURL(t.url);
    task->SetEstimatedTime(t.estimatedDays);
    task->SetActualTime(0);
    task->SetDone(t.status == TaskStatus::Cancelled || t.status == TaskStatus::Ok || t.complete == 100);
    task->SetDateModified(Clock::Now());
    task->SetRecurrenceRules(rules);
    task->SetRecurrenceKind(RuleKind::Once);
    task->SetLastRecurrenceKind(RuleKind::Once);
    task->RecomputeAlarm();
    task->SetEditing(false);
    kernel.Tasks()->NotifyAdded(task);
    return task;
}

int RunAdd(TInvocation& invocation)
{
    const TNewTask t = ReadArguments(invocation.Args());
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    ITMCategory* category = t.categoryText.isEmpty() ? DefaultCategory(kernel)
                                                     : TaskArgs::FindOrCreateCategory(kernel, t.categoryText);
    if (!category)
        throw InputError(QStringLiteral("You must select 'Category'"));
    const ITMTask* task = CreateTask(kernel, t, category);
    session.Save();
    TOutput& out = invocation.Out();
    out.SetNoteIfLost(QStringLiteral("the task was saved with the id %1").arg(task->GetIdText()));
    out << task->GetIdText() << '\n';
    return 0;
}

}  // namespace

TCommandInfo AddCommand()
{
    return {QStringLiteral("add"),
            QStringLiteral("FILE --name TEXT [--category NAME] [--priority P] [--status S] "
                           "[--due \"yyyy-mm-dd hh:mm\"] [--note TEXT] [--url TEXT] [--estimated DURATION]"),
            QStringLiteral("Create a task as the task editor does and print its id (durations such as 2.5d, 3h "
                           "or 90 minutes)."),
            WithPasswordOptions({{QStringLiteral("name")},
                                 {QStringLiteral("category")},
                                 {QStringLiteral("priority")},
                                 {QStringLiteral("status")},
                                 {QStringLiteral("due")},
                                 {QStringLiteral("note")},
                                 {QStringLiteral("url")},
                                 {QStringLiteral("estimated")}}),
            1,
            1,
            &RunAdd};
}
