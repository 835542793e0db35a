// The task list as a window places it: the task grid on the "Tasks list"
// level, its controller, presentation, context menu, column filter buttons,
// and what the mouse, the keyboard and drops do on it.
#pragma once

#include "views/controllers/ActionLookup.h"
#include "views/tasks/TaskGridPresentation.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class GridLevels;
class ITMKernel;
class TableGrid;
class TTaskColumnFilter;
class TTaskColumnFilterButtons;
class TTaskGridMenu;
class TTMTaskViewController;

class TTaskListView : public QWidget {
    Q_OBJECT
public:
    // The lookup finds the data module's actions; an empty one leaves the
    // commands to direct calls (tests, the gallery).
    TTaskListView(ITMKernel* kernel, TActionLookup lookup, QWidget* parent = nullptr);
    ~TTaskListView() override;

    TTMTaskViewController* Controller() const { return m_controller; }
    TableGrid* Grid() const { return m_grid; }
    GridLevels* Levels() const { return m_levels; }
    TTaskGridPresentation& Presentation() { return *m_presentation; }
    TTaskGridMenu* ContextMenu() const { return m_menu; }
    TTaskColumnFilterButtons* FilterButtons() const { return m_filterButtons; }

    void ApplySettings(const TTaskListSettings& settings);
    // How a hyperlink cell is opened; the desktop's handler by default.
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    // What a click on a cell, a double click and the keys do.
    void CellClicked(int record, int columnId);
    void CellDoubleClicked(int record, int columnId);
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Triggers the data module's action when there is one and it is enabled;
    // without a lookup runs the fallback.
    void Run(const char* actionName, const std::function<void()>& fallback);
    void BindGroupCommands();
    void OpenHyperlink(const QString& text);

    ITMKernel* m_kernel;
    TActionLookup m_lookup;
    TTMTaskViewController* m_controller;
    GridLevels* m_levels;
    TableGrid* m_grid;
    std::unique_ptr<TTaskGridPresentation> m_presentation;
    std::unique_ptr<TTaskColumnFilter> m_filter;
    TTaskColumnFilterButtons* m_filterButtons;
    TTaskGridMenu* m_menu;
    std::function<void(const QUrl&)> m_openUrl;
};
