// The tasks in list order with an index from id to task.
//
// Removing a task leaves a hole instead of shifting every later task, and a
// counting tree maps list positions to slots while holes exist; Compact()
// closes them in one pass. So deleting thousands of tasks one after another
// (a category, a selection) costs a logarithm per task, not a pass over the list.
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
    TTMTask* AddNew(bool defaultRules = true);
    int Count() const { return m_live; }
    TTMTask* Get(int index) const;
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
    // Closes the holes that removals left.
    void Compact();
    bool HasHoles() const { return m_holes > 0; }

    // Changes a task's id and keeps the index current.
    void ChangeId(TTMTask* task, const QString& idText);

private:
    int SlotOf(int index) const;
    int LiveBefore(int slot) const;
    void BuildTree();
    void TreeAdd(int slot, int delta);

    std::vector<std::unique_ptr<TTMTask>> m_slots;  // null where a task was taken
    QHash<QUuid, TTMTask*> m_index;
    // Counting (Fenwick) tree over the slots, 1 per live slot; kept only while holes exist.
    std::vector<int> m_tree;
    int m_live = 0;
    int m_holes = 0;
};
