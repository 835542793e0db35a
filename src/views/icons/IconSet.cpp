/*
 * Turns action names, numbers and flag sets into icons drawn from bundled SVG files. Constant
 * tables give the glyph and, where needed, the colour; GlyphFile makes a resource path of the
 * glyph name, and MakeIcon joins that path to a tint in a TTintedIconEngine, which does the
 * drawing later. The tables are indexed by position, so the order of their rows must agree with
 * the numbers and enumerators callers pass in. Nothing here changes at run time except the
 * one-time registration of the resources, which has to happen before a path is opened.
 */
#include "views/icons/IconSet.h"

#include "base/Edition.h"

#include "views/icons/TintedIconEngine.h"

#include <QAction>
#include <QGuiApplication>

#include <algorithm>
#include <iterator>

// The bundled pictures live in a static library, whose resource registration
// the linker would drop unless something refers to it.
static void RegisterIconResources()
{
    // The initialiser of a function-local static runs once, however often and from whichever
    // thread the function is called, so later calls cost next to nothing. The function stands
    // outside the anonymous namespace because Q_INIT_RESOURCE cannot be used inside a namespace.
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// A glyph named "own/x" is the program's own drawing; any other name is a
// symbolic glyph of the bundled desktop icon theme.
constexpr char OwnPrefix[] = "own/";

// Registers the resources first, so a path from here can be opened at once. "own/tray" gives
// ":/icons/own/tray.svg", while "alarm" gives ":/icons/adwaita/alarm-symbolic.svg".
QString GlyphFile(const char* glyph)
{
    RegisterIconResources();
    const QLatin1String name(glyph);
    // The prefix is tested but not cut off: it is also the folder name inside the resource path.
    if (name.startsWith(QLatin1String(OwnPrefix)))
        return QStringLiteral(":/icons/%1.svg").arg(name);
    return QStringLiteral(":/icons/adwaita/%1-symbolic.svg").arg(name);
}

QIcon MakeIcon(const QString& file, TIconTint tint)
{
    // QIcon takes ownership of the engine, so nothing here deletes it.
    return QIcon(new TTintedIconEngine(file, tint));
}

QIcon PaletteIcon(const char* glyph)
{
    return MakeIcon(GlyphFile(glyph), TIconTint::FromPalette());
}

// Both members point to string literals, which live as long as the program, so entries can be
// handed out by pointer without copying.
struct TCommandIcon {
    const char* action;
    const char* glyph;
};

// The commands of the toolbars, the navigation bar and the menus, and the
// buttons of the reminder window, by object name.
constexpr TCommandIcon CommandIcons[] = {
    // Database and files
    {"ActionNewDatabase", "document-new"},
    {"ActionOpenDatabase", "document-open"},
    {"ActionSaveDatabase", "document-save"},
    {"ActionSaveAs", "document-save-as"},
    {"ActionDatabaseSaveCopyAs", "edit-copy"},
    {"ActionImportCSV", "folder-download"},
    {"ActionExportCSV", "send-to"},
    {"ActionExportData_XML", "send-to"},
    {"ActionExportViewToExcel", "x-office-spreadsheet"},
    {"ActionExportViewToHTML", "web-browser"},
    {"ActionExportViewToText", "text-x-generic"},
    {"ActionExportViewToXML", "x-office-document"},
    {"ActionExportCategoryToExcel", "x-office-spreadsheet"},
    {"ActionExportCategoryToHTML", "web-browser"},
    {"ActionExportCategoryToTxt", "text-x-generic"},
    {"ActionPrint", "document-print"},
    {"ActionPrintPreview", "document-print-preview"},
    {"ActionCategoryPrint", "document-print"},
    {"ActionCategoryPreview", "document-print-preview"},
    {"ActionPrintNote", "document-print"},
    {"ActionPreviewNote", "document-print-preview"},
    {"ActionExit", "application-exit"},
    // Tasks
    {"ActionNewTask", "list-add"},
    {"ActionEditTask", "document-edit"},
    {"ActionDeleteTask", "edit-delete"},
    {"ActionTaskView_DuplicateTask", "tab-new"},
    {"ActionTaskView_CopyTasks", "edit-copy"},
    {"ActionTaskView_PasteTasks", "edit-paste"},
    {"ActionPasteFromClipboard", "edit-paste"},
    {"ActionTaskMoveUp", "go-up"},
    {"ActionTaskMoveDown", "go-down"},
    {"ActionPriorityUp", "own/priority-up"},
    {"ActionDecreasePriority", "own/priority-down"},
    {"ActionTaskListClearSorting", "view-sort-ascending"},
    {"ActionSetDueDateForTasks", "x-office-calendar"},
    {"ActionFindTasks", "edit-find"},
    {"ActionSendTaskToResource", "document-send"},
    {"dxBarButtonGridPreview", "accessories-text-editor"},  // "Show Notes"
    // Filters
    {"ActionResetFilter", "own/filter-clear"},
    {"ActionFilterClear", "own/filter-clear"},
    {"ActionFilterPresetNew", "document-new"},
    {"ActionFilterPresetSaveAs", "document-save-as"},
    {"ActionFilterPresetDelete", "edit-delete"},
    // Categories
    {"ActionAddCategory", "folder-new"},
    {"ActionAddSubCategory", "go-jump"},
    {"ActionEditCategory", "document-edit"},
    {"ActionDeleteCategory", "edit-delete"},
    {"ActionCategoryIndent", "format-indent-more"},
    {"ActionCategoryOutdent", "format-indent-less"},
    {"ActionCategoryMoveUp", "go-up"},
    {"ActionCategoryMoveDown", "go-down"},
    {"ActionSortCategories", "view-sort-ascending"},
    {"ActionSetFilterByCategory", "own/filter"},
    {"ActionCategoryTree_SetFilterByParentOnly", "own/filter"},
    {"ActionCategoryFilterClear", "own/filter-clear"},
    {"ActionCategoryExpandAll", "own/expand-all"},
    {"ActionCategoryCollapseAll", "own/collapse-all"},
    // Resources and to-do lists
    {"ActionNewResource", "contact-new"},
    {"ActionEditResource", "user-info"},
    {"ActionDeleteResource", "edit-delete"},
    {"ActionRANewResource", "contact-new"},
    {"ActionRAEditResource", "user-info"},
    {"ActionRADeleteResource", "edit-delete"},
    {"ActionSendToDoList", "mail-send"},
    {"ActionRASendToDoListByEMail", "mail-send"},
    {"ActionPutToDoListToFTP", "folder-remote"},
    {"ActionRAPutToDoListToFTP", "folder-remote"},
    // View
    {"ActionActivateTaskView", "checkbox-checked"},
    {"ActionActivateResourceView", "system-users"},
    {"ActionExpandAll", "own/expand-all"},
    {"ActionCollapseAll", "own/collapse-all"},
    {"ActionAlwaysExpand", "view-continuous"},
    {"ActionColumns", "view-grid"},
    {"ActionTaskListColumns", "view-grid"},
    {"ActionResourceColumns", "view-grid"},
    {"ActionColumnLayouts", "view-grid"},
    {"ActionSaveColumnLayoutAs", "document-save-as"},
    {"ActionDeleteCurrentLayout", "edit-delete"},
    {"ActionMinimizeToTray", "window-minimize"},
    // Note formatting
    {"ActionBold", "format-text-bold"},
    {"ActionItalic", "format-text-italic"},
    {"ActionUnderline", "format-text-underline"},
    {"ActionAlignLeft", "format-justify-left"},
    {"ActionAlignCenter", "format-justify-center"},
    {"ActionAlignRight", "format-justify-right"},
    {"ActionBullets", "view-list-bullet"},
    {"ActionFontSizeUp", "zoom-in"},
    {"ActionFontSizeDown", "zoom-out"},
    {"ActionPostDataToTask", "object-select"},
    // Tools and help
    {"ActionOptions", "preferences-system"},
    {"ActionHelp", "help-browser"},
    {"ActionShowTips", "dialog-information"},
    {"ActionAbout", "help-about"},
    {"ActionWebPage", "web-browser"},
    // The reminder window's buttons
    {"bPrev", "go-previous"},
    {"bNext", "go-next"},
    {"bSnooze", "alarm"},
    {"cxButton1", "document-edit"},
    {"bDeleteTask", "edit-delete"},
    {"bCheckTask", "object-select"},
};

// Compares the names one by one, case included, and stops at the first match; a second row with
// the same action would never be reached. The result points into the static table and stays valid,
// and it is null for an unknown name.
const TCommandIcon* FindCommand(QStringView action)
{
    const auto found = std::find_if(std::begin(CommandIcons), std::end(CommandIcons),
        [action](const TCommandIcon& entry) { return action == QLatin1String(entry.action); });
    return found == std::end(CommandIcons) ? nullptr : found;
}

// The colour is packed as 0xAARRGGBB, so the leading ff in the constants below means fully opaque.
struct TColouredGlyph {
    const char* glyph;
    QRgb colour;
};

// Chosen to read on white and on a dark base alike.
constexpr QRgb Grey = 0xff8d8d8d;
constexpr QRgb Blue = 0xff3584e4;
constexpr QRgb Orange = 0xffe66100;
constexpr QRgb Red = 0xffe01b24;
constexpr QRgb Amber = 0xffd38b09;
constexpr QRgb Purple = 0xff9141ac;
constexpr QRgb Green = 0xff26a269;

// Lowest, Low, Normal, High, Highest, Urgent.
constexpr TColouredGlyph PriorityGlyphs[TIconSet::PriorityCount] = {
    {"own/priority-down-double", Grey},
    {"own/priority-down", Blue},
    {"own/priority-normal", Grey},
    {"own/priority-up", Orange},
    {"own/priority-up-double", Orange},
    {"emblem-important", Red},
};

// Created, Open, Waiting, Put On Hold, Cancelled, Ok.
constexpr TColouredGlyph StatusGlyphs[TIconSet::StatusCount] = {
    {"own/status-created", Grey},
    {"media-playback-start", Blue},
    {"emoji-recent", Amber},
    {"media-playback-pause", Purple},
    {"action-unavailable", Red},
    {"emblem-ok", Green},
};

// One glyph per info flag, in flag order: note, reminder, recurring, hyperlink.
constexpr const char* InfoGlyphs[TTintedIconEngine::SlotCount] = {
    "accessories-text-editor",
    "alarm",
    "media-playlist-repeat",
    "mail-attachment",
};

// The position in this list is the category image number, so inserting or moving a row changes the
// picture of every number after it. A row beyond CategoryCount does not compile, but a missing one
// would leave a null pointer at the end for GlyphFile to read.
constexpr const char* CategoryGlyphs[TIconSet::CategoryCount] = {
    "folder",
    "user-home",
    "own/briefcase",
    "starred",
    "emoji-flags",
    "x-office-calendar",
    "mail-unread",
    "phone",
    "system-users",
    "accessories-calculator",
    "accessories-dictionary",
    "emoji-food",
    "emote-love",
    "emoji-travel",
    "preferences-system",
    "emoji-objects",
    "emblem-music",
};

// Shared by Priority and Status. The count must be the length of the table passed with it, as the
// table itself is only a pointer here. Priority 5 gives "emblem-important" in Red; 6 or -1 gives a
// null icon.
QIcon ColouredIcon(const TColouredGlyph* table, int count, int index)
{
    // Must come before the table is read, since the number arrives unchecked from the caller.
    if (index < 0 || index >= count)
        return QIcon();
    return MakeIcon(GlyphFile(table[index].glyph), TIconTint::Fixed(QColor::fromRgba(table[index].colour)));
}

struct TEditionLook {
    const char* iconName;
    QRgb trayColour;
};

// One row per TEdition, in the order of the enumerators Desk, Solo, Crew, because LookOf uses the
// enumerator's value as the index.
constexpr TEditionLook EditionLooks[] = {
    {"tarvo-desk", 0xff1c71d8},
    {"tarvo-solo", 0xff1f9a60},
    {"tarvo-crew", 0xff9141ac},
};

// There is no range check, so a new edition needs its row in EditionLooks at the same time as its
// enumerator.
const TEditionLook& LookOf(TIconSet::TEdition edition)
{
    return EditionLooks[static_cast<int>(edition)];
}

// Lightness runs from 0 to 255. A white base has 255 and counts as light, a black one has 0 and
// counts as dark; exactly 128 is still light.
bool IsDark(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() < 128;
}

}  // namespace

