/*
 * Runs the resource dialog on a TResourceDataObject and writes the result to the resource after
 * the user confirms. ShowEditDialog fills the object from the resource first; ShowNewDialog starts
 * from a default one and creates the resource after confirmation, so a cancelled dialog leaves
 * nothing behind. Both write the fields while a TKernelBatch is alive and notify the manager last.
 */
#include "views/resources/TMResourceEditController.h"

#include "kernel/ITMResource.h"
#include "kernel/Prompt.h"
#include "kernel/TMKernel.h"
#include "views/resources/FrmResource.h"

#include <QApplication>

TTMResourceEditController::TTMResourceEditController(ITMResourceManager* resources, QObject* parent)
    : QObject(parent)
    , m_resources(resources)
{
}

bool TTMResourceEditController::RunDialog(int mode, TResourceDataObject* data)
{
    TFrmResource dialog(QApplication::activeWindow(), mode, data);
    ITMKernel* kernel = m_resources ? m_resources->GetKernel() : nullptr;
    if (IPrompt* prompt = kernel ? kernel->Prompt() : nullptr)
        dialog.SetInform([prompt](const QString& message) { prompt->Inform(message); });
    return dialog.exec() == QDialog::Accepted;
}

// Mirrors the reads in ShowEditDialog: a field written here but not read there would be
// overwritten with its default on an edit.
void TTMResourceEditController::WriteFields(ITMResource* resource, const TResourceDataObject& data)
{
    resource->SetName(data.Name);
    resource->SetEMail(data.EMail);
    resource->SetAddress(data.Address);
    resource->SetPhone(data.Phone);
    resource->SetJobtitle(data.Jobtitle);
    resource->SetFtpFileName(data.FtpFileName);
    resource->SetDepartment(data.Department);
}

bool TTMResourceEditController::ShowEditDialog(ITMResource* resource)
{
    if (!resource)
        return false;
    TResourceDataObject data;
    data.Name = resource->GetName();
    data.EMail = resource->GetEMail();
    data.Address = resource->GetAddress();
    data.Phone = resource->GetPhone();
    data.Jobtitle = resource->GetJobtitle();
    data.FtpFileName = resource->GetFtpFileName();
    data.Department = resource->GetDepartment();
    if (!RunDialog(TFrmBaseEdit::ModeEdit, &data))
        return false;
    ITMResourceManager* manager = m_resources;
    // Lives to the end of the function, so the writes and the notification both fall within it.
    // Without a manager the fields are still written, but nobody is notified.
    TKernelBatch batch(manager ? manager->GetKernel() : nullptr);
    WriteFields(resource, data);
    if (manager)
        manager->NotifyChanged(resource);
    return true;
}

bool TTMResourceEditController::ShowNewDialog()
{
    if (!m_resources)
        return false;
    TResourceDataObject data;
    if (!RunDialog(TFrmBaseEdit::ModeNew, &data))
        return false;
    TKernelBatch batch(m_resources->GetKernel());
    ITMResource* resource = m_resources->NewResource();
    WriteFields(resource, data);
    // Comes after WriteFields so that listeners find the fields filled in.
    m_resources->NotifyAdded(resource);
    return true;
}
