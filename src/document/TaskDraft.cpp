/*
 * Holds the editable values of one task apart from the model, keeps status, percent and done in
 * step while they are edited, and writes them to a task in one go. A draft starts from defaults or
 * from ReadFrom, changes through ChangeStatus and ChangeComplete, and ends in Create or Update.
 * Both of these check it through CheckedCategory before they touch the document, then share
 * WriteBack inside one kernel batch and notify the task manager last.
 */
#include "document/TaskDraft.h"

#include "base/Clock.h"
#include "document/TMFacade.h"
#include "filtering/FilterBuilder.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr qint32 kFull = 100;
constexpr qint32 kAlmostFull = 99;
constexpr qint32 kStarted = 1;

}  // namespace

// The due date, the start of the Once rule and the reminder all come from a single clock reading,
// so they agree exactly. Members are initialised in the order of their declaration, so dueDate
// must be declared before those that copy it.
TTaskDraft::TTaskDraft()
    : priority(TaskPriority::Normal)
    , dueDate(Clock::Now())
    , onceDue(dueDate)
    , status(TaskStatus::Created)
    , reminderKind(ReminderKind::At)
    , reminderDate(DateUtil::DateOf(dueDate))
    , reminderTime(DateUtil::TimeOf(dueDate))
    , beforeValue(1)
    , beforeUnit(ReminderUnit::Minutes)
    , recurrenceKind(RuleKind::Once)
    , lastRecurrenceKind(RuleKind::Once)
{
    rules.CreateDefaults();
}

// Prefers the category chosen in the current filter, then the first one under the root. With no
// category at all the text is empty, which Check reports as a missing category.
QString TTaskDraft::DefaultCategoryId(const TTMFacade& document)
{
    const ITMCategoryManager& categories = *document.CategoryManager();
    if (const ITMCategory* chosen = categories.FindById(TFilterBuilder::ChosenCategoryId(*document.FilterManager())))
        return chosen->GetIdText();
    const ITMCategory* root = categories.Root();
    return root->ChildCount() > 0 ? root->Child(0)->GetIdText() : QString();
}

void TTaskDraft::ReadFrom(const ITMTask& task)
{
    name = task.GetName();
    priority = task.GetPriority();
    categoryId = task.GetCategory() ? task.GetCategory()->GetIdText() : QString();
    plainNote = task.NotePlainText();
    richNote = task.NoteRTFText();
    hasDueDate = task.GetHasDueDate();
    dueDate = task.GetDueDate();
    rules.Assign(task.RecurrenceRules());
    recurrenceKind = task.GetRecurrenceKind();
    lastRecurrenceKind = task.GetLastRecurrenceKind();
    const ITMRecurrenceRule* once = rules.FindByKind(RuleKind::Once);
    // For a task that does not repeat, the start date of its Once rule counts as the due moment;
    // in other cases the plain due date stands in, ready for a switch back to Once.
    onceDue = recurrenceKind == RuleKind::Once && once ? once->GetStartDate() : dueDate;
    complete = task.GetComplete();
    status = task.GetStatus();
    done = task.GetDone();
    reminderOn = task.GetReminderOn();
    reminderKind = task.GetReminderKind();
    reminderDate = task.GetReminderDate();
    reminderTime = task.GetReminderTime();
    beforeValue = task.GetReminderBeforeValue();
    beforeUnit = task.GetReminderBeforeUnit();
    reminderSound = task.GetReminderSound();
    reminderEMail = task.GetReminderEMail();
    showMessage = task.GetReminderShowMessage();
    url = task.GetURL();
    estimatedDays = task.GetEstimatedTime();
    actualDays = task.GetActualTime();
}

void TTaskDraft::LoadRecurrenceHistory(const QString& path)
{
    // Read into a separate list so that a load failing halfway leaves the draft's rules untouched.
    TTMRecurrenceRuleList stored;
    try {
        stored.LoadFromFile(path);
    } catch (const EKernelError&) {
        return;  // an unreadable history only costs the remembered rules
    }
    // A missing file reads as no rules; a file that lacks a kind reads with
    // that kind's default rule.
    if (stored.Count() > 0)
        rules.Assign(stored);
}

