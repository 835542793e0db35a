// The twelve named date ranges of date conditions (yesterday, this week, next
// year, ...), computed for one day; weeks run Monday to Sunday.
#pragma once

#include "base/DateTime.h"

#include <QString>

#include <array>

namespace TMDateRange {
constexpr int Yesterday = 0, Today = 1, Tomorrow = 2, LastWeek = 3, LastMonth = 4, LastYear = 5,
              ThisWeek = 6, ThisMonth = 7, ThisYear = 8, NextWeek = 9, NextMonth = 10, NextYear = 11;
constexpr int Count = 12;
}  // namespace TMDateRange

// From the first instant of its first day to the last millisecond of its last day.
struct TDateRange {
    TDateTime From = 0;
    TDateTime To = 0;

    // A date (no time of day) inside the range, bounds included.
    bool Holds(TDateTime date) const { return date >= From && date <= To; }
};

// All twelve ranges of one day, computed once so that matching many tasks
// against a named range does no calendar arithmetic.
class TDateRanges {
public:
    explicit TDateRanges(TDateTime today);

    TDateTime Today() const { return m_today; }
    // range must lie in 0..11.
    const TDateRange& Get(int range) const { return m_ranges[static_cast<size_t>(range)]; }

private:
    TDateTime m_today;
    std::array<TDateRange, TMDateRange::Count> m_ranges;
};

// One range for a given day; range must lie in 0..11.
TDateRange DateRangeFor(int range, TDateTime today);

// "Yesterday" .. "Next Year"; empty text for a number outside 0..11.
QString DateRangeCaption(int range);
// The caption of a date condition's option to let tasks without a date pass.
QString EmptyDateCaption();
