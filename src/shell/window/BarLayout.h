// Menus, toolbars and the navigation bar are written as lists of command
// names: "|" is a separator, ">Title" opens a submenu, "<" closes it. A name
// the edition lacks is left out, and so is a separator it would leave dangling.
#pragma once

#include "views/controllers/ActionLookup.h"

#include <initializer_list>

class QMenu;
class QToolBar;

using TBarItems = std::initializer_list<const char*>;

namespace BarLayout {
constexpr const char* Separator = "|";

// Fills the menu; submenus get the object name "menu" + their title without blanks.
void FillMenu(QMenu* menu, TBarItems items, const TActionLookup& lookup);
void FillToolBar(QToolBar* bar, TBarItems items, const TActionLookup& lookup);
}  // namespace BarLayout
