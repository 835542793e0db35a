// How the task grid shows tasks: its columns, the texts of dates, durations,
// priorities, statuses and categories, red overdue cells, struck-out done
// tasks, the note as preview row and the footer summaries.
#pragma once

#include "views/grid/GridHooks.h"

#include <optional>

class ITMCategoryManager;
class TableGrid;
class TTMTaskDataSource;

// The settings of the task list the data module hands on whenever they change.
struct TTaskListSettings {
    bool noteAsPlainText = false;
    int gridRowHeight = 0;  // 0: automatic
    bool crossOutDone = false;
};

class TTaskGridPresentation {
public:
    TTaskGridPresentation(TableGrid* grid, TTMTaskDataSource* source, ITMCategoryManager* categories);

    // Builds the columns and installs the hooks and summaries once.
    void Install();
    // Re-applies the note column and the row height; the grid reads again.
    void ApplySettings(const TTaskListSettings& settings);
    const TTaskListSettings& Settings() const { return m_settings; }

    // The hooks, public so that their rules can be checked one by one.
    std::optional<QString> DisplayText(const GridCellContext& cell) const;
    void CellStyle(const GridCellContext& cell, GridCellStyle& style) const;
    std::optional<QString> SummaryText(const GridSummaryContext& summary) const;

private:
    TableGrid* m_grid;
    TTMTaskDataSource* m_source;
    ITMCategoryManager* m_categories;
    TTaskListSettings m_settings;
};
