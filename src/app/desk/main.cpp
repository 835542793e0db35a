// Tarvo Desk, Tarvo Solo and Tarvo Crew: the same program, the edition fixed
// by the build (TARVO_EDITION). Without a display it says so and ends.
#include "base/Edition.h"
#include "shell/DeskApplication.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    SetEditionCode(TARVO_EDITION);
    if (!TDeskApplication::HasDisplay()) {
        std::fprintf(stderr, "%s needs a graphical display (none found: DISPLAY and WAYLAND_DISPLAY are unset).\n",
            qPrintable(EditionTitle()));
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));
    return TDeskApplication::Run(app);
}
