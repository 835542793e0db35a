// A grid's column layout as plain data: the columns in display order with their
// visibility, width and group index, and the sort entries. The owner of the
// grid keeps it wherever it keeps layouts.
#pragma once

#include <QString>
#include <Qt>

#include <vector>

struct GridLayoutState {
    struct Column {
        QString name;  // the column's component name
        bool visible = true;
        int width = 0;
        int groupIndex = -1;  // -1 when not grouped

        bool operator==(const Column&) const = default;
    };
    struct Sort {
        int position = 0;  // the column's index in `columns`
        Qt::SortOrder order = Qt::AscendingOrder;

        bool operator==(const Sort&) const = default;
    };

    std::vector<Column> columns;
    std::vector<Sort> sorts;  // sorted and grouped columns, most significant first

    bool operator==(const GridLayoutState&) const = default;
};
