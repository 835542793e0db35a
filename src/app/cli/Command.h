// One command of the tool (its name, usage, options and the function that runs
// it) and what a running command is handed: its arguments, standard output and
// the password the user supplied.
#pragma once

#include "cli/CommandLine.h"
#include "cli/Output.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TInvocation;

struct TCommandInfo {
    QString Name;
    QString Usage;    // the argument part of the usage line, beginning with FILE when it takes one
    QString Summary;  // one line for the command list
    std::vector<TOptionInfo> Options;
    int MinArgs = 1;  // positional arguments, the database file included
    int MaxArgs = 1;  // -1: any number
    std::function<int(TInvocation&)> Run;
    // The database FILE (the first positional argument) may be left out: the
    // default database is then used (see DefaultDatabase). Only a command that
    // makes a file needs it named.
    bool FileOptional = true;
};

// Every command, in the order the help lists them.
const std::vector<TCommandInfo>& AllCommands();
const TCommandInfo* FindCommand(const QString& name);
// The usage line's arguments as the help shows them: "[FILE] ..." when the
// file may be left out.
QString UsageArguments(const TCommandInfo& command);

// The options every command takes (--help, --quiet).
std::vector<TOptionInfo> CommonOptions();
// A command's own options followed by the common ones: what its command line
// accepts and its help lists.
std::vector<TOptionInfo> AllOptions(const TCommandInfo& command);

// "-" in place of a file name: standard output for what a command writes,
// standard input for what it reads.
inline bool IsStandardStream(const QString& path)
{
    return path == QLatin1String("-");
}

// The database a command opens when no FILE is named: $TARVO_DB when set,
// else the file Tarvo Desk had open last (or, when it had none open, the
// newest of its recent files). Raises a usage error when there is neither.
QString DefaultDatabase();

// The options that name where the database password comes from; every command
// that opens a database accepts them.
std::vector<TOptionInfo> PasswordOptions();
// The command's own options followed by the password options.
std::vector<TOptionInfo> WithPasswordOptions(std::vector<TOptionInfo> options);

class TInvocation {
public:
    TInvocation(const TCommandInfo& command, const QStringList& args, TOutput& out);

    const TCommandInfo& Command() const { return m_command; }
    // Positional argument 0 is always the database, whether named or the
    // default one, so that argument 1 is the first after it either way.
    const TCommandLine& Args() const { return m_args; }
    TOutput& Out() { return m_out; }
    QString DatabasePath() const { return m_args.Arg(0); }

    bool Quiet() const { return m_args.Has(QStringLiteral("quiet")); }
    // The one line that tells what a change did ("Deleted 3 tasks."), on
    // standard output unless --quiet.
    void Confirm(const QString& line);

    // The password of --password-file or --password-stdin (read once, its line
    // break dropped, lower-cased as the password boxes of the windows do), or
    // none when neither option was given.
    std::optional<QString> Password();
    // The next line of standard input without its line break; none at its end.
    std::optional<QString> ReadInputLine();
    // A secret: on a terminal the prompt goes to standard error and the typed
    // line is not shown; otherwise the next line of standard input, unprompted.
    std::optional<QString> ReadSecretLine(const QString& prompt);

private:
    void PlaceDatabase();

    const TCommandInfo& m_command;
    TCommandLine m_args;
    TOutput& m_out;
    std::optional<std::optional<QString>> m_password;  // read yet, and what
};
