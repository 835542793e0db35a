// What the main window keeps between runs in the Dsk folder: the layout
// version marker, the window placement with the tray's balloon counter, the
// toolbars and the docks. A missing or foreign file is never an error: the
// window then starts from its built-in layout.
#pragma once

#include <QByteArray>
#include <QString>

class AppPaths;
class QMainWindow;

class TLayoutFiles {
public:
    static constexpr int CurrentLayoutVersion = 29;
    static constexpr int DefaultHintCount = 5;

    explicit TLayoutFiles(const AppPaths& paths);

    // Reads the stored version and writes the current one; true when the stored
    // layout is of this version and may be restored.
    bool TakeLayoutVersion();

    void SavePlacement(const QMainWindow& window);
    // False when no placement is stored.
    bool RestorePlacement(QMainWindow& window);
    void SaveBars(const QMainWindow& window);
    // Toolbars from the bar file and docks from the dock file, each only when present.
    void RestoreBars(QMainWindow& window);

    // Counts a trip to the tray down (not below 0); true while a balloon is still due.
    bool TakeBalloon();

private:
    QString m_versionFile;
    QString m_placementFile;
    QString m_barFile;
    QString m_dockFile;
};
