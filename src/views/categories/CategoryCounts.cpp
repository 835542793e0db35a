/*
 * Keeps one flag between calls: Refresh either counts the kernel's own manager in one pass or
 * leaves the counting to each later Of call.
 */
#include "views/categories/CategoryCounts.h"

#include "kernel/TMCategory.h"

void TCategoryCounts::Refresh(ITMCategoryManager* manager)
{
    ++m_passes;
    auto* kernelManager = dynamic_cast<TTMCategoryManager*>(manager);
    m_onePass = kernelManager != nullptr;
    if (kernelManager)
        kernelManager->RefreshAllCounts();
}

TCategoryCount TCategoryCounts::Of(ITMCategory* category) const
{
    if (!category)
        return {};
    if (m_onePass) {
        // A node of another class falls through and is counted on its own.
        if (const auto* node = dynamic_cast<const TTMCategory*>(category))
            return {node->NotDoneCount(), node->TotalCount()};
    }
    // CountTasks stores the not-done count it finds on the way.
    const qint32 total = category->CountTasks();
    return {category->NotDoneCount(), total};
}
