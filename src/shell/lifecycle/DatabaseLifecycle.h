// Which database file is open, and how it is chosen, opened, created, saved
// and copied: the start-up choice, Open, New, Save, Save As, Save Copy As and
// autosave. Every failure is said through the prompt and leaves the open
// database (or none) in a state the user can go on from; nothing of the
// user's is replaced unless they chose it.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class AppPaths;
class DatabaseFile;
class ILifecycleDialogs;
class IPrompt;
class TTMApplicationPropManager;
class TTMFacade;

class TDatabaseLifecycle {
public:
    // None of them is owned; all outlive the lifecycle. The kernel's password
    // questions come here from now on.
    TDatabaseLifecycle(TTMFacade& kernel, TTMApplicationPropManager& settings, const AppPaths& paths, IPrompt& prompt,
                       ILifecycleDialogs& dialogs);
    ~TDatabaseLifecycle();
    TDatabaseLifecycle(const TDatabaseLifecycle&) = delete;
    TDatabaseLifecycle& operator=(const TDatabaseLifecycle&) = delete;

    // Creates an empty file at path unless something is there; false when it cannot.
    static bool EnsureFileExists(const QString& path);

    // Run before every save the user asks for (the note editor commits its text).
    void SetCommitPendingEdits(std::function<void()> hook) { m_commitPendingEdits = std::move(hook); }
    // Run before the open database is closed for another (the note editor lets go of its task).
    void SetBeforeClose(std::function<void()> hook) { m_beforeClose = std::move(hook); }
    // Run whenever another database (or none) became the open one (the window's caption).
    void SetDatabaseChanged(std::function<void()> hook) { m_databaseChanged = std::move(hook); }

    // Chooses the database of this start (the command-line file, the recorded
    // one, the old single-user file, or a new one the user names) and opens
    // it; it is loaded by LoadOpened. True when the program must end.
    bool StartUp(const QString& commandLineFile);
    // Loads what StartUp opened, as the main window comes up. False when the
    // program must end: the single-user edition without its database.
    bool LoadOpened();

    void OpenDatabase(const QString& path);
    void NewDatabase();
    // Saves the open database; false (and said so) when that failed, and the
    // file then keeps its previous contents.
    bool Save();
    void SaveAs();
    void SaveCopyAs();
    // The autosave timer's tick: saves unless the user is in a dialog. A
    // failure is said once, not at every tick, until a save succeeds again.
    void AutoSaveTick(bool mainWindowActive);
    // The kernel's password callback.
    void AskPassword(bool* rejected);
    // At exit, after the last save: lets go of the file.
    void Close();

    // The open database file; empty when none is open.
    QString CurrentPath() const;

private:
    enum class Target { SwitchTo, Copy };
    enum class Loaded { Yes, Failed, Rejected };

    std::unique_ptr<DatabaseFile> OpenFile(const QString& path);
    Loaded OpenAndLoad(const QString& path, bool upgrade);
    bool CreateEmptyDatabase(const QString& path);
    void CloseCurrent();
    void ChooseFirstDatabase();
    void MigrateSingleUserDatabase();
    void Record(const QString& path);
    void SaveSettings();
    void SaveTo(Target target);
    void Changed();

    TTMFacade& m_kernel;
    TTMApplicationPropManager& m_settings;
    const AppPaths& m_paths;
    IPrompt& m_prompt;
    ILifecycleDialogs& m_dialogs;
    std::function<void()> m_commitPendingEdits;
    std::function<void()> m_beforeClose;
    std::function<void()> m_databaseChanged;
    QString m_openPath;  // of the stream the kernel holds
    bool m_autoSaveFailing = false;
};
