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
    QString Usage;    // the argument part of the usage line
    QString Summary;  // one line for the command list
    std::vector<TOptionInfo> Options;
    int MinArgs = 1;  // positional arguments, the database file included
    int MaxArgs = 1;  // -1: any number
    std::function<int(TInvocation&)> Run;
};

// Every command, in the order the help lists them.
const std::vector<TCommandInfo>& AllCommands();
const TCommandInfo* FindCommand(const QString& name);

// The options that name where the database password comes from; every command
// that opens a database accepts them.
std::vector<TOptionInfo> PasswordOptions();
// The command's own options followed by the password options.
std::vector<TOptionInfo> WithPasswordOptions(std::vector<TOptionInfo> options);

class TInvocation {
public:
    TInvocation(const TCommandInfo& command, const QStringList& args, TOutput& out);

    const TCommandInfo& Command() const { return m_command; }
    const TCommandLine& Args() const { return m_args; }
    TOutput& Out() { return m_out; }
    QString DatabasePath() const { return m_args.Arg(0); }

    // The password of --password-file or --password-stdin (read once, its line
    // break dropped, lower-cased as the password boxes of the windows do), or
    // none when neither option was given.
    std::optional<QString> Password();
    // The next line of standard input without its line break; none at its end.
    std::optional<QString> ReadInputLine();

private:
    const TCommandInfo& m_command;
    TCommandLine m_args;
    TOutput& m_out;
    std::optional<std::optional<QString>> m_password;  // read yet, and what
};
