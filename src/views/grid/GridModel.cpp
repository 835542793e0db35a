/*
 * Turns the row index's flat vectors of records and groups into a Qt item tree and reads texts,
 * styles and summaries from the source on demand. A model index carries its parent group plus one
 * as internal id, 0 at the top level, and the positions, records and groups of rows are worked out
 * from that and the row number. Filter, sort and grouping wait in members until a rebuild inside a
 * model reset hands them to the row index. Signals from the source lead to such a reset or, for
 * one changed record without groups, to a single row moved, inserted or removed. Footer values and
 * group texts are cached until then.
 */
#include "views/grid/GridModel.h"

#include "views/grid/GridDataSource.h"
#include "views/grid/GridMime.h"
#include "views/grid/GridValueText.h"

#include <QFont>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>

#include <algorithm>

GridModel::GridModel(QObject* parent) : QAbstractItemModel(parent) {}

// Also runs with null when the source is destroyed, which leaves the model with no source to read.
// The old source is disconnected first, so that its later signals don't touch rows that belong to
// the new one.
void GridModel::setSource(GridDataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_index.setSource(source);
    if (source) {
        connect(source, &GridDataSource::fullUpdateStarting, this, &GridModel::onFullUpdateStarting);
        connect(source, &GridDataSource::fullUpdateFinished, this, &GridModel::onFullUpdateFinished);
        connect(source, &GridDataSource::recordValuesChanged, this, &GridModel::onRecordChanged);
        connect(source, &GridDataSource::recordsWereInserted, this,
            [this](int first, int count) { onRecordsShifted(first, count); });
        connect(source, &GridDataSource::recordsWereRemoved, this,
            [this](int first, int count) { onRecordsShifted(first, -count); });
        connect(source, &QObject::destroyed, this, [this] { setSource(nullptr); });
    }
    // Held false for this one reset: whoever saves the selection must go by record ids, and
    // rebuild() must drop the footer even if both sources have the same number of records.
    m_resetKeepsRecords = false;  // the indexes now name another source's records
    refresh();
    m_resetKeepsRecords = true;
}

void GridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    // rebuild() alone may keep the footer values when the records are the same, but they were
    // computed for the old columns, so they are dropped here first.
    clearCaches();
    rebuild();
    endResetModel();
}

int GridModel::logicalOf(int columnId) const
{
    const auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const GridColumn& c) { return c.id == columnId; });
    return it == m_columns.end() ? -1 : static_cast<int>(it - m_columns.begin());
}

int GridModel::logicalOfName(const QString& name) const
{
    const auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const GridColumn& c) { return c.name == name; });
    return it == m_columns.end() ? -1 : static_cast<int>(it - m_columns.begin());
}

void GridModel::refresh()
{
    if (m_updating)
        return;  // the end of the source's update rebuilds
    beginResetModel();
    rebuild();
    endResetModel();
}

// Must run between beginResetModel() and endResetModel(), since it replaces the rows and renumbers
// the groups. It hands the waiting filter, sort and grouping to the index and then decides whether
// the cached footer values still hold.
void GridModel::rebuild()
{
    const bool valuesKept = m_resetKeepsRecords && !m_updating;
    // Copied before the index is rebuilt, to compare the old set of records with the new one. With
    // records 0, 1, 2 before, an order of 2, 0, 1 keeps the footer; 0, 1, 3 has the same size, but
    // record 2 has no position, so the footer goes.
    const std::vector<int> before = valuesKept ? m_index.records() : std::vector<int>();
    m_index.setSource(m_source);
    m_index.setFilter(m_filter);
    m_index.setSort(m_sort);
    m_index.setGrouping(m_grouping);
    m_index.rebuild();
    // Re-sorted or re-grouped over the same records, the footer stays: it
    // would cost a pass over every value for the same sums.
    const bool sameRecords = valuesKept && before.size() == m_index.records().size()
        && std::all_of(before.begin(), before.end(), [this](int record) { return m_index.positionOf(record) >= 0; });
    // Group texts are cached by group index, and a new sort or grouping can give that index to
    // another group, so they go even when the footer stays.
    if (sameRecords) {
        m_groupTextCache.clear();
        return;
    }
    clearCaches();
}

