#include "views/grid/GridHeader.h"

#include <QMouseEvent>
#include <QStyle>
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

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Qt makes room for its one indicator only while it shows it; ours may stand
    // on any column, and the style leaves it out of a section too narrow for it.
    // The same room as Qt's, so that a best fit keeps the direction in sight.
    if (!isSortIndicatorShown())
        size.rwidth() += size.height() + style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return size;
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    m_pressModifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}
