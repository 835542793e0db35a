/*
 * Sorts a command's raw arguments into positional ones and a map from option name to its values,
 * in one pass from left to right, and raises a usage error at the first argument that does not
 * fit. The constructor with a count range runs the plain one first and CheckCount after it, so a
 * bad option is reported before a wrong number of arguments. For an unknown option, UnknownOption
 * collects the accepted names and asks Nearest for a suggestion, which measures closeness with
 * EditDistance.
 */
#include "cli/CommandLine.h"

#include "cli/CliError.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The result points into the caller's vector, so it is good only while that vector lives
// unchanged. Names must match exactly, case included.
const TOptionInfo* FindOption(const std::vector<TOptionInfo>& options, const QString& name)
{
    for (const TOptionInfo& option : options) {
        if (option.Name == name)
            return &option;
    }
    return nullptr;
}

// The short forms every command knows.
QString LongForm(const QString& arg)
{
    // Only the whole argument is compared, so short forms cannot be combined: "-hq" passes through
    // unchanged and is then refused as an unknown option.
    if (arg == QLatin1String("-h"))
        return QStringLiteral("--help");
    if (arg == QLatin1String("-q"))
        return QStringLiteral("--quiet");
    return arg;
}

// Edits between two words, a swap of neighbouring letters ("lsit") counting
// as one, as it is the commonest slip of the fingers.
int EditDistance(const QString& a, const QString& b)
{
    const auto rows = static_cast<size_t>(a.size()) + 1;
    const auto columns = static_cast<size_t>(b.size()) + 1;
    // Cell (i, j) holds the edits between the first i letters of a and the first j of b, stored
    // row by row. The extra row and column stand for the empty prefix, so an empty word works too.
    std::vector<int> d(rows * columns);
    const auto at = [columns](size_t i, size_t j) { return i * columns + j; };
    for (size_t i = 0; i < rows; ++i)
        d[at(i, 0)] = static_cast<int>(i);
    for (size_t j = 0; j < columns; ++j)
        d[at(0, j)] = static_cast<int>(j);
    for (size_t i = 1; i < rows; ++i) {
        for (size_t j = 1; j < columns; ++j) {
            const QChar x = a.at(static_cast<qsizetype>(i - 1));
            const QChar y = b.at(static_cast<qsizetype>(j - 1));
            int best = std::min({d[at(i - 1, j)] + 1, d[at(i, j - 1)] + 1, d[at(i - 1, j - 1)] + (x == y ? 0 : 1)});
            // For "lsit" and "list" this applies at i = 3, j = 3: the cost is d(1, 1) + 1 = 1,
            // where two replacements would cost 2.
            if (i > 1 && j > 1 && x == b.at(static_cast<qsizetype>(j - 2)) && a.at(static_cast<qsizetype>(i - 2)) == y)
                best = std::min(best, d[at(i - 2, j - 2)] + 1);
            d[at(i, j)] = best;
        }
    }
    return d.back();
}

QString UnknownOption(const QString& name, const std::vector<TOptionInfo>& options)
{
    QStringList known;
    for (const TOptionInfo& option : options)
        known.append(option.Name);
    const QString nearest = TCommandLine::Nearest(name, known);
    if (nearest.isEmpty())
        return QCoreApplication::translate("CommandLine", "Unknown option --%1.").arg(name);
    return QCoreApplication::translate("CommandLine", "Unknown option --%1. Did you mean --%2?").arg(name, nearest);
}

}  // namespace

QString TCommandLine::Nearest(const QString& typed, const QStringList& known)
{
    // A third of the word may be wrong, and at least one letter: "lsit" is
    // list, "x" is nothing.
    constexpr int kLettersPerMistake = 3;
    const QString lower = typed.toLower();
    QString best;
    // One above the allowed distance, because the loop accepts only smaller ones: four letters
    // allow 1 mistake, six allow 2.
    int bestDistance = std::max(1, static_cast<int>(typed.size()) / kLettersPerMistake) + 1;
    for (const QString& word : known) {
        // An unfinished word counts as one mistake however much is missing, so "cat" finds
        // "categories". On equal distances the earlier word wins. Only the typed word is
        // lower-cased, so known words must be in lower case to match well.
        const int distance = word.startsWith(lower) && !lower.isEmpty() ? 1 : EditDistance(lower, word);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = word;
        }
    }
    return best;
}

TCommandLine::TCommandLine(const QStringList& args, const std::vector<TOptionInfo>& options, int minPositional,
                           int maxPositional)
    : TCommandLine(args, options)
{
    CheckCount(minPositional, maxPositional);
}

TCommandLine::TCommandLine(const QStringList& args, const std::vector<TOptionInfo>& options)
{
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = optionsEnded ? args.at(i) : LongForm(args.at(i));
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            m_positional.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--")))
            throw UsageError(QCoreApplication::translate("CommandLine", "Unknown option %1 (options are written --name; "
                                                                        "put -- before an argument that begins with a dash).")
                                 .arg(arg));
        QString name = arg.mid(2);
        QString value;
        bool inlineValue = false;
        // The first equals sign splits, so "--name=a=b" gives the value "a=b", and "--name=" gives
        // an empty value that still counts as given.
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
            inlineValue = true;
        }
        const TOptionInfo* option = FindOption(options, name);
        if (!option)
            throw UsageError(UnknownOption(name, options));
        if (option->TakesValue && !inlineValue) {
            if (i + 1 >= args.size())
                throw UsageError(QCoreApplication::translate("CommandLine", "The option --%1 needs a value.").arg(name));
            // The next argument is taken whatever it begins with, so "--due -1d" works; advancing
            // i keeps it from being read again as an argument.
            value = args.at(++i);
        } else if (!option->TakesValue && inlineValue) {
            throw UsageError(QCoreApplication::translate("CommandLine", "The option --%1 takes no value.").arg(name));
        }
        if (m_values.contains(name) && !option->Repeatable)
            throw UsageError(QCoreApplication::translate("CommandLine", "The option --%1 may be given only once.").arg(name));
        // A flag stores an empty string, which is what makes Has and the check for repeats work
        // for it.
        m_values[name].append(value);
    }
}

void TCommandLine::CheckCount(int minPositional, int maxPositional) const
{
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
