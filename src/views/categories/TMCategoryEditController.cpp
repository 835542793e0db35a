/*
 * Runs the dialog on a copy of the data and applies the copy only after Ok. Editing and creating
 * take the same path: RunDialog, then the change and its notification inside a kernel batch, then
 * SaveDatabase.
 */
#include "views/categories/TMCategoryEditController.h"

#include "base/KernelErrors.h"
#include "kernel/ITMCategory.h"
#include "kernel/Prompt.h"
#include "kernel/TMKernel.h"
#include "views/categories/FrmCategory.h"

#include <QApplication>

TTMCategoryEditController::TTMCategoryEditController(ITMKernel* kernel, QObject* parent)
    : QObject(parent)
    , m_kernel(kernel)
{
}

bool TTMCategoryEditController::RunDialog(int mode, TCategoryDataObject* data)
{
    TFrmCategory dialog(QApplication::activeWindow(), mode, data, m_icons);
    // The dialog is local to this call, so the captured prompt is used only while exec runs.
    if (IPrompt* prompt = m_kernel ? m_kernel->Prompt() : nullptr)
        dialog.SetInform([prompt](const QString& message) { prompt->Inform(message); });
    return dialog.exec() == QDialog::Accepted;
}

bool TTMCategoryEditController::ShowEditDialog(ITMCategory* category)
{
    if (!category)
        return false;
    TCategoryDataObject data;
    data.Name = category->GetName();
    data.ImageIndex = category->GetImageIndex();
    if (!RunDialog(TFrmBaseEdit::ModeEdit, &data))
        return false;
    {
        // The block closes the batch before SaveDatabase, so the save does not run inside it.
        TKernelBatch batch(m_kernel);
        category->SetName(data.Name);
        category->SetImageIndex(data.ImageIndex);
        category->GetManager()->NotifyChanged(category);
    }
    SaveDatabase();
    return true;
}

bool TTMCategoryEditController::ShowNewDialog(ITMCategory* parent)
{
    if (!parent)
        return false;
    TCategoryDataObject data;
    if (!RunDialog(TFrmBaseEdit::ModeNew, &data))
        return false;
    {
        TKernelBatch batch(m_kernel);
        // The child is created only now, so a cancelled dialog leaves no empty category behind.
        ITMCategory* child = parent->AddChild();
        child->SetName(data.Name);
        child->SetImageIndex(data.ImageIndex);
        // Told last, so that listeners reading the child find its name and image.
        parent->GetManager()->NotifyAdded(child);
    }
    SaveDatabase();
    return true;
}

void TTMCategoryEditController::SaveDatabase()
{
    if (m_save) {
        // A save handler replaces the kernel's save altogether, including the error message below.
        m_save();
        return;
    }
    if (!m_kernel)
        return;
    // The change stays in memory when the file cannot be written; the user
    // is told, and the next save tries again.
    try {
        // Only kernel errors are turned into a message; other exceptions go on to the caller.
        m_kernel->Save();
    } catch (const EKernelError& error) {
        if (IPrompt* prompt = m_kernel->Prompt())
            prompt->Inform(tr("The database could not be saved: %1").arg(QString::fromStdString(error.what())));
    }
}
