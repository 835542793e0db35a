/*
 * Turns the repeat options of a command line into changes to the recurrence rule of a task draft.
 * Read judges the options among themselves and fills a TRequest without seeing the task. Apply
 * then picks the rule in the draft, resets it when the kind changes, and lets ApplyKindFields and
 * ApplyEnd write the requested fields over it. The finished rule goes through Check last, so a
 * draft is left partly changed when Apply throws.
 */
#include "cli/RecurrenceArgs.h"

#include "base/Clock.h"
#include "base/DurationText.h"
#include "cli/CliError.h"
#include "cli/DateArguments.h"
#include "document/TaskDraft.h"
#include "recurrence/RuleChecks.h"
#include "recurrence/TMRecurrenceRules.h"

#include <QCoreApplication>

#include <array>

namespace RecurrenceArgs {

namespace {

// Names without the leading dashes: Options declares them, Read looks them up, and the messages
// put the dashes in front.
const QString kRepeat = QStringLiteral("repeat");
const QString kEvery = QStringLiteral("every");
const QString kOn = QStringLiteral("on");
const QString kDay = QStringLiteral("day");
const QString kWeekOfMonth = QStringLiteral("week-of-month");
const QString kMonths = QStringLiteral("months");
const QString kUntil = QStringLiteral("until");
const QString kTimes = QStringLiteral("times");
const QString kNoEnd = QStringLiteral("no-end");
const QString kNoRepeat = QStringLiteral("no-repeat");

// The bounds of the wizard's boxes.
constexpr qint32 kMaxInterval = 1000000;
constexpr qint32 kMaxOccurrences = 100000;
constexpr qint32 kLastDayOfMonth = 31;
constexpr int kMinutesPerHour = 60;

QString Tr(const char* text)
{
    return QCoreApplication::translate("RecurrenceArgs", text);
}

struct TKindName {
    const char* name;
    quint8 kind;
};

// The order matters for one kind: KindName returns the first match, so "yearly" must precede
// "annually" to be the word shown, while ReadKind accepts both.
constexpr std::array<TKindName, 6> kKindNames = {{{"hourly", RuleKind::Hourly},
                                                  {"daily", RuleKind::Daily},
                                                  {"weekly", RuleKind::Weekly},
                                                  {"monthly", RuleKind::Monthly},
                                                  {"yearly", RuleKind::Annually},
                                                  {"annually", RuleKind::Annually}}};

// A kind that is not in the table reads as "once".
QString KindName(quint8 kind)
{
    for (const TKindName& entry : kKindNames) {
        if (entry.kind == kind)
            return QLatin1String(entry.name);
    }
    return QStringLiteral("once");
}

// Case and outer blanks are ignored, but the word must be complete; unlike the lists of ReadSet,
// no short forms are taken.
quint8 ReadKind(const QString& text)
{
    const QString key = text.trimmed().toLower();
    for (const TKindName& entry : kKindNames) {
        if (key == QLatin1String(entry.name))
            return entry.kind;
    }
    throw UsageError(Tr("--repeat: unknown kind '%1'; use hourly, daily, weekly, monthly or yearly.").arg(text));
}

// A set of members 1..names.size() from a list such as "mon,wed": each item
// is a member's English name, its first three letters, or its number.
template <typename Set, size_t N>
Set ReadSet(const QString& text, const QString& option, const std::array<const char*, N>& names)
{
    // Member n is bit n and bit 0 stays unused, so "mon,wed" gives 2 + 8 = 10. Set needs one bit
    // more than there are names: days reach bit 7 and fit quint8, months reach bit 12 and need
    // quint16.
    Set set = 0;
    // Skipping empty parts forgives "mon,,wed"; a part of blanks only is not empty here and ends
    // as an unknown item.
    const QStringList items = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : items) {
        const QString item = raw.trimmed().toLower();
        int member = 0;
        bool isNumber = false;
        const int number = item.toInt(&isNumber);
        // A number outside the range leaves member at 0 and is then tried as a name, where "9"
        // matches no day and is refused.
        if (isNumber && number >= 1 && number <= static_cast<int>(N))
            member = number;
        for (size_t i = 0; member == 0 && i < N; ++i) {
            const QString name = QLatin1String(names[i]);
            // Longer beginnings such as "thurs" match as well. Three letters are the least that
            // tell the names of each table apart: "ju" would fit both june and july.
            if (item == name || (item.size() >= 3 && name.startsWith(item)))
                member = static_cast<int>(i) + 1;
        }
        if (member == 0)
            throw UsageError(Tr("--%1: unknown item '%2'; use %3.")
                                 .arg(option, raw.trimmed(), QStringList(names.begin(), names.end()).join(QStringLiteral(", "))));
        // Setting a bit twice changes nothing, so "mon,1" is simply Monday.
        set |= static_cast<Set>(1u << member);
    }
    // Reached when the text is empty or holds nothing but commas.
    if (set == 0)
        throw UsageError(Tr("--%1: the list is empty.").arg(option));
    return set;
}

constexpr std::array<const char*, 7> kDayNames = {"monday", "tuesday", "wednesday", "thursday",
                                                 "friday", "saturday", "sunday"};
constexpr std::array<const char*, 12> kMonthNames = {"january", "february", "march",     "april",
                                                    "may",     "june",     "july",      "august",
                                                    "september", "october", "november", "december"};
constexpr std::array<const char*, 5> kWeekNames = {"1st", "2nd", "3rd", "4th", "last"};

// Both bounds are allowed values. The text is parsed with 64 bits and compared before the cast, so
// 3000000000 is refused as out of range instead of wrapping into a valid number.
qint32 ReadNumber(const QString& text, const QString& option, qint32 low, qint32 high)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // The typed text is filled in last, so a percent sign with a digit in it cannot be taken for a
    // placeholder.
    if (!ok || value < low || value > high)
        throw UsageError(Tr("--%1 takes a whole number from %2 to %3, not '%4'.").arg(option).arg(low).arg(high).arg(text));
    return static_cast<qint32>(value);
}

