// The tasks in list order with an index from id to task. The order is a hole
// list, so deleting thousands of tasks one after another (a category, a
// selection) costs a logarithm per task, not a pass over the list.
#pragma once

#include "kernel/HoleList.h"
#include "kernel/TMTask.h"

#include <QUuid>

#include <cstdint>
#include <memory>
#include <vector>

// The id index: open addressing over two flat arrays, a byte of the id's hash
// and the task a slot, so an entry costs about nine bytes where a node-based
// hash took forty; the id itself is read from the task, which is only reached
// when the byte matches. Sized once for a whole database when told the count.
class TTaskIdTable {
public:
    // None when no task has the id.
    TTMTask* Find(const QUuid& id) const;
    // Enters the task under its id, in place of another task of the same id.
    void Insert(TTMTask* task);
    // Forgets the entry of the id, whichever task it names.
    void Remove(const QUuid& id);
    // Makes room for this many ids in all without growing again.
    void Reserve(std::size_t count);
    void Clear();

private:
    // A slot's byte: never used, freed by a removal (the search goes on past
    // it), or the high bits of a held id's hash.
    static constexpr std::uint8_t kEmpty = 0, kRemoved = 1, kFirstTag = 2;

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    static std::size_t CapacityFor(std::size_t count);
    // The slot holding the id, or kNoSlot.
    std::size_t SlotOf(const QUuid& id) const;
    std::size_t Hash(const QUuid& id) const;
    static std::uint8_t Tag(std::size_t hash);
    void Rehash(std::size_t capacity);

    std::vector<std::uint8_t> m_tags;
    std::vector<TTMTask*> m_tasks;
    std::size_t m_live = 0;
    std::size_t m_used = 0;  // slots not empty: live and removed
};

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
    TTMTask* FindById(const QUuid& id) const { return m_index.Find(id); }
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
    TTaskIdTable m_index;
};
