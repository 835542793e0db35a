// The drop-down filters of the task grid's column headers. They do not filter
// the grid themselves: each pick becomes a condition of the kernel's working
// filter, so that the filter panel, the presets and the grid agree.
#pragma once

#include <QString>

#include <vector>

class ITMKernel;

struct TColumnFilterEntry {
    QString value;  // "-1" for "(All)"
    QString text;
};

class TTaskColumnFilter {
public:
    static constexpr const char* AllValue = "-1";

    explicit TTaskColumnFilter(ITMKernel* kernel);

    // The columns with a drop-down.
    static bool HasDropDown(int columnId);
    // "(All)" first, then what the column may still be filtered by.
    std::vector<TColumnFilterEntry> Entries(int columnId) const;
    // Applies a picked entry to the working filter inside one update and
    // announces the change once.
    void Pick(int columnId, const TColumnFilterEntry& entry) const;

private:
    ITMKernel* m_kernel;  // not owned
};
