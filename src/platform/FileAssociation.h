// Database files open with the program from the desktop: a shared-mime-info
// package for "*.tvdb" and a desktop entry that opens the file given, both in
// the user's XDG data folder and nowhere else.
#pragma once

#include <QString>

namespace FileAssociation {

inline constexpr char kMimeType[] = "application/x-tarvo-database";

// $XDG_DATA_HOME/mime/packages/x-tarvo-database.xml
QString MimePackageFile();
// $XDG_DATA_HOME/applications/<program file name>.desktop
QString DesktopEntryFile(const QString& executablePath);

enum class Result { Written, Unchanged, Failed };
enum class CacheRefresh { Run, Skip };

// Writes both files when their contents differ from what is there, and then
// (with Run) starts the desktop's cache tools in the background when they are
// installed; nothing waits for them. Failed when a file cannot be written: the
// program runs on without the association.
Result Register(const QString& executablePath, CacheRefresh refresh = CacheRefresh::Run);

}  // namespace FileAssociation
