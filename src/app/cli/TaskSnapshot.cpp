/*
 * Copies a task's fields into display texts and words the differences between two such copies. The
 * constructor adds the same fields in the same order for any task, even when a value is empty, and
 * ChangeLines depends on that because it pairs fields by position. To report a change, take one
 * snapshot before it and one after it.
 */
#include "cli/TaskSnapshot.h"

#include "base/DurationText.h"
#include "cli/RecurrenceArgs.h"
#include "cli/ReminderArgs.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("TaskSnapshot", text);
}

QString YesNo(bool value)
{
    return value ? Tr("yes") : Tr("no");
}

// The category with the names of its parents: "Home / Garden".
QString CategoryPath(const ITMCategory* category)
{
    // Climbs from the category to its parents, putting each name in front, and stops before the
    // root, whose name is left out. No category gives an empty text.
    QStringList names;
    for (; category && !category->IsRoot(); category = category->GetParent())
        names.prepend(category->GetName());
    return names.join(QStringLiteral(" / "));
}

// A repeating kind without a rule in the list gives an empty text, not an error.
QString RepetitionText(const ITMTask& task)
{
    if (task.GetRecurrenceKind() == RuleKind::Once)
        return Tr("does not repeat");
    const ITMRecurrenceRule* rule = task.RecurrenceRules().FindByKind(task.GetRecurrenceKind());
    return rule ? RecurrenceArgs::OneLineDescription(*rule) : QString();
}

// Keeps the "from ... to ..." sentence readable when a value is empty; the snapshot itself stores
// the empty text.
QString Quoted(const QString& value)
{
    return value.isEmpty() ? Tr("(none)") : value;
}

}  // namespace

TTaskSnapshot::TTaskSnapshot(const ITMTask& task)
    : m_done(task.GetDone())
{
    const auto add = [this](const char* key, const QString& label, const QString& value) {
        m_fields.push_back({QLatin1String(key), label, value});
    };
    add("name", Tr("Name"), task.GetName());
    add("category", Tr("Category"), CategoryPath(task.GetCategory()));
    add("priority", Tr("Priority"), TaskCodes::Token(task.GetPriority()));
    add("status", Tr("Status"), TaskCodes::Token(task.GetStatus()));
    add("complete", Tr("Completion"), QStringLiteral("%1%").arg(task.GetComplete()));
    add("done", Tr("Done"), YesNo(task.GetDone()));
    add("due", Tr("Due date"), task.GetHasDueDate() ? DateUtil::MinuteText(task.GetDueDate()) : Tr("none"));
    add("repeat", Tr("Repetition"), RepetitionText(task));
    add("reminder", Tr("Reminder"),
        ReminderArgs::Text(task.GetReminderOn(), task.GetReminderKind(), task.GetReminderDate(),
                           task.GetReminderTime(), task.GetReminderBeforeValue(), task.GetReminderBeforeUnit()));
    add("remind-email", Tr("Reminder e-mail"), task.GetReminderEMail());
    add("remind-sound", Tr("Reminder sound"), task.GetReminderSound());
    add("estimated", Tr("Estimated time"), DurationText::FormatDays(task.GetEstimatedTime()));
    add("actual", Tr("Actual time"), DurationText::FormatDays(task.GetActualTime()));
    add("url", Tr("Hyperlink"), task.GetURL());
    add("note", Tr("Note"), task.NotePlainText().join(QLatin1Char('\n')));
}

// An unknown key and an empty field both give an empty text.
QString TTaskSnapshot::Value(const QString& key) const
{
    for (const TTaskField& field : m_fields) {
        if (field.key == key)
            return field.value;
    }
    return QString();
}

QStringList TTaskSnapshot::ChangeLines(const TTaskSnapshot& before, const TTaskSnapshot& after, const QStringList& skip)
{
    QStringList lines;
    // The name comes first among the fields, so the rename line precedes the others and these can
    // use the new name: "Renamed task 'A' to 'B'.", then "Changed the priority of task 'B' from
    // Normal to High."
    const QString oldName = before.Value(QStringLiteral("name"));
    const QString name = after.Value(QStringLiteral("name"));
    for (size_t i = 0; i < after.m_fields.size() && i < before.m_fields.size(); ++i) {
        const TTaskField& was = before.m_fields[i];
        const TTaskField& now = after.m_fields[i];
        // The texts are compared, not the task's values, so a difference that the formatting hides
        // yields no line.
        if (was.value == now.value || skip.contains(now.key))
            continue;
        // The keys select the wording because labels and values are translated; for the same
        // reason the direction of "done" comes from m_done, not from its yes or no.
        if (now.key == QLatin1String("name"))
            lines << Tr("Renamed task '%1' to '%2'.").arg(oldName, name);
        else if (now.key == QLatin1String("done"))
            lines << (after.m_done ? Tr("Completed task '%1'.") : Tr("Reopened task '%1'.")).arg(name);
        else if (now.key == QLatin1String("note"))
            lines << Tr("Changed the note of task '%1'.").arg(name);
        else
            lines << Tr("Changed the %1 of task '%2' from %3 to %4.")
                         .arg(now.label.toLower(), name, Quoted(was.value), Quoted(now.value));
        // A value that ends a sentence of its own (a rule's description) ends this one too.
        if (lines.last().endsWith(QLatin1String("..")))
            lines.last().chop(1);
    }
    return lines;
}
