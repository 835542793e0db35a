/*
 * Keeps items in a slot array where null marks a hole, and each item carries its own slot number.
 * Without holes a position equals its slot and the tree is empty; taking an item from before the
 * last slot builds the tree, and lookups then go through SlotOf and LiveBefore. TakeSlot trims
 * holes at the end, so the last slot always holds an item, and Compact restores the plain state.
 */
#include "kernel/HoleList.h"

#include <algorithm>

namespace {

constexpr std::size_t LowBit(std::size_t i)
{
    // Unsigned ~i + 1 is the negation of i, so the AND leaves its lowest set bit: 12 (1100) gives
    // 4. A tree node counts that many slots, ending at its own.
    return i & (~i + 1);
}

}  // namespace

THoleListBase::~THoleListBase()
{
    Clear();
}

void THoleListBase::AppendItem(THoleListItem* item)
{
    const std::size_t slot = m_slots.size();
    m_slots.push_back(item);
    item->m_holeListSlot = slot;
    ++m_live;
    if (m_tree.empty())
        return;
    // The new node covers the slots (node - LowBit(node), node]; all but the new
    // one are already counted by the nodes before it.
    const std::size_t node = slot + 1;
    m_tree.push_back(1 + LiveBefore(slot) - LiveBefore(node - LowBit(node)));
}

THoleListItem* THoleListBase::ItemAt(int position) const
{
    if (position < 0 || position >= m_live)
        return nullptr;
    return m_slots[SlotOf(position)];
}

int THoleListBase::PositionOf(const THoleListItem* item) const
{
    if (!item)
        return -1;
    const std::size_t slot = item->m_holeListSlot;
    // An item of another list may carry a slot number that is in range here, so the pointer
    // comparison decides.
    if (slot >= m_slots.size() || m_slots[slot] != item)
        return -1;
    return m_holes == 0 ? static_cast<int>(slot) : LiveBefore(slot);
}

THoleListItem* THoleListBase::TakeItemAt(int position)
{
    if (position < 0 || position >= m_live)
        return nullptr;
    return TakeSlot(SlotOf(position));
}

THoleListItem* THoleListBase::TakeItem(const THoleListItem* item)
{
    if (PositionOf(item) < 0)
        return nullptr;
    return TakeSlot(item->m_holeListSlot);
}

THoleListItem* THoleListBase::TakeSlot(std::size_t slot)
{
    THoleListItem* item = m_slots[slot];
    // Emptied before the Clear below, which would otherwise delete the item being handed to the
    // caller.
    m_slots[slot] = nullptr;
    item->m_holeListSlot = THoleListItem::NoSlot;
    --m_live;
    if (m_live == 0) {
        Clear();
        return item;
    }
    if (slot + 1 == m_slots.size()) {
        // Holes at the end take nothing to skip: drop them with their tree
        // nodes, which no earlier node counts.
        m_slots.pop_back();
        if (!m_tree.empty())
            m_tree.pop_back();
        // Ends without a bounds check because m_live is above 0 here, so some slot still holds an
        // item.
        while (!m_slots.back()) {
            m_slots.pop_back();
            m_tree.pop_back();
            --m_holes;
        }
        if (m_holes == 0)
            m_tree.clear();
        return item;
    }
    if (m_holes == 0)
        BuildTree();  // the new hole is already empty, so it counts 0
    else
        TreeAdd(slot, -1);
    ++m_holes;
    if (m_holes >= MinHolesToCompact && m_holes > static_cast<std::size_t>(m_live))
        Compact();
    return item;
}

bool THoleListBase::MoveItem(int from, int to)
{
    if (from < 0 || from >= m_live || to < 0 || to >= m_live)
        return false;
    // The rotation uses positions as slot indexes, which holds only without holes.
    Compact();
    const auto first = static_cast<std::size_t>(std::min(from, to));
    const auto last = static_cast<std::size_t>(std::max(from, to));
    if (from < to)
        std::rotate(m_slots.begin() + from, m_slots.begin() + from + 1, m_slots.begin() + to + 1);
    else
        std::rotate(m_slots.begin() + to, m_slots.begin() + from, m_slots.begin() + from + 1);
    for (std::size_t i = first; i <= last; ++i)
        m_slots[i]->m_holeListSlot = i;
    return true;
}

void THoleListBase::Clear()
{
    for (THoleListItem* item : m_slots) {
        if (item)
            m_delete(item);
    }
    m_slots.clear();
    m_tree.clear();
    m_live = 0;
    m_holes = 0;
}

void THoleListBase::Compact()
{
    if (m_holes == 0)
        return;
    m_slots.erase(std::remove(m_slots.begin(), m_slots.end(), nullptr), m_slots.end());
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i]->m_holeListSlot = i;
    m_holes = 0;
    m_tree.clear();
    m_tree.shrink_to_fit();
}

void THoleListBase::BuildTree()
{
    const std::size_t n = m_slots.size();
    m_tree.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        m_tree[i] += m_slots[i - 1] ? 1 : 0;
        // Node i is complete by now, as its contributors have lower numbers; it passes its count
        // on, as node 6 does to node 8.
        const std::size_t parent = i + LowBit(i);
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
}

void THoleListBase::TreeAdd(std::size_t slot, int delta)
{
    for (std::size_t i = slot + 1; i < m_tree.size(); i += LowBit(i))
        m_tree[i] += delta;
}

int THoleListBase::LiveBefore(std::size_t slot) const
{
    int sum = 0;
    for (std::size_t i = slot; i > 0; i -= LowBit(i))
        sum += m_tree[i];
    return sum;
}

std::size_t THoleListBase::SlotOf(int position) const
{
    if (m_holes == 0)
        return static_cast<std::size_t>(position);
    // The slot holding the (position + 1)-th live item: descend the tree.
    std::size_t node = 0;
    int remaining = position + 1;
    std::size_t step = 1;
    while (step * 2 < m_tree.size())
        step *= 2;
    // With slots item, hole, item, item the nodes 1 to 4 hold 1, 1, 1, 3. For position 1,
    // remaining is 2: step 4 is refused (3), step 2 is taken (1, leaving 1), step 1 is refused, so
    // slot 2 is returned.
    for (; step > 0; step /= 2) {
        const std::size_t next = node + step;
        if (next < m_tree.size() && m_tree[next] < remaining) {
            node = next;
            remaining -= m_tree[next];
        }
    }
    return node;  // the 1-based node before the one found is the 0-based slot
}
