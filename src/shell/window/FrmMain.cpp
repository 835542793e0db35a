/*
 * Builds the main window's widgets, binds them to the commands and settings reached through m_dm,
 * and carries the layout from one run to the next. The constructor calls the build steps in a
 * fixed order, because later steps find by object name what earlier ones created, and stored state
 * is applied once the widgets exist. Small view choices travel as one TComponentState, applied to
 * the widgets at start and read back from them in the destructor. Closing merely quits the
 * application; the saving happens when the window is destroyed. m_layoutRestorable links the
 * constructor to ShowAtStart, which must not use a placement from another layout version.
 */
#include "shell/window/FrmMain.h"

#include "base/Edition.h"
#include "document/TMFacade.h"
#include "shell/ActionList.h"
#include "shell/ActionUpdatePass.h"
#include "shell/GlobalHotkeys.h"
#include "shell/Tdm.h"
#include "shell/lifecycle/DatabaseLifecycle.h"
#include "shell/window/AboutDialog.h"
#include "shell/window/ComponentStore.h"
#include "shell/window/LayoutFiles.h"
#include "shell/window/MainMenus.h"
#include "shell/window/TrayController.h"
#include "shell/window/WindowTexts.h"
#include "views/categories/CategoryTreePanel.h"
#include "views/categories/TMCategoryEditController.h"
#include "views/categories/TMCategoryTreeController.h"
#include "views/controllers/ActionHooks.h"
#include "views/grid/GridColumnMenu.h"
#include "views/grid/TableGrid.h"
#include "views/icons/IconSet.h"
#include "views/tasks/TMTaskViewController.h"
#include "views/tasks/TaskGridPresentation.h"
#include "views/tasks/TaskListView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int StatusMinWidth = 200;
constexpr int NavigationWidth = 190;

// One dock panel as BuildDocks creates it. The order of the table matters too: right-hand panels
// are stacked downwards and bottom panels are tabbed in the order they are listed.
struct TDockSpec {
    // Becomes the object name, which Dock() searches for and Qt's saveState() uses as the key.
    // Renaming one loses its stored position.
    const char* name;
    // Marked for translation here but translated by tr() when the dock is made.
    const char* caption;
    Qt::DockWidgetArea area;
    // The panel is created in the team edition alone; elsewhere Dock() returns null for it.
    bool crewOnly;
};

// The panels, by the names their stored layout knows them by.
const TDockSpec Docks[] = {
    {"dxDPNavigation", QT_TRANSLATE_NOOP("TFrmMain", "Navigation Bar"), Qt::LeftDockWidgetArea, false},
    {"dxDockPanel_CategoryTree", QT_TRANSLATE_NOOP("TFrmMain", "Categories Bar"), Qt::RightDockWidgetArea, false},
    {"dxDockPanel_Filters", QT_TRANSLATE_NOOP("TFrmMain", "Filters Bar"), Qt::RightDockWidgetArea, false},
    {"dxDPResourceAssignment", QT_TRANSLATE_NOOP("TFrmMain", "Resource Assignment Bar"), Qt::RightDockWidgetArea,
        true},
    {"dxDockPanel_Note", QT_TRANSLATE_NOOP("TFrmMain", "Note"), Qt::BottomDockWidgetArea, false},
    {"dxDockPanel_Search", QT_TRANSLATE_NOOP("TFrmMain", "Search result"), Qt::BottomDockWidgetArea, false},
    {"dxDockPanel_CategoryList", QT_TRANSLATE_NOOP("TFrmMain", "List of Category"), Qt::RightDockWidgetArea, false},
};

}  // namespace

