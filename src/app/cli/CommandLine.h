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
};

class TCommandLine {
public:
    // Raises a usage error for an unknown option, a missing value, an option
    // given twice that may appear once, or a positional count outside the range
    // (maxPositional < 0: no upper bound).
    TCommandLine(const QStringList& args, const std::vector<TOptionInfo>& options, int minPositional,
                 int maxPositional);

    const QStringList& Positional() const { return m_positional; }
    QString Arg(int index) const { return m_positional.value(index); }

    bool Has(const QString& option) const { return m_values.contains(option); }
    // The option's (last) value; empty when absent.
    QString Value(const QString& option) const;
    QStringList Values(const QString& option) const { return m_values.value(option); }

private:
    QStringList m_positional;
    QMap<QString, QStringList> m_values;
};
