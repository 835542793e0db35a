// The commands of a category tree, shared by the data module's actions (main
// tree) and the popup form's own actions.
#pragma once

enum class TCategoryCommand {
    Add,
    AddSub,
    Edit,
    Delete,
    MoveUp,
    MoveDown,
    Sort,
    Indent,
    Outdent,
    ExpandAll,
    CollapseAll,
    SetFilter,
    SetFilterParentOnly,
    ClearFilter,
};
