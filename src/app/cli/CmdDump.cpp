// tarvo dump FILE: the whole database as one JSON document. The file is opened
// for reading only, so it is never rewritten, not even when it is of an older
// format that opening for writing would upgrade at once.
#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "cli/JsonWriter.h"
#include "cli/Session.h"

namespace {

int RunDump(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Read);
    // One category, task, filter, resource, assignment or layout per line.
    TJsonWriter json(invocation.Out(), 2);
    DumpJson::WriteDatabase(json, session.Kernel());
    return 0;
}

}  // namespace

TCommandInfo DumpCommand()
{
    return {QStringLiteral("dump"), QStringLiteral("FILE"),
            QStringLiteral("The whole database as one JSON document (read only)."), WithPasswordOptions({}), 1, 1,
            &RunDump};
}
