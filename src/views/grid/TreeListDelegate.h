// Draws a tree list's first column with the node's state image (expanded or
// collapsed) in front of its own image and text.
#pragma once

#include <QStyledItemDelegate>

class TreeListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static bool hasStateSlot(const QModelIndex& index);
    static int slotWidth(const QStyleOptionViewItem& option);
};
