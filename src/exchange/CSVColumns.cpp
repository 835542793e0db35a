/*
 * Translates column codes to CSV header names and back through one table indexed by the code, so a
 * name's position there must equal its enum value.
 */
#include "exchange/CSVColumns.h"

#include <array>

namespace CSVColumn {

namespace {

// In code order; the spelling is the file format's and stays as it is.
constexpr std::array<const char*, Count> kHeaderNames = {
    "id",          "name",         "priority",        "due_date",      "estimated_time", "actual_time",
    "done",        "category",     "reminder_datetime", "reminder_file", "complete",     "daysLeft",
    "status",      "reminder_msgbox", "link_file",    "note",          "note_rtf",       "date_created",
    "date_opened", "date_modified", "date_completed",
};

}  // namespace

QString HeaderName(int code)
{
    // Unknown (-1) and codes from 21 up give an empty name instead of an index outside the table.
    if (code < 0 || code >= Count)
        return QString();
    return QString::fromLatin1(kHeaderNames[static_cast<size_t>(code)]);
}

Code FromHeaderName(const QString& name)
{
    // Header " DAYSLEFT " is trimmed, matches "daysLeft" at index 11 and returns DaysLeft.
    const QString trimmed = name.trimmed();
    for (int code = 0; code < Count; ++code) {
        if (trimmed.compare(QLatin1String(kHeaderNames[static_cast<size_t>(code)]), Qt::CaseInsensitive) == 0)
            return static_cast<Code>(code);
    }
    return Unknown;
}

}  // namespace CSVColumn
