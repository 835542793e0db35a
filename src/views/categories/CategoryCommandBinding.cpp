/*
 * Connects named actions to the commands of a category tree controller and arranges the same
 * actions in a context menu. BindCommands walks the Bindings table and gives each action it finds
 * two hooks, one that refreshes its state through UpdateAction and one that executes the command.
 * BuildContextMenu walks MenuLayout and skips what the lookup does not find. Both rely on object
 * names, so a renamed action silently drops out.
 */
#include "views/categories/CategoryCommandBinding.h"

#include "views/categories/TMCategoryTreeController.h"
#include "views/controllers/ActionHooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace CategoryCommandBinding {

namespace {

struct TBinding {
    const char* objectName;
    TCategoryCommand command;
};

// "Set filter by parent only" goes through the controller's action table (index 101).
constexpr TBinding Bindings[] = {
    {"ActionAddCategory", TCategoryCommand::Add},
    {"ActionAddSubCategory", TCategoryCommand::AddSub},
    {"ActionEditCategory", TCategoryCommand::Edit},
    {"ActionDeleteCategory", TCategoryCommand::Delete},
    {"ActionCategoryMoveUp", TCategoryCommand::MoveUp},
    {"ActionCategoryMoveDown", TCategoryCommand::MoveDown},
    {"ActionSortCategories", TCategoryCommand::Sort},
    {"ActionCategoryIndent", TCategoryCommand::Indent},
    {"ActionCategoryOutdent", TCategoryCommand::Outdent},
    {"ActionCategoryExpandAll", TCategoryCommand::ExpandAll},
    {"ActionCategoryCollapseAll", TCategoryCommand::CollapseAll},
    {"ActionSetFilterByCategory", TCategoryCommand::SetFilter},
    {"ActionCategoryFilterClear", TCategoryCommand::ClearFilter},
};
constexpr const char* ParentOnlyAction = "ActionCategoryTree_SetFilterByParentOnly";

// Empty names are separators; a name ending in "/" opens a submenu that the
// following names fill until the next separator.
constexpr const char* MenuLayout[] = {
    "ActionAddCategory", "ActionAddSubCategory", "ActionEditCategory", "ActionDeleteCategory", "",
    "ActionCategoryOutdent", "ActionCategoryIndent", "",
    "ActionCategoryMoveUp", "ActionCategoryMoveDown", "ActionSortCategories", "",
    "ActionTaskView_PasteTasks", "",
    "ActionCategoryExpandAll", "ActionCategoryCollapseAll", "",
    "ActionSetFilterByCategory", ParentOnlyAction, "ActionCategoryFilterClear", "",
    "Export Category/", "ActionExportCategoryToExcel", "ActionExportCategoryToHTML", "ActionExportCategoryToTxt", "",
    "ActionCategoryPrint", "ActionCategoryPreview",
};

// Only the filter command has a check mark and a changing caption. While it is disabled, both keep
// their last values.
void UpdateAction(const TTMCategoryTreeController& controller, TCategoryCommand command, QAction* action)
{
    const bool enabled = controller.IsCommandEnabled(command);
    action->setEnabled(enabled);
    action->setVisible(controller.IsCommandVisible(command));
    if (command != TCategoryCommand::SetFilter)
        return;
    // Comes before setChecked, because only a checkable action shows a check mark.
    action->setCheckable(true);
    if (enabled) {
        action->setChecked(controller.IsSelectedFiltered());
        action->setText(controller.FilterCaption());
    }
}

}  // namespace

void BindCommands(TTMCategoryTreeController& controller, const TActionLookup& lookup)
{
    if (!lookup)
        return;
    // Each hook holds its own copy of this pointer, which turns null when the controller is
    // destroyed; a plain reference would dangle.
    const QPointer<TTMCategoryTreeController> guarded(&controller);
    for (const TBinding& binding : Bindings) {
        QAction* action = lookup(QLatin1String(binding.objectName));
        if (!action)
            continue;
        const TCategoryCommand command = binding.command;
        TActionHooks* hooks = TActionHooks::Of(action);
        // Without a controller the next update greys the action out, so it does not look usable.
        hooks->SetOnUpdate([guarded, command](QAction* sender) {
            if (guarded)
                UpdateAction(*guarded, command, sender);
            else
                sender->setEnabled(false);
        });
        hooks->SetOnExecute([guarded, command](QAction*) {
            if (guarded)
                guarded->Execute(command);
        });
    }
    // The result is passed on as it is, null included, when the lookup does not know the action.
    controller.SetAction(TTMCategoryTreeController::SetFilterByParentOnlyIndex, lookup(QLatin1String(ParentOnlyAction)));
}

// The menu belongs to the parent, or to the caller when that is null. The actions are only shown
// in it and keep their owner. With an empty lookup the menu comes back empty.
QMenu* BuildContextMenu(const TActionLookup& lookup, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QString submenuTitle;
    QMenu* submenu = nullptr;  // made with its first action: a submenu without any is left out
    bool pendingSeparator = false;
    for (const char* entry : MenuLayout) {
        const QLatin1String name(entry);
        if (name.isEmpty()) {
            submenuTitle.clear();
            submenu = nullptr;
            // Only noted here and drawn before the next action that exists, so no line ends the
            // menu or stands at its top. If the paste action is missing, the separators around it
            // merge: both set this flag, and "ActionCategoryExpandAll" draws a single line.
            pendingSeparator = !menu->isEmpty();
            continue;
        }
        if (name.endsWith(QLatin1Char('/'))) {
            // The name is translated together with its slash and the last character is then cut,
            // so a translation must end in a slash as well.
            submenuTitle = QCoreApplication::translate("CategoryTree", entry).chopped(1);
            continue;
        }
        QAction* action = lookup ? lookup(name) : nullptr;
        if (!action)
            continue;
        // Done before the submenu is made, so the line stands above the submenu in the main menu
        // and not inside it.
        if (pendingSeparator) {
            menu->addSeparator();
            pendingSeparator = false;
        }
        if (submenuTitle.isEmpty()) {
            menu->addAction(action);
            continue;
        }
        // Later actions of the group find the submenu already made and join it; the next empty
        // name ends the group.
        if (!submenu)
            submenu = menu->addMenu(submenuTitle);
        submenu->addAction(action);
    }
    return menu;
}

}  // namespace CategoryCommandBinding
