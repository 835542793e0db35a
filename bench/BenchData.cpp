/*
 * Fills an in-memory kernel with a two-level category tree and then with tasks whose values are
 * computed from their index, so no random source is involved. Due dates are the exception: they
 * count from today's date, so data built on another day differs in them.
 */
#include "BenchData.h"

#include "base/Clock.h"
#include "kernel/ITMCategory.h"
#include "kernel/TTMTaskManager.h"

#include <vector>

std::unique_ptr<TTMFacade> MakeDatabase(int taskCount)
{
    auto kernel = std::make_unique<TTMFacade>();
    kernel->SetStream(std::make_unique<TMemoryDatabaseStream>());
    TKernelBatch batch(kernel.get());
    ITMCategory* root = kernel->CategoryManager()->Root();
    std::vector<ITMCategory*> categories;
    for (int top = 0; top < 100; ++top) {
        ITMCategory* parent = root->AddChild();
        parent->SetName(QStringLiteral("Project %1").arg(top));
        categories.push_back(parent);
        for (int sub = 0; sub < 9; ++sub) {
            ITMCategory* child = parent->AddChild();
            child->SetName(QStringLiteral("Area %1.%2").arg(top).arg(sub));
            categories.push_back(child);
        }
    }
    const TDateTime today = Clock::Today();
    ITMTaskManager* tasks = kernel->TaskManager();
    for (int i = 0; i < taskCount; ++i) {
        ITMTask* t = tasks->NewTask();
        t->SetName(QStringLiteral("Task %1 review the quarterly report").arg(i));
        t->SetCategory(categories[static_cast<size_t>(i * 7919) % categories.size()]);
        t->SetPriority(TaskCodes::PriorityFromByte(static_cast<quint8>(i % 6)));
        // Status moves on once in six tasks while priority moves on with each, so 36 successive
        // tasks cover every pair: task 13 gets priority byte 1 and status byte 2.
        t->SetStatus(TaskCodes::StatusFromByte(static_cast<quint8>((i / 6) % 6)));
        if (i % 3 != 0) {
            t->SetHasDueDate(true);
            // Multiples of 3 were left out above, so the offset runs from -29 to +29 days and is
            // never 0; 0.375 of a day is 09:00. Task 31 is due tomorrow.
            t->SetDueDate(today + (i % 60) - 30 + 0.375);
        }
        if (i % 5 == 0)
            t->SetNotePlainText({QStringLiteral("Notes for task %1").arg(i), QStringLiteral("second line")});
        if (i % 50 == 0)
            t->SetRecurrenceKind(1);
    }
    return kernel;
}
