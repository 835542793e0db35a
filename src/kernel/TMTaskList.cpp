#include "kernel/TMTaskList.h"

TTMTaskList::~TTMTaskList() = default;

TTMTask* TTMTaskList::AddNew()
{
    return Adopt(std::make_unique<TTMTask>());
}

void TTMTaskList::Reserve(int count)
{
    m_order.Reserve(static_cast<std::size_t>(count));
    m_index.reserve(count);
}

TTMTask* TTMTaskList::Adopt(std::unique_ptr<TTMTask> task)
{
    TTMTask* raw = task.get();
    raw->AttachToList(this);
    m_order.Append(std::move(task));
    m_index.insert(raw->Id(), raw);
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
    m_index.remove(task->Id());
    task->AttachToList(nullptr);
    return task;
}

void TTMTaskList::Clear()
{
    m_index.clear();
    m_order.Clear();
}

void TTMTaskList::ChangeId(TTMTask* task, const QString& idText)
{
    m_index.remove(task->Id());
    task->TTMBaseItem::SetIdText(idText);
    m_index.insert(task->Id(), task);
}
