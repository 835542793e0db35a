// Benchmarks of the table grid at 100,000 records on the offscreen platform:
// re-filter plus repaint of the visible rows, sorting, grouping, scrolling a
// page, and a full update that keeps focus and selection. Build with the
// release preset and run build/release/bench/tarvo_grid_bench.
#include "views/grid/GridFooter.h"
#include "views/grid/GridModel.h"
#include "views/grid/SyntheticTasks.h"
#include "views/grid/TableGrid.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QScrollBar>

#include <algorithm>
#include <memory>

using namespace synthetic;

namespace {

constexpr int Records = 100'000;
constexpr int SelectedRecords = 1'000;

// A shown grid over the synthetic tasks, sized like a main window's grid.
struct Fixture {
    // The grid is handed a pointer to this source, so the source is declared first: members are
    // destroyed in reverse order and the grid goes before the data it reads.
    TaskSource source;
    TableGrid grid;

    Fixture()
    {
        source.tasks = MakeTasks(Records);
        grid.setColumns(TaskColumns());
        grid.setDataSource(&source);
        grid.setFooterSummary(Name, GridSummaryKind::Count);
        grid.setFooterSummary(Estimate, GridSummaryKind::Sum);
        grid.resize(1200, 800);
        grid.show();
        // Handles the events that resizing and showing have queued, so that this work is done
        // before a benchmark starts its timed loop.
        QCoreApplication::processEvents();
    }

    // Uses repaint(), which paints before it returns, where update() would only queue a paint
    // event that falls outside the measured pass.
    void repaint()
    {
        grid.view()->viewport()->repaint();
        grid.footer()->repaint();
    }
};

void BM_RefilterAndRepaint(benchmark::State& state)
{
    Fixture f;
    int threshold = 0;
    // The filter captures the threshold by reference, so a pass only changes the variable and
    // calls refilter(); the filter itself is set once, outside the timing.
    f.grid.setRecordFilter([&](int record) { return f.source.tasks[static_cast<size_t>(record)].priority >= threshold; });
    for (auto _ : state) {
        // Runs 1, 2, 3, 0 and round again, so no pass filters with the threshold of the pass
        // before it.
        threshold = (threshold + 1) % 4;
        f.grid.refilter();
        f.repaint();
    }
}

void BM_SortByValue(benchmark::State& state)
{
    Fixture f;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        // Flipped before each call, so that every pass asks for an order other than the current
        // one; the first timed sort is descending.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        f.grid.setSort({{Name, order}});
    }
}

void BM_SortByCompareHook(benchmark::State& state)
{
    Fixture f;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        // Many tasks can share a category, so the id decides between them, ascending whichever way
        // the category runs.
        f.grid.setSort({{Category, order}, {Id, Qt::AscendingOrder}});
    }
}

void BM_GroupTwoLevels(benchmark::State& state)
{
    Fixture f;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        f.grid.setGrouping({{Category, order}, {Priority, Qt::AscendingOrder}});
        // Expanded within the timed loop, so a pass covers the grouping, the opening of both
        // levels and the painting of the resulting rows.
        f.grid.expandAll();
        f.repaint();
    }
}

void BM_ScrollPage(benchmark::State& state)
{
    Fixture f;
    f.grid.setSort({{Name, Qt::AscendingOrder}});
    QScrollBar* bar = f.grid.view()->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        // Goes back to the top when a whole page no longer fits: with a maximum of 100 and a page
        // of 30 the values are 0, 30, 60, 90 and then 0.
        bar->setValue(next > bar->maximum() ? 0 : next);
        f.repaint();
    }
}

void BM_FullUpdateKeepingFocusAndSelection(benchmark::State& state)
{
    Fixture f;
    f.grid.setSort({{Priority, Qt::AscendingOrder}, {Name, Qt::AscendingOrder}});
    QList<int> selected;
    // Spreads the selection evenly over the data: the step is 100,000 / 1,000 = 100, giving
    // records 0, 100, 200 and so on up to 99,900.
    for (int record = 0; record < SelectedRecords; ++record)
        selected << record * (Records / SelectedRecords);
    f.grid.focusRecord(selected.front());
    f.grid.selectRecords(selected);
    for (auto _ : state) {
        // Every record moves: the kernel's order changed under the grid.
        f.source.beginFullUpdate();
        // The first task goes to the end and every other one moves down by one, so the task at
        // index 100 is at 99 afterwards. An index remembered from before the update therefore
        // names a different task.
        std::rotate(f.source.tasks.begin(), f.source.tasks.begin() + 1, f.source.tasks.end());
        f.source.endFullUpdate();
        f.repaint();
    }
    // Checked once after the loop, outside the timing. It compares the number of selected records,
    // not which tasks they are.
    if (f.grid.selectedRecords().size() != SelectedRecords)
        state.SkipWithError("the selection was not kept");
}

BENCHMARK(BM_RefilterAndRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByCompareHook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupTwoLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullUpdateKeepingFocusAndSelection)->Unit(benchmark::kMillisecond);

}  // namespace
