#include "cli/Command.h"

#include "cli/CliError.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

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
    return {{QStringLiteral("password-file")}, {QStringLiteral("password-stdin"), false}};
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
    , m_args(args, command.Options, command.MinArgs, command.MaxArgs)
    , m_out(out)
{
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
