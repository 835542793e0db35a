#include "filtering/FilterBuilder.h"

#include "filtering/DateRanges.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/FilterFieldNames.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <QStringList>

#include <array>

namespace {

const QString kCategoryField = FilterFieldName::Category;
const QString kStatusField = FilterFieldName::Status;
const QString kPriorityField = FilterFieldName::Priority;
const QString kNameField = FilterFieldName::TaskName;
const QString kDoneField = FilterFieldName::Done;
const QString kDueField = FilterFieldName::DueDate;

// The completion condition holds 1 for a done task and 2 for one that is not.
constexpr qint32 kDoneValue = 1;
constexpr qint32 kNotDoneValue = 2;

// The working filter's condition of that name and kind, emptied and enabled.
template <class Condition>
Condition* FreshCondition(TTMFilterItem& filter, const QString& name)
{
    auto* condition = dynamic_cast<Condition*>(filter.FindField(name));
    if (!condition) {
        filter.RemoveField(name);
        condition = static_cast<Condition*>(filter.AddField(Condition::StaticClassName(), name));
    }
    condition->Clear();
    condition->SetEnabled(true);
    return condition;
}

// The stored byte of each code as the key, its file token as the text: both
// are saved with the filter, so neither may follow the user's language.
template <class Code>
void SetCodes(TTMFilterItem& filter, const QString& name, const std::vector<Code>& codes)
{
    auto* condition = FreshCondition<TTMFilterItemField_Array>(filter, name);
    for (const Code code : codes)
        condition->AddValue(QString::number(TaskCodes::ToByte(code)), TaskCodes::Token(code));
}

QString Simplified(const QString& text)
{
    QString simple = text.toLower();
    simple.remove(QLatin1Char(' '));
    simple.remove(QLatin1Char('-'));
    simple.remove(QLatin1Char('_'));
    return simple;
}

// Hands out the tasks of the list in order while asking the memory for the
// ones a few places ahead: a pass spends most of its time waiting for each
// task's first cache lines (every task is an object of its own, usually on a
// page of its own), and asking early lets those waits overlap.
class TTaskLookahead {
public:
    explicit TTaskLookahead(const TTMTaskManager& tasks)
        : m_tasks(tasks)
    {
        for (int i = 0; i < kTaskDistance; ++i)
            Fetch(i);
    }

    // The next task; must not be asked for more than Count() times.
    ITMTask* Next()
    {
        const int position = m_position++;
        ITMTask* task = m_ring[Slot(position)];
        Fetch(position + kTaskDistance);
        // The name's characters sit in a block of their own, found through the
        // task's first line, which the earlier prefetch has brought in by now.
        if (const ITMTask* later = m_ring[Slot(position + kNameDistance)])
            __builtin_prefetch(later->GetName().constData());
        return task;
    }

private:
    // Far enough ahead that a miss is over when the task's turn comes, near
    // enough that its lines are still cached then.
    static constexpr int kTaskDistance = 16;
    static constexpr int kNameDistance = 8;

    static int Slot(int position) { return position % kTaskDistance; }

    void Fetch(int position)
    {
        ITMTask* task = position < m_tasks.Count() ? m_tasks.GetTask(position) : nullptr;
        m_ring[Slot(position)] = task;
        if (!task)
            return;
        static_cast<const TTMTask*>(task)->Prefetch();
    }

    const TTMTaskManager& m_tasks;
    std::array<ITMTask*, kTaskDistance> m_ring{};
    int m_position = 0;
};

}  // namespace

TFilterBuilder::TFilterBuilder(TTMFilterManager& filters)
    : m_filters(filters)
    , m_work(*filters.GetWorkItem())
{
}

void TFilterBuilder::Reset()
{
    m_work.Clear(false);
    // The category tree's condition is fixed and survives Clear(false).
    m_work.ClearField(kCategoryField);
}

int TFilterBuilder::FindPreset(const QString& name) const
{
    for (int i = 0; i < m_filters.GetPresetCount(); ++i) {
        if (m_filters.GetPreset(i)->GetName() == name)
            return i;
    }
    for (int i = 0; i < m_filters.GetPresetCount(); ++i) {
        if (m_filters.GetPreset(i)->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TFilterBuilder::ApplyPreset(int index)
{
    m_filters.ApplyPreset(index);
}

void TFilterBuilder::SetStatuses(const std::vector<TaskStatus>& codes)
{
    SetCodes(m_work, kStatusField, codes);
}

void TFilterBuilder::SetPriorities(const std::vector<TaskPriority>& codes)
{
    SetCodes(m_work, kPriorityField, codes);
}

void TFilterBuilder::SetNameText(const QString& text)
{
    FreshCondition<TTMFilterItemField_String>(m_work, kNameField)->SetText(text);
}

void TFilterBuilder::SetDone(bool done)
{
    auto* condition = FreshCondition<TTMFilterItemField_Integer>(m_work, kDoneField);
    condition->SetValue(done ? kDoneValue : kNotDoneValue);
    condition->SetActive(true);
}

void TFilterBuilder::SetDueRange(int range)
{
    auto* due = FreshCondition<TTMFilterItemField_Date>(m_work, kDueField);
    due->SetRange(static_cast<quint8>(range));
    due->SetMode(TMDateFilterMode::Range);
}

void TFilterBuilder::SetDueBefore(TDateTime instant)
{
    auto* due = FreshCondition<TTMFilterItemField_Date>(m_work, kDueField);
    due->SetValue(instant);
    due->SetOperator(TMDateOperator::Less);
    due->SetMode(TMDateFilterMode::Compare);
}

void TFilterBuilder::SetCategory(const ITMCategory& category, const ITMCategoryManager& categories)
{
    QStringList ids;
    categories.CollectDescendantIds(&category, &ids);
    ids.append(category.GetIdText());
    // The tree's condition is fixed, so that choosing a preset keeps it.
    auto* condition = dynamic_cast<TTMFilterItemField_Array*>(m_work.FindField(kCategoryField));
    if (!condition) {
        m_work.RemoveField(kCategoryField);
        condition = static_cast<TTMFilterItemField_Array*>(
            m_work.AddField(TTMFilterItemField_Array::StaticClassName(), kCategoryField));
        condition->SetFixed(true);
    }
    condition->Clear();
    for (const QString& id : ids)
        condition->AddValue(id, QString());
}

void TFilterBuilder::Finish()
{
    m_filters.NotifyChanged();
}

QString TFilterBuilder::ChosenCategoryId(const TTMFilterManager& filters)
{
    const auto* chosen = dynamic_cast<const TTMFilterItemField_Array*>(filters.GetWorkItem()->FindField(kCategoryField));
    return chosen && !chosen->IsEmpty() ? chosen->FirstKey() : QString();
}

int DateRangeByCaption(const QString& text)
{
    for (int range = 0; range < TMDateRange::Count; ++range) {
        if (Simplified(text) == Simplified(DateRangeCaption(range)))
            return range;
    }
    return -1;
}

std::vector<ITMTask*> AcceptedTasks(TTMFilterManager& filters, const TTMTaskManager& tasks)
{
    const TTMFilterItem* work = filters.GetWorkItem();
    TTMFilterPass pass(&filters);
    std::vector<ITMTask*> accepted;
    TTaskLookahead lookahead(tasks);
    for (int i = 0; i < tasks.Count(); ++i) {
        ITMTask* task = lookahead.Next();
        if (work->Accepts(*task))
            accepted.push_back(task);
    }
    return accepted;
}
