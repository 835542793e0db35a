/*
 * Keeps tasks in list order and finds them by id through a hash table that probes slot after slot.
 * The order owns the tasks while the table holds bare pointers, so adding, taking or
 * re-identifying a task has to touch both. The table reads ids back from the tasks themselves, so
 * an entry must leave it before its task is freed or changes id.
 */
#include "kernel/TMTaskList.h"

#include <QHash>
#include <QHashSeed>

#include <algorithm>

namespace {

// Past this share of used slots a search grows long: the table grows first.
constexpr std::size_t kMaxLoadNumerator = 4, kMaxLoadDenominator = 5;
constexpr std::size_t kMinCapacity = 16;

}  // namespace

std::size_t TTaskIdTable::CapacityFor(std::size_t count)
{
    // Capacities are powers of two so that a mask can pick the slot. The division comes first and
    // rounds down: 16 slots take 12 entries, and a count of 13 gives 32 slots, which take 24.
    std::size_t capacity = kMinCapacity;
    while (capacity / kMaxLoadDenominator * kMaxLoadNumerator < count)
        capacity *= 2;
    return capacity;
}

// Seeded as the program's other hashes: ids come from files, and a file made
// to collide must not make loading quadratic.
std::size_t TTaskIdTable::Hash(const QUuid& id) const
{
    return qHash(id, QHashSeed::globalSeed());
}

std::uint8_t TTaskIdTable::Tag(std::size_t hash)
{
    // The top seven bits give 0 to 127, so tags run from 2 to 129 and never meet kEmpty or
    // kRemoved. The low bits already choose the slot and would tell its neighbours apart poorly.
    return static_cast<std::uint8_t>(kFirstTag + (hash >> (sizeof(std::size_t) * 8 - 7)));
}

std::size_t TTaskIdTable::SlotOf(const QUuid& id) const
{
    // Also covers a table without arrays, where the mask would wrap around.
    if (m_live == 0)
        return kNoSlot;
    const std::size_t mask = m_tags.size() - 1;
    const std::size_t hash = Hash(id);
    const std::uint8_t tag = Tag(hash);
    // Ends because the load limit keeps some slots empty.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint8_t held = m_tags[i];
        if (held == kEmpty)
            return kNoSlot;
        if (held == tag && m_tasks[i]->Id() == id)
            return i;
    }
}

TTMTask* TTaskIdTable::Find(const QUuid& id) const
{
    const std::size_t slot = SlotOf(id);
    return slot == kNoSlot ? nullptr : m_tasks[slot];
}

void TTaskIdTable::Insert(TTMTask* task)
{
    // Removed slots count too, since they lengthen a search. The new size follows the live entries
    // alone: 12 live in 16 slots lead to 64, while 3 live and 9 removed stay at 16 and only shed
    // the removals.
    if ((m_used + 1) > m_tags.size() / kMaxLoadDenominator * kMaxLoadNumerator)
        Rehash(CapacityFor(2 * (m_live + 1)));
    const std::size_t mask = m_tags.size() - 1;
    const std::size_t hash = Hash(task->Id());
    const std::uint8_t tag = Tag(hash);
    std::size_t free = m_tags.size();  // the first removed slot on the way
    std::size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        const std::uint8_t held = m_tags[i];
        if (held == kEmpty)
            break;
        if (held == kRemoved) {
            // The search still goes on to an empty slot, as the same id may stand further along.
            if (free == m_tags.size())
                free = i;
        } else if (held == tag && m_tasks[i]->Id() == task->Id()) {
            m_tasks[i] = task;
            return;
        }
    }
    if (free != m_tags.size())
        i = free;
    else
        ++m_used;
    m_tags[i] = tag;
    m_tasks[i] = task;
    ++m_live;
}

void TTaskIdTable::Remove(const QUuid& id)
{
    const std::size_t slot = SlotOf(id);
    if (slot == kNoSlot)
        return;
    // Marking it kEmpty would cut off ids placed beyond it; m_used keeps counting the slot until a
    // rehash.
    m_tags[slot] = kRemoved;
    m_tasks[slot] = nullptr;
    --m_live;
}

void TTaskIdTable::Reserve(std::size_t count)
{
    const std::size_t capacity = CapacityFor(std::max(count, m_live));
    if (capacity > m_tags.size())
        Rehash(capacity);
}

void TTaskIdTable::Clear()
{
    std::vector<std::uint8_t>().swap(m_tags);
    std::vector<TTMTask*>().swap(m_tasks);
    m_live = 0;
    m_used = 0;
}

void TTaskIdTable::Rehash(std::size_t capacity)
{
    std::vector<std::uint8_t> tags(capacity, kEmpty);
    std::vector<TTMTask*> tasks(capacity, nullptr);
    const std::size_t mask = capacity - 1;
    for (std::size_t j = 0; j < m_tags.size(); ++j) {
        if (m_tags[j] < kFirstTag)
            continue;
        std::size_t i = Hash(m_tasks[j]->Id()) & mask;
        while (tags[i] != kEmpty)
            i = (i + 1) & mask;
        tags[i] = m_tags[j];
        tasks[i] = m_tasks[j];
    }
    m_tags.swap(tags);
    m_tasks.swap(tasks);
    m_used = m_live;
}

TTMTaskList::~TTMTaskList() = default;

TTMTask* TTMTaskList::AddNew()
{
    return Adopt(std::make_unique<TTMTask>());
}

void TTMTaskList::Reserve(int count)
{
    m_order.Reserve(static_cast<std::size_t>(count));
    m_index.Reserve(static_cast<std::size_t>(std::max(count, 0)));
}

TTMTask* TTMTaskList::Adopt(std::unique_ptr<TTMTask> task)
{
    TTMTask* raw = task.get();
    raw->AttachToList(this);
    m_order.Append(std::move(task));
    m_index.Insert(raw);
    return raw;
}

TTMTask* TTMTaskList::FindById(const QString& idText) const
{
    QUuid id;
    if (!TTMBaseItem::ParseIdText(idText, &id))
        return nullptr;
    return FindById(id);
}

int TTMTaskList::IndexOf(const ITMTask* task) const
{
    return m_order.PositionOf(static_cast<const TTMTask*>(task));
}

std::unique_ptr<TTMTask> TTMTaskList::Take(int index)
{
    std::unique_ptr<TTMTask> task = m_order.TakeAt(index);
    if (!task)
        return nullptr;
    m_index.Remove(task->Id());
    task->AttachToList(nullptr);
    return task;
}

void TTMTaskList::Clear()
{
    m_index.Clear();
    m_order.Clear();
}

void TTMTaskList::ChangeId(TTMTask* task, const QString& idText)
{
    // The old entry is found through the task's current id, so it goes before the id changes.
    m_index.Remove(task->Id());
    task->TTMBaseItem::SetIdText(idText);
    m_index.Insert(task);
}
