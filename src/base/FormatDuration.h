// Effort and time-left texts: "2d 12h 0m", "60h 0m" or "2d 0h".
#pragma once

#include <QString>

namespace DurationMode {
constexpr int DaysHoursMinutes = 0;  // 2d 12h 0m
constexpr int HoursMinutes = 1;      // 60h 0m
constexpr int RoundedDaysHours = 2;  // 2d 0h, rounded to the hour
}  // namespace DurationMode

QString FormatDuration(int mode, double days);

// The mode of the estimated and actual effort texts (the RoundEA option).
int EffortDurationMode();
void SetEffortDurationMode(int mode);
