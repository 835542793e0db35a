// A plain-text table for people to read: columns aligned by display width (so
// that East Asian text lines up), each no wider than its cap, and the whole
// narrowed to the terminal when it would not fit; cut texts end in "…".
#pragma once

#include "cli/Output.h"

#include <QString>

#include <vector>

class TTextTable {
public:
    struct Column {
        QString header;
        int maxCells = 0;  // the widest the column grows; 0 for no limit
        int minCells = 0;  // how far it may be narrowed to fit a line; 0: not at all
    };

    explicit TTextTable(std::vector<Column> columns);

    // One cell per column, in their order.
    void AddRow(const std::vector<QString>& cells);
    // The header and the rows; lineCells is the width of a line to fit into,
    // 0 for no limit.
    void Print(TOutput& out, int lineCells) const;

private:
    struct Cell {
        QString text;  // printable, and already within its column's cap
        int cells = 0;
    };
    using Row = std::vector<Cell>;

    Row MakeRow(const std::vector<QString>& texts) const;
    std::vector<int> FittedWidths(int lineCells) const;
    void PrintRow(TOutput& out, const Row& row, const std::vector<int>& widths) const;

    std::vector<Column> m_columns;
    Row m_header;
    std::vector<Row> m_rows;
    std::vector<int> m_widths;  // the widest cell of each column, its header included
};
