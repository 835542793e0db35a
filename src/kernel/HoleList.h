// Owned items in list order where removing one leaves a hole instead of
// shifting every later item. While holes exist a counting (Fenwick) tree over
// the slots maps positions to slots and back in logarithmic time; the holes are
// squeezed out in one pass once they outnumber the items. So deleting thousands
// of items one after another, in any order, costs a logarithm per item, not a
// pass over the list. Squeezing keeps the order, so neither a caller's positions
// nor the order things are saved in ever see it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class THoleListBase;

// What an item of a hole list carries: its slot, so that its position is found
// without a search. Items of different lists compare by slot only within one list.
// No virtual destructor: the list deletes its items as their own class, so an
// item costs no second table pointer in a class that has one already.
class THoleListItem {
public:
    // The slot in the list that holds the item; increases along the list order.
    std::size_t HoleListSlot() const { return m_holeListSlot; }

protected:
    ~THoleListItem() = default;

private:
    friend class THoleListBase;
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
    std::size_t m_holeListSlot = NoSlot;
};

class THoleListBase {
public:
    // Holes are squeezed out only past this many, so that a short run of
    // deletions does not renumber the list each time.
    static constexpr std::size_t MinHolesToCompact = 64;

    int Count() const { return m_live; }
    bool HasHoles() const { return m_holes > 0; }
    // The position of this very item, or -1 when it is not in this list.
    int PositionOf(const THoleListItem* item) const;
    // Closes the holes that removals left.
    void Compact();
    void Clear();
    // Makes room for this many slots in all.
    void Reserve(std::size_t count) { m_slots.reserve(count); }

protected:
    // Frees an item as the class the list holds.
    using TDeleter = void (*)(THoleListItem*);

    explicit THoleListBase(TDeleter deleter)
        : m_delete(deleter)
    {
    }
    ~THoleListBase();
    THoleListBase(const THoleListBase&) = delete;
    THoleListBase& operator=(const THoleListBase&) = delete;

    // Owns the item once this returns; the caller keeps it when this throws.
    void AppendItem(THoleListItem* item);
    // None when the position is out of range.
    THoleListItem* ItemAt(int position) const;
    // These hand the item's ownership to the caller.
    THoleListItem* TakeItemAt(int position);
    THoleListItem* TakeItem(const THoleListItem* item);
    bool MoveItem(int from, int to);

private:
    std::size_t SlotOf(int position) const;
    int LiveBefore(std::size_t slot) const;
    void BuildTree();
    void TreeAdd(std::size_t slot, int delta);
    THoleListItem* TakeSlot(std::size_t slot);

    TDeleter m_delete;
    std::vector<THoleListItem*> m_slots;  // owned; null where an item was taken
    // Counts of live slots, 1-based; kept only while holes exist.
    std::vector<int> m_tree;
    int m_live = 0;
    std::size_t m_holes = 0;
};

template <typename T>
class THoleList : public THoleListBase {
public:
    THoleList()
        : THoleListBase([](THoleListItem* item) { delete static_cast<T*>(item); })
    {
    }

    void Append(std::unique_ptr<T> item)
    {
        AppendItem(item.get());
        item.release();
    }
    // None when the position is out of range.
    T* At(int position) const { return static_cast<T*>(ItemAt(position)); }
    // None when the position is out of range.
    std::unique_ptr<T> TakeAt(int position) { return Downcast(TakeItemAt(position)); }
    // None when the item is not in this list.
    std::unique_ptr<T> Take(const T* item) { return Downcast(TakeItem(item)); }
    // Takes the item at from out and inserts it at to; false when either is out of range.
    bool Move(int from, int to) { return MoveItem(from, to); }

private:
    static std::unique_ptr<T> Downcast(THoleListItem* item) { return std::unique_ptr<T>(static_cast<T*>(item)); }
};
