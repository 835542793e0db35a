/*
 * Feeds the grid straight from the task manager's list: a record number is a position in that
 * list, and the bounds check in TaskAt stands before cell values, icons, ids and edits. A column
 * with nothing to show yields an invalid QVariant, which the grouped date comparison relies on to
 * recognise tasks without a date. Names and departments of assigned resources are texts kept on
 * the task and fetched again when the task reports them stale. Writing is limited to the done
 * state, which goes through the setter if one is installed. A null task manager is allowed and
 * gives an empty grid.
 */
#include "views/tasks/TMTaskDataSource.h"

#include "base/Clock.h"
#include "base/DateTime.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "views/tasks/TaskColumnIds.h"
#include "views/tasks/TaskGridColumns.h"
#include "views/tasks/TaskGridIcons.h"

#include <QDateTime>

#include <cmath>

namespace {

QVariant DateValue(TDateTime x)
{
    return QVariant(DateUtil::ToQDateTime(x));
}

// Cuts white space at the end only, so "Call back \n\n" becomes "Call back" while leading indents
// and inner line breaks stay. A text of nothing but spaces comes out empty.
QString TrimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

int Sign(double x)
{
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}

}  // namespace

TTMTaskDataSource::TTMTaskDataSource(ITMTaskManager* tasks, ITMCategoryManager* categories,
    ITMAssignmentManager* assignments, QObject* parent)
    : GridDataSource(parent)
    , m_tasks(tasks)
    , m_categories(categories)
    , m_assignments(assignments)
{
}

// Null is the answer for a missing manager and for an index outside the list. Callers depend on
// this: a focus index of -1 can be passed in unchecked.
ITMTask* TTMTaskDataSource::TaskAt(int record) const
{
    if (!m_tasks || record < 0 || record >= m_tasks->Count())
        return nullptr;
    return m_tasks->GetTask(record);
}

int TTMTaskDataSource::recordCount() const
{
    return m_tasks ? m_tasks->Count() : 0;
}

QVariant TTMTaskDataSource::value(int record, int columnId) const
{
    ITMTask* task = TaskAt(record);
    return task ? TaskValue(*task, columnId) : QVariant();
}

QVariant TTMTaskDataSource::TaskValue(ITMTask& task, int columnId) const
{
    // Read once for the due date, time left and days left columns. Without a due date all three
    // stay empty, whatever the task still holds as its date.
    const bool due = task.GetHasDueDate();
    switch (columnId) {
    case TaskColumn::Name:
        return task.GetName();
    case TaskColumn::Note:
        return m_noteAsPlainText ? TrimmedRight(task.PlainNote()) : task.RtfNote();
    case TaskGridColumns::NotePreview:
        return TrimmedRight(task.PlainNote());
    case TaskColumn::Priority:
        return static_cast<int>(task.GetPriority());
    case TaskColumn::DueDateTime:
    case TaskColumn::DueDate:
        return due ? DateValue(task.GetDueDate()) : QVariant();
    case TaskColumn::Done:
        return task.GetDone();
    case TaskColumn::CategoryName:
        return task.GetCategory() ? QVariant(task.GetCategory()->GetName()) : QVariant();
    case TaskColumn::ReminderOn:
        return task.GetReminderOn();
    case TaskColumn::ReminderTime: {
        // The time is shown only while the reminder is on and set. A stored time with the reminder
        // off, or a time of 0, leaves the cell empty.
        const TDateTime at = task.GetReminderDateTime();
        return task.GetReminderOn() && at > 0 ? DateValue(at) : QVariant();
    }
    case TaskColumn::Category:
        return task.GetCategory() ? QVariant(task.GetCategory()->GetIdText()) : QVariant();
    case TaskColumn::Complete:
        return static_cast<int>(task.GetComplete());
    case TaskColumn::TimeLeft:
        return due && !task.GetDone() ? QVariant(task.GetTimeLeft()) : QVariant();
    case TaskColumn::Status:
        return static_cast<int>(task.GetStatus());
    case TaskColumn::Hyperlink:
        return task.GetURL();
    case TaskColumn::DateCreated:
        return DateValue(task.GetDateCreated());
    case TaskColumn::DateOpened:
        // A task still in the Created state has not been opened, so its opened date is withheld
        // rather than shown.
        return task.GetStatus() != TaskStatus::Created ? DateValue(task.GetDateOpened()) : QVariant();
    case TaskColumn::DateCompleted:
        return task.GetDone() ? DateValue(task.GetDateCompleted()) : QVariant();
    case TaskColumn::DateModified:
        return DateValue(task.GetDateModified());
    case TaskColumn::Resources:
        // Must run before the text is read, because AssignedNamesText only returns what was stored
        // last.
        RefreshAssignedTexts(task);
        return task.AssignedNamesText();
    case TaskColumn::Department:
        RefreshAssignedTexts(task);
        return task.AssignedDepartmentsText();
    case TaskColumn::Info:
        return task.InfoFlags();
    case TaskColumn::DaysLeft:
        return due && !task.GetDone() ? QVariant(task.GetDaysLeft()) : QVariant();
    case TaskColumn::EstimatedTime:
        return task.GetEstimatedTime();
    case TaskColumn::ActualTime:
        return task.GetActualTime();
    default:
        return {};
    }
}

