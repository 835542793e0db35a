/*
 * Keeps a tray icon with a context menu and moves the window between the screen and the tray. The
 * constructor makes and wires the two tray actions, but the menu stays empty until SetCommands has
 * filled it. The menu, a click on the icon and New Task all bring the window back through
 * RestoreFromTray, while the layout object stores the placement and decides whether a balloon is
 * due.
 */
#include "shell/window/TrayController.h"

#include "base/Edition.h"
#include "shell/window/LayoutFiles.h"
#include "views/icons/IconSet.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {
constexpr int BalloonMs = 10 * 1000;
}

TTrayController::TTrayController(QMainWindow* window, TLayoutFiles* layout, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_layout(layout)
    , m_icon(new QSystemTrayIcon(this))
    , m_menu(new QMenu(window))
{
    m_menu->setObjectName(QStringLiteral("PopupMenuTray"));
    m_icon->setToolTip(EditionTitle());
    m_icon->setIcon(TIconSet::Tray(TIconSet::RunningEdition()));
    m_icon->setContextMenu(m_menu);
    m_minimize = new QAction(tr("Minimize to Tray"), this);
    m_restore = new QAction(tr("Restore from Tray"), this);
    connect(m_minimize, &QAction::triggered, this, [this] { MinimizeToTray(); });
    connect(m_restore, &QAction::triggered, this, &TTrayController::RestoreFromTray);
    // Worked out each time the menu opens, so nothing has to track the window. Qt counts a
    // minimised window as visible, so that one is offered Minimize.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_minimize->setEnabled(m_window->isVisible());
        m_restore->setEnabled(!m_window->isVisible());
    });
    // A double click may arrive as Trigger followed by DoubleClick; restoring twice ends in the
    // same state.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
            RestoreFromTray();
    });
    if (IsAvailable())
        m_icon->show();
}

TTrayController::~TTrayController()
{
    m_icon->hide();
}

void TTrayController::SetCommands(
    QAction* about, QAction* help, QAction* homePage, std::function<void()> newTask, QAction* exit)
{
    m_newTask = std::move(newTask);
    // The menu owns and deletes the items it made itself; the two tray actions belong to the
    // controller and survive, so this method can run again with new commands.
    m_menu->clear();
    if (about)
        m_menu->addAction(about);
    if (help)
        m_menu->addAction(help);
    if (homePage) {
        QAction* support = m_menu->addAction(tr("Internet Support"));
        connect(support, &QAction::triggered, homePage, &QAction::trigger);
    }
    m_menu->addSeparator();
    QAction* newTaskItem = m_menu->addAction(tr("New Task"));
    connect(newTaskItem, &QAction::triggered, this, [this] {
        RestoreFromTray();
        if (m_newTask)
            m_newTask();
    });
    m_menu->addAction(m_minimize);
    m_menu->addAction(m_restore);
    if (exit)
        m_menu->addAction(exit);
}

bool TTrayController::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayController::MinimizeToTray(bool savePlacement, bool balloon)
{
    // Without a tray the window could not come back: it is only minimised then.
    if (!IsAvailable()) {
        m_window->showMinimized();
        return;
    }
    if (savePlacement)
        m_layout->SavePlacement(*m_window);
    m_window->hide();
    if (balloon)
        ShowBalloonWhenDue();
}

void TTrayController::RestoreFromTray()
{
    // show() alone would leave a minimised window minimised; for a hidden one it keeps a maximised
    // state that showNormal() would undo.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void TTrayController::StartInTray()
{
    ShowBalloonWhenDue();
}

void TTrayController::ShowBalloonWhenDue()
{
    if (m_layout->TakeBalloon())
        m_icon->showMessage(
            EditionTitle(), tr("Double Click on this icon to Restore"), QSystemTrayIcon::Information, BalloonMs);
}
