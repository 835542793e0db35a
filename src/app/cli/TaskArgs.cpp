#include "cli/TaskArgs.h"

#include "cli/CliError.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <optional>
#include <vector>

#include <QCoreApplication>

namespace TaskArgs {

namespace {

// A code 0..5 given as its number or its token.
template <typename Code>
Code ReadCode(const QString& text, std::optional<Code> (*fromToken)(const QString&), const QString& tokens,
              const QString& option, const char* what)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber && number >= 0 && number < TaskCodes::Count)
        return static_cast<Code>(number);
    if (const std::optional<Code> code = fromToken(text))
        return *code;
    throw UsageError(QCoreApplication::translate("TaskArgs", "--%1: unknown %2 '%3'; use one of %4 or 0 to 5.")
                         .arg(option, QLatin1String(what), text, tokens));
}

}  // namespace

TaskPriority Priority(const QString& text, const QString& option)
{
    return ReadCode(text.trimmed(), &TaskCodes::PriorityFromToken, TaskCodes::PriorityTokens(), option, "priority");
}

TaskStatus Status(const QString& text, const QString& option)
{
    return ReadCode(text.trimmed(), &TaskCodes::StatusFromToken, TaskCodes::StatusTokens(), option, "status");
}

TDateTime DateTime(const QString& text, const QString& option)
{
    // Date and time of day as written, without any time-zone arithmetic: the
    // stored day counts are wall-clock times too.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QDate date = parts.isEmpty() ? QDate() : QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
    const QTime time = parts.size() == 2 ? QTime::fromString(parts.at(1), QStringLiteral("HH:mm")) : QTime(0, 0);
    if (!date.isValid() || !time.isValid() || parts.size() > 2)
        throw UsageError(QCoreApplication::translate("TaskArgs", "--%1: '%2' is not a date as yyyy-mm-dd hh:mm.").arg(option, text));
    return DateUtil::FromDateAndTime(date, time);
}

ITMTask* Task(TTMFacade& kernel, const QString& idText)
{
    QString braced = idText.trimmed();
    if (!braced.startsWith(QLatin1Char('{')))
        braced = QLatin1Char('{') + braced + QLatin1Char('}');
    ITMTask* task = kernel.Tasks()->FindById(braced);
    if (!task)
        throw InputError(QCoreApplication::translate("TaskArgs", "No task has the id '%1'.").arg(idText));
    return task;
}

ITMCategory* FindCategory(TTMFacade& kernel, const QString& nameOrId)
{
    if (ITMCategory* byId = kernel.CategoryManager()->FindById(nameOrId.trimmed()))
        return byId;
    // Depth first in the order of the tree, as the user sees it.
    std::vector<ITMCategory*> pending{kernel.CategoryManager()->Root()};
    while (!pending.empty()) {
        ITMCategory* current = pending.back();
        pending.pop_back();
        if (!current->IsRoot() && current->GetName() == nameOrId)
            return current;
        for (int i = current->ChildCount() - 1; i >= 0; --i)
            pending.push_back(current->Child(i));
    }
    return nullptr;
}

ITMCategory* FindOrCreateCategory(TTMFacade& kernel, const QString& nameOrId)
{
    if (ITMCategory* found = FindCategory(kernel, nameOrId))
        return found;
    if (nameOrId.trimmed().isEmpty())
        throw UsageError(QCoreApplication::translate("TaskArgs", "--category: the category name is empty."));
    ITMCategory* category = kernel.CategoryManager()->Root()->AddChild();
    category->SetName(nameOrId);
    kernel.CategoryManager()->NotifyAdded(category);
    return category;
}

QString CellText(const QString& text)
{
    QString cell = text;
    for (QChar& c : cell) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return cell;
}

}  // namespace TaskArgs
