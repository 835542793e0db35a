// The task counts a category tree shows: all categories counted at once, then
// read per node. The kernel's own manager counts in one pass over the tasks;
// any other manager is asked category by category.
#pragma once

#include <QtGlobal>

class ITMCategory;
class ITMCategoryManager;

struct TCategoryCount {
    qint32 notDone = 0;
    qint32 total = 0;
};

class TCategoryCounts {
public:
    // Counts every category of the manager; afterwards Of() reads the results.
    void Refresh(ITMCategoryManager* manager);
    TCategoryCount Of(ITMCategory* category) const;
    // How many counting passes ran so far.
    int Passes() const { return m_passes; }

private:
    bool m_onePass = false;  // the last refresh counted every category at once
    int m_passes = 0;
};
