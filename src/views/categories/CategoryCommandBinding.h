// Binds the data module's category actions to a main category tree: each
// action's update hook takes its state from the controller and its execute
// hook runs the command. Also builds the main tree's context menu from them.
#pragma once

#include "views/controllers/ActionLookup.h"

class QMenu;
class QWidget;
class TTMCategoryTreeController;

namespace CategoryCommandBinding {

// Actions the lookup does not know are left out. The controller may go before
// the actions: its hooks then do nothing.
void BindCommands(TTMCategoryTreeController& controller, const TActionLookup& lookup);

// The menu in the order people find it in the window's "Categories" menu, with
// the paste, export and print actions of the data module where they exist.
QMenu* BuildContextMenu(const TActionLookup& lookup, QWidget* parent);

}  // namespace CategoryCommandBinding
