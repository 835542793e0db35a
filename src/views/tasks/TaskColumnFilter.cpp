/*
 * Turns picks from a column's drop-down into conditions of the kernel's working filter, and lists
 * what can still be picked. A column id is first mapped to a kind, which decides the entries and
 * the type of condition, and to a field name, under which the condition is found. Entries reads
 * the working filter and Pick changes it; no choice is remembered here, so a list always reflects
 * the filter as it stands at the call. Pick makes its change and the announcement between
 * BeginUpdate and EndUpdate.
 */
#include "views/tasks/TaskColumnFilter.h"

#include "filtering/DateRanges.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/FilterFieldNames.h"
#include "kernel/ITMResource.h"
#include "kernel/TMKernel.h"
#include "kernel/TaskCodes.h"
#include "views/tasks/TaskColumnIds.h"

#include <QCoreApplication>

namespace {

// None doubles as the answer for a column without drop-down; HasDropDown, Entries and Pick all
// test for it.
enum class FilterKind { None, Priority, Status, Resources, Date };

// ReminderTime is a date column for TaskColumn::IsDateColumn but falls to None here, so it has no
// drop-down.
FilterKind KindOf(int columnId)
{
    switch (columnId) {
    case TaskColumn::Priority:
        return FilterKind::Priority;
    case TaskColumn::Status:
        return FilterKind::Status;
    case TaskColumn::Resources:
        return FilterKind::Resources;
    case TaskColumn::DueDateTime:
    case TaskColumn::DueDate:
    case TaskColumn::DateCreated:
    case TaskColumn::DateOpened:
    case TaskColumn::DateCompleted:
    case TaskColumn::DateModified:
        return FilterKind::Date;
    default:
        return FilterKind::None;
    }
}

// Must name a field for each column that KindOf gives a kind, or Pick would work on an empty name.
// DueDateTime and DueDate share one field, so a range picked in either column replaces the one
// picked in the other.
QString FieldNameOf(int columnId)
{
    switch (columnId) {
    case TaskColumn::Priority:
        return FilterFieldName::Priority;
    case TaskColumn::Status:
        return FilterFieldName::Status;
    case TaskColumn::Resources:
        return FilterFieldName::Assignment;
    case TaskColumn::DueDateTime:
    case TaskColumn::DueDate:
        return FilterFieldName::DueDate;
    case TaskColumn::DateCreated:
        return FilterFieldName::DateCreated;
    case TaskColumn::DateOpened:
        return FilterFieldName::DateOpened;
    case TaskColumn::DateCompleted:
        return FilterFieldName::DateCompleted;
    case TaskColumn::DateModified:
        return FilterFieldName::DateModified;
    default:
        return {};
    }
}

// Null without a filter, without the condition or when it is not an array condition; Entries takes
// all three as nothing chosen yet.
const TTMFilterItemField_Array* SetCondition(TTMFilterItem* filter, const QString& name)
{
    return filter ? dynamic_cast<const TTMFilterItemField_Array*>(filter->FindField(name)) : nullptr;
}

// The condition of that name and kind in the filter, added when absent (or of
// another kind, which a hand-made file could hold).
template <class Condition>
Condition* FoundOrAdded(TTMFilterItem& filter, const QString& name)
{
    // A dynamic_cast of null gives null, so an absent condition and one of another kind take the
    // same path below.
    auto* condition = dynamic_cast<Condition*>(filter.FindField(name));
    if (condition)
        return condition;
    filter.RemoveField(name);
    // The static_cast is unchecked and relies on AddField making an object of the class whose name
    // it is given.
    condition = static_cast<Condition*>(filter.AddField(Condition::StaticClassName(), name));
    condition->SetEnabled(true);
    return condition;
}

// The file token is stored as the condition's caption: both are saved with the
// filter, so neither may follow the user's language.
template <class Code>
QString StoredCaption(int number)
{
    // The enum type selects the Token overload: the same number stands for one token as a priority
    // and another as a status.
    return TaskCodes::Token(static_cast<Code>(number));
}

}  // namespace

TTaskColumnFilter::TTaskColumnFilter(ITMKernel* kernel)
    : m_kernel(kernel)
{
}

