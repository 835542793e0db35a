/*
 * Turns three static tables into the menu bar, the toolbars and the navigation pages. Each table
 * row names a container and lists its commands; the lookup passed in resolves a name to its action
 * or to null, so one set of tables serves all editions. Menus and toolbars are filled by
 * BarLayout, while navigation pages get their buttons here. A container left without commands is
 * not shown: menus are hidden, toolbars and pages are deleted.
 */
#include "shell/window/MainMenus.h"

#include "shell/window/BarLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

// Marks a text for translation in the "Menus" context and expands to the bare literal. That is why
// it can stand next to another literal: ">" M("Import") becomes ">Import" at compile time. The
// context must stay the same as in Tr.
#define M(text) QT_TRANSLATE_NOOP("Menus", text)

namespace {

// One menu, toolbar or navigation page. The item list does not own its elements; they last because
// the static tables are initialised with braces. A row built from a function's temporary list
// would be left pointing at nothing.
struct TBarSpec {
    // The object name, never translated. Other code finds menus and bars by it, and toolbar
    // visibility is stored under it, so a change here breaks both.
    const char* name;
    // The untranslated title; it goes through Tr when the container is built.
    const char* title;
    TBarItems items;
};

// Menus appear in this order. TFrmMain::BuildPanelsMenus looks for "menuView" and inserts its
// submenus before "Look And Feel", so renaming either one moves or drops them.
const TBarSpec MenuBar[] = {
    {"menuFile", M("&File"),
        {"ActionNewDatabase", "ActionOpenDatabase", "ActionSaveDatabase", "ActionSaveAs", "ActionDatabaseSaveCopyAs",
            "|", ">" M("Import"), "ActionImportCSV", "<", ">" M("Export"), "ActionExportData_XML",
            "ActionExportCSV", "|", "ActionExportViewToExcel", "ActionExportViewToHTML", "ActionExportViewToText",
            "ActionExportViewToXML", "<", "|", "ActionPrintPreview", "ActionPrint", "|", "ActionExit"}},
    {"menuView", M("&View"),
        {"dxBarButtonGridPreview", "ActionAlwaysExpand", "ActionExpandAll", "ActionCollapseAll", "|",
            "ActionActivateTaskView", "ActionActivateResourceView", "|", "ActionMinimizeToTray", "|",
            "ActionColumns", "ActionTaskListColumns", "ActionResourceColumns", ">" M("Column Layouts"),
            "ActionColumnLayouts", "ActionSaveColumnLayoutAs", "ActionDeleteCurrentLayout", "<", "|",
            ">" M("Look And Feel"), "ActionLookAndFeel_Standard", "ActionLookAndFeel_Flat",
            "ActionLookAndFeel_UltraFlat", "<"}},
    {"menuTasks", M("&Tasks"),
        {"ActionNewTask", "ActionEditTask", "ActionDeleteTask", "ActionTaskView_DuplicateTask", "|",
            "ActionTaskView_CopyTasks", "ActionTaskView_PasteTasks", "|", "ActionTaskMoveUp", "ActionTaskMoveDown",
            "ActionPriorityUp", "ActionDecreasePriority", "|", ">" M("Task Filter"), "ActionFilterClear",
            "ActionFilterCombo", "<", "|", "ActionFindTasks", "|", "ActionPasteFromClipboard", "|",
            "ActionSetDueDateForTasks", "|", "ActionTaskListClearSorting", "|", "ActionSendTaskToResource"}},
    {"menuCategories", M("&Categories"),
        {"ActionAddCategory", "ActionAddSubCategory", "ActionEditCategory", "ActionDeleteCategory", "|",
            "ActionCategoryOutdent", "ActionCategoryIndent", "|", "ActionCategoryMoveUp", "ActionCategoryMoveDown",
            "ActionSortCategories", "|", "ActionSetFilterByCategory", "ActionCategoryTree_SetFilterByParentOnly",
            "ActionCategoryFilterClear", "|", ">" M("Export Category"), "ActionExportCategoryToExcel",
            "ActionExportCategoryToHTML", "ActionExportCategoryToTxt", "<", "ActionCategoryPreview",
            "ActionCategoryPrint"}},
    {"menuResources", M("&Resources"),
        {"ActionNewResource", "ActionEditResource", "ActionDeleteResource", "|", "ActionSendToDoList",
            "ActionPutToDoListToFTP"}},
    {"menuTools", M("T&ools"), {"ActionOptions"}},
    {"menuHelp", M("&Help"), {"ActionHelp", "ActionShowTips", "ActionAbout", "|", "ActionWebPage"}},
};

// TFrmMain hides "Column Layouts" and "Filter" by these names after building.
const TBarSpec ToolBars[] = {
    {"Main", M("Main"),
        {"ActionNewDatabase", "ActionOpenDatabase", "ActionSaveDatabase", "|", "ActionPrint", "ActionPrintPreview"}},
    {"Categories", M("Categories"),
        {"ActionAddCategory", "ActionAddSubCategory", "ActionEditCategory", "ActionDeleteCategory"}},
    {"Tasks", M("Tasks"),
        {"ActionNewTask", "ActionEditTask", "ActionDeleteTask", "ActionFindTasks", "|", "ActionTaskMoveDown",
            "ActionTaskMoveUp", "ActionDecreasePriority", "ActionPriorityUp", "|", "ActionSendTaskToResource",
            "dxBarButtonGridPreview"}},
    {"Resource", M("Resource"),
        {"ActionNewResource", "ActionEditResource", "ActionDeleteResource", "|", "ActionSendToDoList",
            "ActionPutToDoListToFTP"}},
    {"Views", M("Views"), {"ActionActivateTaskView", "ActionActivateResourceView"}},
    {"Column Layouts", M("Column Layouts"),
        {"ActionColumnLayouts", "ActionSaveColumnLayoutAs", "ActionDeleteCurrentLayout"}},
    {"Filter", M("Filter"), {"ActionFilterCombo", "ActionFilterPresetSaveAs", "ActionFilterClear"}},
};

// These lists must hold plain command names, because BuildNavigation does not interpret the
// separator and submenu marks. The position of a page is what gets stored as the open group, so
// reordering rows makes a stored number open a different one.
const TBarSpec Navigation[] = {
    {"General", M("General"),
        {"ActionNewDatabase", "ActionOpenDatabase", "ActionSaveDatabase", "ActionPrint", "ActionPrintPreview"}},
    {"Task Operations", M("Task Operations"),
        {"ActionNewTask", "ActionEditTask", "ActionDeleteTask", "ActionTaskMoveUp", "ActionTaskMoveDown",
            "ActionPriorityUp", "ActionDecreasePriority", "ActionSendTaskToResource"}},
    {"Category Operations", M("Category Operations"),
        {"ActionAddCategory", "ActionAddSubCategory", "ActionEditCategory", "ActionDeleteCategory",
            "ActionCategoryMoveUp", "ActionCategoryMoveDown", "ActionSortCategories", "ActionCategoryOutdent",
            "ActionCategoryIndent", "ActionSetFilterByCategory"}},
    {"Resource Operations", M("Resource Operations"),
        {"ActionNewResource", "ActionEditResource", "ActionDeleteResource", "ActionSendToDoList"}},
};

// Translates at the moment of building, so the translator has to be installed before the window is
// made.
QString Tr(const char* text)
{
    return QCoreApplication::translate("Menus", text);
}

}  // namespace

