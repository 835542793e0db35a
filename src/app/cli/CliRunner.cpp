#include "cli/CliRunner.h"

#include "base/Clock.h"
#include "base/KernelErrors.h"
#include "cli/CliError.h"
#include "cli/Command.h"
#include "cli/FailureReport.h"
#include "cli/Output.h"
#include "kernel/FormatVersion.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// What a shell reports for a command ended by SIGPIPE: the reader of the
// output went away, as `head` does once it has its lines.
constexpr int kReaderGone = 128 + SIGPIPE;

void PrintError(const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

QString UsageLine(const TCommandInfo& command)
{
    return QStringLiteral("Usage: tarvo %1 %2").arg(command.Name, UsageArguments(command));
}

QString VersionText()
{
    return QStringLiteral("tarvo %1 (database format %2)\n").arg(QStringLiteral(TARVO_VERSION)).arg(FormatVersion::Current);
}

// The short form for a wrong start: what to type next, not the whole manual.
QString ShortUsage()
{
    return QStringLiteral("Usage: tarvo COMMAND [FILE] [ARGUMENTS] [OPTIONS]\n"
                          "\"tarvo --help\" lists the commands; \"tarvo help COMMAND\" shows one.");
}

QString GeneralHelp()
{
    QString text = QStringLiteral("Usage: tarvo COMMAND [FILE] [ARGUMENTS] [OPTIONS]\n\nCommands:\n");
    int width = 0;
    for (const TCommandInfo& command : AllCommands())
        width = std::max(width, static_cast<int>(command.Name.size()));
    for (const TCommandInfo& command : AllCommands())
        text += QStringLiteral("  %1  %2\n").arg(command.Name.leftJustified(width), command.Summary);
    text += QStringLiteral(
        "\nFILE is the database. Left out, it is $TARVO_DB, else the file Tarvo Desk had open last.\n"
        "Dates: yyyy-mm-dd [hh:mm], today, tomorrow, yesterday, mon..sun (the next one), +3d, +2w,\n"
        "each with an optional time; local time of the system's time zone.\n"
        "TARVO_NOW=\"yyyy-mm-dd hh:mm:ss\" fixes the current time (local time).\n"
        "Ids: any unique beginning of a task's or resource's id (the Id column of \"list\").\n"
        "A protected database takes its password from --password-file FILE or --password-stdin.\n"
        "Exit codes: 0 success, 1 usage error or nothing to change, 2 the file cannot be opened, read or\n"
        "written or is locked by another program, or standard output cannot be written, 3 wrong or\n"
        "missing password, 141 the reader of standard output went away.\n"
        "\"tarvo help COMMAND\" or \"tarvo COMMAND --help\" shows the usage and options of one command.\n");
    return text;
}

QString OptionLine(const TOptionInfo& option)
{
    QString left = QStringLiteral("--") + option.Name;
    if (option.TakesValue)
        left += QLatin1Char(' ') + (option.Value.isEmpty() ? QStringLiteral("VALUE") : option.Value);
    if (option.Repeatable)
        left += QStringLiteral(" (repeatable)");
    return left;
}

QString CommandHelp(const TCommandInfo& command)
{
    QString text = UsageLine(command) + QLatin1Char('\n') + command.Summary + QLatin1Char('\n');
    if (command.FileOptional)
        text += QStringLiteral("FILE left out: $TARVO_DB, else the file Tarvo Desk had open last.\n");
    const std::vector<TOptionInfo> options = AllOptions(command);
    int width = 0;
    for (const TOptionInfo& option : options)
        width = std::max(width, static_cast<int>(OptionLine(option).size()));
    text += QStringLiteral("\nOptions:\n");
    for (const TOptionInfo& option : options) {
        QString line = QStringLiteral("  ") + OptionLine(option);
        if (!option.Help.isEmpty())
            line = line.leftJustified(width + 2) + QStringLiteral("  ") + option.Help;
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The help of every command "NAME WORD", one after the other.
QString GroupHelp(const QString& name)
{
    QStringList texts;
    for (const TCommandInfo& command : AllCommands()) {
        if (command.Name.startsWith(name + QLatin1Char(' ')))
            texts.append(CommandHelp(command));
    }
    return texts.join(QLatin1Char('\n'));
}

QStringList CommandNames()
{
    QStringList names;
    for (const TCommandInfo& command : AllCommands())
        names.append(command.Name);
    return names;
}

// The second words of the commands named "NAME WORD" ("resource" -> add,
// list, modify, delete); empty when NAME begins no such command.
QStringList Actions(const QString& name)
{
    QStringList actions;
    for (const TCommandInfo& command : AllCommands()) {
        if (command.Name.startsWith(name + QLatin1Char(' ')))
            actions.append(command.Name.mid(name.size() + 1));
    }
    return actions;
}

// The command the words begin with, its name one word ("list") or two
// ("resource add"); *taken tells how many words it took.
const TCommandInfo* FindCommandIn(const QStringList& words, qsizetype* taken)
{
    *taken = 1;
    if (words.size() > 1) {
        if (const TCommandInfo* command = FindCommand(words.at(0) + QLatin1Char(' ') + words.at(1))) {
            *taken = 2;
            return command;
        }
    }
    return words.isEmpty() ? nullptr : FindCommand(words.at(0));
}

int UnknownCommand(const QString& name)
{
    if (const QStringList actions = Actions(name); !actions.isEmpty()) {
        PrintError(QCoreApplication::translate("CliRunner", "tarvo %1: give one of %2.").arg(name, actions.join(QStringLiteral(", ")))
                   + QLatin1Char('\n') + ShortUsage());
        return ExitCode::Usage;
    }
    const QString nearest = TCommandLine::Nearest(name, CommandNames());
    QString message = QCoreApplication::translate("CliRunner", "tarvo: unknown command '%1'.").arg(name);
    if (!nearest.isEmpty())
        message += QLatin1Char(' ') + QCoreApplication::translate("CliRunner", "Did you mean '%1'?").arg(nearest);
    PrintError(message + QLatin1Char('\n') + ShortUsage());
    return ExitCode::Usage;
}

// A command happens at one instant: TARVO_NOW when set (reproducible runs),
// else the moment it starts. Every task it creates or changes gets that time,
// and loading a large database does not read the system clock for each field.
void SetClockFromEnvironment()
{
    if (!qEnvironmentVariableIsSet("TARVO_NOW")) {
        Clock::Set(Clock::Now());
        return;
    }
    const QString text = qEnvironmentVariable("TARVO_NOW").trimmed();
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QDate date = parts.size() == 2 ? QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd")) : QDate();
    const QTime time = parts.size() == 2 ? QTime::fromString(parts.at(1), QStringLiteral("HH:mm:ss")) : QTime();
    if (!date.isValid() || !time.isValid())
        throw ECliError(ExitCode::Usage, QCoreApplication::translate("CliRunner", "TARVO_NOW must be \"yyyy-mm-dd hh:mm:ss\", not \"%1\".")
                                             .arg(qEnvironmentVariable("TARVO_NOW")));
    Clock::Set(DateUtil::FromDateAndTime(date, time));
}

// Help wins over everything else on the line (a mistyped option included),
// but not as the value of an option or after "--".
bool WantsHelp(const QStringList& args)
{
    for (const QString& arg : args) {
        if (arg == QLatin1String("--"))
            return false;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return true;
    }
    return false;
}

// Output that never reached its reader turns success into failure: a script
// must not go on as if it had the listing or the id. A reader that closed the
// pipe wanted no more, and is not told so.
int Concluded(const QString& who, TOutput& out, int code)
{
    if (out.Close())
        return code;
    const int error = out.Error();
    if (error != EPIPE)
        PrintError(QCoreApplication::translate("CliRunner", "%1: cannot write to standard output: %2")
                       .arg(who, QString::fromLocal8Bit(std::strerror(error))));
    if (!out.NoteIfLost().isEmpty())
        PrintError(QStringLiteral("%1: %2").arg(who, out.NoteIfLost()));
    if (code != ExitCode::Ok)
        return code;
    return error == EPIPE ? kReaderGone : ExitCode::File;
}

int RunGuarded(const TCommandInfo& command, const QStringList& args, TOutput& out)
{
    try {
        if (WantsHelp(args)) {
            out << CommandHelp(command);
            return ExitCode::Ok;
        }
        SetClockFromEnvironment();
        TInvocation invocation(command, args, out);
        return command.Run(invocation);
    } catch (const ECliError& error) {
        out.Flush();
        PrintError(QStringLiteral("tarvo %1: %2").arg(command.Name, error.Message()));
        if (error.ShowUsage())
            PrintError(UsageLine(command));
        return error.Code();
    } catch (...) {
        // Whatever else went wrong gets a message and an exit code too: a
        // script must never see the tool die of an exception.
        out.Flush();
        const TFailureReport failure = DescribeFailure(std::current_exception());
        PrintError(QStringLiteral("tarvo %1: %2").arg(command.Name, failure.message));
        return failure.code;
    }
}

int RunCommand(const TCommandInfo& command, const QStringList& args)
{
    TOutput out;
    const int code = RunGuarded(command, args, out);
    return Concluded(QStringLiteral("tarvo %1").arg(command.Name), out, code);
}

int PrintText(const QString& text)
{
    TOutput out;
    out << text;
    return Concluded(QStringLiteral("tarvo"), out, ExitCode::Ok);
}

}  // namespace

int RunCli(const QStringList& args)
{
    if (args.isEmpty()) {
        PrintError(ShortUsage());
        return ExitCode::Usage;
    }
    const QString name = args.first();
    if (name == QLatin1String("--version") || name == QLatin1String("version"))
        return PrintText(VersionText());
    if (name == QLatin1String("--help") || name == QLatin1String("-h"))
        return PrintText(GeneralHelp());
    if (name == QLatin1String("help")) {
        if (args.size() == 1)
            return PrintText(GeneralHelp());
        qsizetype taken = 1;
        if (const TCommandInfo* command = FindCommandIn(args.mid(1), &taken))
            return PrintText(CommandHelp(*command));
        return Actions(args.at(1)).isEmpty() ? UnknownCommand(args.at(1)) : PrintText(GroupHelp(args.at(1)));
    }
    qsizetype taken = 1;
    const TCommandInfo* command = FindCommandIn(args, &taken);
    if (!command && WantsHelp(args) && !Actions(name).isEmpty())
        return PrintText(GroupHelp(name));
    if (!command)
        return UnknownCommand(name);
    return RunCommand(*command, args.mid(taken));
}
