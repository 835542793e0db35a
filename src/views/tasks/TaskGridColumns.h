// The task grid's columns: component names (the keys of stored layouts),
// captions, identifiers, value types, display kinds, default visibility and
// widths, and which columns may be sorted and grouped in this edition.
#pragma once

#include "views/grid/GridColumn.h"

#include <vector>

namespace TaskGridColumns {

// The preview rows read this hidden column: the note as plain text in either
// note mode (rich notes are drawn as text until the note editor's reader of
// rich text is there).
constexpr int NotePreview = 26;

// Every column; the Resources and Department columns only show in the team
// edition and are hidden from customisation elsewhere.
std::vector<GridColumn> Make(bool noteAsPlainText);

}  // namespace TaskGridColumns
