/*
 * Writes date-times as fixed-width text and reads them back more leniently. Parse walks one
 * position through the trimmed text with small readers that each consume what they match, and the
 * first mismatch ends it with false. Both Format overloads meet in the one taking a date and a
 * time, which gives an empty text for what the format can't hold.
 */
#include "exchange/CSVDate.h"

#include "base/Clock.h"

#include <cmath>

namespace CSVDate {

namespace {

// Reads between minDigits and maxDigits decimal digits at *pos.
bool ReadNumber(const QString& text, qsizetype* pos, int minDigits, int maxDigits, int* value)
{
    int digits = 0;
    int number = 0;
    // Stopping at maxDigits leaves a surplus digit for the next separator check to refuse: in
    // "2024-123-01" the month reads as 12, then "3" is not "-".
    while (*pos < text.size() && digits < maxDigits) {
        const char16_t c = text.at(*pos).unicode();
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c - u'0');
        ++digits;
        ++*pos;
    }
    *value = number;
    return digits >= minDigits;
}

bool ReadChar(const QString& text, qsizetype* pos, char16_t expected)
{
    if (*pos >= text.size() || text.at(*pos).unicode() != expected)
        return false;
    ++*pos;
    return true;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The years that four digits can hold.
bool FitsFourDigits(const QDate& date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

}  // namespace

QString Format(const QDate& date, const QTime& time)
{
    // Years 1 to 9999 keep the year at exactly four digits, the only width Parse accepts.
    if (!FitsFourDigits(date) || !time.isValid())
        return QString();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute(), time.second());
}

QString Format(TDateTime value)
{
    // A value beyond the years of the format (a damaged one) is written empty,
    // which reads back as the import's "now".
    if (!std::isfinite(value) || std::fabs(value) > 1.0e7)
        return QString();
    return Format(DateUtil::ToQDate(value), DateUtil::ToQTime(value));
}

bool Parse(const QString& text, QDate* date, QTime* time)
{
    const QString body = text.trimmed();
    qsizetype pos = 0;

    int year = 0, month = 0, day = 0;
    if (!ReadNumber(body, &pos, 4, 4, &year) || !ReadChar(body, &pos, u'-') ||
        !ReadNumber(body, &pos, 1, 2, &month) || !ReadChar(body, &pos, u'-') || !ReadNumber(body, &pos, 1, 2, &day))
        return false;
    int hour = 0, minute = 0, second = 0;
    // A text that ends after the day keeps the zeros above, so "2024-3-5" means midnight.
    if (pos < body.size()) {
        // Blanks part date and time in our files, a "T" in ISO 8601 ones.
        if (body.at(pos) == QLatin1Char('T')) {
            ++pos;
        } else {
            if (!IsBlank(body.at(pos)))
                return false;
            while (pos < body.size() && IsBlank(body.at(pos)))
                ++pos;
        }
        if (!ReadNumber(body, &pos, 1, 2, &hour) || !ReadChar(body, &pos, u':') ||
            !ReadNumber(body, &pos, 1, 2, &minute))
            return false;
        // Anything after the minutes must be a colon and seconds: "9:05" passes with second 0,
        // "9:05:" fails.
        if (pos < body.size() && (!ReadChar(body, &pos, u':') || !ReadNumber(body, &pos, 1, 2, &second)))
            return false;
        // Fractions and zone marks are refused here, as in "09:05:00Z".
        if (pos != body.size())
            return false;
    }
    // The digits may still name no real day, such as 2023-02-29. The outputs are assigned only
    // after both checks, so a failed parse leaves the caller's values alone.
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    if (!d.isValid() || !t.isValid())
        return false;
    *date = d;
    *time = t;
    return true;
}

TDateTime ParseOrNow(const QString& text)
{
    QDate date;
    QTime time;
    if (!Parse(text, &date, &time))
        return Clock::Now();
    return DateUtil::FromDateAndTime(date, time);
}

}  // namespace CSVDate
