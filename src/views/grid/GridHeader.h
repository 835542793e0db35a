// The grid's column header: clickable, movable sections that show the sort
// direction of every sorted column, not only of one.
#pragma once

#include <QHash>
#include <QHeaderView>

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The sort indicators by logical column.
    void setSortIndicators(QHash<int, Qt::SortOrder> indicators);
    const QHash<int, Qt::SortOrder>& sortIndicators() const { return m_indicators; }

    // The modifiers of the last press on a section (Ctrl/Shift add a sort column).
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QHash<int, Qt::SortOrder> m_indicators;
    Qt::KeyboardModifiers m_pressModifiers;
};
