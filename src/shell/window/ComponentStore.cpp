#include "shell/window/ComponentStore.h"

#include "persistence/Settings.h"

#include <exception>

namespace {

const QString NavigationSection = QStringLiteral("Navigation");
const QString TaskGridSection = QStringLiteral("TaskGrid");

// More groups than the navigation bar will ever have: a damaged file, not a choice.
constexpr int MaxNavigationPage = 64;

}  // namespace

TComponentStore::TComponentStore(QString path)
    : m_path(std::move(path))
{
}

TComponentState TComponentStore::Read(const TComponentState& defaults) const
{
    const TSettings file(m_path);
    TComponentState state = defaults;
    const int page = file.ReadInteger(NavigationSection, QStringLiteral("Page"), defaults.navigationPage);
    if (page >= 0 && page <= MaxNavigationPage)
        state.navigationPage = page;
    state.footer = file.ReadBool(TaskGridSection, QStringLiteral("Footer"), defaults.footer);
    state.groupByBox = file.ReadBool(TaskGridSection, QStringLiteral("GroupByBox"), defaults.groupByBox);
    state.groupFooters = file.ReadBool(TaskGridSection, QStringLiteral("GroupFooters"), defaults.groupFooters);
    state.notePreview = file.ReadBool(TaskGridSection, QStringLiteral("NotePreview"), defaults.notePreview);
    return state;
}

bool TComponentStore::Write(const TComponentState& state) const
{
    // A layout file is a convenience: one that cannot be written is skipped,
    // never a reason to keep the window from closing.
    try {
        WriteFile(state);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TComponentStore::WriteFile(const TComponentState& state) const
{
    TSettings file(m_path);
    file.WriteInteger(NavigationSection, QStringLiteral("Page"), state.navigationPage);
    file.WriteBool(TaskGridSection, QStringLiteral("Footer"), state.footer);
    file.WriteBool(TaskGridSection, QStringLiteral("GroupByBox"), state.groupByBox);
    file.WriteBool(TaskGridSection, QStringLiteral("GroupFooters"), state.groupFooters);
    file.WriteBool(TaskGridSection, QStringLiteral("NotePreview"), state.notePreview);
    file.UpdateFile();
}
