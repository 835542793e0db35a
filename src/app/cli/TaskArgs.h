// Reading the values users type on the command line: priorities and statuses
// by their texts or codes, dates, task ids, and categories by name or id.
#pragma once

#include "base/DateTime.h"
#include "kernel/TaskCodes.h"

#include <QString>
#include <QtGlobal>

class ITMCategory;
class ITMTask;
class TTMFacade;

namespace TaskArgs {

// "High" (any letter case) or "3"; raises a usage error naming the option.
TaskPriority Priority(const QString& text, const QString& option);
TaskStatus Status(const QString& text, const QString& option);

// "yyyy-mm-dd hh:mm" or "yyyy-mm-dd" (midnight), local time.
TDateTime DateTime(const QString& text, const QString& option);

// The task with that id, braced or not, in either letter case; raises an
// input error when there is none.
ITMTask* Task(TTMFacade& kernel, const QString& idText);

// The category with that id, or the first one in tree order with exactly that
// name; none when there is neither.
ITMCategory* FindCategory(TTMFacade& kernel, const QString& nameOrId);
// FindCategory, or a new top-level category of that name (as the import of
// tasks makes one for a category it does not know).
ITMCategory* FindOrCreateCategory(TTMFacade& kernel, const QString& nameOrId);

// The task's text in a table cell: line breaks and tabs become blanks.
QString CellText(const QString& text);

}  // namespace TaskArgs
