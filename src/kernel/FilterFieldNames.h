// The names under which task fields are filtered. They are stored with the
// filters in the database, so they never change and are never translated.
// Constant views, so that other constants may be made from them in any order.
#pragma once

#include <QLatin1StringView>

namespace FilterFieldName {
constexpr QLatin1StringView Done{"FDone"};
constexpr QLatin1StringView Status{"FStatus"};
constexpr QLatin1StringView Priority{"FPriority"};
constexpr QLatin1StringView Assignment{"FAssignment"};
constexpr QLatin1StringView TaskName{"FTaskName"};
constexpr QLatin1StringView DueDate{"FDueDate"};
constexpr QLatin1StringView DateCreated{"FDateCreated"};
constexpr QLatin1StringView DateModified{"FDateModified"};
constexpr QLatin1StringView DateOpened{"FDateOpened"};
// Spelt so in every file ever written.
constexpr QLatin1StringView DateCompleted{"FDateCompletted"};
constexpr QLatin1StringView Category{"FCategory"};
}  // namespace FilterFieldName
