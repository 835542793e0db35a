#include "views/grid/TreeListView.h"

#include "views/grid/GridMime.h"
#include "views/grid/TreeListModel.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>

TreeListView::TreeListView(QWidget* parent) : QTreeView(parent)
{
    // Double-click is the controllers' (it chooses a node); the expand button and the keys expand.
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit nodeClicked(idAt(index), clickModifiers_); });
}

QString TreeListView::idAt(const QModelIndex& index) const
{
    return index.data(TreeListModel::NodeIdRole).toString();
}

QString TreeListView::focusedNodeId() const
{
    return idAt(currentIndex());
}

void TreeListView::keyPressEvent(QKeyEvent* event)
{
    if (keyHook_ && keyHook_(*event, focusedNodeId())) {
        event->accept();
        return;
    }
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const auto report = [this, event](TreeListKey key) {
        emit keyActivated(key, focusedNodeId());
        event->accept();
    };
    switch (plain ? event->key() : 0) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return report(TreeListKey::Enter);
    case Qt::Key_Delete:
        return report(TreeListKey::Delete);
    case Qt::Key_F2:
        return report(TreeListKey::Rename);
    case Qt::Key_Insert:
        return report(TreeListKey::Insert);
    default:
        QTreeView::keyPressEvent(event);
    }
}

bool TreeListView::onExpandButton(const QPoint& position, const QModelIndex& index) const
{
    // The expand button sits in the indentation, left of the first column's cell.
    const QModelIndex first = index.siblingAtColumn(0);
    return header()->logicalIndexAt(position.x()) == 0 && position.x() < visualRect(first).left();
}

void TreeListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    QTreeView::mouseDoubleClickEvent(event);
    if (index.isValid() && !onExpandButton(position, index))
        emit nodeDoubleClicked(idAt(index));
}

void TreeListView::mouseReleaseEvent(QMouseEvent* event)
{
    clickModifiers_ = event->modifiers();
    QTreeView::mouseReleaseEvent(event);
}

void TreeListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Keyboard focus follows the drag, so the node under it shows as the current one.
    setFocus(Qt::MouseFocusReason);
    QTreeView::dragEnterEvent(event);
}

void TreeListView::copyRecords(QDropEvent* event)
{
    // Records dropped here are only linked to a node: the source must not take a
    // move as leave to delete its rows.
    if (event->isAccepted() && event->mimeData()->hasFormat(GridMime::RecordIdsType) &&
        event->possibleActions().testFlag(Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TreeListView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event);
    copyRecords(event);
}

void TreeListView::dropEvent(QDropEvent* event)
{
    QTreeView::dropEvent(event);
    copyRecords(event);
}
