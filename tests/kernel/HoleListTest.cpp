/*
 * Checks a list in which taking an item out can leave a hole in its slot, while positions go on
 * counting only the items that are there. Fixture fills a list with 0..count-1 and keeps raw
 * pointers, so that a test can take items by position or by pointer and then compare the order
 * with plain numbers. The table tests settle when a hole stays, when it goes with the end of the
 * list and when the slots are squeezed together. The last tests compare the list with a plain
 * vector through many random steps and count destructor calls to check ownership.
 */
#include "kernel/HoleList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Item : THoleListItem {
    explicit Item(int v)
        : value(v)
    {
    }
    int value;
};

// Builds a list of the values 0..count-1 and keeps raw pointers to them.
struct Fixture {
    explicit Fixture(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<Item>(i);
            // The raw pointer has to be saved before the move, because the unique_ptr is null
            // afterwards.
            items.push_back(item.get());
            list.Append(std::move(item));
        }
    }
    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (int i = 0; i < list.Count(); ++i)
            values.push_back(list.At(i)->value);
        return values;
    }
    THoleList<Item> list;
    // Not owned. An entry is valid while the list holds the item, or whoever took it out does.
    std::vector<Item*> items;
};

std::vector<int> Range(int from, int to)
{
    std::vector<int> values;
    for (int i = from; i < to; ++i)
        values.push_back(i);
    return values;
}

}  // namespace

TEST(HoleList, TakingKeepsTheOrderAndEveryPositionRight)
{
    struct Case {
        const char* name;
        int count;
        std::vector<int> takePositions;  // taken one after another
        std::vector<int> expected;
        bool holesLeft;
    };
    const Case cases[] = {
        {"the last leaves no hole", 4, {3}, {0, 1, 2}, false},
        {"a middle one leaves a hole", 4, {1}, {0, 2, 3}, true},
        {"the first leaves a hole", 4, {0}, {1, 2, 3}, true},
        {"holes at the end go with the last", 5, {2, 2, 2}, {0, 1}, false},
        {"taking every one empties it", 3, {1, 0, 0}, {}, false},
    };
    for (const Case& c : cases) {
        Fixture f(c.count);
        // Each position refers to the list as the earlier takes left it: {2, 2, 2} on 0..4 takes
        // 2, then 3, then 4. The third take removes the last item, and the two holes before it go
        // too.
        for (int position : c.takePositions)
            ASSERT_NE(f.list.TakeAt(position), nullptr) << c.name;
        EXPECT_EQ(f.Values(), c.expected) << c.name;
        EXPECT_EQ(f.list.HasHoles(), c.holesLeft) << c.name;
        for (int i = 0; i < f.list.Count(); ++i)
            EXPECT_EQ(f.list.PositionOf(f.list.At(i)), i) << c.name;
    }
}

TEST(HoleList, OutOfRangeAndForeignItemsAreRefused)
{
    Fixture f(3);
    ASSERT_NE(f.list.TakeAt(1), nullptr);  // a hole, so positions go through the tree
    Fixture other(2);
    // Two items are left, so 2, which was valid before the take, is now the first position past
    // the end.
    for (int position : {-1, 2, 3, 100}) {
        EXPECT_EQ(f.list.At(position), nullptr) << position;
        EXPECT_EQ(f.list.TakeAt(position), nullptr) << position;
        EXPECT_FALSE(f.list.Move(position, 0)) << position;
        EXPECT_FALSE(f.list.Move(0, position)) << position;
    }
    EXPECT_EQ(f.list.PositionOf(nullptr), -1);
    // The foreign item was the first one appended to its own list, just as 0 was here, so a slot
    // number alone can't tell them apart.
    EXPECT_EQ(f.list.PositionOf(other.items[0]), -1);
    EXPECT_EQ(f.list.Take(other.items[1]), nullptr);
    EXPECT_EQ(other.list.Count(), 2);
    EXPECT_EQ(f.Values(), (std::vector<int>{0, 2}));

    // An item once taken is no longer found, even in the slot it had.
    std::unique_ptr<Item> taken = f.list.Take(f.items[0]);
    ASSERT_EQ(taken.get(), f.items[0]);
    EXPECT_EQ(f.list.PositionOf(taken.get()), -1);
    EXPECT_EQ(f.list.Take(taken.get()), nullptr);
}

TEST(HoleList, HolesAreSqueezedOutOnceTheyAreManyAndOutnumberTheItems)
{
    const int minimum = static_cast<int>(THoleListBase::MinHolesToCompact);
    struct Case {
        int count;
        int takenFromTheFront;
        bool holesLeft;
    };
    // Squeezing takes at least the minimum of holes and also more holes than items. Taking minimum
    // + 18 of 2 * minimum + 36 leaves a tie, so the holes stay; one more leaves minimum + 17 items
    // against minimum + 19 holes. The fixed tens only fit these rows while the minimum is above
    // 10.
    const Case cases[] = {
        {10, 9, true},                                  // outnumbering, but few
        {4 * minimum, minimum, true},                   // many, but fewer than the items
        {2 * minimum + 36, minimum + 18, true},         // as many as the items
        {2 * minimum + 36, minimum + 19, false},        // outnumbering
        {minimum + 10, minimum - 1, true},              // one short of many
        {minimum + 10, minimum, false},
    };
    for (const Case& c : cases) {
        Fixture f(c.count);
        // Taking from the front puts the holes before the remaining items, so none can vanish as a
        // hole at the end.
        for (int i = 0; i < c.takenFromTheFront; ++i)
            ASSERT_NE(f.list.TakeAt(0), nullptr);
        EXPECT_EQ(f.list.HasHoles(), c.holesLeft) << c.count << " less " << c.takenFromTheFront;
        EXPECT_EQ(f.Values(), Range(c.takenFromTheFront, c.count)) << c.count << " less " << c.takenFromTheFront;
        for (int i = 0; i < f.list.Count(); ++i)
            ASSERT_EQ(f.list.PositionOf(f.list.At(i)), i);
        // Slots run in list order whether squeezed or not.
        for (int i = 1; i < f.list.Count(); ++i)
            ASSERT_LT(f.list.At(i - 1)->HoleListSlot(), f.list.At(i)->HoleListSlot());
    }
}

