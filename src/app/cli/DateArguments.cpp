/*
 * Turns typed text into a date-time by splitting it into a day word and an optional time, reading
 * each on its own and joining them. ReadDay tries the fixed words first, then weekdays, offsets
 * and finally a written date. Text that cannot be read travels up as an empty optional through
 * Read, and Parse, which supplies the clock's time, turns that into a usage error.
 */
#include "cli/DateArguments.h"

#include "base/Clock.h"
#include "cli/CliError.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace DateArguments {

namespace {

constexpr int kDaysPerWeek = 7;
// Far enough for any plan, near enough that the day count stays a date.
constexpr int kMaxOffsetDays = 100 * 366;

// Monday first, as QDate::dayOfWeek counts.
constexpr std::array<const char*, kDaysPerWeek> kWeekdays = {"monday", "tuesday", "wednesday", "thursday",
                                                             "friday", "saturday", "sunday"};
constexpr int kWeekdayAbbreviation = 3;

// An empty result, not midnight, marks unreadable text, so that Read can tell a bad time from
// "0:00".
std::optional<QTime> ReadTime(const QString& text)
{
    for (const char* format : {"H:mm", "HH:mm"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// Gives 1 for Monday to 7 for Sunday, or 0 for no weekday, which ReadDay tests as false. Any
// beginning of three letters or more will do ("thu", "thurs"); fewer could fit two days, as "t"
// does.
int WeekdayOf(const QString& word)
{
    if (word.size() < kWeekdayAbbreviation)
        return 0;
    for (int i = 0; i < kDaysPerWeek; ++i) {
        if (QLatin1String(kWeekdays.at(i)).startsWith(word))
            return i + 1;
    }
    return 0;
}

// The day a word names, counted from today; none when it names none.
std::optional<QDate> ReadDay(const QString& word, const QDate& today)
{
    if (word == QLatin1String("today"))
        return today;
    if (word == QLatin1String("tomorrow"))
        return today.addDays(1);
    if (word == QLatin1String("yesterday"))
        return today.addDays(-1);
    if (const int weekday = WeekdayOf(word)) {
        // On a Wednesday (3), "mon" (1) gives (1 - 3 + 7) % 7 = 5 days ahead. "wed" gives 0, which
        // becomes 7.
        int ahead = (weekday - today.dayOfWeek() + kDaysPerWeek) % kDaysPerWeek;
        if (ahead == 0)
            ahead = kDaysPerWeek;
        return today.addDays(ahead);
    }
    // Six digits at most keep the multiplication below within an int: 999999 weeks are 6999993
    // days. The range check can therefore come after it.
    static const QRegularExpression offset(QStringLiteral("^([+-])(\\d{1,6})([dw])$"));
    if (const QRegularExpressionMatch match = offset.match(word); match.hasMatch()) {
        int days = match.captured(2).toInt() * (match.captured(3) == QLatin1String("w") ? kDaysPerWeek : 1);
        if (days > kMaxOffsetDays)
            return std::nullopt;
        if (match.captured(1) == QLatin1String("-"))
            days = -days;
        return today.addDays(days);
    }
    const QDate date = QDate::fromString(word, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return date;
    return std::nullopt;
}

}  // namespace

std::optional<TDateTime> Read(const QString& text, TDateTime now)
{
    // Lower-casing here lets the helpers compare with lower-case words only, and skipping empty
    // parts allows several spaces between day and time. Blank text leaves no words.
    const QStringList words = text.trimmed().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2)
        return std::nullopt;
    // The one form that keeps the current time of day. With a time after it, "now" goes on to
    // ReadDay, which does not know it, and the text is refused.
    if (words.size() == 1 && words.first() == QLatin1String("now"))
        return now;
    const std::optional<QDate> day = ReadDay(words.first(), DateUtil::ToQDate(now));
    if (!day)
        return std::nullopt;
    QTime time(0, 0);
    if (words.size() == 2) {
        const std::optional<QTime> given = ReadTime(words.at(1));
        if (!given)
            return std::nullopt;
        time = *given;
    }
    return DateUtil::FromDateAndTime(*day, time);
}

TDateTime Parse(const QString& text, const QString& option)
{
    if (const std::optional<TDateTime> value = Read(text, Clock::Now()))
        return *value;
    // All three texts go into one arg call, so a "%1" that the user typed is not taken for a
    // placeholder.
    throw UsageError(QCoreApplication::translate("DateArguments", "--%1: '%2' is not a date; use %3.")
                         .arg(option, text, FormsText()));
}

QString Text(TDateTime value)
{
    return DateUtil::MinuteText(value);
}

QString FormsText()
{
    return QCoreApplication::translate("DateArguments",
                                       "yyyy-mm-dd, today, tomorrow, yesterday, a weekday (mon..sun), +3d, +2w or "
                                       "now, each but now with an optional time hh:mm");
}

}  // namespace DateArguments