bool TTaskColumnFilter::HasDropDown(int columnId)
{
    return KindOf(columnId) != FilterKind::None;
}

std::vector<TColumnFilterEntry> TTaskColumnFilter::Entries(int columnId) const
{
    const FilterKind kind = KindOf(columnId);
    if (kind == FilterKind::None || !m_kernel)
        return {};
    std::vector<TColumnFilterEntry> entries;
    entries.push_back({QString::fromLatin1(AllValue), QCoreApplication::translate("TaskColumnFilter", "(All)")});
    TTMFilterItem* work = m_kernel->FilterManager()->GetWorkItem();
    const TTMFilterItemField_Array* chosen = SetCondition(work, FieldNameOf(columnId));
    // Without a condition each value is offered. With "0" already in the status condition, code 0
    // is skipped and the list goes on with 1.
    auto offered = [chosen](const QString& value) { return !chosen || !chosen->HasValue(value); };
    switch (kind) {
    case FilterKind::Priority:
    case FilterKind::Status:
        for (int code = 0; code < TaskCodes::Count; ++code) {
            const QString value = QString::number(code);
            if (!offered(value))
                continue;
            const QString text = kind == FilterKind::Priority ? TaskCodes::Caption(static_cast<TaskPriority>(code))
                                                              : TaskCodes::Caption(static_cast<TaskStatus>(code));
            entries.push_back({value, text});
        }
        break;
    case FilterKind::Resources: {
        const ITMResourceManager* resources = m_kernel->ResourceManager();
        // Without a resource manager the loop does not start and only "(All)" is listed.
        for (int i = 0; resources && i < resources->Count(); ++i) {
            const ITMResource* resource = resources->GetResource(i);
            if (offered(resource->GetIdText()))
                entries.push_back({resource->GetIdText(), resource->GetName()});
        }
        break;
    }
    case FilterKind::Date:
        // Ranges are not checked against the filter: a date condition takes one range, and a new
        // pick overwrites it.
        for (int range = 0; range < TMDateRange::Count; ++range)
            entries.push_back({QString::number(range), DateRangeCaption(range)});
        break;
    case FilterKind::None:
        break;
    }
    return entries;
}

void TTaskColumnFilter::Pick(int columnId, const TColumnFilterEntry& entry) const
{
    const FilterKind kind = KindOf(columnId);
    if (kind == FilterKind::None || !m_kernel)
        return;
    TTMFilterManager* filters = m_kernel->FilterManager();
    TTMFilterItem* work = filters->GetWorkItem();
    if (!work)
        return;
    const QString name = FieldNameOf(columnId);
    const bool all = entry.value == QLatin1String(AllValue);
    // Begun only after the early returns above; a return added between here and EndUpdate would
    // leave the update open.
    filters->BeginUpdate();
    if (all) {
        work->RemoveField(name);
    } else if (kind == FilterKind::Date) {
        bool ok = false;
        // toInt gives 0 for text that is no number, so without ok such a value would pass as range
        // 0. The check comes before FoundOrAdded, so a bad value adds no condition.
        const int range = entry.value.toInt(&ok);
        if (ok && range >= 0 && range < TMDateRange::Count) {
            auto* condition = FoundOrAdded<TTMFilterItemField_Date>(*work, name);
            // Set on each pick, because a condition already in the filter may be in another mode.
            condition->SetMode(TMDateFilterMode::Range);
            condition->SetRange(static_cast<quint8>(range));
        }
    } else {
        // Values add up: picking one status and then another puts both in the same condition.
        // IsEmpty has to be asked before AddValue, since afterwards the first pick could no longer
        // be told from later ones.
        auto* condition = FoundOrAdded<TTMFilterItemField_Array>(*work, name);
        // Picking the first resource shows only tasks that have one.
        if (kind == FilterKind::Resources && condition->IsEmpty())
            condition->SetHideEmpty(true);
        QString caption = entry.text;
        if (kind == FilterKind::Priority)
            caption = StoredCaption<TaskPriority>(entry.value.toInt());
        else if (kind == FilterKind::Status)
            caption = StoredCaption<TaskStatus>(entry.value.toInt());
        condition->AddValue(entry.value, caption);
    }
    filters->NotifyChanged();
    filters->EndUpdate();
}
