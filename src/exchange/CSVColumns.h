// The 21 columns of a task CSV file: their codes, in the order the exporter
// writes them, and the header names that identify them when a file is read.
#pragma once

#include <QString>

namespace CSVColumn {

enum Code : int {
    Unknown = -1,  // a header name this program does not know; its values are skipped
    Id = 0,
    Name,
    Priority,
    DueDate,
    EstimatedTime,
    ActualTime,
    Done,
    Category,
    ReminderDateTime,
    ReminderFile,
    Complete,
    DaysLeft,
    Status,
    ReminderMsgBox,
    LinkFile,
    Note,
    NoteRtf,
    DateCreated,
    DateOpened,
    DateModified,
    DateCompleted,
};

constexpr int Count = 21;

// The header name of a column ("id", "name", ... "date_completed").
QString HeaderName(int code);
// The column a header names, in any letter case and with blanks around it
// ("Due_Date", " name"), or Unknown.
Code FromHeaderName(const QString& name);

}  // namespace CSVColumn
