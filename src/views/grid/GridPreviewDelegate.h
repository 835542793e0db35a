// Draws the preview row under a data row: the note, wrapped, across the width
// of all columns, in the row's selection colours.
#pragma once

#include <QStyledItemDelegate>

class GridPreviewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the text of GridModel::PreviewTextRole into option.rect.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The height of the preview for a width: automatic (every line) or `lines` lines.
    int previewHeight(const QFont& font, const QString& text, int width, int lines) const;
    // How far the text stands in from the row's left edge.
    static int textIndent(const QFont& font);
};
