// The columns of a category tree. The popup tree shows only the first two.
#pragma once

#include "views/grid/TreeListModel.h"

#include <QList>

namespace CategoryTreeColumn {
enum : int { Name, Follow, UnDoneCount, ItemCount };
constexpr int PopupColumnCount = 2;

// Main mode adds the two counts, right-aligned with their sums in the footer.
QList<TreeListColumn> Columns(bool withCounts);
}  // namespace CategoryTreeColumn
