// The one reader of the option that says how Estimated Time and Actual Time
// are written (RoundEA: 0 "1d 12h 0m", 1 "In Hours" "36h 0m", 2 rounded
// "1d 12h"): every text of these two fields takes its form from here, the
// to-do page (and so its mail and upload) among them.
#pragma once

#include <QString>

class TTMApplicationPropManager;

namespace EffortTexts {

// The DurationMode the settings choose; a value outside the three (a
// hand-edited file) reads as the default, In Hours.
int Mode(const TTMApplicationPropManager& settings);

}  // namespace EffortTexts