// Docks come first because BuildViews puts the category tree into one of them. The toolbars must
// exist before BuildFileHistory and BuildPanelsMenus search for them, and the tray before
// BindWindowCommands hands it its commands.
TFrmMain::TFrmMain(Tdm* dm, QWidget* parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_layout(std::make_unique<TLayoutFiles>(dm->Paths()))
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowIcon(QApplication::windowIcon());
    setDockOptions(AnimatedDocks | AllowTabbedDocks | AllowNestedDocks);

    BuildDocks();
    BuildViews();
    BuildMenusAndBars();
    BuildFileHistory();
    BuildPanelsMenus();

    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMinimumWidth(StatusMinWidth);
    statusBar()->setObjectName(QStringLiteral("sb"));
    statusBar()->addWidget(m_status, 1);

    m_tray = new TTrayController(this, m_layout.get(), this);
    BindWindowCommands();
    BindViewCommands();
    RegisterHotkeys();

    // Call this once per run: it also writes the current version, so a second call would accept a
    // layout the first one had turned down.
    m_layoutRestorable = m_layout->TakeLayoutVersion();
    m_dm->UpdatePass()->RunNow();
    if (m_layoutRestorable) {
        m_layout->RestoreBars(*this);
        // The live state serves as the defaults, so a value that is missing from the file leaves
        // its widget as it was built.
        ApplyComponentState(TComponentStore(m_dm->Paths().StoreFile()).Read(ComponentState()));
    }
    RefreshCaption();
}

// The body runs before the base class deletes the child widgets and before m_layout is released,
// so the grid, the bars and the docks can still be read here. Moving this saving to a later point
// of destruction would find them gone.
TFrmMain::~TFrmMain()
{
    // The hotkey handlers capture this window, so they go before anything else is taken down.
    m_hotkeys->Clear();
    m_layout->SavePlacement(*this);
    m_layout->SaveBars(*this);
    TComponentStore(m_dm->Paths().StoreFile()).Write(ComponentState());
    // Saved on every exit, never asked: a failure is said and the old file stays.
    m_dm->Lifecycle()->Save();
    m_dm->SaveSettings();
}

void TFrmMain::BuildDocks()
{
    // The last dock placed in each area. A panel skipped for the edition never gets in here, so
    // the next one attaches to the last panel that really exists: without the resource panel, the
    // category list is split below the filters.
    QDockWidget* previousRight = nullptr;
    QDockWidget* previousBottom = nullptr;
    for (const TDockSpec& spec : Docks) {
        if (spec.crewOnly && !IsTeamEdition())
            continue;
        auto* dock = new QDockWidget(tr(spec.caption), this);
        dock->setObjectName(QLatin1String(spec.name));
        addDockWidget(spec.area, dock);
        if (spec.area == Qt::BottomDockWidgetArea) {
            if (previousBottom)
                tabifyDockWidget(previousBottom, dock);
            previousBottom = dock;
        } else if (spec.area == Qt::RightDockWidgetArea) {
            if (previousRight)
                splitDockWidget(previousRight, dock, Qt::Vertical);
            previousRight = dock;
        }
        // Panels whose content comes with later work stay closed until they have some.
        dock->setVisible(false);
    }
    m_navigation = new QToolBox;
    m_navigation->setObjectName(QStringLiteral("dxOutlookBar"));
    // The lookup decides which buttons and pages exist, so the navigation bar can have fewer
    // groups than its table.
    MainMenus::BuildNavigation(m_navigation, m_dm->Actions()->Lookup());
    QDockWidget* navigation = Dock(QStringLiteral("dxDPNavigation"));
    navigation->setWidget(m_navigation);
    navigation->setVisible(true);
    // Sets the starting width; a dock state restored later in the constructor replaces it.
    resizeDocks({navigation}, {NavigationWidth}, Qt::Horizontal);
}

// Creates the task list and the category tree and joins them through their controllers. BuildDocks
// must have run, since the tree goes into an existing panel.
void TFrmMain::BuildViews()
{
    ITMKernel* kernel = m_dm->Kernel();
    const TActionLookup lookup = m_dm->Actions()->Lookup();
    m_taskList = new TTaskListView(kernel, lookup, this);
    m_taskList->setObjectName(QStringLiteral("grid"));
    setCentralWidget(m_taskList);

    m_categories = new TCategoryTreePanel(kernel, lookup, IsSingleUserEdition(), this);
    QDockWidget* categories = Dock(QStringLiteral("dxDockPanel_CategoryTree"));
    categories->setWidget(m_categories);
    categories->setVisible(true);

    TTMCategoryTreeController* tree = m_categories->Controller();
    tree->SetCategoryEditController(m_dm->CategoryEditController());
    // The task list asks for the selected category when it needs one instead of holding a copy, so
    // it can't lag behind the tree.
    m_taskList->Controller()->SetCategoryProvider([tree] { return tree->SelectedCategory(); });
    QList<QIcon> images;
    for (int index = 0; index < TIconSet::CategoryCount; ++index)
        images.append(TIconSet::Category(index));
    m_categories->SetCategoryImages(images);

    // Applied once by hand for the start, then again on each change signal.
    ApplyTaskListSettings();
    connect(m_dm, &Tdm::TaskListSettingsChanged, this, &TFrmMain::ApplyTaskListSettings);
    m_taskList->Grid()->view()->setFocus();
}