void Refuse(const QString& option, quint8 kind)
{
    throw InputError(Tr("--%1 does not apply to a task that repeats %2.").arg(option, KindName(kind)));
}

// --every for an hourly rule: a duration ("90 minutes", "1.5h"); a bare
// number counts hours here, as "--repeat hourly --every 2" reads.
void ApplyHourlyInterval(const QString& text, TTMRecurrenceRuleHourly& rule)
{
    // A bare 2 becomes 120 minutes and is stored as 2 hours and 0 minutes; a duration of 90
    // minutes is stored as 1 hour and 30 minutes.
    bool isNumber = false;
    const qint64 hours = text.trimmed().toLongLong(&isNumber);
    qint64 minutes = hours * kMinutesPerHour;
    QString error;
    if (!isNumber && !DurationText::ParseMinutes(text, &minutes, &error))
        throw InputError(QStringLiteral("--every: %1").arg(error));
    // Compared in minutes, so that a duration just over the limit, such as 1000000 hours and 1
    // minute, is refused too.
    if (minutes > static_cast<qint64>(kMaxInterval) * kMinutesPerHour)
        throw InputError(Tr("--every: at most %1 hours.").arg(kMaxInterval));
    rule.SetHours(static_cast<qint32>(minutes / kMinutesPerHour));
    rule.SetMinutes(static_cast<qint32>(minutes % kMinutesPerHour));
}

