// The footer under a tree list: per column the sum of its values, drawn as
// header sections lined up with the view's columns (moved, resized, scrolled).
#pragma once

#include "views/grid/TreeListModel.h"

#include <QMap>
#include <QTimer>
#include <QWidget>

class QTreeView;

struct TreeListFooterSum {
    TreeSumScope scope = TreeSumScope::TopLevel;
    int decimals = 0;
};

class TreeListFooter : public QWidget {
    Q_OBJECT
public:
    TreeListFooter(QTreeView* view, TreeListModel* model, QWidget* parent = nullptr);

    // The footer shows itself while at least one column has a sum.
    void setSum(int column, TreeListFooterSum sum);
    void clearSum(int column);
    // The text under the column (empty without a sum).
    QString text(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void invalidate();
    void refreshAccessibleText();

    QTreeView* view_;
    TreeListModel* model_;
    QMap<int, TreeListFooterSum> sums_;
    // A refill or a pass over every node changes many values at once: the sums follow once, afterwards.
    QTimer refresh_;
};
