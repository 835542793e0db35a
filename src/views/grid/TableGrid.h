// The table grid: a data source's records in columns, sorted by one or more
// columns, grouped, filtered by the owner's callback, with a footer of
// summaries, preview rows, header and footer menus and a stored layout.
// It knows nothing of what the records are: the owner binds it through the
// data source and the hooks.
#pragma once

#include "views/grid/GridColumn.h"
#include "views/grid/GridHooks.h"
#include "views/grid/GridLayoutState.h"
#include "views/grid/GridCustomizationDialog.h"
#include "views/grid/GridRowIndex.h"
#include "views/grid/GridSummary.h"
#include "views/grid/GridView.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class GridDataSource;
class GridFooter;
class GridHeader;
class GridModel;
class QLabel;

class TableGrid : public QWidget {
    Q_OBJECT
public:
    explicit TableGrid(QWidget* parent = nullptr);
    ~TableGrid() override;

    void setDataSource(GridDataSource* source);
    GridDataSource* dataSource() const;
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const;
    const GridColumn* column(int columnId) const;
    int logicalOf(int columnId) const;

    GridModel* model() const { return m_model; }
    GridView* view() const { return m_view; }
    GridHeader* header() const { return m_header; }
    GridFooter* footer() const { return m_footer; }

    // Columns
    bool isColumnVisible(int columnId) const;
    void setColumnVisible(int columnId, bool visible);
    int columnWidth(int columnId) const;  // also of a hidden column
    void setColumnWidth(int columnId, int width);
    int visualPosition(int columnId) const;
    void moveColumn(int columnId, int visualPosition);
    void setColumnAlignment(int columnId, Qt::Alignment alignment);
    void bestFit(int columnId);
    void bestFitAll();
    // Columns in display order, the hidden ones included.
    std::vector<int> columnIdsInOrder() const;

    // Sorting and grouping
    void setSort(std::vector<GridSortEntry> sort);
    const std::vector<GridSortEntry>& sort() const;
    // Sorts by a column: alone, or added to the sort (Ctrl/Shift-click).
    void sortBy(int columnId, Qt::SortOrder order, bool addToSort = false);
    void clearSorting();
    std::optional<Qt::SortOrder> sortOrderOf(int columnId) const;  // of a sorted or grouped column
    void setGrouping(std::vector<GridSortEntry> grouping);
    const std::vector<GridSortEntry>& grouping() const;
    void groupBy(int columnId);
    void ungroup(int columnId);
    int groupIndexOf(int columnId) const;  // -1 when not grouped
    void setGroupByBoxVisible(bool visible);
    bool isGroupByBoxVisible() const;

    // The record filter; refilter() applies a changed filter.
    void setRecordFilter(GridRowIndex::RecordFilter filter);
    void refilter();

    // Groups
    void expandAll();
    void collapseAll();
    void setAlwaysExpanded(bool on);
    bool alwaysExpanded() const { return m_alwaysExpanded; }

    // Summaries
    void setFooterSummary(int columnId, GridSummaryKind kind);
    GridSummaryKind footerSummary(int columnId) const;
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void setGroupSummaries(std::vector<GridSummaryItem> items);
    void setGroupSummariesVisible(bool visible);
    bool groupSummariesVisible() const;

    // Rows
    void setPreviewColumn(int columnId);  // -1: none
    void setPreviewMode(GridPreviewMode mode, int lines = 0);
    void setFixedRowHeight(int height);  // 0: automatic

    // Hooks
    void setDisplayTextHook(GridDisplayTextHook hook);
    void setCellStyleHook(GridCellStyleHook hook);
    void setSummaryTextHook(GridSummaryTextHook hook);
    void setDragDataHook(GridDragDataHook hook);
    void setKeyHook(GridView::KeyHook hook);
    void setHintHook(GridView::HintHook hook);

    // Focus and selection, by record index
    int focusedRecord() const;
    QList<int> selectedRecords() const;  // in display order
    void focusRecord(int record, bool select = true);
    void selectRecords(const QList<int>& records);

    // Layout
    GridLayoutState layoutState() const;
    // Stored columns the grid no longer has are skipped.
    void applyLayoutState(const GridLayoutState& state);

    // Menus and the Field Chooser
    void showHeaderMenu(int logical, const QPoint& globalPos);
    void showFooterMenu(int logical, const QPoint& globalPos);
    void showFieldChooser();
    bool isFieldChooserVisible() const;
    GridCustomizationDialog* fieldChooser() const { return m_fieldChooser; }

signals:
    void headerClicked(int columnId);
    void footerClicked(int columnId);
    void cellClicked(int record, int columnId);        // record -1 on a group row
    void cellDoubleClicked(int record, int columnId);  // both -1 on empty space
    // Columns moved, resized, shown or hidden, sorting or grouping changed.
    void columnLayoutChanged();

private:
    // What a reset must give back. Records are kept by index while the
    // indexes stay valid, and by id when the source changed under the grid.
    struct SavedState {
        bool byId = false;
        int focusedRecord = -1;
        QList<int> selectedRecords;
        QString focusedId;
        int focusedPosition = -1;
        int focusedColumn = 0;
        QSet<QString> selectedIds;
        QSet<QString> expandedGroups;
    };

    void saveState();
    void restoreState();
    // The saved focus and selection as records of the rebuilt grid.
    std::pair<int, QList<int>> savedRecords() const;
    void onSectionClicked(int logical);
    void applySortAndGrouping();
    void updateSortIndicators();
    void updateGroupByBox();
    void updateFooterGeometry();
    void applyColumnsToHeader();
    int recordIdColumnAt(const QModelIndex& index) const;

    GridModel* m_model;
    GridView* m_view;
    GridHeader* m_header;
    GridFooter* m_footer;
    QLabel* m_groupByBox;
    QPointer<GridCustomizationDialog> m_fieldChooser;
    std::vector<GridSortEntry> m_sort;
    std::vector<GridSortEntry> m_grouping;
    bool m_alwaysExpanded = false;
    SavedState m_saved;
};
