#include "base/FormatDuration.h"

#include <QCoreApplication>

#include <atomic>
#include <cmath>

namespace {

// Set by the options on the UI thread, safe to read from any thread.
std::atomic<int> g_effortMode{DurationMode::DaysHoursMinutes};

struct Parts {
    long long days;
    int hours;
    int minutes;
};

// Whole days and the hours and minutes of the rest. The value is first rounded to
// the millisecond, as date-times are decoded, so that a binary fraction such as
// 0.041666 (one hour) is not shown as 59 minutes; seconds are then dropped.
Parts Split(double days)
{
    const long long totalMinutes = std::llround(days * 86400000.0) / 60000;
    return {totalMinutes / 1440, static_cast<int>(totalMinutes % 1440 / 60),
            static_cast<int>(totalMinutes % 60)};
}

}  // namespace

QString FormatDuration(int mode, double days)
{
    if (days < 0)
        return QLatin1Char('-') + FormatDuration(mode, -days);

    if (mode == DurationMode::RoundedDaysHours) {
        const long long totalHours = static_cast<long long>(std::floor(days * 24.0 + 0.5));
        return QCoreApplication::translate("FormatDuration", "%1d %2h").arg(totalHours / 24).arg(totalHours % 24);
    }
    const Parts p = Split(days);
    if (mode == DurationMode::HoursMinutes)
        return QCoreApplication::translate("FormatDuration", "%1h %2m").arg(p.hours + 24 * p.days).arg(p.minutes);

    QString text;
    if (p.days > 0)
        text += QCoreApplication::translate("FormatDuration", "%1d").arg(p.days);
    if (p.hours >= 1)
        text += QCoreApplication::translate("FormatDuration", " %1h").arg(p.hours);
    text += QCoreApplication::translate("FormatDuration", " %1m").arg(p.minutes);
    return text;
}

int EffortDurationMode()
{
    return g_effortMode;
}

void SetEffortDurationMode(int mode)
{
    g_effortMode = mode;
}
