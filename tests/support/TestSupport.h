// Helpers shared by all test programs.
#pragma once

#include "base/Clock.h"
#include "base/DateTime.h"

#include <QByteArray>
#include <QString>

namespace testing_support {

// The instant every test starts at unless it moves the clock.
TDateTime DefaultNow();

// Shorthand for a local date-time.
inline TDateTime Dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateUtil::EncodeDateTime(y, m, d, h, mi, s);
}

// Sets the clock for one scope and puts the default back afterwards.
class ClockScope {
public:
    explicit ClockScope(TDateTime now) { Clock::Set(now); }
    ~ClockScope() { Clock::Set(DefaultNow()); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;
};

// "03 00 00 00 61 62 63" → bytes.
QByteArray Hex(const char* spaced);
// bytes → "03 00 00 00 61 62 63".
QString ToHex(const QByteArray& bytes);

}  // namespace testing_support
