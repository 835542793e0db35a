// The options that set a task's own fields, shared by `add` and `modify`:
// each given option changes the draft the way the task editor's control of
// that field does (status and completion move each other as its boxes do).
#pragma once

#include "base/DateTime.h"
#include "cli/CommandLine.h"

#include <QString>

#include <optional>
#include <vector>

class TTaskDraft;
class TTMFacade;

namespace TaskFieldArgs {

enum class Mode { Add, Modify };

std::vector<TOptionInfo> Options(Mode mode);
// Options followed by the repeat and the reminder options: all that `add`
// and `modify` take besides the password.
std::vector<TOptionInfo> EditOptions(Mode mode);

// Reads every given field option into the draft; raises a usage or input
// error for a value that cannot be read or that the editor would refuse.
// Needs no database: everything refusable is found before the file is opened.
void Apply(const TCommandLine& args, TTaskDraft& draft);

// The due date the options name, if any.
std::optional<TDateTime> Due(const TCommandLine& args);

// --category: the category by name or id, made at the top level when no
// category has that name (as `add` and `move` do).
void ApplyCategory(const TCommandLine& args, TTMFacade& kernel, TTaskDraft& draft);

}  // namespace TaskFieldArgs
