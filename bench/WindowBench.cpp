// The main window's views on a 100,000-task database, offscreen: opening the
// database with the task list and category tree attached (beside the kernel's
// load alone, which is what the command-line tool does), choosing a category,
// changing the sort and toggling a task done.
#include "BenchData.h"

#include "kernel/ITMCategory.h"
#include "kernel/TMCategory.h"
#include "platform/DatabaseFile.h"
#include "views/categories/CategoryTreePanel.h"
#include "views/categories/TMCategoryTreeController.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TMTaskViewController.h"
#include "views/tasks/TaskColumnIds.h"
#include "views/tasks/TaskListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int TaskCount = 100000;

// One database file for every benchmark of the run.
const QString& DatabasePath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.path() + QStringLiteral("/bench.tvdb");
        std::unique_ptr<TTMFacade> kernel = MakeDatabase(TaskCount);
        DatabaseFile::Status status = DatabaseFile::Status::Ok;
        QString error;
        kernel->SetStream(DatabaseFile::Create(file, &status, &error));
        kernel->Save();
        kernel->SetStream(nullptr);
        return file;
    }();
    return path;
}

void Open(TTMFacade& kernel)
{
    DatabaseFile::Status status = DatabaseFile::Status::Ok;
    QString error;
    kernel.SetStream(DatabaseFile::Open(DatabasePath(), DatabaseFile::Access::ReadWrite, false, &status, &error));
    kernel.Load(false);
}

// The two views of the main window on one kernel, shown at a window's size.
struct TWindowViews {
    TTMFacade kernel;
    QWidget window;
    TTaskListView* tasks;
    TCategoryTreePanel* categories;

    // notes: the note shown as a preview row under each task (the window's default).
    explicit TWindowViews(bool notes = true)
    {
        tasks = new TTaskListView(&kernel, TActionLookup(), &window);
        categories = new TCategoryTreePanel(&kernel, TActionLookup(), false, &window);
        tasks->setGeometry(0, 0, 1100, 800);
        categories->setGeometry(1100, 0, 300, 800);
        window.resize(1400, 800);
        window.show();
        tasks->Controller()->SetCategoryProvider([this] { return categories->Controller()->SelectedCategory(); });
        if (!notes)
            tasks->Grid()->setPreviewMode(GridPreviewMode::Off);
    }
    void Paint()
    {
        QApplication::processEvents();
        tasks->Grid()->repaint();
        categories->repaint();
    }
};

void BM_KernelLoadAlone(benchmark::State& state)
{
    DatabasePath();
    for (auto _ : state) {
        TTMFacade kernel;
        Open(kernel);
        benchmark::DoNotOptimize(kernel.Tasks());
    }
}

void BM_OpenInTheWindow(benchmark::State& state)
{
    DatabasePath();
    for (auto _ : state) {
        TWindowViews views;
        Open(views.kernel);
        views.Paint();
    }
}

void BM_ChooseACategory(benchmark::State& state)
{
    TWindowViews views(state.range(0) != 0);
    Open(views.kernel);
    views.Paint();
    ITMCategory* root = views.kernel.Categories()->Root();
    ITMCategory* choices[] = {root->Child(0), root->Child(1)};
    int turn = 0;
    for (auto _ : state) {
        views.categories->Controller()->FocusCategory(choices[turn++ % 2]);
        views.categories->Controller()->SetFilterByCategory();
        views.Paint();
    }
}

void BM_ChangeTheSort(benchmark::State& state)
{
    TWindowViews views(state.range(0) != 0);
    Open(views.kernel);
    views.Paint();
    bool ascending = true;
    for (auto _ : state) {
        views.tasks->Grid()->sortBy(TaskColumn::Name, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
        views.Paint();
    }
}

void BM_ToggleDone(benchmark::State& state)
{
    TWindowViews views(state.range(0) != 0);
    Open(views.kernel);
    views.Paint();
    for (auto _ : state) {
        // Space on the focused row: the change without the save (a click saves at once).
        views.tasks->Controller()->ToggleDoneAt(TaskCount / 2, false);
        views.Paint();
    }
}

BENCHMARK(BM_KernelLoadAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInTheWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseACategory)->ArgName("notes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeTheSort)->ArgName("notes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToggleDone)->ArgName("notes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
