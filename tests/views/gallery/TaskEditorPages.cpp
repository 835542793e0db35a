// Gallery pages of the task editor: one page of the dialog each, over a sample
// task that repeats weekly with a reminder, a link, a note and effort figures.
#include "views/gallery/GalleryPages.h"

#include "base/Clock.h"
#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "platform/AppPaths.h"
#include "views/taskedit/FrmTask.h"
#include "views/taskedit/TaskDataObject.h"

#include <QTabWidget>

#include <memory>

namespace {

// One kernel and one sample task are created on first use and serve the five editor pages
// together. EditorOnPage() makes a new form over both and brings the tab with the given object
// name to the front. SampleTask() calls EditorKernel() for a category id, so the kernel exists
// before the task is complete.
TTMFacade& EditorKernel()
{
    static std::unique_ptr<TTMFacade> kernel = [] {
        auto made = std::make_unique<TTMFacade>();
        made->SetStream(std::make_unique<TMemoryDatabaseStream>());
        // The batch holds the plain pointer to the kernel. It is destroyed before made when the
        // lambda ends, and moving the unique_ptr out leaves the kernel at the same address.
        TKernelBatch batch(made.get());
        for (const char* name : {"Work", "Home"}) {
            ITMCategory* category = made->CategoryManager()->Root()->AddChild();
            category->SetName(QString::fromLatin1(name));
            // Announced after the name is set, so a listener can already read it.
            made->CategoryManager()->NotifyAdded(category);
        }
        return made;
    }();
    return *kernel;
}

TTaskDataObject& SampleTask()
{
    static TTaskDataObject data = [] {
        TTaskDataObject made;
        made.name = QStringLiteral("Weekly status report");
        made.priority = TaskPriority::High;
        // The id has to come from the same kernel that the form gets, or it would name no category
        // there.
        made.categoryId = EditorKernel().CategoryManager()->Root()->Child(0)->GetIdText();
        made.plainNote = {QStringLiteral("Collect the figures from the team."), QStringLiteral("Send before noon.")};
        made.richNote = made.plainNote;
        made.hasDueDate = true;
        made.status = TaskStatus::Open;
        made.complete = 40;
        // Counted in days: 0.125 is 3 hours and 1.0 / 24 is one hour.
        made.estimatedDays = 0.125;
        made.actualDays = 1.0 / 24;
        made.reminderOn = true;
        made.reminderKind = ReminderKind::Before;
        made.beforeValue = 30;
        made.beforeUnit = ReminderUnit::Minutes;
        made.reminderEMail = QStringLiteral("team@example.org");
        made.url = QStringLiteral("https://example.org/reports");
        made.recurrenceKind = RuleKind::Weekly;
        made.lastRecurrenceKind = RuleKind::Weekly;
        made.created = QStringLiteral("12/1/2026 9:00:00 AM");
        made.opened = QStringLiteral("12/2/2026 10:30:00 AM");
        made.modified = QStringLiteral("12/17/2026 4:45:00 PM");
        return made;
    }();
    return data;
}

QWidget* EditorOnPage(const char* page)
{
    // Static, like the kernel and the task, so that it outlives the forms it is passed to.
    static const AppPaths paths = AppPaths::ForApplication();
    auto* form = new TFrmTask(&EditorKernel(), paths, TFrmTask::Mode::Edit, &SampleTask());
    form->SetPlacementActive(false);
    form->resize(560, 460);
    QTabWidget* pages = form->Pages();
    // The lookup goes by object name through the whole form, so renaming a tab in the form means
    // changing the strings in the registrations below as well.
    pages->setCurrentWidget(form->findChild<QWidget*>(QLatin1String(page)));
    return form;
}

const GalleryRegistration general{"task-editor-general", [] { return EditorOnPage("tabGeneral"); }};
const GalleryRegistration reminder{"task-editor-reminder", [] { return EditorOnPage("tabReminder"); }};
const GalleryRegistration hyperlink{"task-editor-hyperlink", [] { return EditorOnPage("tabFileURL"); }};
const GalleryRegistration note{"task-editor-note", [] { return EditorOnPage("tabNote"); }};
const GalleryRegistration info{"task-editor-info", [] { return EditorOnPage("tabInfo"); }};

}  // namespace
