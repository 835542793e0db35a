// Gallery pages of the category tree: the main window's tree over a real kernel
// with a few levels of categories, task counts and one filtered category, and
// the task editor's category drop-down with its toolbar.
#include "views/gallery/GalleryPages.h"

#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "views/categories/CategoryTreePanel.h"
#include "views/categories/FrmCategoryTree.h"
#include "views/categories/TMCategoryTreeController.h"
#include "views/grid/PopupEdit.h"
#include "views/grid/PopupEditFrame.h"
#include "views/grid/TreeList.h"

#include <memory>

namespace {

// Fills one in-memory kernel from a flat table of categories and builds three widgets over it: a
// tree, a flat list and a drop-down. SampleKernel does the filling on its first call, and Named
// then finds categories for the page functions, which set expansion, filter and focus before
// returning a widget without a parent. The gallery owns that widget, while the kernel lives until
// the program ends. State kept in the kernel therefore carries over from one page to the next, and
// from the light run to the dark one.
struct TSampleCategory {
    const char* name;
    int level;  // 1 = top level
    int open;
    int done;
};

// Rows are in tree order, parents before children. A level may be at most one deeper than the row
// above, and never 0, or the path in SampleKernel would end in a null or be empty.
const TSampleCategory Sample[] = {
    {"Home", 1, 2, 1},
    {"Kitchen", 2, 3, 2},
    {"Garden", 2, 1, 0},
    {"Roses", 3, 2, 1},
    {"Work", 1, 1, 0},
    {"Reports", 2, 4, 6},
    {"Meetings", 2, 0, 3},
    {"Travel", 1, 0, 0},
    {"Health", 1, 2, 0},
    {"Books & Music", 1, 5, 12},
};

// One kernel for every page: the gallery renders each page and exits.
TTMFacade& SampleKernel()
{
    static std::unique_ptr<TTMFacade> kernel = [] {
        auto made = std::make_unique<TTMFacade>();
        made->SetStream(std::make_unique<TMemoryDatabaseStream>());
        // The batch covers the whole filling and ends when the lambda returns. Its raw pointer
        // stays valid then, since moving a unique_ptr does not move the kernel.
        TKernelBatch batch(made.get());
        std::vector<ITMCategory*> path{made->CategoryManager()->Root()};
        for (const TSampleCategory& sample : Sample) {
            // path[n] is the latest category at level n, with the root at 0. Roses at level 3
            // keeps root, Home and Garden and goes under Garden; Work at level 1 then cuts the
            // path back to the root.
            path.resize(static_cast<size_t>(sample.level));
            ITMCategory* category = path.back()->AddChild();
            category->SetName(QString::fromUtf8(sample.name));
            made->CategoryManager()->NotifyAdded(category);
            path.push_back(category);
            for (int i = 0; i < sample.open + sample.done; ++i) {
                ITMTask* task = made->TaskManager()->NewTask();
                task->SetName(QStringLiteral("%1 %2").arg(category->GetName()).arg(i + 1));
                task->SetCategory(category);
                // The first tasks stay open and the rest are done: Kitchen with 3 and 2 gets tasks
                // 1 to 3 open, 4 and 5 done.
                task->SetDone(i >= sample.open);
                made->TaskManager()->NotifyAdded(task);
            }
        }
        return made;
    }();
    return *kernel;
}

ITMCategory* Named(const QString& name)
{
    ITMCategoryManager* categories = SampleKernel().CategoryManager();
    for (int i = 0; i < categories->Count(); ++i) {
        if (categories->ByIndex(i)->GetName() == name)
            return categories->ByIndex(i);
    }
    // The page functions use the result without a check, so the names they pass must be in Sample.
    return nullptr;
}

QWidget* MainTree()
{
    auto* panel = new TCategoryTreePanel(&SampleKernel(), {}, false);
    panel->setWindowTitle(QObject::tr("Categories"));
    TTMCategoryTreeController* controller = panel->Controller();
    panel->Tree()->expandAll();
    // Has to follow expandAll, which would open Work again.
    panel->Tree()->setExpanded(Named(QStringLiteral("Work"))->GetIdText(), false);
    controller->FocusCategory(Named(QStringLiteral("Home")));
    if (!controller->IsSelectedFiltered())  // the pages share their kernel
        controller->SetFilterByCategory();
    // Moves the focus off Home, so the filtered row and the focused row can be told apart.
    controller->FocusCategory(Named(QStringLiteral("Kitchen")));
    panel->resize(340, 380);
    return panel;
}

QWidget* FlatTree()
{
    auto* panel = new TCategoryTreePanel(&SampleKernel(), {}, true);
    panel->setWindowTitle(QObject::tr("Categories"));
    panel->Controller()->FocusCategory(Named(QStringLiteral("Work")));
    panel->resize(340, 260);
    return panel;
}

QWidget* Dropdown()
{
    auto* form = new TFrmCategoryTree;
    auto* controller = new TTMCategoryTreeController;
    controller->SetKernel(&SampleKernel());
    PopupEdit* edit = HostCategoryTree(form, *controller, nullptr);
    controller->SetCategoryManager(SampleKernel().CategoryManager());
    controller->SetPopupOpen(true);
    PopupEditFrame* frame = edit->popup();
    // The page shows the drop-down alone; the edit and the controller go with it.
    frame->setParent(nullptr, frame->windowFlags() & ~Qt::Popup);
    edit->setParent(frame);
    edit->hide();
    controller->setParent(frame);
    // Garden lies under Home, so Home is opened before Garden gets the focus.
    form->CategoryTree()->setExpanded(Named(QStringLiteral("Home"))->GetIdText(), true);
    controller->FocusCategory(Named(QStringLiteral("Garden")));
    form->loadControls();
    frame->resize(360, 340);
    return frame;
}

// Only the function is stored at static initialisation; kernel and widgets are made when the
// gallery calls it, once QApplication exists.
const GalleryRegistration mainTreePage{QStringLiteral("category-tree"), MainTree};
const GalleryRegistration flatTreePage{QStringLiteral("category-tree-flat"), FlatTree};
const GalleryRegistration dropdownPage{QStringLiteral("category-tree-dropdown"), Dropdown};

}  // namespace
