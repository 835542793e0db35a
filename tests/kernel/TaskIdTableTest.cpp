/*
 * Exercises a table that finds tasks by their id and holds plain pointers to them. The tests own
 * the tasks and keep them alive longer than the table, then insert, remove and look up by id, with
 * null as the answer for an id that is not held.
 */
#include "kernel/TMTaskList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each task is allocated on its own, so its address stays the same when the vector grows or is
// returned; the table is given these addresses.
std::vector<std::unique_ptr<TTMTask>> MakeTasks(int count)
{
    std::vector<std::unique_ptr<TTMTask>> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back(std::make_unique<TTMTask>(TTMBaseItem::NewId()));
    return tasks;
}

// Enough ids to grow the table several times, and churn that leaves many
// removed slots behind, so that searches must step over them.
TEST(TaskIdTable, FindsEveryIdThroughGrowthRemovalAndReuse)
{
    const auto tasks = MakeTasks(5000);
    TTaskIdTable table;
    for (const auto& task : tasks)
        table.Insert(task.get());
    for (const auto& task : tasks)
        ASSERT_EQ(table.Find(task->Id()), task.get());

    // Removes the even positions, 2500 of the 5000 tasks; a lookup must then give null for those
    // and still reach the odd ones.
    for (std::size_t i = 0; i < tasks.size(); i += 2)
        table.Remove(tasks[i]->Id());
    for (std::size_t i = 0; i < tasks.size(); ++i)
        ASSERT_EQ(table.Find(tasks[i]->Id()), i % 2 == 0 ? nullptr : tasks[i].get()) << i;

    // Removed slots are taken again, and the held ids stay found.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < tasks.size(); i += 2)
            table.Insert(tasks[i].get());
        for (std::size_t i = 0; i < tasks.size(); i += 2)
            table.Remove(tasks[i]->Id());
    }
    for (std::size_t i = 0; i < tasks.size(); ++i)
        ASSERT_EQ(table.Find(tasks[i]->Id()), i % 2 == 0 ? nullptr : tasks[i].get()) << i;

    // A fresh id belongs to no task here, so the search has to end without a match even among many
    // used slots.
    EXPECT_EQ(table.Find(TTMBaseItem::NewId()), nullptr);
    table.Remove(TTMBaseItem::NewId());  // not held: nothing happens
    table.Clear();
    EXPECT_EQ(table.Find(tasks[1]->Id()), nullptr);
    table.Insert(tasks[1].get());
    EXPECT_EQ(table.Find(tasks[1]->Id()), tasks[1].get());
}

TEST(TaskIdTable, ASecondTaskOfAnIdTakesTheEntryAndRemovalForgetsIt)
{
    // Two live tasks share this id. The second insert replaces the first, and after the removal
    // the first does not come back.
    const QUuid id = TTMBaseItem::NewId();
    TTMTask first(id);
    TTMTask second(id);
    TTaskIdTable table;
    table.Reserve(100);
    table.Insert(&first);
    table.Insert(&second);
    EXPECT_EQ(table.Find(id), &second);
    table.Remove(id);
    EXPECT_EQ(table.Find(id), nullptr);
}

TEST(TaskIdTable, EmptyAndReservedTablesFindNothing)
{
    TTaskIdTable table;
    EXPECT_EQ(table.Find(QUuid()), nullptr);
    table.Remove(QUuid());
    table.Reserve(100000);
    EXPECT_EQ(table.Find(TTMBaseItem::NewId()), nullptr);
}

}  // namespace
