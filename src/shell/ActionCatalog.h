// Every command of the program as one row: the action's object name (the key
// that menus, toolbars, controllers and stored layouts use), its caption,
// shortcut and hint, and which editions and states it needs.
#pragma once

#include <QString>

#include <span>

namespace ActionFlag {
constexpr unsigned None = 0;
constexpr unsigned NeedsDatabase = 1u << 0;  // disabled while no database is open
constexpr unsigned NotInSolo = 1u << 1;      // hidden in the single-user edition
constexpr unsigned CrewOnly = 1u << 2;       // exists for the user only in the team edition
constexpr unsigned Checkable = 1u << 3;
}  // namespace ActionFlag

struct TActionSpec {
    const char* name;
    const char* caption;
    const char* keys;  // portable text, e.g. "Ctrl+Shift+Up"; empty for none
    const char* hint;
    unsigned flags;
};

// The rows, in the order of the command table.
std::span<const TActionSpec> ActionCatalog();
// The row of that name, or none.
const TActionSpec* FindActionSpec(const QString& name);
// Whether an action with these flags exists for the user in this edition.
bool ActionExistsInEdition(unsigned flags, quint8 edition);
