// The program from start to end: one running copy per user and installation,
// the data module, the start-up choice of database, the main window, the
// event loop, and everything saved and closed in order on the way out.
#pragma once

class QApplication;

namespace TDeskApplication {
// A display to show windows on: X11, Wayland, or a platform named in QT_QPA_PLATFORM.
bool HasDisplay();
int Run(QApplication& app);
}  // namespace TDeskApplication
