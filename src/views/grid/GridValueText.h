// The grid's own texts for values and summaries, in the user's locale.
#pragma once

#include "views/grid/GridColumn.h"

#include <QLocale>
#include <QString>
#include <QVariant>

QString GridValueText(const GridColumn& column, const QVariant& value, const QLocale& locale = QLocale());
// The whole text of a memo or rich-text value, as plain text (preview rows).
QString GridPlainText(const GridColumn& column, const QVariant& value);
// "Sum: 12", "Count: 3", …; empty for no summary.
QString GridSummaryText(const GridColumn& column, GridSummaryKind kind, const QVariant& value,
    const QLocale& locale = QLocale());
// The menu caption of a summary kind ("Sum", …, "None").
QString GridSummaryKindCaption(GridSummaryKind kind);
