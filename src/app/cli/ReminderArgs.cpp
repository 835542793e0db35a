/*
 * Turns the reminder options into changes on a task draft in two steps. Read looks at the command
 * line alone and fills a request in which an empty optional means the option was not given. Apply
 * then lays the request over the draft, whose due date and recurrence kind decide which sort of
 * reminder is accepted. A lead time travels as a value and a unit that ReadBefore sets together,
 * and Text turns such a pair back into words.
 */
#include "cli/ReminderArgs.h"

#include "base/DurationText.h"
#include "cli/CliError.h"
#include "cli/DateArguments.h"
#include "document/TaskDraft.h"
#include "kernel/TMTask.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>

namespace ReminderArgs {

namespace {

// Names without the leading dashes, shared by Options, the lookups in Read and some messages.
// Other messages spell the option out in their translated text, so a renamed option must be
// changed there too.
const QString kRemindAt = QStringLiteral("remind-at");
const QString kRemindBefore = QStringLiteral("remind-before");
const QString kNoRemind = QStringLiteral("no-remind");
const QString kRemindEMail = QStringLiteral("remind-email");
const QString kRemindSound = QStringLiteral("remind-sound");

// The editor's box for the amount goes up to this.
constexpr qint64 kMaxBeforeValue = 10000000;

QString Tr(const char* text)
{
    return QCoreApplication::translate("ReminderArgs", text);
}

// A unit code with its length in minutes; ReadBefore divides by that length.
struct TUnit {
    quint8 unit;
    qint64 minutes;
};

// Largest first: a lead time is kept in the largest unit that holds it whole.
constexpr std::array<TUnit, 4> kUnits = {{{ReminderUnit::Weeks, 10080},
                                          {ReminderUnit::Days, 1440},
                                          {ReminderUnit::Hours, 60},
                                          {ReminderUnit::Minutes, 1}}};

// Takes the first unit that divides the minutes without remainder: 120 is no whole number of weeks
// or days but is 2 hours, while 90 stays 90 minutes. The last unit is one minute long, so the loop
// cannot end without a result.
void ReadBefore(const QString& text, TRequest& request)
{
    qint64 minutes = 0;
    QString error;
    if (!DurationText::ParseMinutes(text, &minutes, &error))
        throw InputError(QStringLiteral("--%1: %2").arg(kRemindBefore, error));
    // Zero has to be stopped here: it divides evenly by the first unit and would be stored as 0
    // weeks.
    if (minutes < 1)
        throw InputError(Tr("--remind-before: the reminder must come at least 1 minute before the due date."));
    for (const TUnit& unit : kUnits) {
        if (minutes % unit.minutes == 0) {
            // The limit is on the count in the chosen unit, not on the minutes: 10000020 minutes
            // pass as 166667 hours, while 10000001 fit no larger unit and are refused. It also
            // keeps the quotient within the qint32 it is cast to.
            if (minutes / unit.minutes > kMaxBeforeValue)
                throw InputError(Tr("--remind-before: '%1' is too long.").arg(text));
            request.beforeValue = static_cast<qint32>(minutes / unit.minutes);
            request.beforeUnit = unit.unit;
            return;
        }
    }
}

QString UnitText(qint32 value, quint8 unit)
{
    switch (unit) {
    case ReminderUnit::Minutes:
        return value == 1 ? Tr("1 minute") : Tr("%1 minutes").arg(value);
    case ReminderUnit::Hours:
        return value == 1 ? Tr("1 hour") : Tr("%1 hours").arg(value);
    case ReminderUnit::Days:
        return value == 1 ? Tr("1 day") : Tr("%1 days").arg(value);
    case ReminderUnit::Weeks:
        return value == 1 ? Tr("1 week") : Tr("%1 weeks").arg(value);
    default:
        return QString::number(value);
    }
}

}  // namespace

std::vector<TOptionInfo> Options()
{
    return {
        ValueOption(kRemindAt, QStringLiteral("DATE"), Tr("a reminder at that date and time (not for a repeating task)")),
        ValueOption(kRemindBefore, QStringLiteral("DURATION"), Tr("a reminder that long before the due date, such as 15m, 2h or 1d")),
        FlagOption(kNoRemind, Tr("no reminder")),
        ValueOption(kRemindEMail, QStringLiteral("ADDRESSES"), Tr("who is mailed when the reminder fires")),
        ValueOption(kRemindSound, QStringLiteral("FILE"), Tr("the sound played when the reminder fires")),
    };
}

TRequest Read(const TCommandLine& args)
{
    TRequest request;
    const int kinds = int(args.Has(kRemindAt)) + int(args.Has(kRemindBefore)) + int(args.Has(kNoRemind));
    if (kinds > 1)
        throw UsageError(Tr("Give only one of --remind-at, --remind-before and --no-remind."));
    request.off = args.Has(kNoRemind);
    if (request.off && (args.Has(kRemindEMail) || args.Has(kRemindSound)))
        throw UsageError(Tr("--no-remind cannot be combined with --remind-email or --remind-sound."));
    if (args.Has(kRemindAt))
        request.at = DateArguments::Parse(args.Value(kRemindAt), kRemindAt);
    if (args.Has(kRemindBefore))
        ReadBefore(args.Value(kRemindBefore), request);
    // A blank value still sets the optional, to an empty string, so Apply clears the stored
    // addresses instead of leaving them as they were.
    if (args.Has(kRemindEMail))
        request.eMail = args.Value(kRemindEMail).trimmed();
    if (args.Has(kRemindSound)) {
        // A relative path is resolved against this command's current directory, since it would
        // mean another file to a process started elsewhere. A blank value stays empty and removes
        // the sound.
        const QString path = args.Value(kRemindSound).trimmed();
        request.sound = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    }
    return request;
}

void Apply(const TRequest& request, TTaskDraft& draft)
{
    // Without a due date the task counts as not repeating, whatever recurrence kind the draft
    // still holds.
    const bool repeating = draft.hasDueDate && draft.recurrenceKind != RuleKind::Once;
    if (request.off)
        draft.reminderOn = false;
    if (request.at) {
        if (repeating)
            throw InputError(Tr("--remind-at: a repeating task is reminded some time before each due date; "
                                "use --remind-before."));
        draft.reminderOn = true;
        draft.reminderKind = ReminderKind::At;
        draft.reminderDate = DateUtil::DateOf(*request.at);
        draft.reminderTime = DateUtil::TimeOf(*request.at);
    }
    if (request.beforeValue) {
        if (!draft.hasDueDate)
            throw InputError(Tr("--remind-before: the task has no due date; give --due as well."));
        draft.reminderOn = true;
        draft.reminderKind = ReminderKind::Before;
        draft.beforeValue = *request.beforeValue;
        draft.beforeUnit = *request.beforeUnit;
    }
    // Tested after the two branches above, so a reminder switched on by this same request counts
    // as well as one the draft already had. For a request made by Read, each throw in this
    // function comes before the draft is changed.
    if ((request.eMail || request.sound) && !draft.reminderOn)
        throw InputError(Tr("The task has no reminder; give --remind-at or --remind-before as well."));
    if (request.eMail)
        draft.reminderEMail = *request.eMail;
    if (request.sound)
        draft.reminderSound = *request.sound;
    // The adjustment below also runs for an empty request: when a command makes a task repeat, its
    // "At" reminder becomes a "Before" one with the value and unit already in the draft.
    if (!draft.reminderOn)
        return;
    // The editor's reminder page: "At" is not offered for a repeating task,
    // "Before" not for a task without a due date.
    if (repeating && draft.reminderKind == ReminderKind::At)
        draft.reminderKind = ReminderKind::Before;
    else if (!draft.hasDueDate && draft.reminderKind == ReminderKind::Before)
        draft.reminderKind = ReminderKind::At;
}

QString Text(bool on, quint8 kind, TDateTime date, TDateTime time, qint32 beforeValue, quint8 beforeUnit)
{
    if (!on)
        return Tr("off");
    if (kind == ReminderKind::Before)
        return Tr("%1 before the due date").arg(UnitText(beforeValue, beforeUnit));
    // The day comes from one value and the time of day from the other; the remaining part of each
    // is ignored.
    return Tr("at %1").arg(DateUtil::MinuteText(DateUtil::DateOf(date) + DateUtil::TimeOf(time)));
}

}  // namespace ReminderArgs
