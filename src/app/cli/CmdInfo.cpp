// tarvo info FILE: what the file is and how much it holds.
#include "base/Edition.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "filtering/TMFilterManager.h"
#include "kernel/FormatVersion.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/ColumnsLayoutStore.h"

namespace {

// The version is tested before the edition, because files older than FirstSectioned get the fixed
// "not recorded" text and LoadedEdition() is not consulted for them.
QString EditionText(const TTMFacade& kernel)
{
    if (kernel.LoadedVersion() < FormatVersion::FirstSectioned)
        return QStringLiteral("not recorded (format before 7)");
    switch (kernel.LoadedEdition()) {
    case Edition::Solo:
        return QStringLiteral("0 (Tarvo Solo)");
    case Edition::Desk:
        return QStringLiteral("1 (Tarvo Desk)");
    case Edition::Crew:
        return QStringLiteral("2 (Tarvo Crew)");
    // A number without a name here is printed bare, so the report still shows what was loaded
    // instead of failing on it.
    default:
        return QString::number(kernel.LoadedEdition());
    }
}

// Opens the file for reading only and never calls Save(), so asking about a database leaves it
// unchanged. The lines have a fixed order and one "Label: value" form each.
int RunInfo(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Read);
    const TTMFacade& kernel = session.Kernel();
    // A negative loaded version marks an empty file; it is worded as such so that no negative
    // number shows up as a format version.
    const QString version = kernel.LoadedVersion() < 0 ? QStringLiteral("none (empty file)")
                                                       : QString::number(kernel.LoadedVersion());
    TOutput& out = invocation.Out();
    out << QStringLiteral("File: %1\n").arg(session.Path());
    out << QStringLiteral("Format version: %1\n").arg(version);
    out << QStringLiteral("Edition: %1\n").arg(EditionText(kernel));
    out << QStringLiteral("Password protected: %1\n").arg(kernel.PasswordProtected() ? "yes" : "no");
    // The manager's count holds the invisible root of the tree.
    out << QStringLiteral("Categories: %1\n").arg(kernel.CategoryManager()->Count() - 1);
    out << QStringLiteral("Tasks: %1\n").arg(kernel.Tasks()->Count());
    out << QStringLiteral("Resources: %1\n").arg(kernel.ResourceManager()->Count());
    out << QStringLiteral("Assignments: %1\n").arg(kernel.AssignmentManager()->Count());
    out << QStringLiteral("Presets: %1\n").arg(kernel.FilterManager()->GetPresetCount());
    out << QStringLiteral("Layouts: %1\n").arg(kernel.ColumnLayouts()->Count());
    return 0;
}

}  // namespace

TCommandInfo InfoCommand()
{
    // The two numbers follow the positional arguments of the usage text: FILE alone, so at least 1
    // and at most 1.
    return {QStringLiteral("info"), QStringLiteral("FILE"),
            QStringLiteral("Format version, edition, password protection and the number of categories, tasks, "
                           "resources, assignments, presets and layouts."),
            WithPasswordOptions({}), 1, 1, &RunInfo};
}
