// Notes are kept as lists of lines; these convert between a list and its text
// the way the stored format always has: every line ended by CR LF.
#pragma once

#include <QString>
#include <QStringList>

namespace TextLines {

// Each line followed by "\r\n"; an empty list gives an empty text.
QString Join(const QStringList& lines);
// Splits at CR LF, CR or LF; a break at the very end adds no empty line.
QStringList Split(const QString& text);
// Join(Split(text)): the text itself (shared, not copied) when every line of it
// already ends with CR LF, as in every note this program wrote.
QString Normalized(const QString& text);

}  // namespace TextLines
