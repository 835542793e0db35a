// The data module: everything of the program that is not a window. It owns the
// settings, the kernel, the controllers, the timers and every command, and it
// lives from before the main window until after it.
#pragma once

#include "base/Subscription.h"
#include "persistence/TMApplicationPropManager.h"
#include "platform/AppPaths.h"
#include "platform/SoundPlayer.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QAction;
class QWidget;
class TActionList;
class TDatabaseLifecycle;
class TWidgetLifecycleDialogs;
class TActionUpdatePass;
class TDesktopClipboard;
class TMessageBoxPrompt;
class TTMFacade;
class TTMTaskEditController;
class TTMCategoryEditController;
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
    TDatabaseLifecycle* Lifecycle() const { return m_lifecycle.get(); }
    TTMTaskEditController* TaskEditor() const { return m_taskEditor.get(); }
    // Plays the task editor's sounds; what it cannot play goes to the prompt.
    ISoundPlayer* SoundPlayer() const { return m_soundPlayer.get(); }
    // Opens the category dialog for the category trees.
    TTMCategoryEditController* CategoryEditController() const { return m_categoryEditor; }

    // The start-up proper: the file association, then the database of this
    // start chosen and opened (loaded when the main window comes up). True
    // when the program must end.
    bool StartUp(const QString& commandLineFile);
    // The window dialogs belong to, and whose being active lets autosave run.
    // Its task list opens the task editor from then on.
    void SetMainWindow(QWidget* window);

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
    void BindFileCommands();
    void ChooseAndOpenDatabase();
    QString ReadHomePage() const;

    AppPaths m_paths;
    std::unique_ptr<TTMApplicationPropManager> m_settings;
    TSubscription m_settingsSubscription;
    std::unique_ptr<TMessageBoxPrompt> m_ownPrompt;
    IPrompt* m_prompt;
    std::unique_ptr<TDesktopClipboard> m_clipboard;
    std::unique_ptr<TTMFacade> m_kernel;
    std::unique_ptr<TWidgetLifecycleDialogs> m_dialogs;
    std::unique_ptr<TDatabaseLifecycle> m_lifecycle;
    // Declared before the editor that plays through it, so it outlives the editor.
    std::unique_ptr<ISoundPlayer> m_soundPlayer;
    std::unique_ptr<TTMTaskEditController> m_taskEditor;
    QWidget* m_mainWindow = nullptr;
    TActionList* m_actions;
    TActionUpdatePass* m_updatePass;
    TTMCategoryEditController* m_categoryEditor;
    QTimer m_minute;
    QTimer m_autoSave;
    QString m_homePage;
};
