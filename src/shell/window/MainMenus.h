// The main window's menu bar, toolbars and navigation groups as lists of commands.
#pragma once

#include "views/controllers/ActionLookup.h"

class QMainWindow;
class QMenuBar;
class QToolBar;
class QToolBox;

namespace MainMenus {
// The menu bar: File, View, Tasks, Categories, Resources (team edition), Tools, Help.
void Build(QMenuBar* bar, const TActionLookup& lookup);
// The toolbars, named "Main", "Categories", "Tasks", "Resource", "Views", "Column Layouts", "Filter";
// a toolbar the edition has no command for is not made.
void BuildToolBars(QMainWindow* window, const TActionLookup& lookup);
// The navigation groups "General", "Task Operations", "Category Operations", "Resource Operations".
void BuildNavigation(QToolBox* box, const TActionLookup& lookup);
}  // namespace MainMenus
