#include "kernel/Clock.h"

#include <QDateTime>

#include <optional>

namespace {
std::optional<TDateTime> g_fixed;
}

TDateTime Clock::Now()
{
    if (g_fixed)
        return *g_fixed;
    return DateUtil::FromQDateTime(QDateTime::currentDateTime());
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
