// The tasks in list order with an index from id to task. The order is a hole
// list, so deleting thousands of tasks one after another (a category, a
// selection) costs a logarithm per task, not a pass over the list.
#pragma once

#include "kernel/HoleList.h"
#include "kernel/TMTask.h"

#include <QHash>
#include <QUuid>

#include <memory>

class TTMTaskList {
public:
    TTMTaskList() = default;
    ~TTMTaskList();
    TTMTaskList(const TTMTaskList&) = delete;
    TTMTaskList& operator=(const TTMTaskList&) = delete;

    // Constructs a task, appends it and enters its id in the index.
    TTMTask* AddNew();
    // Appends a task made elsewhere (a reader's) and enters its id in the index.
    TTMTask* Adopt(std::unique_ptr<TTMTask> task);
    // Makes room for this many tasks in all, so that a reader's appends do not
    // grow the list and the index again and again.
    void Reserve(int count);
    int Count() const { return m_order.Count(); }
    // None when the index is out of range.
    TTMTask* Get(int index) const { return m_order.At(index); }
    // Either letter case; none when the text is not an id in the list.
    TTMTask* FindById(const QString& idText) const;
    TTMTask* FindById(const QUuid& id) const { return m_index.value(id, nullptr); }
    // The task's position, or -1 when it is not in this list.
    int IndexOf(const ITMTask* task) const;

    // Takes the task out of the list and the index; the caller frees it. None
    // when the index is out of range.
    std::unique_ptr<TTMTask> Take(int index);
    // Takes the task at from out and inserts it at to; nothing when either is out of range.
    void MoveTask(int from, int to) { m_order.Move(from, to); }
    void Clear();
    // Closes the holes that removals left.
    void Compact() { m_order.Compact(); }
    bool HasHoles() const { return m_order.HasHoles(); }

    // Changes a task's id and keeps the index current.
    void ChangeId(TTMTask* task, const QString& idText);

private:
    THoleList<TTMTask> m_order;
    QHash<QUuid, TTMTask*> m_index;
};
