// The reminder options of `add` and `modify`: a reminder at a date and time,
// or some time before the due date, or none, with the task editor's rules of
// which of the two a task can have.
#pragma once

#include "base/DateTime.h"
#include "cli/CommandLine.h"

#include <QString>

#include <optional>
#include <vector>

class TTaskDraft;

namespace ReminderArgs {

std::vector<TOptionInfo> Options();

struct TRequest {
    bool off = false;
    std::optional<TDateTime> at;
    std::optional<qint32> beforeValue;
    std::optional<quint8> beforeUnit;
    std::optional<QString> eMail;
    std::optional<QString> sound;  // absolute path, or empty for none
};

// Reads and range-checks the options before any database is opened.
TRequest Read(const TCommandLine& args);

// Applies the request after the task's due date and recurrence are settled,
// then brings the reminder into the editor's consistent state: a repeating
// task is reminded before its due date, a task without a due date at a time.
// Raises an input error for a reminder the task cannot have.
void Apply(const TRequest& request, TTaskDraft& draft);

// "at 2024-05-20 08:00", "2 hours before the due date" or "off".
QString Text(bool on, quint8 kind, TDateTime date, TDateTime time, qint32 beforeValue, quint8 beforeUnit);

}  // namespace ReminderArgs
