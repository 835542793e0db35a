/*
 * Joins a tree view, its model and a footer of sums in one widget and keeps the view's expansion
 * equal to the flags stored in the nodes. A click in the view is written to the model by the
 * expanded and collapsed handlers; a change made in code sets the flag and then the view. The
 * flags are the lasting record: after a reset, an insertion or a move the handlers here read them
 * to expand the view again.
 */
#include "views/grid/TreeList.h"

#include "views/grid/TreeListDelegate.h"

#include <QVBoxLayout>

TreeList::TreeList(QWidget* parent)
    : QWidget(parent), model_(new TreeListModel(this)), view_(new TreeListView(this)),
      footer_(new TreeListFooter(view_, model_, this))
{
    // The model is set before the connections below because Qt calls slots in connection order:
    // the view has then dealt with a reset or insertion itself when the handlers here expand its
    // rows.
    view_->setModel(model_);
    view_->setItemDelegate(new TreeListDelegate(view_));
    view_->setAccessibleName(tr("Tree"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);
    setFocusProxy(view_);

    // This cannot loop: the model stores the flag and announces the state image, but does not call
    // back into the view's expansion.
    connect(view_, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { model_->setExpanded(model_->nodeId(index), true); });
    connect(view_, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { model_->setExpanded(model_->nodeId(index), false); });
    // The view forgets its expansion on a reset and knows nothing of new rows; the nodes' flags say.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyExpansionBelow({});
        applyColumnVisibility();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        // A parent that just got its first child may have been flagged while it had none.
        if (parent.isValid())
            view_->setExpanded(parent, model_->isExpanded(model_->nodeId(parent)));
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = model_->index(row, 0, parent);
            view_->setExpanded(index, model_->isExpanded(model_->nodeId(index)));
            applyExpansionBelow(index);
        }
    });
    connect(model_, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex& destination) {
                if (destination.isValid())
                    view_->setExpanded(destination, model_->isExpanded(model_->nodeId(destination)));
            });
}

void TreeList::setColumns(QList<TreeListColumn> columns)
{
    // The model resets here, and the modelReset handler then hides the invisible columns.
    model_->setColumns(std::move(columns));
}

void TreeList::applyColumnVisibility()
{
    const QList<TreeListColumn>& columns = model_->columns();
    for (int c = 0; c < columns.size(); ++c)
        view_->setColumnHidden(c, !columns[c].visible);
}

void TreeList::applyExpansionBelow(const QModelIndex& parent)
{
    for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        view_->setExpanded(index, model_->isExpanded(model_->nodeId(index)));
        applyExpansionBelow(index);
    }
}

void TreeList::setExpanded(const QString& id, bool expanded)
{
    // A node without children keeps the flag for when it gets some.
    model_->setExpanded(id, expanded);
    const QModelIndex index = model_->indexOf(id);
    if (index.isValid())
        view_->setExpanded(index, expanded);
}

bool TreeList::isExpanded(const QString& id) const
{
    return model_->isExpanded(id);
}

void TreeList::expandAll()
{
    // QTreeView::expandAll() does not emit expanded() for the nodes, so the flags are set by hand;
    // otherwise the next reset would bring back the old state.
    TreeNodeStore::forEachBelow(model_->root(), [this](const TreeNode& n) { model_->setExpanded(n.id, true); });
    view_->expandAll();
}

void TreeList::collapseAll()
{
    TreeNodeStore::forEachBelow(model_->root(), [this](const TreeNode& n) { model_->setExpanded(n.id, false); });
    view_->collapseAll();
}

bool TreeList::focusNode(const QString& id)
{
    const QModelIndex index = model_->indexOf(id);
    if (!index.isValid())
        return false;
    // The setExpanded of this class also stores the flag, so the path to the node stays open after
    // a later reset.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        setExpanded(model_->nodeId(up), true);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
    return true;
}
