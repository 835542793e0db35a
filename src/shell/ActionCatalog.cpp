/*
 * Holds the program's command table and answers for it: the whole table, one row by name, and
 * whether a row's flags admit it to an edition. TActionList walks the table once in its
 * constructor, drops the rows that ActionExistsInEdition rejects and builds a QAction from each
 * remaining one, keeping a pointer to the row. TActionUpdatePass reads NeedsDatabase through that
 * pointer on every pass. The table is constant and lives as long as the program, so the pointers
 * stay valid and no set-up call has to come first.
 */
#include "shell/ActionCatalog.h"

#include "base/Edition.h"

#include <QCoreApplication>

namespace {

using namespace ActionFlag;
// Shorthand for the rows below. A row without it, such as ActionOpenDatabase, ActionOptions or
// ActionExit, is not disabled for want of a database; a row with it is, before its hooks are even
// looked up.
constexpr unsigned Data = NeedsDatabase;

// Captions are marked for translation here and translated where the action is made.
#define T(text) QT_TRANSLATE_NOOP("Actions", text)

// Each row gives name, caption, keys, hint and flags, in that order. Names must be unique, since
// lookups stop at the first match; captions may repeat, as "New Resource" does for two commands.
// Absent keys or hints are written as "" and not as a null pointer, because TActionList reads
// their first character to test for them. No two rows share a shortcut: Qt treats a key claimed by
// two enabled actions in the same context as ambiguous and triggers neither. The translation
// context "Actions" has to match the one TActionList passes to translate, or captions and hints
// stay untranslated.
const TActionSpec Rows[] = {
    // Tasks
    {"ActionNewTask", T("Create Task"), "Ins", T("Create a new task"), Data},
    {"ActionEditTask", T("Edit Task"), "F4", T("Edit the focused task"), Data},
    {"ActionDeleteTask", T("Delete Task(s)"), "Del", T("Delete the selected tasks"), Data},
    {"ActionTaskView_DuplicateTask", T("Duplicate Task"), "Ctrl+D", T("Make a copy of the focused task"), Data},
    {"ActionTaskView_CopyTasks", T("Copy Tasks"), "Ctrl+C", T("Copy the selected tasks"), Data},
    {"ActionTaskView_PasteTasks", T("Paste Tasks"), "Ctrl+V", T("Paste tasks into the chosen category"), Data},
    {"ActionPasteFromClipboard", T("Paste New Task(s)"), "", T("Make tasks from the text on the clipboard"), Data},
    {"ActionTaskMoveUp", T("Task Move Up"), "Ctrl+Up", T("Move the focused task up"), Data},
    {"ActionTaskMoveDown", T("Task Move Down"), "Ctrl+Down", T("Move the focused task down"), Data},
    {"ActionPriorityUp", T("Increase Priority"), "Ctrl+Shift+Up", T("Raise the focused task's priority"), Data},
    {"ActionDecreasePriority", T("Decrease Priority"), "Ctrl+Shift+Down",
        T("Lower the focused task's priority"), Data},
    {"ActionTaskListClearSorting", T("Clear Sorting"), "", T("Show the tasks in their own order"), Data},
    {"ActionSetDueDateForTasks", T("Set Due Date for selected tasks"), "", T("Give the selected tasks one due date"),
        Data},
    {"ActionFindTasks", T("Find Task(s)"), "Ctrl+F", T("Search the tasks"), Data},
    {"ActionResetFilter", T("Reset Filter"), "", T("Clear the grid's column filter"), Data},
    {"ActionFilterClear", T("Clear Filter"), "Ctrl+F9", T("Show all tasks"), Data},
    {"ActionFilterCombo", T("Filter Presets"), "", T("Choose a saved filter"), Data},
    {"ActionFilterPresetNew", T("New..."), "", T("Start a new filter"), Data},
    {"ActionFilterPresetSaveAs", T("Save Filter As"), "", T("Save the current filter as a preset"), Data},
    {"ActionFilterPresetDelete", T("Delete filter preset"), "", T("Delete the chosen filter preset"), Data},
    // Categories
    {"ActionAddCategory", T("New Category"), "Ctrl+G", T("Add a category"), Data},
    {"ActionAddSubCategory", T("Add Sub Category"), "", T("Add a category inside the chosen one"),
        Data | NotInSolo},
    {"ActionEditCategory", T("Edit Category"), "", T("Edit the chosen category"), Data},
    {"ActionDeleteCategory", T("Delete Category"), "", T("Delete the chosen category and its tasks"), Data},
    {"ActionCategoryIndent", T("Category Indent"), "", T("Move the category into the one above it"),
        Data | NotInSolo},
    {"ActionCategoryOutdent", T("Category Outdent"), "", T("Move the category out of its parent"),
        Data | NotInSolo},
    {"ActionCategoryMoveUp", T("Category Move Up"), "", T("Move the category up"), Data},
    {"ActionCategoryMoveDown", T("Category Move Down"), "", T("Move the category down"), Data},
    {"ActionSortCategories", T("Sort Categories"), "", T("Sort the categories of this level by name"), Data},
    {"ActionSetFilterByCategory", T("Set Filter By Category"), "", T("Show the tasks of the chosen category"),
        Data},
    {"ActionCategoryTree_SetFilterByParentOnly", T("Set filter by parent only"), "",
        T("Show the tasks of the chosen category without its subcategories"), Data | NotInSolo},
    {"ActionCategoryExpandAll", T("Expand All"), "", T("Expand every category"), Data | NotInSolo},
    {"ActionCategoryCollapseAll", T("Collapse All"), "", T("Collapse every category"), Data | NotInSolo},
    {"ActionCategoryFilterClear", T("Show Task For All Categories"), "", T("Clear the category filter"), Data},
    // Resources (team edition)
    {"ActionNewResource", T("New Resource"), "", T("Add a person"), Data | CrewOnly},
    {"ActionEditResource", T("Edit Resource"), "", T("Edit the chosen person"), Data | CrewOnly},
    {"ActionDeleteResource", T("Delete Resource"), "", T("Delete the chosen person"), Data | CrewOnly},
    {"ActionRANewResource", T("New Resource"), "", T("Add a person"), Data | CrewOnly},
    {"ActionRAEditResource", T("Edit Resource"), "", T("Edit the chosen person"), Data | CrewOnly},
    {"ActionRADeleteResource", T("Delete Resource"), "", T("Delete the chosen person"), Data | CrewOnly},
    {"ActionSendToDoList", T("Send To Do List"), "Ctrl+T", T("Mail each person their to-do list"),
        Data | CrewOnly},
    {"ActionRASendToDoListByEMail", T("Send To Do List"), "", T("Mail the chosen person's to-do list"),
        Data | CrewOnly},
    {"ActionSendTaskToResource", T("Send task to assigned resource"), "Ctrl+I",
        T("Mail the selected tasks to the people they are assigned to"), Data | CrewOnly},
    {"ActionPutToDoListToFTP", T("Put To Do list to FTP"), "Ctrl+W", T("Upload each person's to-do list"),
        Data | CrewOnly},
    {"ActionRAPutToDoListToFTP", T("Put To Do list to FTP"), "", T("Upload the chosen person's to-do list"),
        Data | CrewOnly},
    // View
    {"ActionActivateTaskView", T("Task View"), "Ctrl+Shift+T", T("Show the tasks"), Data | CrewOnly},
    {"ActionActivateResourceView", T("Resources View"), "Ctrl+Shift+R", T("Show the people"),
        Data | CrewOnly},
    {"ActionExpandAll", T("Expand All"), "Ctrl+Alt+E", T("Expand every group of the grid"), Data},
    {"ActionCollapseAll", T("Collapse All"), "Ctrl+Alt+C", T("Collapse every group of the grid"), Data},
    {"ActionAlwaysExpand", T("Always Expand"), "", T("Keep every group of the grid expanded"),
        Data | Checkable},
    {"dxBarButtonGridPreview", T("Show Notes"), "", T("Show each task's note under it"), Data | Checkable},
    {"ActionColumns", T("Columns..."), "", T("Choose the grid's columns"), Data},
    {"ActionTaskListColumns", T("Tasks List Columns"), "", T("Show or hide columns of the task list"), Data},
    {"ActionResourceColumns", T("Resource Columns"), "", T("Show or hide columns of the people list"),
        Data | CrewOnly},
    {"ActionSaveColumnLayoutAs", T("Save Current Column Layout"), "", T("Save the columns as a layout"), Data},
    {"ActionDeleteCurrentLayout", T("Delete Column Layout"), "", T("Delete the chosen column layout"), Data},
    {"ActionColumnLayouts", T("Column Layouts"), "", T("Choose a saved column layout"), Data},
    {"ActionMinimizeToTray", T("Minimize To Tray"), "Esc", T("Hide the window to the tray"), None},
    {"ActionLookAndFeel_Standard", T("Standard"), "", "", Checkable},
    {"ActionLookAndFeel_Flat", T("Flat"), "", "", Checkable},
    {"ActionLookAndFeel_UltraFlat", T("UltraFlat"), "", "", Checkable},
    // File
    {"ActionNewDatabase", T("New Database"), "", T("Create a new database file"), NotInSolo},
    {"ActionOpenDatabase", T("Open Database"), "Ctrl+O", T("Open a database file"), NotInSolo},
    {"ActionSaveDatabase", T("Save Database"), "Ctrl+S", T("Save the database"), Data | NotInSolo},
    {"ActionSaveAs", T("Save As"), "", T("Save the database under another name and go on there"),
        Data | NotInSolo},
    {"ActionDatabaseSaveCopyAs", T("Save Copy As"), "Ctrl+Shift+S", T("Save a copy of the database"),
        Data | NotInSolo},
    {"ActionExit", T("Exit"), "Alt+F4", T("Save and quit"), None},
    {"ActionImportCSV", T("Import from CSV"), "", T("Read tasks from a CSV file"), Data | NotInSolo},
    {"ActionExportCSV", T("Export to CSV"), "", T("Write the tasks to a CSV file"), Data | NotInSolo},
    {"ActionExportData_XML", T("Export to TVXML..."), "", T("Write the whole database as XML"),
        Data | NotInSolo | CrewOnly},
    {"ActionExportViewToExcel", T("Export View to Excel"), "", T("Write what the grid shows"), Data | NotInSolo},
    {"ActionExportViewToHTML", T("Export View to HTML"), "", T("Write what the grid shows"), Data | NotInSolo},
    {"ActionExportViewToText", T("Export View to Text"), "", T("Write what the grid shows"), Data | NotInSolo},
    {"ActionExportViewToXML", T("Export View to XML"), "", T("Write what the grid shows"), Data | NotInSolo},
    {"ActionExportCategoryToExcel", T("Export Category to Excel"), "", T("Write the category tree"),
        Data | NotInSolo},
    {"ActionExportCategoryToHTML", T("Export Category to HTML"), "", T("Write the category tree"),
        Data | NotInSolo},
    {"ActionExportCategoryToTxt", T("Export Category to Text"), "", T("Write the category tree"),
        Data | NotInSolo},
    {"ActionPrint", T("Print"), "Ctrl+P", T("Print the task list"), Data},
    {"ActionPrintPreview", T("Print Preview"), "", T("Preview the printed task list"), Data},
    {"ActionCategoryPrint", T("Print"), "", T("Print the category tree"), Data | NotInSolo},
    {"ActionCategoryPreview", T("Preview"), "", T("Preview the printed category tree"), Data | NotInSolo},
    {"ActionPrintNote", T("Print Note"), "", T("Print the note"), Data},
    {"ActionPreviewNote", T("Preview Note"), "", T("Preview the printed note"), Data},
    // Tools and help
    {"ActionOptions", T("Options..."), "", T("Change the program's settings"), None},
    {"ActionShowTips", T("Tip of The Day"), "", T("Show a tip"), None},
    {"ActionHelp", T("Help"), "F1", T("Open the help"), None},
    {"ActionAbout", T("About"), "", T("About this program"), None},
    {"ActionWebPage", T("Home page..."), "", T("Open the program's web page"), None},
};

#undef T

}  // namespace

