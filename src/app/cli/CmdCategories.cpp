// tarvo categories FILE: the names of the categories, one a line, in the order
// of the tree (each after its parent): what --category takes, and what the
// shell's completion offers for it.
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/TaskArgs.h"
#include "kernel/ITMCategory.h"

#include <vector>

namespace {

int RunCategories(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Read);
    TOutput& out = invocation.Out();
    std::vector<const ITMCategory*> pending{session.Kernel().CategoryManager()->Root()};
    while (!pending.empty()) {
        const ITMCategory* current = pending.back();
        pending.pop_back();
        if (!current->IsRoot())
            out << TaskArgs::CellText(current->GetName()) << '\n';
        for (int i = current->ChildCount() - 1; i >= 0; --i)
            pending.push_back(current->Child(i));
    }
    return 0;
}

}  // namespace

TCommandInfo CategoriesCommand()
{
    return {QStringLiteral("categories"), QStringLiteral("FILE"),
            QStringLiteral("The names of the categories, one a line, in tree order."), WithPasswordOptions({}), 1, 1,
            &RunCategories};
}
