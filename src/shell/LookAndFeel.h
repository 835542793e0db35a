// The three kinds of look the settings offer, on Qt's styles: "Standard" is the
// desktop's own style, "Flat" the toolkit's neutral style, "UltraFlat" the same
// without frames around panels and buttons. The palette follows the desktop,
// or a dark one when TARVO_PALETTE=dark asks for it.
#pragma once

#include <QPalette>
#include <QtGlobal>

namespace LookAndFeel {
constexpr qint32 Flat = 0;
constexpr qint32 Standard = 1;
constexpr qint32 UltraFlat = 2;

// The object name of the radio command of each kind.
const char* ActionName(qint32 kind);
void Apply(qint32 kind);
// A dark palette of the neutral style, for a desktop that asks for dark.
QPalette DarkPalette();
void ApplyDarkPalette();
}  // namespace LookAndFeel
