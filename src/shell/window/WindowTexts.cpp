/*
 * Builds the caption and the history entries from their arguments alone, keeping nothing between
 * calls.
 */
#include "shell/window/WindowTexts.h"

#include "base/Edition.h"

namespace {
constexpr int LongestShownPath = 45;
constexpr int ShownTail = 46;
}

namespace WindowTexts {

QString Caption(quint8 edition, const QString& title, const QString& databasePath)
{
    if (edition == Edition::Solo || databasePath.isEmpty())
        return title;
    return title + QLatin1String(" [") + databasePath + QLatin1String("] ");
}

QString HistoryEntry(const QString& path)
{
    if (path.size() <= LongestShownPath)
        return path;
    // A path of 60 characters loses its first 14 and is shown as 50.
    return QLatin1String("... ") + path.right(ShownTail);
}

}  // namespace WindowTexts
