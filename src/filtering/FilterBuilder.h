// Turns the conditions a user picks (on the filter panel, in the category tree
// or on the command line) into the working filter's conditions, so that every
// front end filters the same way.
#pragma once

#include "base/DateTime.h"
#include "kernel/TaskCodes.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class ITMCategory;
class ITMCategoryManager;
class ITMTask;
class TTMFilterItem;
class TTMFilterManager;
class TTMTaskManager;

class TFilterBuilder {
public:
    explicit TFilterBuilder(TTMFilterManager& filters);

    // Drops every condition, the category tree's included: a filter left in
    // the file by an earlier session does not apply.
    void Reset();
    // The preset named exactly so, else the first named so in any letter case;
    // -1 when none is.
    int FindPreset(const QString& name) const;
    // The preset's conditions become the working filter's.
    void ApplyPreset(int index);

    // Each of the following replaces whatever a preset said about its field.
    void SetStatuses(const std::vector<TaskStatus>& codes);
    void SetPriorities(const std::vector<TaskPriority>& codes);
    // Tasks whose name contains the text.
    void SetNameText(const QString& text);
    void SetDone(bool done);
    // One of the named ranges of dates (TMDateRange).
    void SetDueRange(int range);
    void SetDueBefore(TDateTime instant);
    // A category chosen in the tree: itself and its whole subtree.
    void SetCategory(const ITMCategory& category, const ITMCategoryManager& categories);

    // Tells the filter's listeners that the working filter changed.
    void Finish();

    // The smallest id the tree's condition holds: the category chosen in the
    // tree or one of its subcategories; empty when it holds none.
    static QString ChosenCategoryId(const TTMFilterManager& filters);

private:
    TTMFilterManager& m_filters;
    TTMFilterItem& m_work;
};

// The named date range whose caption is the text, ignoring letter case,
// blanks, hyphens and underscores; -1 when none is.
int DateRangeByCaption(const QString& text);

// The tasks, in list order, that the working filter accepts.
std::vector<ITMTask*> AcceptedTasks(TTMFilterManager& filters, const TTMTaskManager& tasks);
