// The tasks in list order with an index from id to task. Positions are cached
// in the tasks and refreshed lazily, so that asking a task's position after
// bulk changes costs one pass, not one pass per task.
#pragma once

#include "kernel/TMTask.h"

#include <QHash>
#include <QUuid>

#include <memory>
#include <vector>

class TTMTaskList {
public:
    TTMTaskList() = default;
    ~TTMTaskList();
    TTMTaskList(const TTMTaskList&) = delete;
    TTMTaskList& operator=(const TTMTaskList&) = delete;

    // Constructs a task, appends it and enters its id in the index.
    TTMTask* AddNew();
    int Count() const { return static_cast<int>(m_tasks.size()); }
    TTMTask* Get(int index) const { return m_tasks[static_cast<size_t>(index)].get(); }
    // Either letter case; none when the text is not an id in the list.
    TTMTask* FindById(const QString& idText) const;
    TTMTask* FindById(const QUuid& id) const { return m_index.value(id, nullptr); }
    // The task's position, or -1 when it is not in this list.
    int IndexOf(const ITMTask* task) const;

    // Takes the task out of the list and the index; the caller frees it.
    std::unique_ptr<TTMTask> Take(int index);
    // Takes the task at from out and inserts it at to.
    void MoveTask(int from, int to);
    void Clear();

    // Changes a task's id and keeps the index current.
    void ChangeId(TTMTask* task, const QString& idText);

private:
    void MarkStaleFrom(int index);

    std::vector<std::unique_ptr<TTMTask>> m_tasks;
    QHash<QUuid, TTMTask*> m_index;
    mutable int m_staleFrom = 0;
};
