// Draws the data cells of the table grid by display kind: check boxes centred
// and toggled by a click, progress bars through the style, the rest as items.
#pragma once

#include <QStyledItemDelegate>

class GridView;

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridCellDelegate(GridView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The rectangle of a check cell's indicator.
    QRect checkRect(const QStyleOptionViewItem& option) const;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    int lineHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    GridView* m_view;
};
