/*
 * Sizes, paints and toggles grid cells, treating an index as a data cell only when its model is a
 * GridModel that gives it a record number of 0 or more. Other cells are sized and painted by
 * QStyledItemDelegate, with the view's fixed row height and preview height still applied to their
 * size. For data cells the display kind picks the drawing: check boxes and progress bars get a
 * bare item background first and their control on top. Painting and clicking share checkRect, so
 * the spot that reacts is the spot that is drawn.
 */
#include "views/grid/GridCellDelegate.h"

#include "views/grid/GridModel.h"
#include "views/grid/GridView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>

namespace {
constexpr int ProgressMaximum = 100;
constexpr int ProgressMargin = 2;
}  // namespace

GridCellDelegate::GridCellDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GridModel*>(index.model());
    const bool dataRow = model && model->recordAt(index) >= 0;
    // While widths are being measured the real content size is needed; the shortcut below returns
    // the column's present width and would tell nothing about the content.
    if (!dataRow || m_view->measuringWidths()) {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A fixed height replaces only the cell's own part, and the preview is added after it:
        // fixed 20 with a preview of 30 gives 50.
        if (m_view->fixedRowHeight() > 0)
            size.setHeight(m_view->fixedRowHeight());
        size.rheight() += m_view->previewHeight(index);
        return size;
    }
    // A row's height: the view asks it of every cell of every row it lays
    // out, so a data cell's own height is measured once for its column.
    const int cell = m_view->fixedRowHeight() > 0
        ? m_view->fixedRowHeight()
        : m_view->cellHeight(index.column(), [&] { return lineHeight(option, index); });
    return {m_view->columnWidth(index.column()), cell + m_view->previewHeight(index)};
}

int GridCellDelegate::lineHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // One line of text (whatever this record holds) beside the column's image.
    QStyleOptionViewItem opt = option;
    // Must come before the changes below, since it fills text and features from the index and
    // would overwrite them.
    initStyleOption(&opt, index);
    opt.text = QStringLiteral("Xg");
    // Set by hand because an empty value leaves the flag off, and the height kept for the column
    // must not depend on which record was measured.
    opt.features |= QStyleOptionViewItem::HasDisplay;
    // The cast is used unchecked: sizeHint calls this only after it has found a GridModel.
    if (qobject_cast<const GridModel*>(index.model())->column(index.column()).kind == GridDisplayKind::ImageText) {
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.decorationSize = m_view->iconSize().isValid() ? m_view->iconSize() : opt.decorationSize;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget).height();
}

// Lets the style draw the item without text or check indicator, so that selection and focus look
// as in other cells and the caller can paint its control over them.
void GridCellDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

QRect GridCellDelegate::checkRect(const QStyleOptionViewItem& option) const
{
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    // Centres the indicator in the cell: a 16 by 16 box in a cell of 100 by 20 starts 42 from the
    // left and 2 from the top.
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(width, height), option.rect);
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GridModel*>(index.model());
    if (!model || model->recordAt(index) < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    switch (model->column(index.column()).kind) {
    case GridDisplayKind::CheckBox: {
        paintBackground(painter, option, index);
        QStyleOptionViewItem check = option;
        check.rect = checkRect(option);
        // On and Off are cleared first so that exactly one is set below; the focus mark goes
        // because the background has already drawn it.
        check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus);
        check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
        return;
    }
    case GridDisplayKind::ProgressBar: {
        paintBackground(painter, option, index);
        QStyleOptionProgressBar bar;
        bar.initFrom(option.widget);
        // Set after initFrom, which puts the whole widget's rectangle here. A cell of 100 by 20
        // leaves a bar of 96 by 16.
        bar.rect = option.rect.adjusted(ProgressMargin, ProgressMargin, -ProgressMargin, -ProgressMargin);
        bar.minimum = 0;
        bar.maximum = ProgressMaximum;
        // The bar is held to its range, so 130 fills it and -5 or a value that is no number leaves
        // it empty, while the text still shows what the model displays.
        bar.progress = std::clamp(index.data(Qt::EditRole).toInt(), 0, ProgressMaximum);
        bar.text = index.data(Qt::DisplayRole).toString();
        bar.textVisible = true;
        bar.textAlignment = Qt::AlignCenter;
        bar.state |= QStyle::State_Horizontal;
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
        return;
    }
    default:
        QStyledItemDelegate::paint(painter, option, index);
    }
}

bool GridCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    if (!(model->flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // A double click on the box is claimed without changing the value; toggling is left to the
    // button's release.
    if (event->type() != QEvent::MouseButtonRelease)
        return event->type() == QEvent::MouseButtonDblClick && checkRect(option).contains(
                   static_cast<QMouseEvent*>(event)->position().toPoint());
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !checkRect(option).contains(mouse->position().toPoint()))
        return false;
    // Any state but Checked counts as unchecked, as in paint, so a partly checked cell becomes
    // checked.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // When the model refuses the value, the event stays unhandled and the view is not told of a
    // toggle.
    if (!model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole))
        return false;
    m_view->noteCheckToggled();
    return true;
}