// Goes through CommandFile, so the icon and the file reported for a command cannot differ. An
// unknown name gives a QIcon without an engine.
QIcon TIconSet::Command(QStringView actionName)
{
    const QString file = CommandFile(actionName);
    return file.isEmpty() ? QIcon() : MakeIcon(file, TIconTint::FromPalette());
}

QString TIconSet::CommandFile(QStringView actionName)
{
    const TCommandIcon* entry = FindCommand(actionName);
    return entry ? GlyphFile(entry->glyph) : QString();
}

// The names come in table order, grouped as the rows are and not sorted.
QStringList TIconSet::CommandNames()
{
    QStringList names;
    for (const TCommandIcon& entry : CommandIcons)
        names.push_back(QLatin1String(entry.action));
    return names;
}

// Looks each action up by its object name, so the names must be set before this is called. An
// action with no row in the table ends up with a null icon, as it began.
void TIconSet::ApplyToActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        // Null entries in the list are skipped, and an icon set earlier is kept, which also makes
        // a second call harmless.
        if (action && action->icon().isNull())
            action->setIcon(Command(action->objectName()));
    }
}

QIcon TIconSet::Priority(int priority)
{
    return ColouredIcon(PriorityGlyphs, PriorityCount, priority);
}

QIcon TIconSet::Status(int status)
{
    return ColouredIcon(StatusGlyphs, StatusCount, status);
}

