// tarvo upgrade FILE: rewrites a file of an older format as the current one.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "document/DatabaseSections.h"
#include "kernel/FormatVersion.h"
#include <QCoreApplication>
#include "kernel/FormatVersion.h"

namespace {

// Loading and saving are the whole conversion; the rest decides whether it is needed and words the
// result. The version is taken before the save, so the message can still name the old format.
int RunUpgrade(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Write);
    const qint32 version = session.LoadedVersion();
    // Any version other than the current one goes on to the save; an equal one throws first and
    // the file isn't rewritten.
    if (version == FormatVersion::Current)
        throw InputError(QCoreApplication::translate("CmdUpgrade", "%1 already has format version %2.").arg(session.Path()).arg(version));
    session.Save();
    // A negative version stands for a file that was empty, which has no number to report.
    const QString was = version < 0 ? QCoreApplication::translate("CmdUpgrade", "an empty file") : QCoreApplication::translate("CmdUpgrade", "format version %1").arg(version);
    invocation.Confirm(QCoreApplication::translate("CmdUpgrade", "%1: %2 rewritten as format version %3.")
                           .arg(session.Path(), was)
                           .arg(FormatVersion::Current));
    return 0;
}

}  // namespace

TCommandInfo UpgradeCommand()
{
    return {QStringLiteral("upgrade"), QStringLiteral("FILE"),
            QStringLiteral("Rewrite a file of an older format as the current format."), WithPasswordOptions({}), 1, 1,
            &RunUpgrade};
}
