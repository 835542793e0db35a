// The version of the database layout: the newest this program reads and the
// one it writes, in files, in copied tasks and in the XML export.
#pragma once

#include <QtGlobal>

namespace FormatVersion {
constexpr qint32 Current = 21;
// Layouts before this one are converted as a whole on reading and rewritten at once.
constexpr qint32 FirstSectioned = 7;
}  // namespace FormatVersion