// Bit n of the flags stands for slot n. Flags 10 (8 + 2) give the reminder glyph in slot 1 and the
// hyperlink glyph in slot 3. Bits above the fourth are ignored.
QIcon TIconSet::Info(int flags)
{
    std::vector<TIconGlyph> glyphs;
    for (int slot = 0; slot < TTintedIconEngine::SlotCount; ++slot) {
        // The slot number travels with the glyph, so an unset flag leaves its place empty and the
        // others do not move up.
        if (flags & (1 << slot))
            glyphs.push_back({GlyphFile(InfoGlyphs[slot]), slot});
    }
    return QIcon(new TTintedIconEngine(std::move(glyphs), TIconTint::FromPalette()));
}

// The closed state uses the same glyph and tint as category image 0, so the two look alike.
QIcon TIconSet::Folder(bool expanded)
{
    return PaletteIcon(expanded ? "folder-open" : "folder");
}

QString TIconSet::CategoryFile(int index)
{
    // Unlike priorities and statuses, a category gets a picture for any number: -1 and 17 both
    // become 0, the plain folder.
    const int valid = index >= 0 && index < CategoryCount ? index : DefaultCategory;
    return GlyphFile(CategoryGlyphs[valid]);
}

QIcon TIconSet::Category(int index)
{
    return MakeIcon(CategoryFile(index), TIconTint::FromPalette());
}

