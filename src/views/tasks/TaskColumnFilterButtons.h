// The drop-down buttons at the right end of the task grid's filterable column
// headers. A pick goes to the kernel's working filter (TTaskColumnFilter).
#pragma once

#include <QObject>

#include <map>

class QMenu;
class QToolButton;
class TableGrid;
class TTaskColumnFilter;

class TTaskColumnFilterButtons : public QObject {
    Q_OBJECT
public:
    TTaskColumnFilterButtons(TableGrid* grid, const TTaskColumnFilter* filter, QObject* parent = nullptr);

    // The button of a column, none for a column without drop-down or hidden.
    QToolButton* Button(int columnId) const;
    // The drop-down list of a column as it would open now.
    QMenu* MakeMenu(int columnId, QWidget* parent) const;
    void Reposition();

private:
    TableGrid* m_grid;
    const TTaskColumnFilter* m_filter;
    std::map<int, QToolButton*> m_buttons;
};
