/*
 * Turns typed text into a date or a time without keeping state between calls; even today's date is
 * passed in. A date without letters is cut into groups of digits, which are matched to day, month
 * and year by their order in the locale's format; a date with letters is left to the locale's own
 * parser. A time first loses its AM/PM marker and is then cut into groups the same way. Whatever
 * cannot be read comes back as an invalid QDate or QTime, and the Qt constructors do much of the
 * range checking.
 */
#include "views/editors/DateTimeTyping.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int YearsAheadOfToday = 50;  // a two-digit year lands within 50 years of today
constexpr int MinutesPerHour = 60;
constexpr int HoursPerHalfDay = 12;

const QRegularExpression& NonDigits()
{
    // A whole run of other characters is one separator, so "12 / 25" yields two groups.
    static const QRegularExpression pattern(QStringLiteral("[^0-9]+"));
    return pattern;
}

const QRegularExpression& Letters()
{
    // Here \d matches only ASCII digits, so digits of other scripts count as letters and send a
    // date to the locale's parser.
    static const QRegularExpression pattern(QStringLiteral("[^\\d\\s\\p{P}\\p{S}]"));
    return pattern;
}

// The letters of a date format outside its quoted literal parts.
QString FormatLetters(const QString& format)
{
    // In "d 'de' MMMM" the quoted "de" is skipped; its d would otherwise pass for a day field.
    QString letters;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.isLetter())
            letters += c;
    }
    return letters;
}

// The order of day ('d'), month ('M') and year ('y') in a date format.
std::array<QChar, 3> FieldOrder(const QString& format)
{
    // Each field is placed where its letter first appears: "M/d/yyyy" gives M, d, y and
    // "dd.MM.yyyy" gives d, M, y.
    std::array<QChar, 3> order{};
    int count = 0;
    for (const QChar c : FormatLetters(format)) {
        if (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y'))
            continue;
        if (std::find(order.begin(), order.begin() + count, c) != order.begin() + count)
            continue;
        if (count < 3)
            order[static_cast<size_t>(count++)] = c;
    }
    if (count < 3)  // a format without all three: the international order
        return {QLatin1Char('y'), QLatin1Char('M'), QLatin1Char('d')};
    return order;
}

int FullYear(const QString& digits, const QDate& today)
{
    const int value = digits.toInt();
    if (digits.size() > 2)
        return value;
    // Starts in today's century and shifts by 100 years when outside the window from 49 years back
    // to 50 ahead. In 2026, "76" stays 2076 and "77" becomes 1977; in 2080, "25" starts as 2025
    // and becomes 2125.
    int year = today.year() / 100 * 100 + value;
    if (year > today.year() + YearsAheadOfToday)
        year -= 100;
    else if (year <= today.year() - (100 - YearsAheadOfToday))
        year += 100;
    return year;
}

QDate NumericDate(const QStringList& parts, const QString& format, const QDate& today)
{
    if (parts.size() == 3 && parts[0].size() == 4)  // ISO: year first whatever the locale
        return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    std::array<QChar, 3> order = FieldOrder(format);
    int day = 0;
    int month = 0;
    int year = today.year();
    if (parts.size() == 2) {
        // Day and month in the order the locale gives them; this year.
        int index = 0;
        // The index moves on only for day and month, so the year's place in the format does not
        // matter: "25.12" under d, M, y and "12-25" under y, M, d both read as 25 December.
        for (const QChar field : order) {
            if (field == QLatin1Char('d'))
                day = parts[index++].toInt();
            else if (field == QLatin1Char('M'))
                month = parts[index++].toInt();
        }
    } else if (parts.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            const QChar field = order[static_cast<size_t>(i)];
            if (field == QLatin1Char('d'))
                day = parts[i].toInt();
            else if (field == QLatin1Char('M'))
                month = parts[i].toInt();
            else
                year = FullYear(parts[i], today);
        }
    } else {
        return {};
    }
    for (const QString& part : parts) {
        if (part.size() > 4)
            return {};
    }
    // An impossible day such as February 30 gives an invalid date, so the ranges need no check of
    // their own.
    return QDate(year, month, day);
}

