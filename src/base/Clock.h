// The one source of "now" and "today". Nothing else reads the system clock, so
// tests (and the command-line tool's TARVO_NOW) can fix the time.
#pragma once

#include "base/DateTime.h"

class Clock {
public:
    // Local date and time as a day count.
    static TDateTime Now();
    // Today at 00:00.
    static TDateTime Today();

    // Freeze the clock at a given instant; it stays there until moved or released.
    static void Set(TDateTime now);
    static void Advance(double days);
    // Back to the system clock.
    static void Release();
    static bool IsFixed();
};
