// The main window: it arranges the task grid, the dock panels, the menus,
// toolbars, navigation bar, status bar and tray icon around the data module's
// commands, restores and keeps its layout, and saves everything when it goes.
// The work itself is the controllers'; this class only assembles.
#pragma once

#include <QMainWindow>

#include <memory>

class QDockWidget;
class QLabel;
class QMenu;
class QToolBox;
class TCategoryTreePanel;
struct TComponentState;
class TTaskListView;
class TGlobalHotkeys;
class TLayoutFiles;
class TTrayController;
class Tdm;

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(Tdm* dm, QWidget* parent = nullptr);
    ~TFrmMain() override;

    void RefreshCaption();
    void ShowStatus(const QString& text);
    QDockWidget* Dock(const QString& objectName) const;
    TTrayController* Tray() const { return m_tray; }
    TTaskListView* TaskList() const { return m_taskList; }
    TCategoryTreePanel* CategoryTree() const { return m_categories; }
    // Brings the window back, from the tray or minimised, and to the front.
    void BringToFront();
    // Shows the window the first time: maximised on a first start or with a
    // foreign layout, else as it was left; or straight into the tray.
    void ShowAtStart(bool inTray);

signals:
    // A file of the history was chosen.
    void OpenFileRequested(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildDocks();
    void BuildMenusAndBars();
    void BuildFileHistory();
    void BuildPanelsMenus();
    void BindWindowCommands();
    void RegisterHotkeys();
    void BuildViews();
    void BindViewCommands();
    void ApplyTaskListSettings();
    void RunNewTask();
    TComponentState ComponentState() const;
    void ApplyComponentState(const TComponentState& state);
    void SetShowNotes(bool show);

    Tdm* m_dm;
    std::unique_ptr<TLayoutFiles> m_layout;
    TTrayController* m_tray = nullptr;
    TGlobalHotkeys* m_hotkeys = nullptr;
    QToolBox* m_navigation = nullptr;
    TTaskListView* m_taskList = nullptr;
    TCategoryTreePanel* m_categories = nullptr;
    bool m_showNotes = true;
    QLabel* m_status = nullptr;
    QMenu* m_fileHistory = nullptr;
    bool m_layoutRestorable = false;
};
