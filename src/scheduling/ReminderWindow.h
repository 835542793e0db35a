// The reminder window as the reminder controller drives it: one row per task whose
// reminder fired, the snooze choice, and the due date and note of the task in focus.
// The windows build it with widgets; tests drive the controller with a fake.
#pragma once

#include "base/DateTime.h"

#include <QString>

// What the window's commands call, each with the identifier of the task whose
// row has the focus.
class IReminderCommands {
public:
    virtual ~IReminderCommands() = default;
    // The focus moved; an empty identifier when no row has it.
    virtual void ShowTaskDetails(const QString& idText) = 0;
    // The interval is in days; the window has already checked the user's choice.
    virtual void Snooze(const QString& idText, double intervalDays) = 0;
    // The user closed the window (button, Esc or system menu).
    virtual void WindowClosed() = 0;
    virtual void CompleteTask(const QString& idText) = 0;
    virtual void DeleteTask(const QString& idText) = 0;
    virtual void EditTask(const QString& idText) = 0;
};

// "At" a date and time, or "In" an interval from now.
enum class TSnoozeMode { At, In };

class IReminderWindow {
public:
    virtual ~IReminderWindow() = default;

    // Where the window sends its commands; none detaches it.
    virtual void SetCommands(IReminderCommands* commands) = 0;

    // Appends a row and gives it the focus.
    virtual void AddRow(const QString& idText, const QString& name) = 0;
    // Removes the first row with that identifier (either letter case); the focus
    // goes to a neighbouring row.
    virtual void RemoveRow(const QString& idText) = 0;
    // No rows, the snooze controls at their defaults, due text and note empty.
    virtual void ResetWindow() = 0;
    virtual void ShowDueText(const QString& text) = 0;
    // The note as rich text (its RTF source).
    virtual void ShowNote(const QString& richText) = 0;

    virtual bool IsShown() const = 0;
    virtual void ShowWindow() = 0;
    // Hides the window. A window may report this through WindowClosed as it
    // does a user's close; the controller expects either.
    virtual void CloseWindow() = 0;
    virtual void BringToFront() = 0;

    virtual TSnoozeMode SnoozeMode() const = 0;
    // The date and time chosen for "At".
    virtual TDateTime SnoozeDateTime() const = 0;
};