// Brings the two stored texts up to date on demand. Rows that are not read cost no lookup in the
// assignment manager; without that manager the task keeps the texts it has.
void TTMTaskDataSource::RefreshAssignedTexts(ITMTask& task) const
{
    if (!task.AssignedTextsStale() || !m_assignments)
        return;
    // One stale check covers both texts, so both are stored here even when only one of the columns
    // asked.
    task.StoreAssignedNamesText(m_assignments->AssignedNames(&task));
    task.StoreAssignedDepartmentsText(m_assignments->AssignedDepartments(&task));
}

QIcon TTMTaskDataSource::icon(int record, int columnId) const
{
    const ITMTask* task = TaskAt(record);
    if (!task)
        return {};
    switch (columnId) {
    case TaskColumn::Priority:
        return TaskGridIcons::Priority(static_cast<int>(task->GetPriority()));
    case TaskColumn::Status:
        return TaskGridIcons::Status(static_cast<int>(task->GetStatus()));
    case TaskColumn::Info:
        return TaskGridIcons::Info(task->InfoFlags());
    case TaskColumn::Category:
        return task->GetCategory() ? TaskGridIcons::Category(task->GetCategory()->GetImageIndex()) : QIcon();
    default:
        return {};
    }
}

QString TTMTaskDataSource::recordId(int record) const
{
    const ITMTask* task = TaskAt(record);
    return task ? task->GetIdText() : QString();
}

int TTMTaskDataSource::recordOfId(const QString& id) const
{
    // An empty id is answered with -1 without a search.
    return m_tasks && !id.isEmpty() ? m_tasks->IndexOfId(id) : -1;
}

// Returns whether the value was taken. Another column or a record without a task gives false.
bool TTMTaskDataSource::setValue(int record, int columnId, const QVariant& value)
{
    ITMTask* task = TaskAt(record);
    if (!task || columnId != TaskColumn::Done)
        return false;
    // Two forms are understood: a check state and a plain bool. Qt::Checked is 2 but true converts
    // to 1, so a bool needs the second test. An int of 1, Qt::PartiallyChecked, counts as not
    // done.
    const bool done = value.toInt() == Qt::Checked || (value.metaType().id() == QMetaType::Bool && value.toBool());
    // An unchanged state counts as accepted, yet the setter does not run, so no change is
    // announced for it.
    if (done == task->GetDone())
        return true;
    if (m_doneSetter)
        m_doneSetter(record, done);
    else
        task->SetDone(done);
    return true;
}

// Categories have their own order at all times, dates only while grouping. In a plain sort, dates
// go to the base comparison and keep their time of day.
bool TTMTaskDataSource::hasCustomCompare(int columnId, bool grouping) const
{
    return columnId == TaskColumn::Category || (grouping && TaskColumn::IsDateColumn(columnId));
}

int TTMTaskDataSource::compare(int recordA, int recordB, int columnId, bool grouping) const
{
    if (!hasCustomCompare(columnId, grouping))
        return GridDataSource::compare(recordA, recordB, columnId, grouping);
    const ITMTask* a = TaskAt(recordA);
    const ITMTask* b = TaskAt(recordB);
    if (!a || !b)
        return GridDataSource::compare(recordA, recordB, columnId, grouping);
    if (columnId == TaskColumn::Category) {
        const ITMCategory* x = a->GetCategory();
        const ITMCategory* y = b->GetCategory();
        // With a category only on b this gives 0 - 1 = -1, so a comes first; with none on either
        // side it gives 0.
        if (!x || !y)
            return (x ? 1 : 0) - (y ? 1 : 0);  // no category first
        return m_categories ? m_categories->CompareTreeOrder(x, y) : 0;
    }
    // Date columns while grouped: whole days, tasks without the date first.
    const QVariant x = value(recordA, columnId);
    // Both values come through value(), so a date that the cell hides, such as the completion date
    // of an open task, also counts as absent here.
    const QVariant y = value(recordB, columnId);
    if (x.isNull() || y.isNull())
        return (x.isNull() ? 0 : 1) - (y.isNull() ? 0 : 1);
    // The fraction of a TDateTime is the time of day. 45000.25 and 45000.75 both floor to 45000
    // and compare as 0, which puts them in the same day's group; 45001.1 against 45000.9 gives 1.
    return Sign(std::floor(DateUtil::FromQDateTime(x.toDateTime())) - std::floor(DateUtil::FromQDateTime(y.toDateTime())));
}

// An empty full update: nothing changes between the two calls, but the pair makes the grid read
// again. The view controller calls the two halves separately when a batch lies between them.
void TTMTaskDataSource::DataChanged()
{
    beginFullUpdate();
    endFullUpdate();
}
