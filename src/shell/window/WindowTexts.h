// The texts the main window shows about its database: the caption and the
// entries of the file history.
#pragma once

#include <QString>

namespace WindowTexts {
// The edition title; with a database open (not in the single-user edition),
// followed by " [", the path and "] ".
QString Caption(quint8 edition, const QString& title, const QString& databasePath);
// The path itself, or "... " and its last 46 characters when it is longer than 45.
QString HistoryEntry(const QString& path);
}  // namespace WindowTexts
