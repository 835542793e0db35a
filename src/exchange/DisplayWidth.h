// How many cells of a fixed-width terminal or text table a text takes, so that
// plain-text columns line up whatever the script: East Asian wide and
// fullwidth characters take two cells, combining marks and other characters
// that draw nothing take none, every other character one.
#pragma once

#include <QString>
#include <QStringView>

namespace DisplayWidth {

// Marks a text that was cut short.
inline constexpr char16_t kEllipsis = u'\u2026';

// C0 and C1 control characters and DEL: they draw nothing, and a terminal
// may take them as commands.
constexpr bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Cells of one code point: 0, 1 or 2. Control characters count 0 (they draw
// nothing); a table that prints outside text replaces them first.
int OfCodePoint(char32_t c);

// Cells of a whole text; a lone surrogate counts as one cell.
int Of(QStringView text);

// The text when it fits in `cells`; else its longest start that leaves one cell
// for "…", followed by "…". Combining marks stay with the character they
// belong to, and a wide character is never split.
QString Elided(const QString& text, int cells);

}  // namespace DisplayWidth