// Moves the percent to fit the new status. Going to Open turns 100 into 99 and 0 into 1, while 40
// stays 40; putting on hold turns 100 into 0 and keeps the rest. Done is worked out last, from the
// adjusted percent.
void TTaskDraft::ChangeStatus(TaskStatus newStatus)
{
    status = newStatus;
    switch (status) {
    case TaskStatus::Created:
        complete = 0;
        break;
    case TaskStatus::Open:
        if (complete == kFull)
            complete = kAlmostFull;
        else if (complete == 0)
            complete = kStarted;
        break;
    case TaskStatus::PutOnHold:
        if (complete == kFull)
            complete = 0;
        break;
    case TaskStatus::Cancelled:
    case TaskStatus::Ok:
        complete = kFull;
        break;
    default:
        break;
    }
    done = TaskCodes::IsDoneStatus(status) || complete == kFull;
}

// The percent is stored first because ChangeStatus reads it. Setting 50 on a Created task opens it
// and keeps 50, and setting 100 on an Open one makes it Ok. A status that already counts as done
// is kept at 100, and 0 leaves the status alone.
void TTaskDraft::ChangeComplete(qint32 percent)
{
    complete = percent;
    if (complete > 0 && complete < kFull && status != TaskStatus::Open)
        ChangeStatus(TaskStatus::Open);
    else if (complete == kFull && !TaskCodes::IsDoneStatus(status))
        ChangeStatus(TaskStatus::Ok);
    else
        done = TaskCodes::IsDoneStatus(status) || complete == kFull;
}

// ChangeComplete does not test this itself, so a caller has to ask before it offers the percent
// for editing.
bool TTaskDraft::CompleteEditable() const
{
    return status == TaskStatus::Created || status == TaskStatus::Open;
}

// soundPath is used in the message for a missing sound file only; the other fields ignore it.
TTaskDraft::Problem TTaskDraft::ProblemWith(Field field, const QString& soundPath)
{
    switch (field) {
    case Field::Name:
        return {field, QCoreApplication::translate("TTaskDraft", "You must fill 'Name'")};
    case Field::Category:
        return {field, QCoreApplication::translate("TTaskDraft", "You must select 'Category'")};
    case Field::DueDate:
        return {field, QCoreApplication::translate("TTaskDraft", "You must fill 'Due Date'")};
    case Field::ReminderDate:
        return {field, QCoreApplication::translate("TTaskDraft", "You must fill 'Reminder Date'")};
    case Field::ReminderTime:
        return {field, QCoreApplication::translate("TTaskDraft", "You must fill 'Reminder Time'")};
    case Field::BeforeValue:
        return {field, QCoreApplication::translate("TTaskDraft", "You must fill 'Before'.")};
    case Field::BeforeUnit:
        return {field, QCoreApplication::translate("TTaskDraft", "You must fill 'Before Kind'.")};
    case Field::ReminderSound:
        return {field, QCoreApplication::translate("TTaskDraft", "Sound file ('%1') wasn't found").arg(soundPath)};
    }
    return {field, QString()};
}

// Reports the first problem found, so the order of the tests decides which field the user is sent
// to. Reminder fields are tested only while the reminder is on, and then by kind: At needs a date
// and a time, Before a value and a unit.
std::optional<TTaskDraft::Problem> TTaskDraft::Check() const
{
    // A name of blanks shows nothing in the list, so it counts as none.
    if (name.trimmed().isEmpty())
        return ProblemWith(Field::Name);
    if (categoryId.isEmpty())
        return ProblemWith(Field::Category);
    if (hasDueDate && !onceDue)
        return ProblemWith(Field::DueDate);
    if (!reminderOn)
        return std::nullopt;
    const bool at = reminderKind == ReminderKind::At;
    const bool before = reminderKind == ReminderKind::Before;
    if (at && !reminderDate)
        return ProblemWith(Field::ReminderDate);
    if (at && !reminderTime)
        return ProblemWith(Field::ReminderTime);
    if (before && !beforeValue)
        return ProblemWith(Field::BeforeValue);
    if (before && !beforeUnit)
        return ProblemWith(Field::BeforeUnit);
    if (!reminderSound.isEmpty() && !QFileInfo::exists(reminderSound))
        return ProblemWith(Field::ReminderSound, reminderSound);
    return std::nullopt;
}

// Throws before anything in the document has changed. An id that was filled in but no longer
// matches a category is refused just like an empty one.
ITMCategory* TTaskDraft::CheckedCategory(TTMFacade& document) const
{
    if (const std::optional<Problem> problem = Check())
        throw ETaskDraftRefused(*problem);
    ITMCategory* category = document.CategoryManager()->FindById(categoryId);
    if (!category)
        throw ETaskDraftRefused(ProblemWith(Field::Category));
    return category;
}

