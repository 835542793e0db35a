// What every fuzz target shares: a fixed clock and locale, so that a crash
// found once reproduces on any machine, and a check that aborts loudly.
#pragma once

#include "base/Clock.h"
#include "base/DateTexts.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace fuzz_support {

inline void FixEnvironment()
{
    Clock::Set(DateUtil::EncodeDateTime(2024, 5, 15, 10, 30));
    DateTexts::SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A broken promise of the code under test: report it as a crash.
inline void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz_support