void ApplyWeekly(const TRequest& request, TTMRecurrenceRuleWeekly& rule)
{
    if (request.dayOfMonth)
        Refuse(kDay, RuleKind::Weekly);
    const QString every = request.every.trimmed().toLower();
    // Each of the two options selects the weekly kind, so with both given the later assignment
    // would silently win.
    if (!every.isEmpty() && request.weeksOfMonth)
        throw InputError(Tr("Give either --every or --week-of-month."));
    if (every == QLatin1String("even")) {
        rule.SetWeeklyKind(TTMRecurrenceRuleWeekly::EvenWeeks);
    } else if (every == QLatin1String("odd")) {
        rule.SetWeeklyKind(TTMRecurrenceRuleWeekly::OddWeeks);
    } else if (!every.isEmpty()) {
        // A new interval also switches the kind, so "--every 2" turns a rule of even weeks into
        // one of every two weeks.
        rule.SetWeeklyKind(TTMRecurrenceRuleWeekly::EveryNWeeks);
        rule.SetWeeks(ReadNumber(request.every, kEvery, 1, kMaxInterval));
    }
    if (request.weeksOfMonth) {
        rule.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
        rule.SetWeeksOfMonth(*request.weeksOfMonth);
    }
    if (request.months) {
        // Asks the rule and not the request, so --months alone works on a task that already
        // repeats by weeks of the month. The test must therefore follow the assignments of the
        // kind above.
        if (rule.GetWeeklyKind() != TTMRecurrenceRuleWeekly::WeeksOfMonth)
            throw InputError(Tr("--months applies to a weekly task only with --week-of-month."));
        rule.SetWeekMonths(*request.months);
    }
    // When no days are given the rule keeps its own; after ResetRule that is the weekday of the
    // start.
    if (request.weekDays)
        rule.SetWeekDays(*request.weekDays);
}

void ApplyMonthly(const TRequest& request, TTMRecurrenceRuleMonthly& rule)
{
    if (!request.every.isEmpty())
        throw InputError(Tr("--every does not apply to a task that repeats monthly; choose the months with --months."));
    if (request.weekDays)
        Refuse(kOn, RuleKind::Monthly);
    if (request.weeksOfMonth)
        Refuse(kWeekOfMonth, RuleKind::Monthly);
    // Only the fields named on the command line are written, so "--day 15" leaves the chosen
    // months alone.
    if (request.dayOfMonth)
        rule.SetDayOfMonth(*request.dayOfMonth);
    if (request.months)
        rule.SetMonthlyMonths(*request.months);
}

// The options of one kind's own fields.
void ApplyKindFields(const TRequest& request, ITMRecurrenceRule& rule)
{
    // The kind decides the static_cast below, so each kind value has to belong to the rule class
    // it is paired with here.
    const quint8 kind = rule.GetKind();
    if (kind == RuleKind::Weekly) {
        ApplyWeekly(request, static_cast<TTMRecurrenceRuleWeekly&>(rule));
        return;
    }
    if (kind == RuleKind::Monthly) {
        ApplyMonthly(request, static_cast<TTMRecurrenceRuleMonthly&>(rule));
        return;
    }
    // Hourly, daily and yearly rules have none of these four fields; refusing the options beats
    // dropping them unnoticed.
    if (request.weekDays)
        Refuse(kOn, kind);
    if (request.weeksOfMonth)
        Refuse(kWeekOfMonth, kind);
    if (request.months)
        Refuse(kMonths, kind);
    if (request.dayOfMonth)
        Refuse(kDay, kind);
    // Empty means not given, since Read rejects a blank --every.
    if (request.every.isEmpty())
        return;
    if (kind == RuleKind::Hourly)
        ApplyHourlyInterval(request.every, static_cast<TTMRecurrenceRuleHourly&>(rule));
    else if (kind == RuleKind::Daily)
        static_cast<TTMRecurrenceRuleDaily&>(rule).SetDays(ReadNumber(request.every, kEvery, 1, kMaxInterval));
    else if (kind == RuleKind::Annually)
        static_cast<TTMRecurrenceRuleAnnually&>(rule).SetYears(ReadNumber(request.every, kEvery, 1, kMaxInterval));
}

void ApplyEnd(const TRequest& request, ITMRecurrenceRule& rule)
{
    // Read admits at most one of the three, so the order of the branches does not matter. With
    // none of them the rule keeps the end it has.
    if (request.times) {
        rule.SetEndKind(RuleEndKind::AfterCount);
        rule.SetEndAfterCount(*request.times);
    } else if (request.until) {
        rule.SetEndKind(RuleEndKind::OnDate);
        // The time of day is cut off and replaced by the end-of-day time, so "--until" with a
        // clock time still covers the whole day.
        rule.SetEndOnDate(DateUtil::DateOf(*request.until) + DateUtil::EncodeTime(RuleChecks::EndOfDayHour, RuleChecks::EndOfDayMinute));
    } else if (request.noEnd) {
        rule.SetEndKind(RuleEndKind::Never);
    }
}

