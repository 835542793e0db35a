// The category condition of the kernel's working filter as the category tree
// sees it: which categories are chosen, and a choice of a category (with or
// without its subtree) that replaces the choice, or adds to or takes from it.
#pragma once

#include <QString>

class ITMCategory;
class ITMKernel;
class TTMFilterItemField_Array;

class TCategoryFilter {
public:
    explicit TCategoryFilter(ITMKernel* kernel)
        : m_kernel(kernel)
    {
    }

    // The working filter's category condition; none without a kernel or when
    // the filter lacks it (then nothing counts as filtered and choices do nothing).
    TTMFilterItemField_Array* Condition() const;
    bool IsFiltered(const QString& idText) const;
    bool IsEmpty() const;

    // A plain choice replaces the filter by the category (and its subtree unless
    // parentOnly), or clears it when the category is already chosen; adding
    // (Ctrl held) puts the ids into the choice or takes them out of it.
    void Choose(const ITMCategory& category, bool parentOnly, bool adding);
    void Clear();

private:
    ITMKernel* m_kernel;  // not owned
};
