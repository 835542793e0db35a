// How the kernel scales with the number of tasks: filtering the whole list,
// refreshing every category's counts, deleting a tenth of the tasks,
// duplicating a task, and saving and loading the whole database.
#include "BenchData.h"

#include "filtering/FilterBuilder.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/ScriptedPrompt.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <malloc.h>

namespace {

// Status in {Created, Open}, a name containing "report", due this month.
void SetThreeConditions(TTMFilterManager* filters)
{
    TTMFilterItem* work = filters->GetWorkItem();
    // AddField takes the class name as text, and the static_cast to that class is not checked at
    // run time. The text and the cast must therefore be changed together, here and for the two
    // fields below.
    auto* status = static_cast<TTMFilterItemField_Array*>(
        work->AddField(QStringLiteral("TTMFilterItemField_Array"), QStringLiteral("FStatus")));
    status->AddValue(QStringLiteral("0"), QStringLiteral("Created"));
    status->AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    auto* name = static_cast<TTMFilterItemField_String*>(
        work->AddField(QStringLiteral("TTMFilterItemField_String"), QStringLiteral("FTaskName")));
    // Every name from MakeDatabase ends in "report", so this condition adds the cost of the text
    // test without narrowing the result.
    name->SetText(QStringLiteral("report"));
    auto* due = static_cast<TTMFilterItemField_Date*>(
        work->AddField(QStringLiteral("TTMFilterItemField_Date"), QStringLiteral("FDueDate")));
    due->SetMode(1);
    due->SetRange(7);
    // Matters for this data because MakeDatabase leaves every third task without a due date.
    due->SetIncludeEmpty(true);
}

void BM_FilterAllTasks(benchmark::State& state)
{
    // The database and the filter are set up before the loop and only read in it, so every pass
    // filters the same tasks and the time holds nothing but the filtering.
    auto kernel = MakeDatabase(static_cast<int>(state.range(0)));
    SetThreeConditions(kernel->FilterManager());
    std::size_t accepted = 0;
    for (auto _ : state) {
        // The pass the tool runs: one today, the tasks read ahead.
        accepted = AcceptedTasks(*kernel->FilterManager(), *kernel->Tasks()).size();
        benchmark::DoNotOptimize(accepted);
    }
    // Reports the count of the last pass, which shows how much of the database got through the
    // conditions behind the timing.
    state.counters["accepted"] = static_cast<double>(accepted);
    state.SetComplexityN(state.range(0));
}

void BM_RefreshAllCategoryCounts(benchmark::State& state)
{
    auto kernel = MakeDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state)
        kernel->Categories()->RefreshAllCounts();
    state.SetComplexityN(state.range(0));
}

void BM_DeleteSelectedTenth(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A deletion uses up its database, so each pass needs a new one; building it is kept off
        // the clock because it would otherwise be counted with the deletion.
        state.PauseTiming();
        // Declared before the kernel that gets its address, so that it outlives the kernel on
        // every way out of the pass.
        TScriptedPrompt yes;
        auto kernel = MakeDatabase(n);
        kernel->SetPrompt(&yes);
        QStringList ids;
        // Takes indices 0, 10, 20 and so on, which is 100 ids for 1,000 tasks. They are collected
        // as texts before anything is deleted, since a position in the list may name another task
        // after a deletion.
        for (int i = 0; i < n; i += 10)
            ids.append(kernel->TaskManager()->GetTask(i)->GetIdText());
        state.ResumeTiming();
        kernel->TaskManager()->DeleteSelected(ids);
        state.PauseTiming();
        // Destroyed explicitly while the clock is stopped; left to the end of the scope, the
        // teardown of the remaining tasks would be timed. The clock is then resumed because the
        // next PauseTiming expects it to be running.
        kernel.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_DuplicateTask(benchmark::State& state)
{
    auto kernel = MakeDatabase(static_cast<int>(state.range(0)));
    // The source is taken from the middle of the list. Copies are not removed between passes, so N
    // is the number of tasks at the start and not throughout the measurement.
    ITMTask* source = kernel->TaskManager()->GetTask(kernel->TaskManager()->Count() / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(kernel->TaskManager()->DuplicateTask(source));
    state.SetComplexityN(state.range(0));
}

void BM_SaveDatabase(benchmark::State& state)
{
    // MakeDatabase attaches a memory stream, so the saves measured here involve no disk access.
    auto kernel = MakeDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state)
        kernel->Save();
    state.SetComplexityN(state.range(0));
}

void BM_LoadDatabase(benchmark::State& state)
{
    auto source = MakeDatabase(static_cast<int>(state.range(0)));
    source->Save();
    // The cast relies on MakeDatabase having attached a TMemoryDatabaseStream. The bytes are held
    // in a QByteArray of their own, so they stay valid when the source kernel and its stream are
    // destroyed on the next line.
    const QByteArray bytes = static_cast<TMemoryDatabaseStream*>(source->Stream())->Contents();
    source.reset();
    for (auto _ : state) {
        // Lives for one pass only, so the time includes constructing the kernel and destroying it
        // with all its tasks, besides the load.
        TTMFacade kernel;
        kernel.SetStream(std::make_unique<TMemoryDatabaseStream>(bytes));
        benchmark::DoNotOptimize(kernel.Load(false));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetComplexityN(state.range(0));
}

// Bytes the allocator has handed out and not yet taken back.
double AllocatedBytes()
{
    // glibc counts large blocks obtained through mmap apart from those in its arenas, so both
    // figures are needed. mallinfo2 has size_t fields, which do not wrap at 2 GiB as the int
    // fields of mallinfo can.
    return static_cast<double>(mallinfo2().uordblks) + static_cast<double>(mallinfo2().hblkhd);
}

void BM_MemoryOfALoadedDatabase(benchmark::State& state)
{
    auto source = MakeDatabase(static_cast<int>(state.range(0)));
    source->Save();
    const QByteArray bytes = static_cast<TMemoryDatabaseStream*>(source->Stream())->Contents();
    source.reset();
    double allocated = 0;
    for (auto _ : state) {
        // Read before the kernel is created, so the difference covers the facade itself as well as
        // what the load allocates.
        const double before = AllocatedBytes();
        auto kernel = std::make_unique<TTMFacade>();
        // The stream shares the file's bytes with `bytes`: they are not counted.
        kernel->SetStream(std::make_unique<TMemoryDatabaseStream>(bytes));
        kernel->Load(false);
        // Must be read while the kernel is still alive: it is freed at the end of the pass.
        allocated = AllocatedBytes() - before;
        benchmark::DoNotOptimize(kernel.get());
    }
    state.counters["MiB"] = allocated / (1024.0 * 1024.0);
    // Spreads everything the kernel holds, categories included, over the tasks. An increase of
    // 104,857,600 bytes for 100,000 tasks would show as 100 MiB and about 1,049 bytes per task.
    state.counters["bytes/task"] = allocated / static_cast<double>(state.range(0));
    // The size of the object alone, without what its members allocate on the heap, for comparison
    // with the figure above.
    state.counters["sizeof task"] = sizeof(TTMTask);
}


}  // namespace

// A million tasks shows whether the pass stays linear once the tasks no longer fit any cache.
BENCHMARK(BM_FilterAllTasks)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RefreshAllCategoryCounts)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DeleteSelectedTenth)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DuplicateTask)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDatabase)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadDatabase)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
// The counters are the result here, not the time, so one pass is enough.
BENCHMARK(BM_MemoryOfALoadedDatabase)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Created first and kept until main returns, so that an application object exists throughout
    // the benchmarks. This is why main is written out instead of using BENCHMARK_MAIN.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