// Both caches fill again on demand, so clearing costs nothing until a text is asked for. The
// signal comes after the clearing, so that a listener reading the footer at once gets new values.
void GridModel::clearCaches()
{
    m_footerCache.clear();
    m_groupTextCache.clear();
    emit summariesChanged();
}

void GridModel::onFullUpdateStarting()
{
    // Lowered before the reset begins, because listeners to the reset's first signal ask
    // resetKeepsRecords(). The updating flag is raised only afterwards, as data() returns nothing
    // while it is set and those listeners may still need to read the rows.
    m_resetKeepsRecords = false;
    beginResetModel();
    m_updating = true;
}

void GridModel::onFullUpdateFinished()
{
    // Lowered before the reset ends, so that views can read data again when they hear of it. The
    // keep flag returns to true only after that, so listeners at both ends of the reset see the
    // same answer.
    m_updating = false;
    rebuild();
    endResetModel();
    m_resetKeepsRecords = true;
}

// Handles a changed value from the source or from setData(). The caches go first, since the
// summaries may include this value even if the row stays where it is.
void GridModel::onRecordChanged(int record)
{
    if (m_updating)
        return;
    clearCaches();
    if (m_index.keepsPlace(record)) {
        emitRecordChanged(record);
        return;
    }
    // Without groups one row moves, comes or goes; the view keeps the rest of
    // its rows, their heights, the focus and the selection. Records the grid
    // has not seen yet, or a change of group, rebuild everything.
    const bool known = record >= 0 && record < static_cast<int>(m_index.positionsKnown());
    if (m_index.depth() != 0 || !known) {
        refresh();
        return;
    }
    // A position of -1 means the record has no row: from is its place now, to is where it belongs
    // after the change. Both set is a move or a plain change, only one set is a row coming or
    // going, and neither set needs nothing.
    const int from = m_index.positionOf(record);
    const int to = m_index.targetPosition(record);
    if (from >= 0 && to >= 0) {
        if (from != to) {
            // Qt counts the destination in rows as they are before the move, while the index takes
            // the final place. Moving row 2 down to place 5 therefore passes 6, and moving row 5
            // up to place 2 passes 2. A move to the same place is left out, as Qt refuses it.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            m_index.moveRecord(from, to);
            endMoveRows();
        }
        // A move only tells views that the row has a new place; the changed values need their own
        // signal.
        emitRecordChanged(record);
    } else if (to >= 0) {
        // The empty parent is right here because this path is reached only without groups, where
        // the rows are top-level and a row number equals a position.
        beginInsertRows({}, to, to);
        m_index.insertRecord(to, record);
        endInsertRows();
    } else if (from >= 0) {
        beginRemoveRows({}, from, from);
        m_index.removeRecord(from);
        endRemoveRows();
    }
}

void GridModel::emitRecordChanged(int record)
{
    // Invalid when the record has no row, for instance when it is filtered out; then there is
    // nothing to repaint.
    const QModelIndex first = indexOfRecord(record);
    if (!first.isValid())
        return;
    emit dataChanged(first, first.siblingAtColumn(columnCount() - 1));
    // The group rows above show summaries that may have changed.
    for (QModelIndex group = first.parent(); group.isValid(); group = group.parent())
        emit dataChanged(group, group.siblingAtColumn(columnCount() - 1));
}

// A positive delta means records inserted at first, a negative one records removed from there on.
// During the source's own full update nothing is done, as its end rebuilds everything.
void GridModel::onRecordsShifted(int first, int delta)
{
    if (m_updating)
        return;
    // Renumber first, so that whoever saves the selection on the reset reads
    // the ids of the records the rows now stand for.
    m_index.shiftRecords(first, delta);
    beginResetModel();
    rebuild();
    endResetModel();
}

void GridModel::setFooterSummary(int columnId, GridSummaryKind kind)
{
    // None is stored as no entry, so the map holds only columns that show a summary. Only this
    // column's cached value is dropped; the other columns keep theirs.
    if (kind == GridSummaryKind::None)
        m_footer.erase(columnId);
    else
        m_footer[columnId] = kind;
    m_footerCache.remove(columnId);
    emit summariesChanged();
}

