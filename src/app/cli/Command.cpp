#include "cli/Command.h"

#include "cli/CliError.h"
#include "cli/Publishing.h"
#include "persistence/LastDatabase.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's settings while a secret is typed with its echo off, put
// back on the way out and by Ctrl-C, which would otherwise leave the shell
// without echo.
struct termios g_savedTerminal;
volatile std::sig_atomic_t g_echoOff = 0;

void RestoreEcho()
{
    if (g_echoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
        g_echoOff = 0;
    }
}

extern "C" void RestoreEchoAndDie(int signal)
{
    RestoreEcho();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void WriteToError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

// Whether a first argument that could be either is the database: a file that
// exists, or a text no id could be (a dot, a slash, any letter beyond f).
bool NamesDatabase(const QString& text)
{
    if (QFileInfo::exists(text))
        return true;
    for (const QChar c : text) {
        const bool idCharacter = c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) ||
                                 c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('-');
        if (!idCharacter)
            return true;
    }
    return false;
}

QString WithoutLineBreak(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

}  // namespace

std::vector<TOptionInfo> PasswordOptions()
{
    return {ValueOption(QStringLiteral("password-file"), QStringLiteral("FILE"), QStringLiteral("read the database password from the first line of FILE")),
            FlagOption(QStringLiteral("password-stdin"), QStringLiteral("read the database password from the first line of standard input"))};
}

std::vector<TOptionInfo> CommonOptions()
{
    return {FlagOption(QStringLiteral("help"), QStringLiteral("show this help (also -h)")),
            FlagOption(QStringLiteral("quiet"), QStringLiteral("no confirmation line after a change (also -q)"))};
}

std::vector<TOptionInfo> AllOptions(const TCommandInfo& command)
{
    std::vector<TOptionInfo> options = command.Options;
    for (TOptionInfo& option : CommonOptions())
        options.push_back(std::move(option));
    return options;
}

QString UsageArguments(const TCommandInfo& command)
{
    static const QString file = QStringLiteral("FILE");
    if (command.FileOptional && command.Usage.startsWith(file))
        return QStringLiteral("[FILE]") + command.Usage.mid(file.size());
    return command.Usage;
}

QString DefaultDatabase()
{
    const QString fromEnvironment = qEnvironmentVariable("TARVO_DB");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString last = LastDatabase::Read(ProgramPaths().SettingsFile());
    if (!last.isEmpty())
        return last;
    throw UsageError(QCoreApplication::translate("Command", "No database file given: name one, set TARVO_DB, or open "
                                                            "one in Tarvo Desk (its last file is the default)."));
}

std::vector<TOptionInfo> WithPasswordOptions(std::vector<TOptionInfo> options)
{
    for (TOptionInfo& option : PasswordOptions())
        options.push_back(std::move(option));
    return options;
}

const TCommandInfo* FindCommand(const QString& name)
{
    for (const TCommandInfo& command : AllCommands()) {
        if (command.Name == name)
            return &command;
    }
    return nullptr;
}

TInvocation::TInvocation(const TCommandInfo& command, const QStringList& args, TOutput& out)
    : m_command(command)
    , m_args(args, AllOptions(command))
    , m_out(out)
{
    PlaceDatabase();
    if (m_args.Has(QStringLiteral("password-file")) && m_args.Has(QStringLiteral("password-stdin")))
        throw UsageError(QCoreApplication::translate("Command", "Give the password either with --password-file or with --password-stdin."));
}

std::optional<QString> TInvocation::ReadInputLine()
{
    // Blocking reads of the C stream: standard input may be a pipe whose data
    // has not arrived yet, which a non-blocking check would take for its end.
    QByteArray line;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF) {
        line.append(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    if (line.isEmpty() && c == EOF)
        return std::nullopt;
    return WithoutLineBreak(line);
}

std::optional<QString> TInvocation::Password()
{
    if (m_password)
        return *m_password;
    std::optional<QString> password;
    if (m_args.Has(QStringLiteral("password-stdin"))) {
        password = ReadInputLine();
        if (!password)
            password = QString();
    } else if (m_args.Has(QStringLiteral("password-file"))) {
        const QString path = m_args.Value(QStringLiteral("password-file"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
        password = WithoutLineBreak(file.readLine());
    }
    if (password)
        password = password->toLower();
    m_password = password;
    return password;
}

void TInvocation::PlaceDatabase()
{
    const int min = m_command.MinArgs;
    const int max = m_command.MaxArgs;
    if (m_command.FileOptional && min >= 1) {
        const auto count = static_cast<int>(m_args.Positional().size());
        const bool fitsWithFile = count >= min && (max < 0 || count <= max);
        const bool fitsWithout = count >= min - 1 && (max < 0 || count <= max - 1);
        // Only a command with a variable number of arguments can read both
        // ways ("delete A B"); the first is then the file when it is one.
        const bool named = fitsWithFile && (!fitsWithout || NamesDatabase(m_args.Arg(0)));
        if (!named && fitsWithout)
            m_args.InsertPositional(0, DefaultDatabase());
    }
    m_args.CheckCount(min, max);
}

void TInvocation::Confirm(const QString& line)
{
    if (!Quiet())
        m_out << line << '\n';
}

std::optional<QString> TInvocation::ReadSecretLine(const QString& prompt)
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
        return ReadInputLine();
    struct termios quiet = g_savedTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;  // the Enter still moves to the next line
    const auto previousInt = std::signal(SIGINT, &RestoreEchoAndDie);
    const auto previousTerm = std::signal(SIGTERM, &RestoreEchoAndDie);
    g_echoOff = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    // Only now the prompt: whatever is typed after it is never shown.
    WriteToError(prompt);
    const std::optional<QString> line = ReadInputLine();
    RestoreEcho();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return line;
}
