// The dates and times users type on the command line, read the same way by
// every command: "yyyy-mm-dd [hh:mm]", "now", "today", "tomorrow",
// "yesterday", a weekday name (the next such day, never today), or a count of
// days or weeks from today ("+3d", "+2w", "-1d"); each day form may be
// followed by a time of day ("tomorrow 09:30"), and means 00:00 without one.
// "Today" is the tool's clock (TARVO_NOW when set), in the system's time zone.
#pragma once

#include "base/DateTime.h"

#include <QString>

#include <optional>

namespace DateArguments {

// The date-time the text names; none when it names none.
std::optional<TDateTime> Read(const QString& text, TDateTime now);
// Read at the tool's clock; raises a usage error naming the option (without
// its dashes) and the accepted forms when the text names no date.
TDateTime Parse(const QString& text, const QString& option);

// How the tool writes a date-time for people: "yyyy-mm-dd hh:mm" in every
// locale.
QString Text(TDateTime value);

// The forms Parse accepts, for help texts.
QString FormsText();

}  // namespace DateArguments
