/*
 * Reduces one column over a list of records to a single value in one pass, skipping nulls.
 */
#include "views/grid/GridSummary.h"

#include "views/grid/GridDataSource.h"

QVariant ComputeSummary(const GridDataSource& source, std::span<const int> records, const GridSummaryItem& item)
{
    if (item.kind == GridSummaryKind::None)
        return {};
    // Counts records without reading the column, so nulls are included: 4, null and 8 give a Count
    // of 3, but a Sum of 12 and an Average of 12 / 2 = 6.
    if (item.kind == GridSummaryKind::Count)
        return static_cast<int>(records.size());
    QVariant extreme;
    double sum = 0;
    int count = 0;
    for (int record : records) {
        const QVariant value = source.value(record, item.columnId);
        if (value.isNull())
            continue;
        ++count;
        if (item.kind == GridSummaryKind::Min || item.kind == GridSummaryKind::Max) {
            const int order = extreme.isNull() ? 0 : GridDataSource::compareValues(value, extreme);
            // The first value is taken as it is, and later ones replace it only when strictly
            // better, so the first of equal values stays.
            if (extreme.isNull() || (item.kind == GridSummaryKind::Min ? order < 0 : order > 0))
                extreme = value;
            continue;
        }
        sum += value.toDouble();
    }
    switch (item.kind) {
    case GridSummaryKind::Min:
    case GridSummaryKind::Max:
        return extreme;
    case GridSummaryKind::Sum:
        return sum;
    case GridSummaryKind::Average:
        // Without values the average is empty rather than a division by zero, while the sum is 0.
        return count == 0 ? QVariant() : QVariant(sum / count);
    default:
        return {};
    }
}
