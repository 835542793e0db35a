/*
 * Runs the program from start to exit code: it settles which instance may run, starts the data
 * module, shows the main window and enters the event loop. Teardown goes in reverse, the window
 * before the data module it uses.
 */
#include "shell/DeskApplication.h"

#include "base/Edition.h"
#include "platform/AppPaths.h"
#include "platform/SingleInstance.h"
#include "shell/lifecycle/DatabaseLifecycle.h"
#include "shell/LookAndFeel.h"
#include "shell/Tdm.h"
#include "shell/window/FrmMain.h"
#include "views/icons/IconSet.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

#include <memory>

namespace TDeskApplication {

// Tests only that a variable is set; an empty value counts too.
bool HasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

int Run(QApplication& app)
{
    QApplication::setApplicationName(EditionTitle());
    QApplication::setApplicationDisplayName(EditionTitle());
    // The window can be hidden to the tray, which must not end the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(TIconSet::Program(TIconSet::RunningEdition()));

    const QStringList args = app.arguments();
    const QString commandLineFile = args.size() > 1 ? args.at(1) : QString();
    SingleInstance instance(AppPaths::RunningExecutable());
    // Claimed before the data module exists, so a second instance leaves without starting one.
    switch (instance.Claim(commandLineFile)) {
    case SingleInstance::Role::GaveWay:
        return 0;
    case SingleInstance::Role::Blocked:
        std::fprintf(stderr, "%s\n", qPrintable(instance.ErrorString()));
        return 1;
    case SingleInstance::Role::First:
        break;
    }

    // A desktop without a platform theme cannot tell the program it is dark; this says so.
    if (qgetenv("TARVO_PALETTE") == "dark")
        LookAndFeel::ApplyDarkPalette();
    // StartUp returning true ends the run with exit code 1.
    auto dm = std::make_unique<Tdm>(AppPaths::ForApplication());
    if (dm->StartUp(commandLineFile))
        return 1;
    int result = 0;
    {
        TFrmMain window(dm.get());
        dm->SetMainWindow(&window);
        if (!dm->Lifecycle()->LoadOpened())
            return 1;
        window.RefreshCaption();
        // Using the window as context drops the connection when the window is destroyed, before
        // the captured references go stale. An empty file name only raises the window.
        QObject::connect(&instance, &SingleInstance::FileRequested, &window, [&](const QString& file) {
            window.BringToFront();
            if (!file.isEmpty())
                dm->Lifecycle()->OpenDatabase(file);
        });
        window.ShowAtStart(dm->Settings()->MinimizeOnStartUp());
        result = app.exec();
        // Clears the data module's pointer while the window still exists; the window is destroyed
        // at the end of this block.
        dm->SetMainWindow(nullptr);
    }
    dm.reset();
    return result;
}

}  // namespace TDeskApplication
