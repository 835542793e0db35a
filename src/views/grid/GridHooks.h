// The hooks through which the owner of a grid changes what it shows: display
// texts, cell colours and strike-out, summary texts and extra drag data.
#pragma once

#include "views/grid/GridColumn.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QMimeData;

struct GridCellContext {
    int record = -1;  // -1 on a group row
    const GridColumn* column = nullptr;
    QVariant value;  // on a group row, the value of its first record
    bool groupRow = false;
};

struct GridCellStyle {
    QColor foreground;  // invalid: the palette's
    QColor background;
    bool strikeOut = false;
    bool bold = false;
};

struct GridSummaryContext {
    const GridColumn* column = nullptr;
    GridSummaryKind kind = GridSummaryKind::None;
    QVariant value;
    bool groupRow = false;  // false in the footer
};

// The text of a cell or of a group row (a group row's hook gives the whole
// "caption: value" text); nothing keeps the grid's own text.
using GridDisplayTextHook = std::function<std::optional<QString>(const GridCellContext&)>;
using GridCellStyleHook = std::function<void(const GridCellContext&, GridCellStyle&)>;
using GridSummaryTextHook = std::function<std::optional<QString>(const GridSummaryContext&)>;
// Adds the owner's own formats to a drag of these records.
using GridDragDataHook = std::function<void(const QList<int>& records, QMimeData* data)>;