namespace MainMenus {

void Build(QMenuBar* bar, const TActionLookup& lookup)
{
    for (const TBarSpec& spec : MenuBar) {
        QMenu* menu = bar->addMenu(Tr(spec.title));
        menu->setObjectName(QLatin1String(spec.name));
        BarLayout::FillMenu(menu, spec.items, lookup);
        // An empty menu is hidden, not deleted, so a search by object name still finds it.
        menu->menuAction()->setVisible(!menu->actions().isEmpty());
    }
}

void BuildToolBars(QMainWindow* window, const TActionLookup& lookup)
{
    for (const TBarSpec& spec : ToolBars) {
        auto* bar = new QToolBar(Tr(spec.title), window);
        bar->setObjectName(QLatin1String(spec.name));
        BarLayout::FillToolBar(bar, spec.items, lookup);
        if (bar->actions().isEmpty()) {
            // The bar is already a child of the window, so skipping addToolBar() alone would leave
            // it among the results of findChildren(). Deleting it removes it from there as well.
            delete bar;
            continue;
        }
        window->addToolBar(Qt::TopToolBarArea, bar);
    }
}

// Makes one page of buttons per row. Names the lookup does not know are passed over, and a page
// that ends up without buttons is dropped, which moves the following pages up by one index.
void BuildNavigation(QToolBox* box, const TActionLookup& lookup)
{
    for (const TBarSpec& spec : Navigation) {
        auto* page = new QWidget(box);
        page->setObjectName(QLatin1String(spec.name));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        for (const char* name : spec.items) {
            QAction* action = lookup(QLatin1String(name));
            if (!action)
                continue;
            auto* button = new QToolButton(page);
            // The button takes its text, icon and enabled state from the action and follows later
            // changes, so the update pass needs no knowledge of these buttons.
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            layout->addWidget(button);
        }
        // The stretch takes up the spare height and keeps the buttons together at the top.
        layout->addStretch(1);
        // The stretch counts as a layout item itself: a count of 1 means no button was added,
        // while three buttons give 4. Deleting the page takes its layout along.
        if (layout->count() > 1)
            box->addItem(page, Tr(spec.title));
        else
            delete page;
    }
}

}  // namespace MainMenus