// Gives a view of the table itself, not a copy. Callers may therefore keep the address of an
// element, as TActionList does when it stores one in each action. The order seen here is also the
// order of TActionList::All and so the order in which the update pass visits the actions.
std::span<const TActionSpec> ActionCatalog()
{
    // The span takes its length from the array type, so a new row needs no count adjusted.
    return Rows;
}

// Searches the full table whatever the edition, so a row found here may belong to a command that
// has no QAction in the running program. A caller that cares must pass the row's flags to
// ActionExistsInEdition or use TActionList::Find. The result points into the table and must not be
// deleted.
const TActionSpec* FindActionSpec(const QString& name)
{
    // Iterates by reference because the address of the row is returned; a copy would leave the
    // caller with a dangling pointer.
    for (const TActionSpec& row : Rows) {
        // The match is exact and case-sensitive, and compares against the Latin-1 name without
        // first building a QString for each row.
        if (name == QLatin1String(row.name))
            return &row;
    }
    // An unknown or empty name ends here, so the result has to be tested before use.
    return nullptr;
}

// Only NotInSolo and CrewOnly count; NeedsDatabase and Checkable never exclude a command. For
// example, ActionSaveDatabase has flags 1 + 2 = 3: Solo fails the first test, while Crew passes
// both because bit 4 is not set. ActionNewResource has 1 + 4 = 5, which passes the first test in
// every edition and the second only in Crew. A row with neither restriction, such as ActionExit
// with 0, exists everywhere.
bool ActionExistsInEdition(unsigned flags, quint8 edition)
{
    // Names the one edition that is shut out, so an edition added later would get these commands
    // by default.
    if ((flags & ActionFlag::NotInSolo) && edition == Edition::Solo)
        return false;
    // Works the other way round and names the one edition let in, so an added edition would go
    // without these commands. A row with both flags, such as ActionExportData_XML, therefore ends
    // up in Crew alone.
    if ((flags & ActionFlag::CrewOnly) && edition != Edition::Crew)
        return false;
    return true;
}
