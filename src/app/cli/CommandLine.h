// The arguments of one command: positional arguments and --long-name options
// ("--name value" or "--name=value"), checked against what the command accepts.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

struct TOptionInfo {
    QString Name;           // without the leading dashes
    bool TakesValue = true;
    bool Repeatable = false;
    QString Help;   // one line for the command's --help
    QString Value;  // the name of its value in the help; VALUE when not given
};

// An option with a value ("--due DATE"), named so in the help.
inline TOptionInfo ValueOption(const QString& name, const QString& value, const QString& help, bool repeatable = false)
{
    return {name, true, repeatable, help, value};
}
// An option without a value ("--json").
inline TOptionInfo FlagOption(const QString& name, const QString& help)
{
    return {name, false, false, help, QString()};
}

class TCommandLine {
public:
    // Raises a usage error for an unknown option (suggesting the nearest known
    // one), a missing value, an option given twice that may appear once, or a
    // positional count outside the range (maxPositional < 0: no upper bound).
    // "-h" stands for --help and "-q" for --quiet; any other argument that
    // begins with a dash is an option ("-" alone and everything after "--" are
    // positional).
    TCommandLine(const QStringList& args, const std::vector<TOptionInfo>& options, int minPositional,
                 int maxPositional);
    // Without the count check, which CheckCount does once the caller knows
    // what the positional arguments are.
    TCommandLine(const QStringList& args, const std::vector<TOptionInfo>& options);
    void CheckCount(int minPositional, int maxPositional) const;
    void InsertPositional(int index, const QString& value) { m_positional.insert(index, value); }

    const QStringList& Positional() const { return m_positional; }
    QString Arg(int index) const { return m_positional.value(index); }

    bool Has(const QString& option) const { return m_values.contains(option); }
    // The option's (last) value; empty when absent.
    QString Value(const QString& option) const;
    QStringList Values(const QString& option) const { return m_values.value(option); }

    // The known word nearest to a mistyped one, by edit distance; empty when
    // none is near enough to be what was meant.
    static QString Nearest(const QString& typed, const QStringList& known);

private:
    QStringList m_positional;
    QMap<QString, QStringList> m_values;
};
