// Summaries of a column over a run of records (the footer and group rows):
// count, sum, minimum, maximum and average, skipping Null values.
#pragma once

#include "views/grid/GridColumn.h"

#include <QVariant>

#include <span>

class GridDataSource;

struct GridSummaryItem {
    int columnId = 0;
    GridSummaryKind kind = GridSummaryKind::None;

    bool operator==(const GridSummaryItem&) const = default;
};

// The value of a summary over the given records: an int for Count, a double for
// Sum and Average, the extreme value itself for Min and Max; Null when there is
// nothing to summarise.
QVariant ComputeSummary(const GridDataSource& source, std::span<const int> records, const GridSummaryItem& item);
