/*
 * Shows each question as a modal dialog that lives for one call, and returns its answer when
 * accepted or nullopt otherwise. A separate function asks Qt which windows are active, to tell
 * whether the user is busy outside the main window.
 */
#include "shell/lifecycle/WidgetLifecycleDialogs.h"

#include "shell/lifecycle/FrmInputNewDatabaseParam.h"
#include "shell/lifecycle/PasswordDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QWidget>

TWidgetLifecycleDialogs::TWidgetLifecycleDialogs(IPrompt& prompt, QWidget* parent)
    : m_prompt(prompt)
    , m_parent(parent)
{
}

std::optional<QString> TWidgetLifecycleDialogs::NewDatabasePath(const QString& proposal)
{
    TFrmInputNewDatabaseParam dialog(proposal, m_prompt, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ResultPath();
}

std::optional<QString> TWidgetLifecycleDialogs::SaveDatabasePath(const QString& title, const QString& filter,
                                                                 const QString& folder)
{
    QFileDialog dialog(m_parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without an extension: "work" is returned as "work.tvdb".
    dialog.setDefaultSuffix(QStringLiteral("tvdb"));
    // The dialog asks itself before an existing file is chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> TWidgetLifecycleDialogs::DatabasePassword()
{
    // The question belongs to the window in use, which may itself be a dialog; m_parent serves
    // when no window of the program is active.
    QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : m_parent;
    TPasswordDialog dialog(over);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Password();
}

bool IsMainWindowActive(const QWidget* mainWindow)
{
    // An open menu is a popup and not a modal widget, so both are asked.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    const QWidget* active = QApplication::activeWindow();
    return active == nullptr || active == mainWindow;
}
