// The lifecycle's questions as the program shows them: the new-database
// dialog, the system's save dialog and a small password box.
#pragma once

#include "shell/lifecycle/LifecycleDialogs.h"

class IPrompt;
class QWidget;

class TWidgetLifecycleDialogs : public ILifecycleDialogs {
public:
    // parent: the window the dialogs belong to (may be none before the main
    // window exists); prompt: says what a dialog finds missing.
    explicit TWidgetLifecycleDialogs(IPrompt& prompt, QWidget* parent = nullptr);

    void SetParent(QWidget* parent) { m_parent = parent; }

    std::optional<QString> NewDatabasePath(const QString& proposal) override;
    std::optional<QString> SaveDatabasePath(const QString& title, const QString& filter,
                                            const QString& folder) override;
    std::optional<QString> DatabasePassword() override;

private:
    IPrompt& m_prompt;
    QWidget* m_parent;
};

// Whether the autosave may run now: no dialog of the program is open and no
// other window of it is the active one. Another program being in front is no
// reason to skip.
bool IsMainWindowActive(const QWidget* mainWindow);
