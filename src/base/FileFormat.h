// The version of the database file that this program writes. Older versions
// are read and upgraded on save; the layouts are in docs/file-format.md.
#pragma once

#include <QtGlobal>

namespace FileFormat {
constexpr qint32 CurrentVersion = 21;
}  // namespace FileFormat