TEST(HoleList, AppendAndMoveKeepTheOrderAcrossHoles)
{
    Fixture f(6);
    ASSERT_NE(f.list.TakeAt(1), nullptr);  // 0 2 3 4 5
    ASSERT_NE(f.list.TakeAt(2), nullptr);  // 0 2 4 5
    f.list.Append(std::make_unique<Item>(6));
    EXPECT_EQ(f.Values(), (std::vector<int>{0, 2, 4, 5, 6}));
    EXPECT_EQ(f.list.PositionOf(f.list.At(4)), 4);
    EXPECT_TRUE(f.list.Move(4, 0));
    EXPECT_EQ(f.Values(), (std::vector<int>{6, 0, 2, 4, 5}));
    // The target counts after the item is lifted out: 6 0 2 4 5 without the 0 is 6 2 4 5, and
    // place 3 there is just before the 5.
    EXPECT_TRUE(f.list.Move(1, 3));
    EXPECT_EQ(f.Values(), (std::vector<int>{6, 2, 4, 0, 5}));
    for (int i = 0; i < f.list.Count(); ++i)
        EXPECT_EQ(f.list.PositionOf(f.list.At(i)), i);
    f.list.Clear();
    EXPECT_EQ(f.list.Count(), 0);
    EXPECT_EQ(f.list.At(0), nullptr);
}

TEST(HoleList, AgreesWithAPlainVectorThroughRandomOperations)
{
    THoleList<Item> list;
    std::vector<Item*> expected;
    unsigned seed = 777;
    // A small generator with a fixed seed, so a failing step comes back in the next run. It relies
    // on unsigned wrap-around and drops the low eight bits, which repeat after short periods. The
    // bound must not be 0.
    auto next = [&](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    int value = 0;
    for (int step = 0; step < 5000; ++step) {
        // 0 to 2 take by position, 3 and 4 by pointer, 5 to 8 append and 9 moves. On an empty list
        // a take falls through to the append branch, and a move with fewer than two items does
        // nothing.
        const unsigned op = next(10);
        if (op < 5 && !expected.empty()) {
            const auto at = next(static_cast<unsigned>(expected.size()));
            std::unique_ptr<Item> taken = op < 3 ? list.TakeAt(static_cast<int>(at)) : list.Take(expected[at]);
            ASSERT_EQ(taken.get(), expected[at]) << "step " << step;
            expected.erase(expected.begin() + at);
        } else if (op < 9) {
            auto item = std::make_unique<Item>(value++);
            expected.push_back(item.get());
            list.Append(std::move(item));
        } else if (expected.size() > 1) {
            const auto from = next(static_cast<unsigned>(expected.size()));
            const auto to = next(static_cast<unsigned>(expected.size()));
            ASSERT_TRUE(list.Move(static_cast<int>(from), static_cast<int>(to)));
            Item* moved = expected[from];
            expected.erase(expected.begin() + from);
            expected.insert(expected.begin() + to, moved);
        }
        ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
        // The stride grows with the list, so at most seven positions are compared in each step: 20
        // items give a stride of 3 and the positions 0, 3, .. 18.
        for (size_t i = 0; i < expected.size(); i += 1 + expected.size() / 7) {
            ASSERT_EQ(list.At(static_cast<int>(i)), expected[i]) << "step " << step;
            ASSERT_EQ(list.PositionOf(expected[i]), static_cast<int>(i)) << "step " << step;
        }
    }
}

// The list frees its items as their own class (the item base has no virtual
// destructor): each exactly once, and never one it has handed out.
TEST(HoleList, FreesTheItemsItHoldsAndNoneItHandedOut)
{
    struct Counted : THoleListItem {
        explicit Counted(int* freed)
            : freed(freed)
        {
        }
        ~Counted() { ++*freed; }
        int* freed;
    };
    int freed = 0;
    std::unique_ptr<Counted> taken;
    {
        THoleList<Counted> list;
        for (int i = 0; i < 10; ++i)
            list.Append(std::make_unique<Counted>(&freed));
        taken = list.TakeAt(3);
        list.Take(list.At(0)).reset();
        EXPECT_EQ(freed, 1);
        list.Clear();
        // Ten made, one kept in taken and one already freed: Clear frees the other eight, which
        // makes nine.
        EXPECT_EQ(freed, 9);
        for (int i = 0; i < 4; ++i)
            list.Append(std::make_unique<Counted>(&freed));
    }
    // The four appended after Clear are freed by the list's destructor. The taken one outlives the
    // list and is counted only at its own reset.
    EXPECT_EQ(freed, 13);
    taken.reset();
    EXPECT_EQ(freed, 14);
}
