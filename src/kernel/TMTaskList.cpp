#include "kernel/TMTaskList.h"

#include <algorithm>

namespace {
inline size_t LowBit(size_t i)
{
    return i & (~i + 1);
}
}  // namespace

TTMTaskList::~TTMTaskList() = default;

TTMTask* TTMTaskList::AddNew(bool defaultRules)
{
    auto task = std::make_unique<TTMTask>(defaultRules);
    TTMTask* raw = task.get();
    raw->AttachToList(this);
    raw->m_listPosition = static_cast<int>(m_slots.size());
    m_slots.push_back(std::move(task));
    m_index.insert(raw->Id(), raw);
    ++m_live;
    if (m_holes > 0) {
        // Extend the tree by one node: the new slot plus the range the node covers.
        const size_t i = m_slots.size();
        const int covered = LiveBefore(static_cast<int>(i - 1)) - LiveBefore(static_cast<int>(i - LowBit(i)));
        m_tree.push_back(1 + covered);
    }
    return raw;
}

TTMTask* TTMTaskList::Get(int index) const
{
    return m_slots[static_cast<size_t>(m_holes > 0 ? SlotOf(index) : index)].get();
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
    const auto* t = static_cast<const TTMTask*>(task);
    if (!t || t->m_list != this)
        return -1;
    const int slot = t->m_listPosition;
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()) || m_slots[static_cast<size_t>(slot)].get() != t)
        return -1;
    return m_holes > 0 ? LiveBefore(slot) : slot;
}

std::unique_ptr<TTMTask> TTMTaskList::Take(int index)
{
    const int slot = m_holes > 0 ? SlotOf(index) : index;
    std::unique_ptr<TTMTask> task = std::move(m_slots[static_cast<size_t>(slot)]);
    m_index.remove(task->Id());
    task->AttachToList(nullptr);
    task->m_listPosition = -1;
    --m_live;
    if (slot == static_cast<int>(m_slots.size()) - 1 && m_holes == 0) {
        m_slots.pop_back();  // the last task leaves no hole
        return task;
    }
    if (m_holes == 0)
        BuildTree();  // the new hole is already empty, so it counts 0
    else
        TreeAdd(slot, -1);
    ++m_holes;
    // Keep the holes from outgrowing the tasks.
    if (m_holes > m_live + 64)
        Compact();
    return task;
}

void TTMTaskList::MoveTask(int from, int to)
{
    Compact();
    auto task = std::move(m_slots[static_cast<size_t>(from)]);
    m_slots.erase(m_slots.begin() + from);
    m_slots.insert(m_slots.begin() + to, std::move(task));
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        m_slots[static_cast<size_t>(i)]->m_listPosition = i;
}

void TTMTaskList::Clear()
{
    m_index.clear();
    m_slots.clear();
    m_tree.clear();
    m_live = 0;
    m_holes = 0;
}

void TTMTaskList::Compact()
{
    if (m_holes == 0)
        return;
    m_slots.erase(std::remove(m_slots.begin(), m_slots.end(), nullptr), m_slots.end());
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i]->m_listPosition = static_cast<int>(i);
    m_holes = 0;
    m_tree.clear();
    m_tree.shrink_to_fit();
}

void TTMTaskList::ChangeId(TTMTask* task, const QString& idText)
{
    m_index.remove(task->Id());
    task->TTMBaseItem::SetIdText(idText);
    m_index.insert(task->Id(), task);
}

void TTMTaskList::BuildTree()
{
    const size_t n = m_slots.size();
    m_tree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        m_tree[i] += m_slots[i - 1] ? 1 : 0;
        const size_t parent = i + LowBit(i);
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
}

void TTMTaskList::TreeAdd(int slot, int delta)
{
    for (size_t i = static_cast<size_t>(slot) + 1; i < m_tree.size(); i += LowBit(i))
        m_tree[i] += delta;
}

int TTMTaskList::LiveBefore(int slot) const
{
    int sum = 0;
    for (size_t i = static_cast<size_t>(slot); i > 0; i -= LowBit(i))
        sum += m_tree[i];
    return sum;
}

int TTMTaskList::SlotOf(int index) const
{
    // The slot holding the (index + 1)-th live task: descend the tree.
    size_t pos = 0;
    int remaining = index + 1;
    size_t step = 1;
    while (step * 2 < m_tree.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        const size_t next = pos + step;
        if (next < m_tree.size() && m_tree[next] < remaining) {
            pos = next;
            remaining -= m_tree[next];
        }
    }
    return static_cast<int>(pos);  // 1-based pos + 1 is the slot, so slot = pos
}