// Copies the task list settings from the data module to the view, then lays the window's own note
// switch over them.
void TFrmMain::ApplyTaskListSettings()
{
    const TTMApplicationPropManager* settings = m_dm->Settings();
    TTaskListSettings taskList;
    taskList.noteAsPlainText = settings->NoteAsPlainText();
    taskList.gridRowHeight = settings->GridRowHeight();
    taskList.crossOutDone = settings->CrossOutDone();
    m_taskList->ApplySettings(taskList);
    // Must follow ApplySettings, so that a settings change does not bring back notes the user has
    // hidden. Nothing here turns the preview on: with m_showNotes true, the mode stays as
    // ApplySettings left it.
    if (!m_showNotes)
        m_taskList->Grid()->setPreviewMode(GridPreviewMode::Off);
}

void TFrmMain::BindViewCommands()
{
    TableGrid* grid = m_taskList->Grid();
    if (QAction* notes = m_dm->Action(QStringLiteral("dxBarButtonGridPreview"))) {
        notes->setChecked(m_showNotes);
        // By the time the hook runs, the checkable action already carries its new state, so
        // isChecked() is the choice to apply and not the one to invert.
        TActionHooks::Of(notes)->SetOnExecute([this](QAction* sender) { SetShowNotes(sender->isChecked()); });
    }
    if (QAction* columns = m_dm->Action(QStringLiteral("ActionColumns")))
        TActionHooks::Of(columns)->SetOnExecute([grid](QAction*) { grid->showFieldChooser(); });
    if (QAction* columnList = m_dm->Action(QStringLiteral("ActionTaskListColumns"))) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("menuTasksListColumns"));
        auto* checks = new GridColumnMenu(menu, grid);
        // Rebuilt at each opening, so the check marks follow columns changed elsewhere, such as
        // through the field chooser.
        connect(menu, &QMenu::aboutToShow, checks, &GridColumnMenu::rebuild);
        columnList->setMenu(menu);
        // The action gets a submenu and no execute hook here, so its update hook just keeps it
        // enabled; otherwise the submenu could not be opened.
        TActionHooks::Of(columnList)->SetOnUpdate([](QAction* sender) { sender->setEnabled(true); });
    }
    m_dm->Lifecycle()->SetDatabaseChanged([this] { RefreshCaption(); });
    connect(this, &TFrmMain::OpenFileRequested, this, [this](const QString& path) {
        m_dm->Lifecycle()->OpenDatabase(path);
    });
}

// The single path for changing the note preview, from the command and from the stored state alike.
// It keeps the flag, the action's check mark and the grid in step. The flag must be set first,
// because ApplyTaskListSettings reads it.
void TFrmMain::SetShowNotes(bool show)
{
    m_showNotes = show;
    if (QAction* notes = m_dm->Action(QStringLiteral("dxBarButtonGridPreview")))
        notes->setChecked(show);
    ApplyTaskListSettings();
}

// Reads the choices from the live widgets, except for the note preview, which comes from the flag.
// An empty navigation bar reports page -1, which TComponentStore::Read later rejects.
TComponentState TFrmMain::ComponentState() const
{
    TComponentState state;
    state.navigationPage = m_navigation->currentIndex();
    const TableGrid* grid = m_taskList->Grid();
    state.footer = grid->isFooterVisible();
    state.groupByBox = grid->isGroupByBoxVisible();
    state.groupFooters = grid->groupSummariesVisible();
    state.notePreview = m_showNotes;
    return state;
}

void TFrmMain::ApplyComponentState(const TComponentState& state)
{
    // Read accepts pages 0 to 64 without knowing how many groups this edition has. With three
    // groups, a stored 3 passes there and is ignored here, leaving the current page open.
    if (state.navigationPage < m_navigation->count())
        m_navigation->setCurrentIndex(state.navigationPage);
    TableGrid* grid = m_taskList->Grid();
    grid->setFooterVisible(state.footer);
    grid->setGroupByBoxVisible(state.groupByBox);
    grid->setGroupSummariesVisible(state.groupFooters);
    // SetShowNotes reapplies all task list settings, so it is skipped when nothing changes.
    if (state.notePreview != m_showNotes)
        SetShowNotes(state.notePreview);
}