GridSummaryKind GridModel::footerSummary(int columnId) const
{
    const auto it = m_footer.find(columnId);
    return it == m_footer.end() ? GridSummaryKind::None : it->second;
}

// Computed over the records in the index, so filtered-out records don't count. The cache is
// searched by key, so an invalid value that was once computed is also reused and not worked out
// again.
QVariant GridModel::footerValue(int columnId) const
{
    const GridSummaryKind kind = footerSummary(columnId);
    if (kind == GridSummaryKind::None || !m_source)
        return {};
    const auto cached = m_footerCache.constFind(columnId);
    if (cached != m_footerCache.constEnd())
        return *cached;
    const QVariant value = ComputeSummary(*m_source, m_index.records(), {columnId, kind});
    m_footerCache.insert(columnId, value);
    return value;
}

QString GridModel::footerText(int columnId) const
{
    const int logical = logicalOf(columnId);
    const GridSummaryKind kind = footerSummary(columnId);
    if (logical < 0 || kind == GridSummaryKind::None)
        return {};
    const GridSummaryContext context{&column(logical), kind, footerValue(columnId), false};
    if (m_summaryText) {
        if (std::optional<QString> text = m_summaryText(context))
            return *text;
    }
    return GridSummaryText(column(logical), kind, context.value);
}

