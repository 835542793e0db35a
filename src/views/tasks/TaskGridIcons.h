// The images of the task grid: priority, status, the info flags and the
// category images. Theme icons where the desktop has them, drawn ones
// otherwise, so that every code has a picture on any desktop.
#pragma once

#include <QIcon>

namespace TaskGridIcons {

// Icons are this high; the info icon is as wide as its four places.
constexpr int Size = 16;
constexpr int InfoWidth = 4 * Size;

QIcon Priority(int code);
QIcon Status(int code);
// One place per flag (note, reminder, recurrence, hyperlink), empty places kept
// so that the same flag always stands in the same place.
QIcon Info(int flags);
QIcon Category(int imageIndex);

}  // namespace TaskGridIcons
