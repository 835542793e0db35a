// tarvo new FILE: an empty database, written at once so that the file is a
// database of the current format from the start. It is made under a name of
// its own and takes FILE only while nothing has that name, so `new` never
// replaces or removes a file, not even one another program saved meanwhile.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"

#include <QCoreApplication>

namespace {

int RunNew(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Create);
    session.Save();
    invocation.Confirm(QCoreApplication::translate("CmdNew", "Created database %1.").arg(session.Path()));
    return ExitCode::Ok;
}

}  // namespace

TCommandInfo NewCommand()
{
    return {QStringLiteral("new"), QStringLiteral("FILE"),
            QStringLiteral("Create an empty database (an existing file is refused)."), {}, 1, 1, &RunNew,
            /*FileOptional=*/false};
}
