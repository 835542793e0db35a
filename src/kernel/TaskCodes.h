// A task's priority and status: strong types over the byte a file stores, the
// tokens that files use for them and the captions people are shown.
//
// Tokens and captions are different things: a token ("Put On Hold") is written
// to and read from CSV and XML files and never changes; a caption is the same
// word in the user's language. A translated caption must never reach a file.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Any byte is kept as read, so that a file with a code this program does not
// know is written back unchanged; the named ones are those it knows.
enum class TaskPriority : quint8 { Lowest = 0, Low = 1, Normal = 2, High = 3, Highest = 4, Urgent = 5 };
enum class TaskStatus : quint8 { Created = 0, Open = 1, Waiting = 2, PutOnHold = 3, Cancelled = 4, Ok = 5 };

namespace TaskCodes {

// How many codes are known: 0 up to Count - 1.
constexpr int Count = 6;

// The stored byte and back; only the file and exchange formats convert.
constexpr quint8 ToByte(TaskPriority priority)
{
    return static_cast<quint8>(priority);
}
constexpr quint8 ToByte(TaskStatus status)
{
    return static_cast<quint8>(status);
}
constexpr TaskPriority PriorityFromByte(quint8 stored)
{
    return static_cast<TaskPriority>(stored);
}
constexpr TaskStatus StatusFromByte(quint8 stored)
{
    return static_cast<TaskStatus>(stored);
}

// The statuses that end a task: setting one marks the task done.
constexpr bool IsDoneStatus(TaskStatus status)
{
    return status == TaskStatus::Cancelled || status == TaskStatus::Ok;
}

// The file tokens; empty for a code out of range (the top bit of the byte is
// ignored). Reading takes any letter case and surrounding blanks.
QString Token(TaskPriority priority);
QString Token(TaskStatus status);
std::optional<TaskPriority> PriorityFromToken(const QString& text);
std::optional<TaskStatus> StatusFromToken(const QString& text);
// Every token in code order, joined with ", ", for messages about a file.
QString PriorityTokens();
QString StatusTokens();

// The captions shown to people, in the installed translation; empty for a code
// out of range (the top bit of the byte is ignored).
QString Caption(TaskPriority priority);
QString Caption(TaskStatus status);

}  // namespace TaskCodes