// A kind newly chosen starts from its defaults, placed on the start's day.
void ResetRule(ITMRecurrenceRule& rule, TDateTime start)
{
    // Copies the defaults into the existing object, so the draft's rule, and the reference Apply
    // holds to it, stay in use while values from an earlier series are cleared.
    const auto fresh = TTMRecurrenceRuleFactory::Instance().CreateRule(rule.GetKind());
    rule.Assign(*fresh);
    rule.SetStartDate(start);
    rule.SetEndOnDate(start);
    // Only defaults: ApplyKindFields runs after this, so --on and --day overrule them. The weekday
    // is set as a single bit, the form ReadSet produces.
    if (rule.GetKind() == RuleKind::Weekly)
        static_cast<TTMRecurrenceRuleWeekly&>(rule).SetWeekDays(static_cast<quint8>(1u << DateUtil::DayOfWeek(start)));
    else if (rule.GetKind() == RuleKind::Monthly)
        static_cast<TTMRecurrenceRuleMonthly&>(rule).SetDayOfMonth(DateUtil::DayOf(start));
}

}  // namespace

// Read walks this same list to see whether an option was given and what clashes with --no-repeat,
// so a new entry takes part in both tests at once; its value still has to be read there.
std::vector<TOptionInfo> Options()
{
    return {
        ValueOption(kRepeat, QStringLiteral("KIND"), Tr("repeat hourly, daily, weekly, monthly or yearly, from the due date")),
        ValueOption(kEvery, QStringLiteral("N"),
                    Tr("every N hours (or a duration such as 90m), days, weeks or years; weekly also even or odd "
                       "(weeks of the year)")),
        ValueOption(kOn, QStringLiteral("DAYS"), Tr("weekly: the days, such as mon,thu (the due date's day unless given)")),
        ValueOption(kDay, QStringLiteral("1-31"), Tr("monthly: the day of the month (the due date's unless given; 31 is the last day)")),
        ValueOption(kWeekOfMonth, QStringLiteral("WEEKS"), Tr("weekly: the weeks of the month, such as 1st,last")),
        ValueOption(kMonths, QStringLiteral("MONTHS"), Tr("monthly, or weekly with --week-of-month: the months, such as jan,jul")),
        ValueOption(kUntil, QStringLiteral("DATE"), Tr("the series ends on that day")),
        ValueOption(kTimes, QStringLiteral("N"), Tr("the series ends after N occurrences")),
        FlagOption(kNoEnd, Tr("the series does not end")),
        FlagOption(kNoRepeat, Tr("the task does not repeat (it keeps its next due date)")),
    };
}

