// The tree list widget: a TreeListView over a TreeListModel with the footer of
// column sums under it. It keeps each node's expanded flag and the view's
// expansion in step (across refills too) and applies the columns' visibility.
#pragma once

#include "views/grid/TreeListFooter.h"
#include "views/grid/TreeListModel.h"
#include "views/grid/TreeListView.h"

#include <QWidget>

class TreeList : public QWidget {
    Q_OBJECT
public:
    explicit TreeList(QWidget* parent = nullptr);

    TreeListModel* model() const { return model_; }
    TreeListView* view() const { return view_; }
    TreeListFooter* footer() const { return footer_; }

    // Sets the columns; hidden ones (such as a sort key) stay out of the view and its header.
    void setColumns(QList<TreeListColumn> columns);

    void setExpanded(const QString& id, bool expanded);
    bool isExpanded(const QString& id) const;
    void expandAll();
    void collapseAll();
    // Expands the node's ancestors, makes it current and scrolls it into view.
    bool focusNode(const QString& id);
    QString focusedNodeId() const { return view_->focusedNodeId(); }

private:
    void applyExpansionBelow(const QModelIndex& parent);
    void applyColumnVisibility();

    TreeListModel* model_;
    TreeListView* view_;
    TreeListFooter* footer_;
};
