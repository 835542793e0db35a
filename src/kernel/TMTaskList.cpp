#include "kernel/TMTaskList.h"

#include <algorithm>

TTMTaskList::~TTMTaskList() = default;

TTMTask* TTMTaskList::AddNew()
{
    auto task = std::make_unique<TTMTask>();
    TTMTask* raw = task.get();
    raw->AttachToList(this);
    raw->m_listPosition = Count();
    m_tasks.push_back(std::move(task));
    m_index.insert(raw->Id(), raw);
    if (m_staleFrom == raw->m_listPosition)
        m_staleFrom = Count();
    return raw;
}

TTMTask* TTMTaskList::FindById(const QString& idText) const
{
    QUuid id;
    if (!TTMBaseItem::ParseIdText(idText, &id))
        return nullptr;
    return m_index.value(id, nullptr);
}

int TTMTaskList::IndexOf(const ITMTask* task) const
{
    const auto* t = static_cast<const TTMTask*>(task);
    if (!t || t->m_list != this)
        return -1;
    if (t->m_listPosition >= m_staleFrom) {
        for (int i = m_staleFrom; i < Count(); ++i)
            m_tasks[static_cast<size_t>(i)]->m_listPosition = i;
        m_staleFrom = Count();
    }
    const int pos = t->m_listPosition;
    return pos >= 0 && pos < Count() && m_tasks[static_cast<size_t>(pos)].get() == t ? pos : -1;
}

std::unique_ptr<TTMTask> TTMTaskList::Take(int index)
{
    auto it = m_tasks.begin() + index;
    std::unique_ptr<TTMTask> task = std::move(*it);
    m_tasks.erase(it);
    m_index.remove(task->Id());
    task->AttachToList(nullptr);
    task->m_listPosition = -1;
    MarkStaleFrom(index);
    return task;
}

void TTMTaskList::MoveTask(int from, int to)
{
    auto task = std::move(m_tasks[static_cast<size_t>(from)]);
    m_tasks.erase(m_tasks.begin() + from);
    m_tasks.insert(m_tasks.begin() + to, std::move(task));
    MarkStaleFrom(std::min(from, to));
}

void TTMTaskList::Clear()
{
    m_index.clear();
    m_tasks.clear();
    m_staleFrom = 0;
}

void TTMTaskList::ChangeId(TTMTask* task, const QString& idText)
{
    m_index.remove(task->Id());
    task->TTMBaseItem::SetIdText(idText);
    m_index.insert(task->Id(), task);
}

void TTMTaskList::MarkStaleFrom(int index)
{
    // Tasks below the mark keep their cached positions; every task at or above it
    // holds a cached value at or above the mark, which IndexOf takes as stale.
    m_staleFrom = std::min(m_staleFrom, index);
}
