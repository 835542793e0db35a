#include "cli/CliRunner.h"

#include "base/Clock.h"
#include "base/KernelErrors.h"
#include "cli/CliError.h"
#include "cli/Command.h"
#include "cli/FailureReport.h"
#include "cli/Output.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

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
    return QStringLiteral("Usage: tarvo %1 %2").arg(command.Name, command.Usage);
}

QString GeneralHelp()
{
    QString text = QStringLiteral("Usage: tarvo COMMAND FILE [ARGUMENTS] [OPTIONS]\n\nCommands:\n");
    for (const TCommandInfo& command : AllCommands())
        text += QStringLiteral("  %1 %2\n      %3\n").arg(command.Name, command.Usage, command.Summary);
    text += QStringLiteral(
        "\nA protected database takes its password from --password-file FILE or --password-stdin.\n"
        "TARVO_NOW=\"yyyy-mm-dd hh:mm:ss\" fixes the current time (local time).\n"
        "Exit codes: 0 success, 1 usage error, 2 the file cannot be opened, read or written or is\n"
        "locked by another program, or standard output cannot be written, 3 wrong or missing password,\n"
        "141 the reader of standard output went away.\n"
        "\"tarvo COMMAND --help\" shows the usage of one command.\n");
    return text;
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

bool WantsHelp(const QStringList& args)
{
    return args.contains(QStringLiteral("--help"));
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
            out << UsageLine(command) << '\n' << command.Summary << '\n';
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

}  // namespace

int RunCli(const QStringList& args)
{
    if (args.isEmpty()) {
        PrintError(GeneralHelp());
        return ExitCode::Usage;
    }
    const QString name = args.first();
    if (name == QLatin1String("--help") || name == QLatin1String("help")) {
        TOutput out;
        out << GeneralHelp();
        return Concluded(QStringLiteral("tarvo"), out, ExitCode::Ok);
    }
    const TCommandInfo* command = FindCommand(name);
    qsizetype nameWords = 1;
    // Commands of two words: "resource add".
    if (!command && args.size() > 1) {
        command = FindCommand(name + QLatin1Char(' ') + args.at(1));
        nameWords = 2;
    }
    if (!command) {
        QStringList actions;
        for (const TCommandInfo& candidate : AllCommands()) {
            if (candidate.Name.startsWith(name + QLatin1Char(' ')))
                actions << candidate.Name.mid(name.size() + 1);
        }
        if (!actions.isEmpty()) {
            PrintError(QCoreApplication::translate("CliRunner", "tarvo %1: give one of %2.").arg(name, actions.join(QStringLiteral(", "))));
            return ExitCode::Usage;
        }
        PrintError(QCoreApplication::translate("CliRunner", "tarvo: unknown command '%1'.\n").arg(name) + GeneralHelp());
        return ExitCode::Usage;
    }
    return RunCommand(*command, args.mid(nameWords));
}
