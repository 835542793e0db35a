#include "base/Clock.h"

#include <QDateTime>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The fixed instant, or NaN while the system clock is used. One atomic value,
// so that a transfer thread stamping its log reads a whole instant.
std::atomic<TDateTime> g_fixed{std::numeric_limits<TDateTime>::quiet_NaN()};

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDay = 25569.0;

}  // namespace

TDateTime Clock::Now()
{
    const TDateTime fixed = g_fixed.load();
    if (!std::isnan(fixed))
        return fixed;
    // Every setter of a task stamps its modification time, so this is asked
    // millions of times when a large database loads. Converting to local time
    // costs microseconds; the offset from UTC is looked up at most once a second
    // (per thread, so that threads share nothing here).
    thread_local bool offsetKnown = false;
    thread_local qint64 offsetCheckedAt = 0;
    thread_local qint64 offsetMsecs = 0;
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
    g_fixed = std::numeric_limits<TDateTime>::quiet_NaN();
}

bool Clock::IsFixed()
{
    return !std::isnan(g_fixed.load());
}
