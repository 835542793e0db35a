#include "cli/TextTable.h"

#include "exchange/DisplayWidth.h"

#include <QChar>

#include <algorithm>
#include <utility>

namespace {

const QString kGap = QStringLiteral("  ");
constexpr int kGapCells = 2;

// Control characters would move the cursor or drive the terminal (a name read
// from a CSV file can hold an escape sequence) and take no definite number of
// cells: each is shown as the replacement character.
QString Printable(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (DisplayWidth::IsControl(text.at(i).unicode()))
            text[i] = QChar::ReplacementCharacter;  // copies the text only when there is one
    }
    return text;
}

}  // namespace

TTextTable::TTextTable(std::vector<Column> columns)
    : m_columns(std::move(columns))
{
    std::vector<QString> headers;
    for (const Column& column : m_columns)
        headers.push_back(column.header);
    m_header = MakeRow(headers);
    for (const Cell& cell : m_header)
        m_widths.push_back(cell.cells);
}

TTextTable::Row TTextTable::MakeRow(const std::vector<QString>& texts) const
{
    Row row(m_columns.size());
    for (size_t i = 0; i < row.size() && i < texts.size(); ++i) {
        const int cap = m_columns[i].maxCells;
        QString text = Printable(texts[i]);
        if (cap > 0)
            text = DisplayWidth::Elided(text, cap);
        row[i].cells = DisplayWidth::Of(text);
        row[i].text = std::move(text);
    }
    return row;
}

void TTextTable::AddRow(const std::vector<QString>& cells)
{
    m_rows.push_back(MakeRow(cells));
    const Row& row = m_rows.back();
    for (size_t i = 0; i < row.size(); ++i)
        m_widths[i] = std::max(m_widths[i], row[i].cells);
}

// The column widths, narrowed one cell at a time where the most room is to be
// had, until a line fits or no column may give more.
std::vector<int> TTextTable::FittedWidths(int lineCells) const
{
    std::vector<int> widths = m_widths;
    if (lineCells <= 0 || widths.empty())
        return widths;
    int total = kGapCells * static_cast<int>(widths.size() - 1);
    for (int width : widths)
        total += width;
    while (total > lineCells) {
        size_t widest = widths.size();
        int room = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            const int minCells = m_columns[i].minCells;
            if (minCells > 0 && widths[i] - minCells > room) {
                room = widths[i] - minCells;
                widest = i;
            }
        }
        if (widest == widths.size())
            break;  // the terminal wraps what is left
        --widths[widest];
        --total;
    }
    return widths;
}

void TTextTable::PrintRow(TOutput& out, const Row& row, const std::vector<int>& widths) const
{
    QString line;
    for (size_t i = 0; i < row.size(); ++i) {
        QString text = row[i].text;
        int cells = row[i].cells;
        if (cells > widths[i]) {
            text = DisplayWidth::Elided(text, widths[i]);
            cells = DisplayWidth::Of(text);
        }
        line += text;
        if (i + 1 < row.size())
            line += QString(widths[i] - cells, QLatin1Char(' ')) + kGap;
    }
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    out << line << '\n';
}

void TTextTable::Print(TOutput& out, int lineCells) const
{
    const std::vector<int> widths = FittedWidths(lineCells);
    PrintRow(out, m_header, widths);
    for (const Row& row : m_rows)
        PrintRow(out, row, widths);
}
