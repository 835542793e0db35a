/*
 * Paints a wrapped note in two layers, the style's empty item first and the text over it, and
 * works out how tall that note is for a given width. Measuring and painting use the same indent,
 * margins and text flags, so lines break alike in both when font and width match. No state is kept
 * between calls: font, width and text come in with each one.
 */
#include "views/grid/GridPreviewDelegate.h"

#include "views/grid/GridModel.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int IndentChars = 3;  // the preview stands in under the row's text
constexpr int VerticalMargin = 2;
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}  // namespace

int GridPreviewDelegate::textIndent(const QFont& font)
{
    return QFontMetrics(font).averageCharWidth() * IndentChars;
}

int GridPreviewDelegate::previewHeight(const QFont& font, const QString& text, int width, int lines) const
{
    const QFontMetrics metrics(font);
    // A fixed line count gives the same height for an empty text, while the automatic height of an
    // empty text is 0.
    if (lines > 0)
        return metrics.lineSpacing() * lines + 2 * VerticalMargin;
    if (text.isEmpty())
        return 0;
    // The indent is taken off both sides, as in paint(): with an average character of 7 pixels, a
    // width of 300 leaves 300 - 2 * 21 = 258. The floor of 1 keeps the wrapping width positive in
    // very narrow views.
    const int textWidth = std::max(1, width - 2 * textIndent(font));
    return metrics.boundingRect(QRect(0, 0, textWidth, 0), TextFlags, text).height() + 2 * VerticalMargin;
}

void GridPreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // With text and features cleared, the style draws only the background and selection, and the
    // note is not painted twice.
    opt.text.clear();
    opt.features = QStyleOptionViewItem::None;
    opt.index = index;
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QString text = index.data(GridModel::PreviewTextRole).toString();
    if (text.isEmpty())
        return;
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    // Muted beside the row's own text, as a note under it.
    const QColor color = selected ? opt.palette.color(group, QPalette::HighlightedText)
                                  : opt.palette.color(group, QPalette::PlaceholderText);
    const int indent = textIndent(opt.font);
    const QRect textRect = opt.rect.adjusted(indent, VerticalMargin, -indent, -VerticalMargin);
    painter->save();
    painter->setClipRect(textRect);
    painter->setPen(color);
    painter->setFont(opt.font);
    painter->drawText(textRect, TextFlags, text);
    painter->restore();
}
