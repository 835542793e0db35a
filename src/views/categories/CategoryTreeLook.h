// How a category tree marks the categories the task list is filtered by: bold
// on a tint of the palette's highlight, readable in light and dark palettes.
#pragma once

#include "views/grid/TreeNodeStore.h"

class QPalette;

TreeNodeStyle FilteredCategoryStyle(const QPalette& palette);
