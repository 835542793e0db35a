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
    const QStringList history = CommaText::Split(ini.ReadString(section, QStringLiteral("FileHistory"), QString()));
    return history.isEmpty() ? QString() : history.first();
}

}  // namespace LastDatabase
