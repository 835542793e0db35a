/*
 * Lays out, paints and navigates a tree of group rows and data rows, where a data row may carry a
 * preview below its cells. Cell heights are cached by column and preview heights by record;
 * whatever changes the model, font, style, icon size or preview settings has to drop them before
 * rows are measured again. Painting splits a row using the same previewHeight that measuring
 * relies on. Keys go to the owner's hook, then to check box toggling, then to QTreeView, and a
 * typed search ends in focusRecord, which moves the current row.
 */
#include "views/grid/GridView.h"

#include "views/grid/GridCellDelegate.h"
#include "views/grid/GridModel.h"
#include "views/grid/GridPreviewDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

GridView::GridView(QWidget* parent)
    : QTreeView(parent), m_cellDelegate(new GridCellDelegate(this)), m_previewDelegate(new GridPreviewDelegate(this))
{
    // The view does not take ownership of an item delegate; both delegates are freed as children
    // of this view.
    setItemDelegate(m_cellDelegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setAccessibleName(tr("Grid"));
    updateUniformHeights();
    connect(this, &QAbstractItemView::iconSizeChanged, this, [this] { forgetMeasures(); });
}

void GridView::setGridModel(GridModel* model)
{
    // QTreeView::setModel resets the view, so m_model must already name the new model by then.
    m_model = model;
    setModel(model);
}

void GridView::relayoutRows()
{
    forgetMeasures();
    scheduleDelayedItemsLayout();
}

void GridView::forgetMeasures()
{
    m_cellHeights.clear();
    m_previewHeights.clear();
    // No real row width matches -1, so the next wrapped preview starts its cache afresh.
    m_previewWidth = -1;
}

// Returns the cached height, calling measure only when there is none. A negative column has no
// slot and is measured on each call.
int GridView::cellHeight(int logicalColumn, const std::function<int()>& measure) const
{
    if (logicalColumn < 0)
        return measure();
    if (logicalColumn >= static_cast<int>(m_cellHeights.size()))
        m_cellHeights.resize(static_cast<size_t>(logicalColumn) + 1, 0);
    int& height = m_cellHeights[static_cast<size_t>(logicalColumn)];
    if (height <= 0)
        height = std::max(1, measure());
    return height;
}

int GridView::sizeHintForColumn(int column) const
{
    // Raised just for the base call, during which the cells are asked for their sizes;
    // measuringWidths() lets that code tell this pass from a row height pass.
    m_measuringWidths = true;
    const int width = QTreeView::sizeHintForColumn(column);
    m_measuringWidths = false;
    return width;
}

void GridView::reset()
{
    // Record indexes may name other records now; columns may have changed.
    forgetMeasures();
    QTreeView::reset();
}

void GridView::changeEvent(QEvent* event)
{
    // Dropped before the base class handles the event, so a layout it starts cannot pick up
    // heights of the old font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetMeasures();
    QTreeView::changeEvent(event);
}

void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // A changed note may wrap to another height: measured again below.
    if (m_model && topLeft.isValid() && topLeft.parent() == bottomRight.parent()) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const int record = m_model->recordAt(topLeft.siblingAtRow(row));
            // Entries beyond the end were not measured yet and need no clearing. This comes before
            // the base call, which may ask for row heights.
            if (record >= 0 && record < static_cast<int>(m_previewHeights.size()))
                m_previewHeights[static_cast<size_t>(record)] = 0;
        }
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void GridView::setFixedRowHeight(int height)
{
    // A negative height counts as 0, which means as high as the content.
    m_rowHeight = std::max(0, height);
    forgetMeasures();
    updateUniformHeights();
    scheduleDelayedItemsLayout();
}

void GridView::setPreviewMode(GridPreviewMode mode, int lines)
{
    m_previewMode = mode;
    // previewHeight tells fixed from wrapped previews by this number being above 0, so FixedLines
    // with 0 lines is raised to 1 and the other modes store 0.
    m_previewLines = mode == GridPreviewMode::FixedLines ? std::max(1, lines) : 0;
    forgetMeasures();
    updateUniformHeights();
    scheduleDelayedItemsLayout();
}

void GridView::setGrouped(bool grouped)
{
    if (grouped == m_grouped)
        return;
    m_grouped = grouped;
    // The measured heights can stay: when grouping changes the depth of the data rows,
    // previewHeight sees another width and drops them itself.
    updateUniformHeights();
    scheduleDelayedItemsLayout();
}

