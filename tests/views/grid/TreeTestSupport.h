// A small category-like tree for the tree list tests.
#pragma once

#include "views/grid/TreeListModel.h"

#include <QStringList>

namespace tree_test {

enum Column { Name, Order, Open, Total };

inline QList<TreeListColumn> Columns()
{
    return {
        {QStringLiteral("Name"), QStringLiteral("Name")},
        {QStringLiteral("Follow"), QStringLiteral("Order"), Qt::AlignLeft | Qt::AlignVCenter, false},
        {QStringLiteral("Open"), QStringLiteral("Open"), Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Total"), QStringLiteral("Total"), Qt::AlignRight | Qt::AlignVCenter},
    };
}

// Adds a node whose name is its id.
inline bool Add(TreeListModel& model, const QString& parent, const QString& id, int order, QVariant open = {},
                QVariant total = {})
{
    return model.addNode(parent, id, {id, order, open, total});
}

// Home (Kitchen, Garden (Roses)), Work, Hobby — sorted by their order values.
inline void FillSample(TreeListModel& model)
{
    model.setColumns(Columns());
    model.setSortColumn(Order);
    Add(model, {}, QStringLiteral("Work"), 1, 2, 5);
    Add(model, {}, QStringLiteral("Home"), 0, 4, 6);
    Add(model, {}, QStringLiteral("Hobby"), 2);
    Add(model, QStringLiteral("Home"), QStringLiteral("Garden"), 1, 1, 1);
    Add(model, QStringLiteral("Home"), QStringLiteral("Kitchen"), 0, 3, 5);
    Add(model, QStringLiteral("Garden"), QStringLiteral("Roses"), 0);
}

// The ids under `parent` in display order, descendants in brackets: "Home(Kitchen,Garden(Roses)),Work".
inline QString Outline(const TreeListModel& model, const QModelIndex& parent = {})
{
    QStringList parts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString part = model.nodeId(index);
        if (model.rowCount(index) > 0)
            part += QLatin1Char('(') + Outline(model, index) + QLatin1Char(')');
        parts.push_back(part);
    }
    return parts.join(QLatin1Char(','));
}

}  // namespace tree_test
