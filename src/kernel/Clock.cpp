#include "kernel/Clock.h"

#include <QDateTime>

#include <optional>

namespace {

std::optional<TDateTime> g_fixed;

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDay = 25569.0;

}  // namespace

TDateTime Clock::Now()
{
    if (g_fixed)
        return *g_fixed;
    // Every setter of a task stamps its modification time, so this is asked
    // millions of times when a large database loads. Converting to local time
    // costs microseconds; the offset from UTC is looked up at most once a second.
    static bool offsetKnown = false;
    static qint64 offsetCheckedAt = 0;
    static qint64 offsetMsecs = 0;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    if (!offsetKnown || utc < offsetCheckedAt || utc - offsetCheckedAt > 1000) {
        offsetKnown = true;
        offsetMsecs = static_cast<qint64>(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
        offsetCheckedAt = utc;
    }
    return kUnixEpochDay + static_cast<double>(utc + offsetMsecs) / DateUtil::MSecsPerDay;
}

TDateTime Clock::Today()
{
    return DateUtil::DateOf(Now());
}

void Clock::Set(TDateTime now)
{
    g_fixed = now;
}

void Clock::Advance(double days)
{
    g_fixed = Now() + days;
}

void Clock::Release()
{
    g_fixed.reset();
}

bool Clock::IsFixed()
{
    return g_fixed.has_value();
}
