#include "cli/CommandLine.h"

#include "cli/CliError.h"

#include <QCoreApplication>

namespace {

const TOptionInfo* FindOption(const std::vector<TOptionInfo>& options, const QString& name)
{
    for (const TOptionInfo& option : options) {
        if (option.Name == name)
            return &option;
    }
    return nullptr;
}

}  // namespace

TCommandLine::TCommandLine(const QStringList& args, const std::vector<TOptionInfo>& options, int minPositional,
                           int maxPositional)
{
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (optionsEnded || !arg.startsWith(QLatin1String("--")) || arg == QLatin1String("-")) {
            m_positional.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = arg.mid(2);
        QString value;
        bool inlineValue = false;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
            inlineValue = true;
        }
        const TOptionInfo* option = FindOption(options, name);
        if (!option)
            throw UsageError(QCoreApplication::translate("CommandLine", "Unknown option --%1.").arg(name));
        if (option->TakesValue && !inlineValue) {
            if (i + 1 >= args.size())
                throw UsageError(QCoreApplication::translate("CommandLine", "The option --%1 needs a value.").arg(name));
            value = args.at(++i);
        } else if (!option->TakesValue && inlineValue) {
            throw UsageError(QCoreApplication::translate("CommandLine", "The option --%1 takes no value.").arg(name));
        }
        if (m_values.contains(name) && !option->Repeatable)
            throw UsageError(QCoreApplication::translate("CommandLine", "The option --%1 may be given only once.").arg(name));
        m_values[name].append(value);
    }
    if (m_positional.size() < minPositional)
        throw UsageError(QCoreApplication::translate("CommandLine", "Too few arguments."));
    if (maxPositional >= 0 && m_positional.size() > maxPositional)
        throw UsageError(QCoreApplication::translate("CommandLine", "Too many arguments."));
}

QString TCommandLine::Value(const QString& option) const
{
    const QStringList values = m_values.value(option);
    return values.isEmpty() ? QString() : values.last();
}
