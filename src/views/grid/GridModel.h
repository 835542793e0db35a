// The item model of the table grid: the source's records through the grid's
// own index-vector proxy (GridRowIndex), flat or under group rows, with the
// texts, colours and summaries the hooks decide.
#pragma once

#include "views/grid/GridColumn.h"
#include "views/grid/GridDataSource.h"
#include "views/grid/GridHooks.h"
#include "views/grid/GridRowIndex.h"
#include "views/grid/GridSummary.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>

#include <map>
#include <optional>
#include <vector>



class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        RecordRole = Qt::UserRole + 1,  // the record index, -1 on a group row
        GroupRole,                      // the group index, -1 on a data row
        PreviewTextRole,                // the text of the preview row under a data row
    };

    explicit GridModel(QObject* parent = nullptr);

    void setSource(GridDataSource* source);
    GridDataSource* source() const { return m_source; }

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int logical) const { return m_columns[static_cast<size_t>(logical)]; }
    GridColumn& column(int logical) { return m_columns[static_cast<size_t>(logical)]; }
    int logicalOf(int columnId) const;  // -1 when there is no such column
    int logicalOfName(const QString& name) const;

    // Filter, sort and grouping take effect at refresh().
    void setRecordFilter(GridRowIndex::RecordFilter filter) { m_filter = std::move(filter); }
    void setSort(std::vector<GridSortEntry> sort) { m_sort = std::move(sort); }
    void setGrouping(std::vector<GridSortEntry> grouping) { m_grouping = std::move(grouping); }
    const std::vector<GridSortEntry>& sortEntries() const { return m_sort; }
    const std::vector<GridSortEntry>& grouping() const { return m_grouping; }
    // Re-filters, re-sorts and re-groups (a model reset).
    void refresh();
    // During a reset: whether each record index still names the same record
    // after it (the grid re-filtered, re-sorted or re-grouped), or the source
    // changed under it and only record ids tell records apart.
    bool resetKeepsRecords() const { return m_resetKeepsRecords; }
    const GridRowIndex& rowIndex() const { return m_index; }

    void setDisplayTextHook(GridDisplayTextHook hook) { m_displayText = std::move(hook); }
    void setCellStyleHook(GridCellStyleHook hook) { m_cellStyle = std::move(hook); }
    void setSummaryTextHook(GridSummaryTextHook hook) { m_summaryText = std::move(hook); }
    void setDragDataHook(GridDragDataHook hook) { m_dragData = std::move(hook); }

    void setPreviewColumn(int columnId) { m_previewColumn = columnId; }
    int previewColumn() const { return m_previewColumn; }  // -1: no preview rows

    void setFooterSummary(int columnId, GridSummaryKind kind);
    GridSummaryKind footerSummary(int columnId) const;
    QVariant footerValue(int columnId) const;
    QString footerText(int columnId) const;
    void setGroupSummaries(std::vector<GridSummaryItem> items);
    const std::vector<GridSummaryItem>& groupSummaries() const { return m_groupSummaries; }
    void setGroupSummariesShown(bool shown);
    bool groupSummariesShown() const { return m_groupSummariesShown; }
    QVariant groupSummaryValue(int group, const GridSummaryItem& item) const;

    int recordAt(const QModelIndex& index) const;
    int groupAt(const QModelIndex& index) const;
    // A data row's place in rowIndex().records(), -1 for other rows.
    int positionAt(const QModelIndex& index) const;
    QModelIndex indexOfRecord(int record, int logicalColumn = 0) const;
    QModelIndex indexOfGroup(int group) const;
    // A key naming a group by its values, kept across rebuilds (expanded groups).
    QString groupKey(int group) const;
    QString cellText(int record, int logicalColumn) const;
    // A group row's "caption: value" text, and with the group summaries.
    QString groupCaption(int group) const;
    QString groupText(int group) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

signals:
    void summariesChanged();

private:
    void onFullUpdateStarting();
    void onFullUpdateFinished();
    void onRecordChanged(int record);
    void emitRecordChanged(int record);
    void onRecordsShifted(int first, int delta);
    void rebuild();
    void clearCaches();
    int parentGroupOf(const QModelIndex& index) const { return static_cast<int>(index.internalId()) - 1; }
    bool rowsAreGroups(int parentGroup) const;
    GridCellContext context(int record, int logical) const;
    GridCellStyle cellStyle(const GridCellContext& cell) const;
    QVariant styleValue(const GridCellContext& cell, const GridCellStyle& style, int role) const;
    QString displayText(const GridCellContext& cell) const;
    QVariant groupData(int group, int column, int role) const;
    // A data cell's value for a role; the style is worked out at the first role that needs it.
    QVariant recordData(const GridCellContext& cell, std::optional<GridCellStyle>& style, int role) const;

    QPointer<GridDataSource> m_source;
    std::vector<GridColumn> m_columns;
    // What the next rebuild applies; m_index holds what the rows show now.
    GridRowIndex::RecordFilter m_filter;
    std::vector<GridSortEntry> m_sort;
    std::vector<GridSortEntry> m_grouping;
    GridRowIndex m_index;
    bool m_updating = false;
    bool m_resetKeepsRecords = true;
    GridDisplayTextHook m_displayText;
    GridCellStyleHook m_cellStyle;
    GridSummaryTextHook m_summaryText;
    GridDragDataHook m_dragData;
    int m_previewColumn = -1;
    std::map<int, GridSummaryKind> m_footer;
    std::vector<GridSummaryItem> m_groupSummaries;
    bool m_groupSummariesShown = true;
    mutable QHash<int, QVariant> m_footerCache;
    mutable QHash<int, QString> m_groupTextCache;
};