void GridView::updateUniformHeights()
{
    // Without preview rows every row is one line high, and with previews of a
    // fixed number of lines every data row is as high as the next (the
    // groups' rows are not): uniform heights spare the view from measuring
    // every row above the one it looks for (which makes selecting far down a
    // long list slow).
    const bool fixedPreview = m_previewMode == GridPreviewMode::FixedLines && !m_grouped;
    setUniformRowHeights(m_previewMode == GridPreviewMode::Off || fixedPreview);
}

// Gives 0 for rows without a preview: previews off, no model or preview column, or a row that is
// no record, such as a group. drawRow takes 0 as a sign to paint the row plainly.
int GridView::previewHeight(const QModelIndex& index) const
{
    if (m_previewMode == GridPreviewMode::Off || !m_model || m_model->previewColumn() < 0)
        return 0;
    const int record = m_model->recordAt(index);
    if (record < 0)
        return 0;
    if (m_previewLines > 0)
        return m_previewDelegate->previewHeight(font(), QString(), 0, m_previewLines);
    // Wrapped previews: kept by record until the note, the width or the font
    // changes, since laying out a note's text is the dearest part of a row.
    const int width = rowWidth() - indentation() * depthOf(index);
    if (width != m_previewWidth) {
        m_previewHeights.clear();
        m_previewWidth = width;
    }
    if (record >= static_cast<int>(m_previewHeights.size()))
        m_previewHeights.resize(static_cast<size_t>(record) + 1, 0);
    int& cached = m_previewHeights[static_cast<size_t>(record)];
    if (cached == 0) {
        const QString text = m_model->data(index.siblingAtColumn(0), GridModel::PreviewTextRole).toString();
        // Stored one higher so that a height of 0 can be cached too: 34 is kept as 35 and 0 as 1,
        // while 0 still means not measured.
        cached = m_previewDelegate->previewHeight(font(), text, width, 0) + 1;
    }
    return cached - 1;
}

int GridView::rowLeft() const
{
    // Follows horizontal scrolling: scrolled 120 pixels to the right, the row starts at -120.
    return -header()->offset();
}

int GridView::rowWidth() const
{
    // Columns 600 wide in a viewport of 900 give 900, so group rows and previews reach the right
    // edge; wider columns give their full length.
    return std::max(header()->length(), viewport()->width());
}

// Counts the ancestors: 0 for a top-level row, 2 for a row inside two nested groups.
int GridView::depthOf(const QModelIndex& index) const
{
    int depth = 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return depth;
}

void GridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_model && m_model->groupAt(index) >= 0) {
        drawGroupRow(painter, option, index);
        return;
    }
    const int preview = previewHeight(index);
    if (preview <= 0) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem cells = option;
    // The base class paints the cells in the upper part alone. For a row at 100, 60 high with a
    // preview of 36, the cells take 100 to 123 and the preview starts at 124, the pixel after
    // QRect's inclusive bottom.
    cells.rect.setHeight(option.rect.height() - preview);
    QTreeView::drawRow(painter, cells, index);

    QStyleOptionViewItem below = option;
    const int indent = indentation() * depthOf(index);
    below.rect = QRect(rowLeft() + indent, cells.rect.bottom() + 1, rowWidth() - indent, preview);
    below.widget = this;
    // Must be the font previewHeight measured with, or the lines would not fit the space reserved.
    below.font = font();
    below.state = QStyle::State_Enabled | (hasFocus() ? QStyle::State_Active : QStyle::State_None);
    if (selectionModel() && selectionModel()->isSelected(index))
        below.state |= QStyle::State_Selected;
    m_previewDelegate->paint(painter, below, index.siblingAtColumn(0));
}

