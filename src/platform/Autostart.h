// Starting the program with the desktop session: an XDG autostart entry named
// after the edition, written when the user wants it and removed when not.
#pragma once

#include <QString>

namespace Autostart {

// $XDG_CONFIG_HOME/autostart/<edition title>.desktop
QString EntryFile();

// Writes the entry that runs the program file, or removes it. False when the
// file system refuses; the caller may ignore that, the program runs on.
bool Apply(bool enabled, const QString& executablePath);

// The program path as one argument of an Exec line: quoted and escaped so that
// no character of it can split it or be read as a field code or shell syntax.
QString ExecArgument(const QString& path);

// A string value of a desktop entry, with its escapes.
QString EntryString(const QString& text);

}  // namespace Autostart
