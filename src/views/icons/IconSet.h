// The program's pictures: command icons by action name, the priority, status,
// info, folder and category images of the views, the program and tray icons,
// and the signal colours for what must stand out (overdue, urgent).
// Every picture is bundled (resources/icons.qrc; origins in NOTICE).
#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

class QAction;

class TIconSet {
public:
    enum class TEdition { Desk, Solo, Crew };
    enum class TSignal { Red, Amber, Green };

    static constexpr int PriorityCount = 6;
    static constexpr int StatusCount = 6;
    static constexpr int InfoCount = 16;
    static constexpr int CategoryCount = 17;
    // Shown for a category whose image number is outside the list.
    static constexpr int DefaultCategory = 0;

    // The icon of the command whose action has this object name (ActionNewTask,
    // ActionSaveDatabase, ...; the reminder window's buttons by their names);
    // a null icon for a command without one.
    static QIcon Command(QStringView actionName);
    // The bundled SVG of that command, empty when it has none.
    static QString CommandFile(QStringView actionName);
    // Every action name that has an icon.
    static QStringList CommandNames();
    // Gives every action without an icon the icon of its object name.
    static void ApplyToActions(const QList<QAction*>& actions);

    // Priorities 0 (Lowest) .. 5 (Urgent) and statuses 0 (Created) .. 5 (Ok)
    // in their own colours; a null icon outside the range.
    static QIcon Priority(int priority);
    static QIcon Status(int status);

    // A task's info flags (1 note, 2 reminder, 4 recurring with a due date,
    // 8 hyperlink), each in its own slot: side by side in a picture of
    // InfoSize(height), in two rows of two in a square one. Flags 0 draw nothing.
    static QIcon Info(int flags);
    static QSize InfoSize(int height) { return QSize(4 * height, height); }

    // The state image of a category node with children.
    static QIcon Folder(bool expanded);

    // Category image 0 .. 16; any other number gives DefaultCategory's.
    static QIcon Category(int index);
    static QString CategoryFile(int index);

    // The picture set of the edition the program runs as.
    static TEdition RunningEdition();
    static QIcon Program(TEdition edition = TEdition::Desk);
    static QIcon Tray(TEdition edition = TEdition::Desk);
    // The icon name of the desktop entry (packaging/icons/hicolor/...).
    static QString ProgramIconName(TEdition edition);

    // Red, amber or green that reads on the palette's base colour: darker on
    // a light base, lighter on a dark one.
    static QColor SignalColor(TSignal signal, const QPalette& palette);
    static QColor SignalColor(TSignal signal);
};
