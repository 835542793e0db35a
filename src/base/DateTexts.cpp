/*
 * Formats day counts as text through one shared locale, so a SetLocale call changes what later
 * calls return.
 */
#include "base/DateTexts.h"

#include <QRegularExpression>

namespace {

QLocale& CurrentLocale()
{
    static QLocale locale;
    return locale;
}

}  // namespace

void DateTexts::SetLocale(const QLocale& locale)
{
    CurrentLocale() = locale;
}

QLocale DateTexts::Locale()
{
    return CurrentLocale();
}

QString DateTexts::ShortDateFormat()
{
    return CurrentLocale().dateFormat(QLocale::ShortFormat);
}

QString DateTexts::LongTimeFormat()
{
    // Qt's long form names the time zone ("t"); the program never shows one.
    QString format = CurrentLocale().timeFormat(QLocale::LongFormat);
    // Drops a run of t at either end or between blanks, so "h:mm:ss AP t" becomes "h:mm:ss AP".
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*$|^\\s*t+\\s*|\\s+t+(?=\\s)"));
    format.remove(zone);
    return format.trimmed();
}

QString DateTexts::ShortDate(TDateTime x)
{
    return CurrentLocale().toString(DateUtil::ToQDate(x), ShortDateFormat());
}

QString DateTexts::LongTime(TDateTime x)
{
    return CurrentLocale().toString(DateUtil::ToQTime(x), LongTimeFormat());
}

QString DateTexts::DefaultDateTime(TDateTime x)
{
    const QString date = ShortDate(x);
    // The time is rounded to the millisecond, as in ShortDate, so 1.9999999999 gives the date of
    // day 2 alone.
    if (DateUtil::ToQTime(x).msecsSinceStartOfDay() == 0)
        return date;
    return date + QLatin1Char(' ') + LongTime(x);
}

QString DateTexts::ShortDateHourMinute(TDateTime x)
{
    // Without an AM/PM marker hh runs from 00 to 23, whatever the locale.
    return ShortDate(x) + QLatin1Char(' ') + DateUtil::ToQTime(x).toString(QStringLiteral("hh:mm"));
}
