#include "views/grid/GridHeader.h"

#include <QMouseEvent>
#include <QStyleOptionHeader>

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);  // ours, for every sorted column
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAccessibleName(tr("Column headers"));
}

void GridHeader::setSortIndicators(QHash<int, Qt::SortOrder> indicators)
{
    m_indicators = std::move(indicators);
    viewport()->update();
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const auto it = m_indicators.constFind(logicalIndex);
    if (it == m_indicators.constEnd())
        return;
    // The style draws "up" for what Qt calls a descending indicator.
    option->sortIndicator = *it == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    m_pressModifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}
