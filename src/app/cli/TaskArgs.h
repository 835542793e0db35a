// Reading the values users type on the command line: priorities and statuses
// by their texts or codes, dates, task ids, and categories by name or id.
#pragma once

#include "base/DateTime.h"
#include "kernel/TaskCodes.h"

#include <QString>
#include <QtGlobal>

class ITMCategory;
class ITMResource;
class ITMTask;
class TTMFacade;

namespace TaskArgs {

// "High" (any letter case) or "3"; raises a usage error naming the option.
TaskPriority Priority(const QString& text, const QString& option);
TaskStatus Status(const QString& text, const QString& option);

// The task whose id is or begins with the text: hex digits in either letter
// case, braces and hyphens optional ("3f2a", "{3F2A9C1B-"), as short as is
// unique in the database. Raises an input error for a text that is no id, for
// one no task's id begins with, and for one that several begin with (listing
// them).
ITMTask* Task(TTMFacade& kernel, const QString& idText);
// The resource named the same way.
ITMResource* Resource(TTMFacade& kernel, const QString& idText);

// The fewest leading hex digits that tell every task of the database apart
// (at least kMinShortId), and a task's id cut to that many: the short ids the
// table shows, each of which names its task on the command line.
constexpr int kMinShortId = 6;
int ShortIdLength(TTMFacade& kernel);
QString ShortId(const QString& idText, int length);

// The category with that id, or the first one in tree order with exactly that
// name; none when there is neither.
ITMCategory* FindCategory(TTMFacade& kernel, const QString& nameOrId);
// FindCategory, or a new top-level category of that name (as the import of
// tasks makes one for a category it does not know).
ITMCategory* FindOrCreateCategory(TTMFacade& kernel, const QString& nameOrId);

// The task's text in a table cell: line breaks and tabs become blanks.
QString CellText(const QString& text);

}  // namespace TaskArgs
