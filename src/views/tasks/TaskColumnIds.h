// The identifiers of the task grid's columns. Stored column layouts and the
// data source's switch both rely on these numbers, so they never change.
#pragma once

namespace TaskColumn {
constexpr int Name = 1;
constexpr int Note = 2;
constexpr int Priority = 3;
constexpr int DueDateTime = 4;
constexpr int Done = 5;
constexpr int CategoryName = 6;  // not shown in a column
constexpr int ReminderOn = 7;    // not shown in a column
constexpr int ReminderTime = 8;
constexpr int Category = 9;  // the category's id text
constexpr int Unused = 10;
constexpr int Complete = 11;
constexpr int TimeLeft = 12;
constexpr int Status = 13;
constexpr int Hyperlink = 14;
constexpr int DateCreated = 15;
constexpr int DateOpened = 16;
constexpr int DateCompleted = 17;
constexpr int DateModified = 18;
constexpr int Resources = 19;
constexpr int Department = 20;
constexpr int Info = 21;
constexpr int DueDate = 22;
constexpr int DaysLeft = 23;
constexpr int EstimatedTime = 24;
constexpr int ActualTime = 25;

constexpr int First = Name;
constexpr int Last = ActualTime;

// The seven date columns that group by whole days.
constexpr bool IsDateColumn(int id)
{
    return id == ReminderTime || id == DueDateTime || id == DueDate || id == DateCreated || id == DateOpened
        || id == DateCompleted || id == DateModified;
}
}  // namespace TaskColumn
