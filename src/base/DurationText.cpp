#include "base/DurationText.h"

#include <cmath>
#include <limits>

#include <QCoreApplication>

namespace DurationText {

namespace {

constexpr qint64 MinutesPerHour = 60;
constexpr qint64 MinutesPerDay = 1440;
constexpr qint64 MinutesPerWeek = 10080;
// Beyond this a double no longer holds every whole minute exactly; nobody
// estimates work in billions of years, so such text is refused, not rounded.
constexpr double MaxMinutes = 9007199254740992.0;  // 2^53

struct Unit {
    const char* singular;
    const char* plural;
    qint64 minutes;
};

constexpr Unit kUnits[] = {
    {"minute", "minutes", 1},
    {"hour", "hours", MinutesPerHour},
    {"day", "days", MinutesPerDay},
    {"week", "weeks", MinutesPerWeek},
};

// What one unit word stands for, in minutes; unknown words mean minutes.
qint64 UnitMinutes(const QString& word)
{
    if (word.size() == 1) {
        for (const Unit& unit : kUnits) {
            if (word.compare(QLatin1String(unit.singular, 1), Qt::CaseInsensitive) == 0)
                return unit.minutes;
        }
        return 1;
    }
    for (const Unit& unit : kUnits) {
        if (word.compare(QLatin1String(unit.singular), Qt::CaseInsensitive) == 0 ||
            word.compare(QLatin1String(unit.plural), Qt::CaseInsensitive) == 0)
            return unit.minutes;
    }
    return 1;
}

bool IsSeparator(QChar c, const QString& decimalPoint)
{
    return c == QLatin1Char('.') || (decimalPoint.size() == 1 && c == decimalPoint.at(0));
}

// The number at the start of the text (after blanks): digits with at most one
// decimal separator. *end is where it stops; false when there are no digits.
bool LeadingNumber(const QString& text, const QString& decimalPoint, double* value, qsizetype* end)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    QString digits;
    bool seenSeparator = false;
    int digitCount = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
            ++digitCount;
        } else if (!seenSeparator && IsSeparator(c, decimalPoint)) {
            digits.append(QLatin1Char('.'));
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (digitCount == 0)
        return false;
    bool ok = false;
    const double number = digits.toDouble(&ok);
    if (!ok)
        return false;
    *value = negative ? -number : number;
    *end = i;
    return true;
}

// A count of hundredths or tenths as a decimal number without trailing zeros.
QString DecimalText(qint64 whole, qint64 fraction, int places, const QLocale& locale)
{
    QString text = QString::number(whole);
    if (fraction == 0)
        return text;
    QString digits = QString::number(fraction).rightJustified(places, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return text + locale.decimalPoint() + digits;
}

QString WithWord(const QString& number, bool exactlyOne, const char* singular, const char* plural)
{
    return number + QLatin1Char(' ') + QCoreApplication::translate("DurationText", exactlyOne ? singular : plural);
}

}  // namespace

QString InvalidNumberMessage()
{
    return QCoreApplication::translate("DurationText", "You must enter a valid number.");
}

bool ParseMinutes(const QString& text, qint64* minutes, QString* error, const QLocale& locale)
{
    double number = 0;
    qsizetype end = 0;
    if (!LeadingNumber(text, locale.decimalPoint(), &number, &end)) {
        if (error)
            *error = InvalidNumberMessage();
        return false;
    }
    const double total = std::fabs(number * static_cast<double>(UnitMinutes(text.mid(end).trimmed())));
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double rounded = std::nearbyint(total);
    if (!std::isfinite(rounded) || rounded > MaxMinutes) {
        if (error)
            *error = InvalidNumberMessage();
        return false;
    }
    *minutes = static_cast<qint64>(rounded);
    return true;
}

QString FormatMinutes(qint64 minutes, const QLocale& locale)
{
    if (minutes < 0)
        minutes = minutes == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -minutes;
    if (minutes > 0 && minutes % MinutesPerWeek == 0)
        return WithWord(QString::number(minutes / MinutesPerWeek), minutes == MinutesPerWeek,
                        QT_TRANSLATE_NOOP("DurationText", "week"), QT_TRANSLATE_NOOP("DurationText", "weeks"));
    // 72 minutes are five hundredths of a day, so the day count of such a
    // duration has at most two decimals.
    if (minutes >= MinutesPerDay && minutes % 72 == 0) {
        const qint64 hundredths = minutes / 72 * 5;
        return WithWord(DecimalText(hundredths / 100, hundredths % 100, 2, locale), minutes == MinutesPerDay,
                        QT_TRANSLATE_NOOP("DurationText", "day"), QT_TRANSLATE_NOOP("DurationText", "days"));
    }
    // Whole tenths of an hour are 6 minutes each.
    if (minutes < MinutesPerHour || minutes % 6 != 0)
        return WithWord(QString::number(minutes), minutes == 1, QT_TRANSLATE_NOOP("DurationText", "minute"),
                        QT_TRANSLATE_NOOP("DurationText", "minutes"));
    const qint64 tenths = minutes / 6;
    return WithWord(DecimalText(tenths / 10, tenths % 10, 1, locale), minutes == MinutesPerHour,
                    QT_TRANSLATE_NOOP("DurationText", "hour"), QT_TRANSLATE_NOOP("DurationText", "hours"));
}

QString FormatDays(double days, const QLocale& locale)
{
    const double minutes = std::round(days * MinutesPerDay);
    if (!std::isfinite(minutes) || std::fabs(minutes) > MaxMinutes)
        return FormatMinutes(0, locale);
    return FormatMinutes(static_cast<qint64>(minutes), locale);
}

double DaysFromText(const QString& text, const QLocale& locale)
{
    qint64 minutes = 0;
    if (!ParseMinutes(text, &minutes, nullptr, locale))
        return 0;
    return static_cast<double>(minutes) / MinutesPerDay;
}

}  // namespace DurationText
