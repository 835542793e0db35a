#include "persistence/LastDatabase.h"

#include "base/CommaText.h"
#include "persistence/Settings.h"

#include <QFileInfo>

namespace LastDatabase {

QString Read(const QString& settingsFile)
{
    if (settingsFile.isEmpty() || !QFileInfo(settingsFile).isFile())
        return QString();
    const TSettings ini(settingsFile);
    const QString section = QStringLiteral("DatabaseFile");
    const QString current = ini.ReadString(section, QStringLiteral("LastOpened"), QString());
    if (!current.isEmpty())
        return current;
    // The windows program drops the files that are gone from its history when
    // it reads it; so does this, rather than naming a deleted database.
    const QStringList history = CommaText::Split(ini.ReadString(section, QStringLiteral("FileHistory"), QString()));
    for (const QString& path : history) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

}  // namespace LastDatabase
