// Every locale-dependent text of a date or time, in one place. The program uses
// the user's locale; tests fix one so that expected texts do not depend on the machine.
#pragma once

#include "base/DateTime.h"

#include <QLocale>
#include <QString>

class DateTexts {
public:
    static void SetLocale(const QLocale& locale);
    static QLocale Locale();

    static QString ShortDateFormat();
    // The locale's long time form without any time-zone part (h:mm:ss and the like).
    static QString LongTimeFormat();

    static QString ShortDate(TDateTime x);
    static QString LongTime(TDateTime x);
    // Short date and long time separated by a blank; the time is left out when it
    // is exactly midnight.
    static QString DefaultDateTime(TDateTime x);
    // Short date followed by " hh:nn".
    static QString ShortDateHourMinute(TDateTime x);
};
