// A column of the table grid: what it shows (identifier, value type, display
// kind) and how (caption, width, alignment, visibility). The component name is
// the column's objectName, the key under which stored layouts find it again.
#pragma once

#include <QMetaType>
#include <QString>
#include <Qt>

enum class GridDisplayKind {
    Text,
    CheckBox,
    ImageText,    // an icon from the source beside the value's text
    ProgressBar,  // a value of 0 to 100
    DateTime,
    Memo,         // plain text of several lines; the first line in the cell
    RichText,     // rich text; its plain text in the cell
    Hyperlink,
    Number,
};

enum class GridSummaryKind { None, Sum, Min, Max, Count, Average };

struct GridColumn {
    int id = 0;  // the source's column identifier
    int valueType = QMetaType::QString;
    QString caption;
    QString name;  // component name (objectName), unique in a grid
    int width = 100;
    bool visible = true;
    bool hiddenFromCustomization = false;  // neither in the column menus nor in the Field Chooser
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    GridDisplayKind kind = GridDisplayKind::Text;
    bool sortable = true;
    bool groupable = true;
};

// Sorting or grouping by one column, in one direction.
struct GridSortEntry {
    int columnId = 0;
    Qt::SortOrder order = Qt::AscendingOrder;

    bool operator==(const GridSortEntry&) const = default;
};

// Whether sums and averages make sense for values of this type.
bool IsNumericType(int valueType);
// Whether minimum and maximum make sense (numbers, dates and texts).
bool IsOrderedType(int valueType);
