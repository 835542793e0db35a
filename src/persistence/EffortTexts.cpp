/*
 * Passes on the stored RoundEA number only when it is one of three known duration modes, so
 * callers need no check of their own.
 */
#include "persistence/EffortTexts.h"

#include "base/FormatDuration.h"
#include "persistence/TMApplicationPropManager.h"

namespace EffortTexts {

int Mode(const TTMApplicationPropManager& settings)
{
    const int mode = settings.RoundEA();
    switch (mode) {
    case DurationMode::DaysHoursMinutes:
    case DurationMode::HoursMinutes:
    case DurationMode::RoundedDaysHours:
        return mode;
    default:
        return DurationMode::HoursMinutes;
    }
}

}  // namespace EffortTexts
