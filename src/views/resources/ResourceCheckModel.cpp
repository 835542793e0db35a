/*
 * Holds the picker's rows as a flat table and passes check changes on. A click in a view arrives
 * through setData, which hands it to SetChecked; that stores the state, then emits dataChanged for
 * the views and CheckChanged for the owner. SetRows replaces the rows through a model reset and
 * emits no CheckChanged.
 */
#include "views/resources/ResourceCheckModel.h"

void TResourceCheckModel::SetRows(QList<TResourceCheckRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TResourceCheckModel::SetChecked(int row, bool checked)
{
    // An unchanged state stops here, so listeners hear real changes and a handler that sets the
    // same state again cannot loop.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).Checked == checked)
        return;
    m_rows[row].Checked = checked;
    const QModelIndex cell = index(row, CheckColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit CheckChanged(row, checked);
}

int TResourceCheckModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TResourceCheckModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TResourceCheckModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const TResourceCheckRow& row = m_rows.at(index.row());
    if (index.column() == CheckColumn) {
        if (role == Qt::CheckStateRole)
            return row.Checked ? Qt::Checked : Qt::Unchecked;
        // The box has no caption, so screen readers get the resource's name.
        if (role == Qt::AccessibleTextRole)
            return row.Name;
        return QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (index.column()) {
    case NameColumn:
        return row.Name;
    case EMailColumn:
        return row.EMail;
    case JobTitleColumn:
        return row.JobTitle;
    default:
        return QVariant();
    }
}

QVariant TResourceCheckModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NameColumn:
        return tr("Name");
    case EMailColumn:
        return tr("EMail");
    case JobTitleColumn:
        return tr("Job Tiltle");
    default:
        return QVariant();
    }
}

Qt::ItemFlags TResourceCheckModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == CheckColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // The texts are labels: read-only, never current.
    return Qt::ItemIsEnabled;
}

bool TResourceCheckModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != CheckColumn
        || role != Qt::CheckStateRole)
        return false;
    // Qt::PartiallyChecked is 1 and Qt::Checked is 2, so a partial state counts as unchecked. The
    // result is true even when the state was the same already.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}
