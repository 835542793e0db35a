// The comma text of stored string lists (the file history): entries separated by
// commas, an entry with a blank, a control character, a comma or a double quote
// enclosed in double quotes with its quotes doubled.
#pragma once

#include <QString>
#include <QStringList>

namespace CommaText {

QString Join(const QStringList& entries);

// Reads what Join writes, and the hand-edited forms the old files hold: blanks
// outside quotes also separate entries, a trailing comma adds an empty entry.
QStringList Split(const QString& text);

}  // namespace CommaText