// Removes a trailing AM/PM marker; tells which one it was.
std::optional<bool> TakeMarker(QString& text, const QLocale& locale)
{
    // The caller has already lower-cased the text, so the locale's markers must be lower-cased to
    // match.
    const QString am = locale.amText().toLower();
    const QString pm = locale.pmText().toLower();
    const std::pair<QString, bool> markers[] = {
        {am, false}, {pm, true}, {QStringLiteral("am"), false}, {QStringLiteral("pm"), true},
        {QStringLiteral("a.m."), false}, {QStringLiteral("p.m."), true},
        {QStringLiteral("a"), false}, {QStringLiteral("p"), true}};
    for (const auto& [marker, isPm] : markers) {
        // Every text ends with an empty string, so a locale without markers would otherwise match
        // at once.
        if (marker.isEmpty() || !text.endsWith(marker))
            continue;
        const QString rest = text.left(text.size() - marker.size()).trimmed();
        // A marker counts only right after a number. In "9 pam" the "am" follows a "p", so nothing
        // is removed and ParseTime() refuses the letters left over.
        if (rest.isEmpty() || !rest.back().isDigit())
            continue;
        text = rest;
        return isPm;
    }
    return std::nullopt;
}

}  // namespace

namespace DateTyping {

QString DateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The lookarounds match exactly two y's, so "M/d/yy" becomes "M/d/yyyy" while a year already
    // written "yyyy" is not doubled.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(shortYear, QStringLiteral("yyyy"));
    return format;
}

QString TimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Some locales put seconds or a zone into the short form as well.
    static const QRegularExpression seconds(QStringLiteral("[^hHm\\s]?s+"));
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    // The separator before the seconds goes with them: "HH:mm:ss" becomes "HH:mm", with no colon
    // left dangling.
    format.remove(seconds);
    format.remove(zone);
    return format.trimmed();
}

QDate ParseDate(const QString& text, const QLocale& locale, const QDate& today)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (!trimmed.contains(Letters()))
        return NumericDate(trimmed.split(NonDigits(), Qt::SkipEmptyParts), DateFormat(locale), today);
    // A month spelled out: the locale's own forms.
    for (const QString& format : {DateFormat(locale), locale.dateFormat(QLocale::ShortFormat),
                                  locale.dateFormat(QLocale::LongFormat)}) {
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
}

QTime ParseTime(const QString& text, const QLocale& locale)
{
    QString rest = text.trimmed().toLower();
    if (rest.isEmpty())
        return {};
    // Must run before the letter test, which would refuse the marker itself. No marker means the
    // hour is read on the 24-hour clock.
    const std::optional<bool> pm = TakeMarker(rest, locale);
    if (rest.contains(Letters()))
        return {};
    const QStringList parts = rest.split(NonDigits(), Qt::SkipEmptyParts);
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (parts.size() == 1) {
        const QString& digits = parts[0];
        // One group without separators: up to two digits are an hour, and in longer ones the last
        // two are the minutes. "9" is 9:00, "930" is 9:30 and "1430" is 14:30.
        if (digits.size() <= 2) {
            hour = digits.toInt();
        } else if (digits.size() <= 4) {
            hour = digits.left(digits.size() - 2).toInt();
            minute = digits.right(2).toInt();
        } else {
            return {};
        }
    } else if (parts.size() == 2 || parts.size() == 3) {
        for (const QString& part : parts) {
            if (part.size() > 2)
                return {};
        }
        hour = parts[0].toInt();
        minute = parts[1].toInt();
        if (parts.size() == 3)
            second = parts[2].toInt();
    } else {
        return {};
    }
    if (minute >= MinutesPerHour)
        return {};
    // With a marker only hours 1 to 12 make sense, so "14 pm" is refused. The remainder turns 12
    // into 0 before the half day is added: 12 am is 0, 12 pm is 12 and 2 pm is 14.
    if (pm.has_value()) {
        if (hour < 1 || hour > HoursPerHalfDay)
            return {};
        hour = hour % HoursPerHalfDay + (*pm ? HoursPerHalfDay : 0);
    }
    // An hour above 23 or a second above 59 gives an invalid time here, which the caller takes as
    // unreadable.
    return QTime(hour, minute, second);
}

}  // namespace DateTyping
