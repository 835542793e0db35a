// The bytes of a database file: the header and the sections of categories,
// tasks, filters, resources, assignments and column layouts, for the current
// format (21) and every older one still read, including the legacy layout of
// versions 1 to 6. The task list record is also the clipboard payload.
// docs/file-format.md describes every byte.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class ITMCategory;
class ITMTask;
class TTMArch;
class TTMFacade;
class TTMTaskManager;

namespace DatabaseSections {

enum class TaskRecordUse {
    File,   // ids and categories are taken from the record
    Paste,  // tasks keep their fresh ids; the caller chooses the category
};

// The whole database after the archive's start; sets the archive's version
// and edition code. Raises EReadError on anything it cannot read.
void ReadDatabase(TTMArch& archive, TTMFacade& kernel);
void WriteDatabase(TTMArch& archive, TTMFacade& kernel);

void WriteTask(TTMArch& archive, const ITMTask& task);

void WriteTaskList(TTMArch& archive, const std::vector<ITMTask*>& tasks);
// Records of format 7 and later; each task is filled straight from its record,
// then the load-time rules are applied once.
void ReadTaskList(TTMArch& archive, TTMTaskManager& tasks, TaskRecordUse use,
                  const std::function<ITMCategory*(const QString&)>& categoryById);

}  // namespace DatabaseSections