TRequest Read(const TCommandLine& args)
{
    TRequest request;
    for (const TOptionInfo& option : Options())
        request.given = request.given || args.Has(option.Name);
    if (!request.given)
        return request;
    request.noRepeat = args.Has(kNoRepeat);
    // Nothing else is read on this path: one more option from the list is an error, and alone the
    // flag is the whole request.
    if (request.noRepeat) {
        for (const TOptionInfo& option : Options()) {
            if (option.Name != kNoRepeat && args.Has(option.Name))
                throw UsageError(Tr("--no-repeat cannot be combined with --%1.").arg(option.Name));
        }
        return request;
    }
    // Left unset without --repeat; Apply then takes the kind the task already has.
    if (args.Has(kRepeat))
        request.kind = ReadKind(args.Value(kRepeat));
    request.every = args.Value(kEvery);
    // Must fail here, because the code that applies the request takes an empty text as an option
    // that was not given.
    if (args.Has(kEvery) && request.every.trimmed().isEmpty())
        throw UsageError(Tr("--every needs a value."));
    // The optional fields stay unset for missing options, which tells the rule functions to leave
    // those values as they are.
    if (args.Has(kOn))
        request.weekDays = ReadSet<quint8>(args.Value(kOn), kOn, kDayNames);
    if (args.Has(kWeekOfMonth))
        request.weeksOfMonth = ReadSet<quint8>(args.Value(kWeekOfMonth), kWeekOfMonth, kWeekNames);
    if (args.Has(kMonths))
        request.months = ReadSet<quint16>(args.Value(kMonths), kMonths, kMonthNames);
    if (args.Has(kDay))
        request.dayOfMonth = ReadNumber(args.Value(kDay), kDay, 1, kLastDayOfMonth);
    // Counts the end options given; two or more contradict each other.
    const int ends = int(args.Has(kUntil)) + int(args.Has(kTimes)) + int(args.Has(kNoEnd));
    if (ends > 1)
        throw UsageError(Tr("Give only one of --until, --times and --no-end."));
    if (args.Has(kUntil))
        request.until = DateArguments::Parse(args.Value(kUntil), kUntil);
    if (args.Has(kTimes))
        request.times = ReadNumber(args.Value(kTimes), kTimes, 1, kMaxOccurrences);
    request.noEnd = args.Has(kNoEnd);
    return request;
}

void Apply(const TRequest& request, const std::optional<TDateTime>& due, TTaskDraft& draft)
{
    const bool repeating = draft.recurrenceKind != RuleKind::Once;
    if (request.noRepeat) {
        if (repeating && !due)
            draft.onceDue = draft.dueDate;  // the next occurrence stays the due date
        // The rules themselves and lastRecurrenceKind are left as they were; only the current kind
        // changes.
        draft.recurrenceKind = RuleKind::Once;
        return;
    }
    if (!request.given) {
        // A new due date of a repeating task starts its series there.
        if (repeating && due)
            draft.rules.FindByKind(draft.recurrenceKind)->SetStartDate(*due);
        return;
    }
    // Without --repeat the options edit the current series: "--every 3" on a weekly task changes
    // its interval and nothing else.
    const quint8 kind = request.kind.value_or(draft.recurrenceKind);
    if (kind == RuleKind::Once)
        throw InputError(Tr("The task does not repeat; give --repeat as well."));
    ITMRecurrenceRule& rule = *draft.rules.FindByKind(kind);
    // Also true for a task that did not repeat before. Naming the kind it already has keeps the
    // other fields of the rule, as only a change of kind resets them.
    if (kind != draft.recurrenceKind) {
        // The new due date comes first, then the one the task has, and the present moment only for
        // a task without either.
        const TDateTime start = due ? *due : draft.hasDueDate ? draft.dueDate : Clock::Now();
        ResetRule(rule, start);
    } else if (due) {
        rule.SetStartDate(*due);
    }
    // Has to follow the reset, which would otherwise overwrite the requested values with defaults.
    ApplyKindFields(request, rule);
    ApplyEnd(request, rule);
    draft.recurrenceKind = kind;
    draft.lastRecurrenceKind = kind;
    // Only a task with a due date can repeat: its due date comes from the rule.
    draft.hasDueDate = true;
    // Judges the whole rule, since options that are valid one by one, or a value kept from before,
    // can still make a series that RuleChecks rejects.
    if (const std::optional<QString> problem = Check(rule))
        throw InputError(*problem);
}

// An empty result means that no problem was found; otherwise it holds the text to show.
std::optional<QString> Check(const ITMRecurrenceRule& rule)
{
    const RuleChecks::Problem problem = RuleChecks::Check(rule);
    if (problem == RuleChecks::Problem::None)
        return std::nullopt;
    return RuleChecks::Message(problem);
}

QString OneLineDescription(const ITMRecurrenceRule& rule)
{
    QString text = rule.GetDescription();
    // A line break of two characters becomes two blanks here, and simplified then folds runs of
    // blanks into one and trims the ends.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

}  // namespace RecurrenceArgs