void GridView::drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int depth = depthOf(index) + 1;
    QStyleOptionViewItem row = option;
    row.rect = QRect(rowLeft(), option.rect.top(), rowWidth(), option.rect.height());
    row.widget = this;
    row.index = index;
    // With the text cleared the style paints just the item's background and focus; the bold text
    // is drawn separately below, after the branches.
    row.text.clear();
    row.features = QStyleOptionViewItem::None;
    row.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    // The column is not compared: the group row is one piece, so it shows the focus whichever
    // column is current.
    const bool current = currentIndex().isValid() && currentIndex().row() == index.row()
        && currentIndex().parent() == index.parent();
    if (selectionModel() && selectionModel()->isSelected(index))
        row.state |= QStyle::State_Selected;
    if (current && hasFocus())
        row.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &row, painter, this);
    style()->drawControl(QStyle::CE_ItemViewItem, &row, painter, this);

    // Depth counts from 1 here, so with an indentation of 20 the text of a top-level group starts
    // 20 in and that of a nested one 40.
    const QRect branches(row.rect.left(), row.rect.top(), indentation() * depth, row.rect.height());
    drawBranches(painter, branches, index);

    QFont bold = font();
    bold.setBold(true);
    const QRect textRect = row.rect.adjusted(branches.width(), 0, 0, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    // Saved and restored so that the bold font does not carry over to rows painted next.
    painter->save();
    painter->setFont(bold);
    const QPalette::ColorRole role = (row.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    style()->drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, row.palette, true,
        QFontMetrics(bold).elidedText(text, Qt::ElideRight, textRect.width()), role);
    painter->restore();
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (m_keyHook && m_keyHook(event)) {
        event->accept();
        return;
    }
    // When nothing is toggled, Space falls through to the base class and keeps its usual meaning.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && toggleCheck(currentIndex())) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Returns whether the model took the change. A partly checked cell becomes checked, as only a
// fully checked one is unchecked.
bool GridView::toggleCheck(const QModelIndex& index)
{
    if (!m_model || !index.isValid() || !(m_model->flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return m_model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid()) {
        emit emptySpaceDoubleClicked();
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base call lets the delegate note a toggle and then emits clicked, whose receivers may
    // ask clickToggledCheck(). Clearing before and after limits the answer to this one release.
    m_checkToggled = false;
    QTreeView::mouseReleaseEvent(event);
    m_checkToggled = false;
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    if (m_previewMode == GridPreviewMode::Automatic)
        scheduleDelayedItemsLayout();  // wrapped previews change height with the width
}

// Needs m_model, which viewportEvent checks first. The hook's hint wins for records; group rows
// skip the hook.
QString GridView::hintFor(const QModelIndex& index) const
{
    const int record = m_model->recordAt(index);
    if (record >= 0 && m_hintHook) {
        const QString hint = m_hintHook(record, m_model->column(index.column()).id);
        if (!hint.isEmpty())
            return hint;
    }
    // Otherwise the whole text, when the cell cuts it short.
    const QString text = index.data(Qt::DisplayRole).toString();
    // Group text runs across the view and is painted bold, so it is measured that way.
    const int available = record < 0 ? viewport()->width() : visualRect(index).width();
    QFont font = this->font();
    font.setBold(record < 0);
    // Two average characters are taken off as a margin: in a cell 100 wide with characters of 7,
    // text wider than 86 gets a hint.
    return QFontMetrics(font).horizontalAdvance(text) > available - 2 * QFontMetrics(font).averageCharWidth() ? text
                                                                                                              : QString();
}

bool GridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_model) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString hint = index.isValid() ? hintFor(index) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(index));
        return true;
    }
    return QTreeView::viewportEvent(event);
}

// Looks for a record whose text in the current column starts with the typed letters, ignoring
// case. It wraps round the end of the list, and without a match the current row stays.
void GridView::keyboardSearch(const QString& search)
{
    if (!m_model || search.isEmpty())
        return;
    const std::vector<int>& records = m_model->rowIndex().records();
    if (records.empty())
        return;
    // Keys typed within the platform's interval add up, so a and then b search for ab; after a
    // pause the search starts over.
    const bool continuing = m_searchTimer.isValid() && m_searchTimer.elapsed() < QApplication::keyboardInputInterval();
    m_search = continuing ? m_search + search : search;
    m_searchTimer.start();

    int logical = currentIndex().isValid() ? currentIndex().column() : header()->logicalIndex(0);
    // Matching in a hidden column would look random to the user, so the first column in visual
    // order is used instead.
    if (header()->isSectionHidden(logical))
        logical = header()->logicalIndex(0);
    const int current = m_model->rowIndex().positionOf(m_model->recordAt(currentIndex()));
    // A longer search may stay on the current row; a new one moves on from it.
    const int start = current < 0 ? 0 : (continuing ? current : current + 1);
    const int count = static_cast<int>(records.size());
    for (int step = 0; step < count; ++step) {
        // With 5 records and the last one current, a new search starts at 5, which wraps to 0, and
        // tries the current record last.
        const int record = records[static_cast<size_t>((start + step) % count)];
        if (m_model->cellText(record, logical).startsWith(m_search, Qt::CaseInsensitive)) {
            focusRecord(record, true);
            return;
        }
    }
}

void GridView::focusRecord(int record, bool select)
{
    if (!m_model)
        return;
    const int logical = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex index = m_model->indexOfRecord(record, logical);
    if (!index.isValid())
        return;
    // Groups are opened first, since a row in a collapsed group cannot be scrolled to.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    // NoUpdate moves the current row and leaves the selection as it was.
    const auto flags = select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                              : QItemSelectionModel::NoUpdate;
    selectionModel()->setCurrentIndex(index, flags);
    scrollTo(index);
}
