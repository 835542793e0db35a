#include "shell/DeskApplication.h"

#include "base/Edition.h"
#include "document/TMFacade.h"
#include "platform/AppPaths.h"
#include "platform/DatabaseFile.h"
#include "shell/LookAndFeel.h"
#include "shell/Tdm.h"
#include "shell/window/FrmMain.h"
#include "views/icons/IconSet.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

namespace TDeskApplication {

bool HasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

int Run(QApplication& app)
{
    QApplication::setApplicationName(EditionTitle());
    QApplication::setApplicationDisplayName(EditionTitle());
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(TIconSet::Program(TIconSet::RunningEdition()));

    // A desktop without a platform theme cannot tell the program it is dark; this says so.
    if (qgetenv("TARVO_PALETTE") == "dark")
        LookAndFeel::ApplyDarkPalette();
    auto dm = std::make_unique<Tdm>(AppPaths::ForApplication());
    const QStringList args = app.arguments();
    if (args.size() > 1 && QFileInfo::exists(args.at(1))) {
        DatabaseFile::Status status = DatabaseFile::Status::Ok;
        QString error;
        auto file = DatabaseFile::Open(args.at(1), DatabaseFile::Access::ReadWrite, false, &status, &error);
        if (file)
            dm->Kernel()->SetStream(std::move(file));
    }
    int result = 0;
    {
        TFrmMain window(dm.get());
        if (dm->Kernel()->HasDatabase())
            dm->Kernel()->Load(true);
        window.RefreshCaption();
        window.ShowAtStart(dm->Settings()->MinimizeOnStartUp());
        result = app.exec();
    }
    dm.reset();
    return result;
}

}  // namespace TDeskApplication