void GridModel::setGroupSummaries(std::vector<GridSummaryItem> items)
{
    m_groupSummaries = std::move(items);
    // The cached texts contain the summaries, so they must be gone before the signal below makes
    // views read them again.
    m_groupTextCache.clear();
    if (!m_index.groups().empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void GridModel::setGroupSummariesShown(bool shown)
{
    m_groupSummariesShown = shown;
    m_groupTextCache.clear();
    if (!m_index.groups().empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

QVariant GridModel::groupSummaryValue(int group, const GridSummaryItem& item) const
{
    if (!m_source || group < 0 || group >= static_cast<int>(m_index.groups().size()))
        return {};
    const GridRowIndex::Group& g = m_index.groups()[static_cast<size_t>(group)];
    // The records of a group lie side by side in the sorted vector, so a group is just a slice:
    // first 4 and count 3 cover positions 4, 5 and 6. An outer group's slice spans those of its
    // subgroups.
    const std::span<const int> records(m_index.records().data() + g.first, static_cast<size_t>(g.count));
    return ComputeSummary(*m_source, records, item);
}

// Tells what kind of rows lie under a parent, with -1 for the top level. With two grouping levels,
// the top rows and the rows under a level 0 group are groups, and the rows under a level 1 group
// are records.
bool GridModel::rowsAreGroups(int parentGroup) const
{
    if (m_index.depth() == 0)
        return false;
    return parentGroup < 0 || m_index.groups()[static_cast<size_t>(parentGroup)].level < m_index.depth() - 1;
}

// Row numbers start again at 0 in each group, so the group's first position is added: row 2 under
// a group that starts at 4 is position 6. Indexes of group rows, of another model or past the last
// record give -1.
int GridModel::positionAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const int parentGroup = parentGroupOf(index);
    if (rowsAreGroups(parentGroup))
        return -1;
    const int first = parentGroup < 0 ? 0 : m_index.groups()[static_cast<size_t>(parentGroup)].first;
    const int position = first + index.row();
    return position < static_cast<int>(m_index.records().size()) ? position : -1;
}

int GridModel::recordAt(const QModelIndex& index) const
{
    const int position = positionAt(index);
    return position < 0 ? -1 : m_index.records()[static_cast<size_t>(position)];
}

int GridModel::groupAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const int parentGroup = parentGroupOf(index);
    if (!rowsAreGroups(parentGroup))
        return -1;
    // Top-level groups come first in the group vector, so their row is their group index.
    // Subgroups of one parent are stored in a row: firstChild 3 and row 1 give group 4.
    return parentGroup < 0 ? index.row() : m_index.groups()[static_cast<size_t>(parentGroup)].firstChild + index.row();
}

// The reverse of positionAt(). Position 6 in leaf group 2, which starts at 4, becomes row 2 with
// internal id 3; without groups the leaf is -1, so the id is 0 and the row is the position.
QModelIndex GridModel::indexOfRecord(int record, int logicalColumn) const
{
    const int position = m_index.positionOf(record);
    if (position < 0)
        return {};
    const int leaf = m_index.leafGroupAt(position);
    const int first = leaf < 0 ? 0 : m_index.groups()[static_cast<size_t>(leaf)].first;
    return createIndex(position - first, logicalColumn, static_cast<quintptr>(leaf + 1));
}

// Gives an invalid index for -1, which is how parent() reports that a row is at the top level.
QModelIndex GridModel::indexOfGroup(int group) const
{
    if (group < 0 || group >= static_cast<int>(m_index.groups().size()))
        return {};
    const GridRowIndex::Group& g = m_index.groups()[static_cast<size_t>(group)];
    return createIndex(g.rowInParent, 0, static_cast<quintptr>(g.parent + 1));
}

// Joins the captions from the outermost group inwards, so equal values under different parents get
// different keys. It uses the caption without summaries, because a changed sum must not make an
// expanded group look like a new one. A display text hook that changes its captions changes the
// keys too.
QString GridModel::groupKey(int group) const
{
    QStringList parts;
    for (int g = group; g >= 0; g = m_index.groups()[static_cast<size_t>(g)].parent)
        parts.prepend(groupCaption(g));
    return parts.join(QLatin1Char('\x1f'));
}

QString GridModel::groupCaption(int group) const
{
    const GridRowIndex::Group& g = m_index.groups()[static_cast<size_t>(group)];
    // Takes the grouping from the index and not from m_grouping, which may already hold a grouping
    // that no rebuild has applied and whose levels don't fit these groups.
    const int logical = logicalOf(m_index.grouping()[static_cast<size_t>(g.level)].columnId);
    // The first record still there (records being removed read as -1).
    const auto begin = m_index.records().begin() + g.first;
    const auto found = std::find_if(begin, begin + g.count, [](int record) { return record >= 0; });
    if (logical < 0 || !m_source || found == begin + g.count)
        return {};
    GridCellContext cell = context(*found, logical);
    cell.groupRow = true;
    if (m_displayText) {
        if (std::optional<QString> text = m_displayText(cell))
            return *text;
    }
    return tr("%1: %2").arg(cell.column->caption, GridValueText(*cell.column, cell.value));
}

// The context points into m_columns, so it must not be kept beyond a call to setColumns(). The
// value is read from the source each time.
GridCellContext GridModel::context(int record, int logical) const
{
    const GridColumn& c = column(logical);
    return {record, &c, m_source ? m_source->value(record, c.id) : QVariant(), false};
}

QString GridModel::cellText(int record, int logical) const
{
    if (!m_source || logical < 0 || logical >= columnCount())
        return {};
    return displayText(context(record, logical));
}

// Adds the summaries in brackets after the caption, and caches the result because computing them
// walks over the group's records. Items for columns that no longer exist are skipped, and without
// any summary the brackets are left out.
QString GridModel::groupText(int group) const
{
    const auto cached = m_groupTextCache.constFind(group);
    if (cached != m_groupTextCache.constEnd())
        return *cached;
    QString text = groupCaption(group);
    if (m_groupSummariesShown) {
        QStringList summaries;
        for (const GridSummaryItem& item : m_groupSummaries) {
            const int logical = logicalOf(item.columnId);
            if (logical < 0)
                continue;
            const GridSummaryContext summary{&column(logical), item.kind, groupSummaryValue(group, item), true};
            std::optional<QString> summaryText;
            if (m_summaryText)
                summaryText = m_summaryText(summary);
            summaries << summaryText.value_or(GridSummaryText(*summary.column, item.kind, summary.value));
        }
        if (!summaries.isEmpty())
            text += QLatin1String("  (") + summaries.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    m_groupTextCache.insert(group, text);
    return text;
}

// The bounds check relies on rowCount(), which is 0 for data rows and for parents outside column
// 0, so past it a valid parent is a group row. Group 0 as parent gives internal id 1, which keeps
// it apart from the top level's 0.
QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    const int parentGroup = parent.isValid() ? groupAt(parent) : -1;
    return createIndex(row, column, static_cast<quintptr>(parentGroup + 1));
}

QModelIndex GridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOfGroup(parentGroupOf(child));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_index.depth() > 0 ? m_index.topGroupCount() : static_cast<int>(m_index.records().size());
    // Only the first column has children, as Qt's views expect of a tree model.
    if (parent.column() != 0)
        return 0;
    const int group = groupAt(parent);
    if (group < 0)
        return 0;
    const GridRowIndex::Group& g = m_index.groups()[static_cast<size_t>(group)];
    // The innermost groups count their records, the outer ones their direct subgroups.
    return g.level < m_index.depth() - 1 ? g.childCount : g.count;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() && parent.column() != 0 ? 0 : static_cast<int>(m_columns.size());
}

GridCellStyle GridModel::cellStyle(const GridCellContext& cell) const
{
    GridCellStyle style;
    // The link colour is set before the hook runs, so the owner can still replace it.
    if (cell.column->kind == GridDisplayKind::Hyperlink && !cell.groupRow)
        style.foreground = QGuiApplication::palette().color(QPalette::Link);
    if (m_cellStyle)
        m_cellStyle(cell, style);
    return style;
}

QVariant GridModel::styleValue(const GridCellContext& cell, const GridCellStyle& style, int role) const
{
    switch (role) {
    case Qt::ForegroundRole:
        return style.foreground.isValid() ? QVariant(style.foreground) : QVariant();
    case Qt::BackgroundRole:
        return style.background.isValid() ? QVariant(style.background) : QVariant();
    default: {
        const bool underline = cell.column->kind == GridDisplayKind::Hyperlink && !cell.groupRow;
        if (!style.strikeOut && !style.bold && !underline)
            return {};
        // Only these three attributes are set on the font, so a view that resolves it against its
        // own font keeps its family and size. When none is wanted, no font is returned at all.
        QFont font;
        font.setStrikeOut(style.strikeOut);
        font.setBold(style.bold);
        font.setUnderline(underline);
        return font;
    }
    }
}

QString GridModel::displayText(const GridCellContext& cell) const
{
    if (m_displayText) {
        if (std::optional<QString> text = m_displayText(cell))
            return *text;
    }
    return GridValueText(*cell.column, cell.value);
}

QVariant GridModel::groupData(int group, int column, int role) const
{
    if (column != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return groupText(group);
    case GroupRole:
        return group;
    case RecordRole:
        return -1;
    default:
        return {};
    }
}

// Callers have checked that there is a source. For the roles that data() lists as needing no
// value, cell.value may be empty, so those cases must not read it; a role that starts to need it
// has to leave that list.
QVariant GridModel::recordData(const GridCellContext& cell, std::optional<GridCellStyle>& style, int role) const
{
    const GridColumn& c = *cell.column;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(cell);
    case Qt::AccessibleTextRole:
        if (c.kind == GridDisplayKind::CheckBox)
            return cell.value.toBool() ? tr("Checked") : tr("Not checked");
        return displayText(cell);
    case Qt::EditRole:
        return cell.value;
    case Qt::CheckStateRole:
        if (c.kind != GridDisplayKind::CheckBox)
            return {};
        return cell.value.toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        if (c.kind != GridDisplayKind::ImageText)
            return {};
        return m_source->icon(cell.record, c.id);
    case Qt::TextAlignmentRole:
        // The column decides only the horizontal side; the text is centred vertically whatever its
        // alignment says.
        return static_cast<int>((c.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole:
        // The caller keeps the style between roles, so colours and font asked for together run the
        // owner's hook once.
        if (!style)
            style = cellStyle(cell);
        return styleValue(cell, *style, role);
    case RecordRole:
        return cell.record;
    case GroupRole:
        return -1;
    case PreviewTextRole: {
        // The preview text comes from another column than the cell's, so its value is read here
        // and not taken from the cell.
        const int logical = logicalOf(m_previewColumn);
        return logical < 0 ? QVariant()
                           : QVariant(GridPlainText(column(logical), m_source->value(cell.record, m_previewColumn)));
    }
    default:
        return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    // During a full update the index still holds the record numbers from before it, which may no
    // longer fit the source, so nothing is read.
    if (!index.isValid() || !m_source || m_updating)
        return {};
    const int group = groupAt(index);
    if (group >= 0)
        return groupData(group, index.column(), role);
    const int record = recordAt(index);
    if (record < 0)
        return {};
    // Roles that need no value skip reading it.
    switch (role) {
    case Qt::DecorationRole:
    case Qt::TextAlignmentRole:
    case RecordRole:
    case GroupRole:
    case PreviewTextRole: {
        const GridCellContext cell{record, &column(index.column()), QVariant(), false};
        std::optional<GridCellStyle> style;
        return recordData(cell, style, role);
    }
    default:
        break;
    }
    std::optional<GridCellStyle> style;
    return recordData(context(record, index.column()), style, role);
}

// Each role in the span must be written or cleared on every path, since the view takes back
// whatever the span holds.
void GridModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // A painted cell asks for about seven roles at once: its record, value
    // and style are found once for all of them.
    if (!index.isValid() || !m_source || m_updating) {
        for (QModelRoleData& roleData : roleDataSpan)
            roleData.clearData();
        return;
    }
    const int group = groupAt(index);
    const int record = group >= 0 ? -1 : recordAt(index);
    if (record < 0) {
        for (QModelRoleData& roleData : roleDataSpan)
            roleData.setData(group >= 0 ? groupData(group, index.column(), roleData.role()) : QVariant());
        return;
    }
    const GridCellContext cell = context(record, index.column());
    std::optional<GridCellStyle> style;
    for (QModelRoleData& roleData : roleDataSpan)
        roleData.setData(recordData(cell, style, roleData.role()));
}

// Accepts only the ticking of a check box; other columns and roles are refused, which leaves the
// source untouched.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int record = recordAt(index);
    if (record < 0 || role != Qt::CheckStateRole || column(index.column()).kind != GridDisplayKind::CheckBox)
        return false;
    // A partly checked state counts as not checked.
    const bool checked = value.toInt() == Qt::Checked;
    if (!m_source->setValue(record, column(index.column()).id, checked))
        return false;
    // This may move or remove the row under the current sort and filter, so after the call the
    // index passed in may stand for another record.
    onRecordChanged(record);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return column(section).caption;
    case Qt::TextAlignmentRole:
        return static_cast<int>((column(section).alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows can be selected but not dragged. Data rows are marked as having no children,
    // which spares views from asking.
    if (groupAt(index) >= 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    if (column(index.column()).kind == GridDisplayKind::CheckBox)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QStringList GridModel::mimeTypes() const
{
    return {QString(GridMime::RecordIdsType)};
}

// A selection has one index for each cell, in no sure order. Going through positions removes
// repeats and puts the records in display order: cells at positions 5, 2 and 5 give 2, 5. Group
// rows have no position and drop out.
QMimeData* GridModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<int> positions;
    for (const QModelIndex& index : indexes) {
        const int position = m_index.positionOf(recordAt(index));
        if (position >= 0)
            positions.push_back(position);
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // With no data rows there is nothing to drag, and a null result keeps the view from starting
    // one.
    if (positions.empty())
        return nullptr;
    QList<int> records;
    QStringList ids;
    for (int position : positions) {
        const int record = m_index.records()[static_cast<size_t>(position)];
        records << record;
        ids << m_source->recordId(record);
    }
    auto* data = new QMimeData;
    data->setData(QString(GridMime::RecordIdsType), GridMime::EncodeRecordIds(ids));
    // The hook runs last, on data that already holds the ids, and gets the records in the same
    // order as those ids. The caller then owns the data.
    if (m_dragData)
        m_dragData(records, data);
    return data;
}

Qt::DropActions GridModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
