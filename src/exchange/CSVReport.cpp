/*
 * Collects the problems of an import and turns each into one line of text for display. Text taken
 * from the file is first shortened and then escaped, while reasons and fallbacks go in as they
 * are. The scope of the entries also decides whether the file counts as damaged.
 */
#include "exchange/CSVReport.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

// Enough of a value to recognise it in the file; a whole note would bury the
// other lines.
constexpr qsizetype kShownValueLength = 60;

// The text with line breaks, escape sequences and other control characters
// written as \n, \r, \t or \xHH.
QString Printable(const QString& text)
{
    // An escape character, 0x1B, comes out as the four characters \x1b.
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            shown += QStringLiteral("\\n");
        else if (u == u'\r')
            shown += QStringLiteral("\\r");
        else if (u == u'\t')
            shown += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            shown += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// Counts UTF-16 units: 60 stay whole, 61 become 60 and an ellipsis.
QString Shortened(const QString& text)
{
    if (text.size() <= kShownValueLength)
        return text;
    return text.left(kShownValueLength) + QChar(0x2026);  // "…"
}

}  // namespace

QString FormatProblem(const TCSVProblem& problem)
{
    QString line = QCoreApplication::translate("TCSVReport", "Record %1").arg(problem.record);
    if (problem.column.isEmpty()) {
        line += QLatin1Char(' ') + problem.reason + QLatin1Char('.');
    } else {
        // Shortening comes first so that the cut cannot split an escape. The three texts are
        // filled in by a single arg call, so a "%1" inside a value is not taken for a placeholder.
        line += QCoreApplication::translate("TCSVReport", ", column \"%1\": \"%2\" %3.")
                    .arg(Printable(Shortened(problem.column)), Printable(Shortened(problem.value)), problem.reason);
    }
    if (!problem.fallback.isEmpty())
        line += QLatin1Char(' ') + problem.fallback;
    return line;
}

bool TCSVReport::HasFileProblem() const
{
    // One File entry is enough; an empty report has none.
    return std::any_of(m_problems.begin(), m_problems.end(),
                       [](const TCSVProblem& problem) { return problem.scope == TCSVProblem::File; });
}

QStringList TCSVReport::Lines() const
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_problems.size()));
    for (const TCSVProblem& problem : m_problems)
        lines.append(FormatProblem(problem));
    return lines;
}