void TFrmMain::BuildMenusAndBars()
{
    const TActionLookup lookup = m_dm->Actions()->Lookup();
    MainMenus::Build(menuBar(), lookup);
    MainMenus::BuildToolBars(this, lookup);
    // Toolbars with nothing to show yet stay hidden until their commands work.
    for (const char* name : {"Column Layouts", "Filter"}) {
        // The lookup can come back empty, because BuildToolBars deletes a bar none of whose
        // commands exist. Hiding happens before RestoreBars, which takes the current state as its
        // fallback for a bar the file does not mention.
        if (auto* bar = findChild<QToolBar*>(QLatin1String(name)))
            bar->setVisible(false);
    }
}

// Gives the toolbar buttons of the open command a drop-down list of recent files. Without that
// command, m_fileHistory stays null and no button is changed.
void TFrmMain::BuildFileHistory()
{
    QAction* open = m_dm->Action(QStringLiteral("ActionOpenDatabase"));
    if (!open)
        return;
    m_fileHistory = new QMenu(this);
    m_fileHistory->setObjectName(QStringLiteral("dxBarPopupMenu_FileHistory"));
    // Filled at each opening, so it shows the history as it stands then. The path is captured by
    // value because the loop variable is gone when an entry is chosen.
    connect(m_fileHistory, &QMenu::aboutToShow, this, [this] {
        m_fileHistory->clear();
        for (const QString& path : m_dm->Settings()->FileHistory()) {
            QAction* entry = m_fileHistory->addAction(WindowTexts::HistoryEntry(path));
            entry->setToolTip(path);
            connect(entry, &QAction::triggered, this, [this, path] { emit OpenFileRequested(path); });
        }
        if (m_fileHistory->isEmpty())
            m_fileHistory->addAction(tr("(no recent files)"))->setEnabled(false);
    });
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        // widgetForAction() returns null for a bar without the command, and the cast lets such
        // bars pass untouched.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(open))) {
            button->setMenu(m_fileHistory);
            // This mode gives the menu its own arrow, so a click on the button itself still runs
            // the open command.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

// Adds the Toolbars and Panels submenus to the View menu. It relies on two object names:
// "menuView" from the menu table, and "menuLookAndFeel", which FillMenu forms from the title "Look
// And Feel".
void TFrmMain::BuildPanelsMenus()
{
    auto* view = menuBar()->findChild<QMenu*>(QStringLiteral("menuView"));
    if (!view)
        return;
    // Stays null when the submenu is absent; the insert calls below then append at the end of the
    // menu.
    QAction* before = nullptr;
    if (auto* looks = view->findChild<QMenu*>(QStringLiteral("menuLookAndFeel")))
        before = looks->menuAction();
    QMenu* toolbars = new QMenu(tr("Toolbars"), view);
    toolbars->setObjectName(QStringLiteral("menuToolbars"));
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        toolbars->addAction(bar->toggleViewAction());
    QMenu* panels = new QMenu(tr("Panels"), view);
    panels->setObjectName(QStringLiteral("menuPanels"));
    // Toolbars are fixed by now and listed once, but panels are listed anew at each opening, so
    // one that has received its content since then appears. Docks without a widget are left out.
    // The toggle actions belong to their docks, so clear() removes them without deleting them.
    connect(panels, &QMenu::aboutToShow, this, [this, panels] {
        panels->clear();
        for (QDockWidget* dock : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (dock->widget())
                panels->addAction(dock->toggleViewAction());
        }
    });
    view->insertMenu(before, toolbars);
    view->insertMenu(before, panels);
    view->insertSeparator(before);
}

void TFrmMain::BindWindowCommands()
{
    // The optional conditions come in the order enabled, then visible. An empty function means
    // that no condition is given.
    const auto bind = [this](const char* name, std::function<void()> work, std::function<bool()> enabled = {},
                          std::function<bool()> visible = {}) {
        TActionHooks::Bind(m_dm->Action(QLatin1String(name)), std::move(work), std::move(enabled), std::move(visible));
    };
    bind("ActionExit", [this] { close(); });
    bind("ActionAbout", [this] {
        TAboutDialog about(this);
        about.exec();
    });
    bind("ActionHelp", [this] {
        const QString help = m_dm->Paths().HelpFile();
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
            ShowStatus(tr("The help file %1 could not be opened.").arg(help));
    });
    bind(
        "ActionWebPage", [this] { QDesktopServices::openUrl(QUrl(m_dm->HomePage())); },
        [this] { return !m_dm->HomePage().isEmpty(); });
    // Enabled while the window is showing, and visible in menus while the MinimizeByEsc setting is
    // on.
    bind(
        "ActionMinimizeToTray", [this] { m_tray->MinimizeToTray(false, false); }, [this] { return isVisible(); },
        [this] { return m_dm->Settings()->MinimizeByEsc(); });
    m_tray->SetCommands(m_dm->Action(QStringLiteral("ActionAbout")), m_dm->Action(QStringLiteral("ActionHelp")),
        m_dm->Action(QStringLiteral("ActionWebPage")),
        [this] { RunNewTask(); }, m_dm->Action(QStringLiteral("ActionExit")));
}

void TFrmMain::RunNewTask()
{
    if (QAction* create = m_dm->Action(QStringLiteral("ActionNewTask"))) {
        // trigger() does nothing on a disabled action, and the enabled state may be out of date
        // when the call comes from the tray or a hotkey. The update pass brings it up to date
        // first.
        m_dm->UpdatePass()->RunNow();
        create->trigger();
    }
}

// The handlers use m_tray and m_layout, so both have to exist before a key can arrive.
void TFrmMain::RegisterHotkeys()
{
    // Quietly unavailable where the desktop offers no key grabs.
    m_hotkeys = new TGlobalHotkeys(this);
    m_hotkeys->Register(QKeySequence(QStringLiteral("Ctrl+Alt+A")), [this] {
        BringToFront();
        RunNewTask();
    });
    m_hotkeys->Register(QKeySequence(QStringLiteral("Ctrl+Alt+H")), [this] { m_tray->MinimizeToTray(); });
    m_hotkeys->Register(QKeySequence(QStringLiteral("Ctrl+Alt+S")), [this] {
        // Brings back the stored geometry but not the docks or toolbars. With nothing stored, the
        // window keeps its place and is just raised.
        m_layout->RestorePlacement(*this);
        BringToFront();
    });
}

void TFrmMain::RefreshCaption()
{
    setWindowTitle(WindowTexts::Caption(EditionCode(), EditionTitle(), m_dm->Lifecycle()->CurrentPath()));
}

void TFrmMain::ShowStatus(const QString& text)
{
    m_status->setText(text);
}

QDockWidget* TFrmMain::Dock(const QString& objectName) const
{
    return findChild<QDockWidget*>(objectName, Qt::FindDirectChildrenOnly);
}

void TFrmMain::BringToFront()
{
    m_tray->RestoreFromTray();
}

// A placement counts only when the layout version matched and the geometry was accepted. It is
// restored before the tray is considered, so a window started in the tray already has its place
// when it is first opened.
void TFrmMain::ShowAtStart(bool inTray)
{
    const bool placed = m_layoutRestorable && m_layout->RestorePlacement(*this);
    if (inTray && m_tray->IsAvailable()) {
        m_tray->StartInTray();
        return;
    }
    if (placed) {
        show();
        activateWindow();
        return;
    }
    // The normal size a first start falls back to when un-maximised, and all
    // the window gets on a display without a window manager to maximise it.
    if (const QScreen* display = screen())
        setGeometry(display->availableGeometry());
    showMaximized();
    activateWindow();
    // Stores a placement right away, so that Ctrl+Alt+S has one to return to during the first run.
    m_layout->SavePlacement(*this);
}

// Turns minimising into a trip to the tray where there is one; otherwise the window minimises as
// usual. m_tray is tested last, after the event type and state, because change events can arrive
// in the constructor before it is set.
void TFrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray->IsAvailable()) {
        // Minimising hides the window to the tray; the placement of the normal window is kept.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        m_tray->MinimizeToTray();
    }
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // Closing ends the program without a question: everything is saved on the way out.
    event->accept();
    QApplication::quit();
}
