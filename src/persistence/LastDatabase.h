// Which database the windows worked on last, read from their settings file
// without loading the rest of it (no mail or FTP passwords are unsealed): the
// command-line tool opens it when no file is named.
#pragma once

#include <QString>

namespace LastDatabase {

// The file the windows had open when they last saved their settings; when
// none was open, the newest entry of their file history. Empty when the
// settings record neither (or there is no settings file).
QString Read(const QString& settingsFile);

}  // namespace LastDatabase
