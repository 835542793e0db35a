/*
 * Paints a second icon, the state image, in front of the usual icon and text of a tree's first
 * column. The cell is split in two: a slot at the left edge for the state image, and the rest,
 * which the base class paints as an ordinary item. Cells whose model gives no state image go to
 * the base class unchanged.
 */
#include "views/grid/TreeListDelegate.h"

#include "views/grid/TreeListModel.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int StateImageGap = 2;  // pixels between the state image and the node's own image
}

bool TreeListDelegate::hasStateSlot(const QModelIndex& index)
{
    // Leaves get an empty icon, not nothing, so that their names line up with their siblings'.
    return index.column() == 0 && index.data(TreeListModel::StateImageRole).isValid();
}

int TreeListDelegate::slotWidth(const QStyleOptionViewItem& option)
{
    // paint and sizeHint both take the width from here, so the room asked for matches the room
    // used. With 16 pixel icons the slot is 16 + 2 = 18 pixels wide.
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int side = option.decorationSize.isValid() && option.decorationSize.width() > 0
                         ? option.decorationSize.width()
                         : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, widget);
    return side + StateImageGap;
}

void TreeListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!hasStateSlot(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int slot = slotWidth(option);
    QStyleOptionViewItem rest = option;
    rest.rect.setLeft(option.rect.left() + slot);
    // The selection and background cover the whole cell, the state image included.
    QStyleOptionViewItem background = option;
    // initStyleOption fills in text and icon from the index, so they are cleared after it, not
    // before; otherwise they would be drawn here and again, shifted, by the base class below.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    background.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const auto state = index.data(TreeListModel::StateImageRole).value<QIcon>();
    if (!state.isNull()) {
        const int side = slot - StateImageGap;
        // The image is centred vertically: a 16 pixel image in a 20 pixel row starts 2 pixels
        // below its top.
        const QRect box(option.rect.left(), option.rect.top() + (option.rect.height() - side) / 2, side, side);
        const QIcon::Mode mode = option.state & QStyle::State_Selected ? QIcon::Selected : QIcon::Normal;
        state.paint(painter, box, Qt::AlignCenter, mode);
    }
    QStyledItemDelegate::paint(painter, rest, index);
}

QSize TreeListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Without the extra width, a column fitted to its contents would cut off the text.
    if (hasStateSlot(index))
        size.rwidth() += slotWidth(option);
    return size;
}
