/*
 * Stores the window's layout through TSettings, spread over four files for version, placement,
 * toolbars and docks. Each operation opens its file, reads or changes values and, when writing,
 * ends with UpdateFile(). All of them run inside Quietly, so a failure shows up as a default
 * result and not as an exception. Qt's binary geometry and dock states pass through ReadBytes and
 * WriteBytes as base64 text. TakeLayoutVersion is meant to be asked first, as its answer tells the
 * caller whether the rest may be restored.
 */
#include "shell/window/LayoutFiles.h"

#include "persistence/Settings.h"
#include "platform/AppPaths.h"

#include <QFile>
#include <QMainWindow>
#include <QToolBar>

#include <exception>

namespace {
const QString VersionSection = QStringLiteral("Version");
const QString VersionKey = QStringLiteral("Value");
const QString PlacementSection = QStringLiteral("Default");
const QString GeometryKey = QStringLiteral("Geometry");
const QString MaximizedKey = QStringLiteral("Maximized");
// The tray counter shares the placement file, in a section of its own.
const QString TraySection = QStringLiteral("Tray");
const QString HintCountKey = QStringLiteral("HintCount");
const QString BarsSection = QStringLiteral("Bars");
const QString DockSection = QStringLiteral("Docks");
const QString StateKey = QStringLiteral("State");

// Layout files are a convenience: one that cannot be written is skipped.
template <typename Work>
void Quietly(Work work)
{
    // A throw ends the work at that point, but locals already set through the captures keep their
    // values. The callers depend on this and start their results at the failure value.
    try {
        work();
    } catch (const std::exception&) {
    }
}

QByteArray ReadBytes(const TSettings& file, const QString& section, const QString& key)
{
    // A missing key gives an empty array, which the callers take as "nothing stored".
    return QByteArray::fromBase64(file.ReadString(section, key, QString()).toLatin1());
}

void WriteBytes(TSettings& file, const QString& section, const QString& key, const QByteArray& bytes)
{
    file.WriteString(section, key, QString::fromLatin1(bytes.toBase64()));
}

}  // namespace

TLayoutFiles::TLayoutFiles(const AppPaths& paths)
    : m_versionFile(paths.LayoutVersionFile())
    , m_placementFile(paths.FormPlacementFile(QStringLiteral("TFrmMain")))
    , m_barFile(paths.BarManagerFile())
    , m_dockFile(paths.DockFile())
{
}

// A missing file counts as version 0. With 28 stored, this run gets false and the file then holds
// 29, so the next run gets true. If only the write fails, the answer still rests on the value
// read.
bool TLayoutFiles::TakeLayoutVersion()
{
    int stored = 0;
    Quietly([&] {
        TSettings file(m_versionFile);
        stored = file.ReadInteger(VersionSection, VersionKey, 0);
        file.WriteInteger(VersionSection, VersionKey, CurrentLayoutVersion);
        file.UpdateFile();
    });
    return stored == CurrentLayoutVersion;
}

void TLayoutFiles::SavePlacement(const QMainWindow& window)
{
    Quietly([&] {
        TSettings file(m_placementFile);
        WriteBytes(file, PlacementSection, GeometryKey, window.saveGeometry());
        file.WriteBool(PlacementSection, MaximizedKey, window.isMaximized());
        file.UpdateFile();
    });
    // The placement and the docks go together, so that a restored window finds its panels where they were.
    Quietly([&] {
        TSettings file(m_dockFile);
        // The version is stored inside the state, and restoreState() refuses a state whose number
        // differs. RestoreBars therefore has to pass the same constant.
        WriteBytes(file, DockSection, StateKey, window.saveState(CurrentLayoutVersion));
        file.UpdateFile();
    });
}

bool TLayoutFiles::RestorePlacement(QMainWindow& window)
{
    bool restored = false;
    Quietly([&] {
        const TSettings file(m_placementFile);
        const QByteArray geometry = ReadBytes(file, PlacementSection, GeometryKey);
        // False also when Qt refuses the bytes, so the caller can fall back to its own geometry.
        restored = !geometry.isEmpty() && window.restoreGeometry(geometry);
    });
    return restored;
}

void TLayoutFiles::SaveBars(const QMainWindow& window)
{
    Quietly([&] {
        TSettings file(m_barFile);
        // isHidden() reports whether the bar itself was hidden. isVisible() would be false for
        // every bar while the window is in the tray, and all of them would be stored as off.
        for (const QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            file.WriteBool(BarsSection, bar->objectName(), !bar->isHidden());
        file.UpdateFile();
    });
}

// The two blocks are separate so that a missing or unreadable bar file does not keep the docks
// from being restored; a return leaves just its own block. Qt's state covers toolbars as well, so
// it is applied second and settles any difference.
void TLayoutFiles::RestoreBars(QMainWindow& window)
{
    Quietly([&] {
        if (!QFile::exists(m_barFile))
            return;
        const TSettings file(m_barFile);
        for (QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->setVisible(file.ReadBool(BarsSection, bar->objectName(), !bar->isHidden()));
    });
    Quietly([&] {
        if (!QFile::exists(m_dockFile))
            return;
        const TSettings file(m_dockFile);
        const QByteArray state = ReadBytes(file, DockSection, StateKey);
        if (!state.isEmpty())
            window.restoreState(state, CurrentLayoutVersion);
    });
}

bool TLayoutFiles::TakeBalloon()
{
    int left = 0;
    Quietly([&] {
        TSettings file(m_placementFile);
        // Counts from 5 on first use: the calls leave 4, 3, 2 and 1, which return true, and then
        // 0, which returns false from there on. That makes four balloons. When the file cannot be
        // read, the result is false.
        left = std::max(0, file.ReadInteger(TraySection, HintCountKey, DefaultHintCount) - 1);
        file.WriteInteger(TraySection, HintCountKey, left);
        file.UpdateFile();
    });
    return left > 0;
}