// The check comes before NewTask, so a refused draft leaves no task behind. Listeners are told
// after WriteBack, when the task has its values.
ITMTask* TTaskDraft::Create(TTMFacade& document) const
{
    ITMCategory* category = CheckedCategory(document);
    TKernelBatch batch(&document);
    ITMTask* task = document.Tasks()->NewTask();
    WriteBack(*task, category);
    document.Tasks()->NotifyAdded(task);
    return task;
}

void TTaskDraft::Update(TTMFacade& document, ITMTask& task) const
{
    ITMCategory* category = CheckedCategory(document);
    TKernelBatch batch(&document);
    WriteBack(task, category);
    document.Tasks()->NotifyChanged(&task);
}

// Replaces the content of out. For a task that does not repeat, the edited due moment goes into
// the Once rule, which has to be present in the list; the draft's own rules are not altered.
void TTaskDraft::RulesToWrite(TTMRecurrenceRuleList& out) const
{
    out.Assign(rules);
    if (recurrenceKind == RuleKind::Once && onceDue)
        out.FindByKind(RuleKind::Once)->SetStartDate(*onceDue);
}

// Compares the draft with the task as it still is, so it must run before the reminder setters. An
// optional left empty never equals the task's value and therefore counts as a change.
bool TTaskDraft::ReminderUnchanged(const ITMTask& task, const TTMRecurrenceRuleList& newRules) const
{
    return reminderOn == task.GetReminderOn() && beforeUnit == task.GetReminderBeforeUnit() &&
           beforeValue == task.GetReminderBeforeValue() && reminderKind == task.GetReminderKind() &&
           reminderEMail == task.GetReminderEMail() && reminderSound == task.GetReminderSound() &&
           reminderDate == task.GetReminderDate() && reminderTime == task.GetReminderTime() &&
           recurrenceKind == task.GetRecurrenceKind() && newRules.IsEqual(task.RecurrenceRules());
}

void TTaskDraft::WriteBack(ITMTask& task, ITMCategory* category, const std::function<void(ITMTask&)>& assign) const
{
    // While the mark is set, setting a repeating task done does not complete
    // an occurrence yet: that waits until every field is in place.
    task.SetEditing(true);
    task.SetName(name);
    task.SetCategory(category);
    task.SetNotePlainText(plainNote);
    task.SetNoteRTFText(richNote);
    task.SetPriority(priority);
    task.SetHasDueDate(hasDueDate);
    task.SetDueDate(dueDate);

    // Decided here, while the task still has its old reminder and rules; after the setters below,
    // the comparison would find nothing changed.
    TTMRecurrenceRuleList newRules;
    RulesToWrite(newRules);
    const bool recompute = !ReminderUnchanged(task, newRules);

    task.SetReminderOn(reminderOn);
    // An empty date, time, value or unit leaves what the task already has; Check lets these be
    // empty when the chosen reminder kind does not need them.
    if (reminderDate)
        task.SetReminderDate(*reminderDate);
    if (reminderTime)
        task.SetReminderTime(*reminderTime);
    task.SetReminderSound(reminderSound);
    task.SetReminderEMail(reminderEMail);
    task.SetReminderShowMessage(showMessage);
    task.SetReminderKind(reminderKind);
    if (beforeValue)
        task.SetReminderBeforeValue(*beforeValue);
    if (beforeUnit)
        task.SetReminderBeforeUnit(*beforeUnit);
    task.SetComplete(complete);
    task.SetStatus(status);
    task.SetURL(url);
    task.SetEstimatedTime(estimatedDays);
    task.SetActualTime(actualDays);
    task.SetDone(done);
    task.SetDateModified(Clock::Now());
    // Lets the caller set further values while the editing mark is still on, before the rules and
    // the alarm.
    if (assign)
        assign(task);

    // Rules and recurrence kind are in place before the alarm is worked out again, so it is based
    // on the new values. With no relevant change the alarm is left alone.
    task.SetRecurrenceRules(newRules);
    task.SetRecurrenceKind(recurrenceKind);
    task.SetLastRecurrenceKind(lastRecurrenceKind);
    if (recompute)
        task.RecomputeAlarm();

    // Clearing the mark has to come before the second SetDone, which now completes the occurrence
    // of a repeating task with its final rules. A task that does not repeat was finished by the
    // first call.
    task.SetEditing(false);
    if (recurrenceKind != RuleKind::Once && done)
        task.SetDone(true);
}
