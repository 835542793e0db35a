// The data module: everything of the program that is not a window. It owns the
// settings, the kernel, the controllers, the timers and every command, and it
// lives from before the main window until after it.
#pragma once

#include "base/Subscription.h"
#include "persistence/TMApplicationPropManager.h"
#include "platform/AppPaths.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QAction;
class TActionList;
class TActionUpdatePass;
class TDesktopClipboard;
class TMessageBoxPrompt;
class TTMFacade;
class IPrompt;

class Tdm : public QObject, private IApplicationPropListener {
    Q_OBJECT
public:
    // Makes the folders, reads the settings and applies them. The prompt
    // answers the kernel's questions (message boxes when none is given).
    explicit Tdm(const AppPaths& paths, IPrompt* prompt = nullptr, QObject* parent = nullptr);
    ~Tdm() override;

    const AppPaths& Paths() const { return m_paths; }
    TTMApplicationPropManager* Settings() const { return m_settings.get(); }
    TTMFacade* Kernel() const { return m_kernel.get(); }
    IPrompt* Prompt() const { return m_prompt; }
    TActionList* Actions() const { return m_actions; }
    QAction* Action(const QString& name) const;
    TActionUpdatePass* UpdatePass() const { return m_updatePass; }
    QTimer* AutoSaveTimer() { return &m_autoSave; }

    // The product's web page: key "HomePage" of section "Links" in the program's
    // ini file; empty (the command disabled) until someone sets it.
    QString HomePage() const { return m_homePage; }

    // Saves the settings; a failure is reported once, the program goes on.
    void SaveSettings();

signals:
    // The task-list options changed (row height, note display, crossing out done tasks).
    void TaskListSettingsChanged();

private:
    void GeneralChanged(TTMApplicationPropManager*) override;
    void TaskListChanged(TTMApplicationPropManager*) override;
    void ApplyGeneral();
    void MinuteTick();
    void BindOwnCommands();
    QString ReadHomePage() const;

    AppPaths m_paths;
    std::unique_ptr<TTMApplicationPropManager> m_settings;
    TSubscription m_settingsSubscription;
    std::unique_ptr<TMessageBoxPrompt> m_ownPrompt;
    IPrompt* m_prompt;
    std::unique_ptr<TDesktopClipboard> m_clipboard;
    std::unique_ptr<TTMFacade> m_kernel;
    TActionList* m_actions;
    TActionUpdatePass* m_updatePass;
    QTimer m_minute;
    QTimer m_autoSave;
    QString m_homePage;
};
