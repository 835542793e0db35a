// The tray icon: always shown while the program runs; minimising hides the
// window to it, a double click brings the window back, and its menu offers the
// few commands that make sense without the window. The first four trips to the
// tray explain themselves in a balloon.
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;
class TLayoutFiles;

class TTrayController : public QObject {
    Q_OBJECT
public:
    TTrayController(QMainWindow* window, TLayoutFiles* layout, QObject* parent = nullptr);
    ~TTrayController() override;

    // About, Help, Home page, New Task and Exit come from the data module.
    void SetCommands(QAction* about, QAction* help, QAction* homePage, std::function<void()> newTask, QAction* exit);

    // Saves the placement first unless told not to (the Esc command does not).
    void MinimizeToTray(bool savePlacement = true, bool balloon = true);
    void RestoreFromTray();
    bool IsAvailable() const;
    QMenu* Menu() const { return m_menu; }
    // A start in the tray counts as a trip to it.
    void StartInTray();

private:
    void ShowBalloonWhenDue();

    QMainWindow* m_window;
    TLayoutFiles* m_layout;
    QSystemTrayIcon* m_icon;
    QMenu* m_menu;
    QAction* m_minimize;
    QAction* m_restore;
    std::function<void()> m_newTask;
};