// The single-user test comes first and decides alone; the team test only separates Crew from Desk,
// which is the fallback when neither holds.
TIconSet::TEdition TIconSet::RunningEdition()
{
    if (IsSingleUserEdition())
        return TEdition::Solo;
    return IsTeamEdition() ? TEdition::Crew : TEdition::Desk;
}

QIcon TIconSet::Program(TEdition edition)
{
    // This path is built without GlyphFile, so the registration has to be asked for here.
    RegisterIconResources();
    // ProgramIconName also names the SVG, for example ":/icons/program/tarvo-solo.svg" for Solo.
    // Changing a name in EditionLooks therefore means renaming the bundled file too. The Original
    // tint leaves the drawing's own colours alone.
    return MakeIcon(QStringLiteral(":/icons/program/%1.svg").arg(ProgramIconName(edition)), TIconTint::Original());
}

QIcon TIconSet::Tray(TEdition edition)
{
    // The editions share one tray drawing and differ only in its colour. A fixed tint is used so
    // that colour does not follow the desktop's palette.
    return MakeIcon(GlyphFile("own/tray"), TIconTint::Fixed(QColor::fromRgba(LookOf(edition).trayColour)));
}

QString TIconSet::ProgramIconName(TEdition edition)
{
    return QLatin1String(LookOf(edition).iconName);
}

QColor TIconSet::SignalColor(TSignal signal, const QPalette& palette)
{
    // Only the Base colour is judged, so the result suits text on an item view or edit box
    // background. For Red, a white base gives the dark c01c28 and a black base the lighter ff7b63.
    const bool dark = IsDark(palette);
    switch (signal) {
    case TSignal::Red:
        return dark ? QColor(0xff, 0x7b, 0x63) : QColor(0xc0, 0x1c, 0x28);
    case TSignal::Amber:
        return dark ? QColor(0xf8, 0xe4, 0x5c) : QColor(0x9c, 0x6e, 0x03);
    case TSignal::Green:
        return dark ? QColor(0x8f, 0xf0, 0xa4) : QColor(0x26, 0xa2, 0x69);
    }
    // Each enumerator returns from the switch, so this is reached only by a value outside TSignal;
    // it then falls back to the ordinary text colour.
    return palette.color(QPalette::Text);
}

// Reads the application palette at the moment of the call. The returned colour does not follow a
// later palette change, so it must be asked for again then.
QColor TIconSet::SignalColor(TSignal signal)
{
    return SignalColor(signal, QGuiApplication::palette());
}
