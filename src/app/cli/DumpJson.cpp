/*
 * Writes a loaded database as one JSON object by walking the kernel's collections in their own
 * order and sending each item straight to a shared TJsonWriter. WriteDatabase opens the outer
 * object and calls the helpers in turn. The order of calls is the structure of the output: a Key
 * must be followed by exactly one value, and each Begin needs its End. Some helpers write a key
 * with its value, others a bare object for which the caller has prepared the place, and the two
 * named for fields add keys to an object already open. Coded values are written as numbers, and
 * absent references as null.
 */
#include "cli/DumpJson.h"

#include "base/TextLines.h"
#include "cli/JsonWriter.h"
#include "document/TMFacade.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/FormatVersion.h"
#include "kernel/ITMResource.h"
#include "kernel/TMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/ColumnsLayoutStore.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "recurrence/TMRecurrenceRules.h"

namespace DumpJson {

namespace {

// The members of a set (bit n stands for member n), in ascending order.
void WriteSet(TJsonWriter& json, const char* key, quint32 set, int bits)
{
    // The set 5 (binary 101) gives [0, 2], and 0 gives an empty array. Bits at or above the given
    // count are left out; the count may be at most 32, the width of the shifted value.
    json.Key(key).BeginArray();
    for (int member = 0; member < bits; ++member) {
        if (set & (1u << member))
            json.Integer(member);
    }
    json.EndArray();
}

// Adds the keys that belong to one type of rule to the object WriteRules has open. A rule of a
// type not listed here gets only the common keys, so a new rule type needs a branch of its own.
void WriteRuleFields(TJsonWriter& json, const ITMRecurrenceRule& rule)
{
    if (const auto* hourly = dynamic_cast<const TTMRecurrenceRuleHourly*>(&rule)) {
        json.Key("hours").Integer(hourly->GetHours());
        json.Key("minutes").Integer(hourly->GetMinutes());
    } else if (const auto* daily = dynamic_cast<const TTMRecurrenceRuleDaily*>(&rule)) {
        json.Key("days").Integer(daily->GetDays());
    } else if (const auto* weekly = dynamic_cast<const TTMRecurrenceRuleWeekly*>(&rule)) {
        json.Key("weekly_kind").Integer(weekly->GetWeeklyKind());
        json.Key("weeks").Integer(weekly->GetWeeks());
        // All three sets are written whatever the weekly kind is, so the shape of a weekly rule
        // does not depend on it.
        WriteSet(json, "week_months", weekly->GetWeekMonths(), 16);
        WriteSet(json, "week_days", weekly->GetWeekDays(), 8);
        WriteSet(json, "weeks_of_month", weekly->GetWeeksOfMonth(), 8);
    } else if (const auto* monthly = dynamic_cast<const TTMRecurrenceRuleMonthly*>(&rule)) {
        json.Key("day_of_month").Integer(monthly->GetDayOfMonth());
        WriteSet(json, "monthly_months", monthly->GetMonthlyMonths(), 16);
    } else if (const auto* annually = dynamic_cast<const TTMRecurrenceRuleAnnually*>(&rule)) {
        json.Key("years").Integer(annually->GetYears());
    }
}

void WriteRules(TJsonWriter& json, const ITMRecurrenceRuleList& rules)
{
    json.Key("rules").BeginArray();
    for (int i = 0; i < rules.Count(); ++i) {
        const ITMRecurrenceRule& rule = *rules.Item(i);
        json.BeginObject();
        json.Key("kind").Integer(rule.GetKind());
        json.Key("start").DateTime(rule.GetStartDate());
        // The end kind, count and date are all written as stored, without choosing between them by
        // kind.
        json.Key("end_kind").Integer(rule.GetEndKind());
        json.Key("end_after_count").Integer(rule.GetEndAfterCount());
        json.Key("end_on_date").DateTime(rule.GetEndOnDate());
        WriteRuleFields(json, rule);
        json.EndObject();
    }
    json.EndArray();
}

// Calls itself for the children, so the nesting of the output mirrors the category tree. A
// category without children gets an empty array, which ends the recursion.
void WriteCategory(TJsonWriter& json, const TTMCategory& category)
{
    json.BeginObject();
    json.Key("id").Id(category.Id());
    json.Key("name").String(category.GetName());
    json.Key("image_index").Integer(category.GetImageIndex());
    // An object from number to flag. JSON keys must be strings, hence the conversion of each
    // number; the map yields them in ascending order, so the same states are written in the same
    // order each time.
    json.Key("expanded").BeginObject();
    const QMap<qint32, bool>& states = category.ExpandedStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        // Key is given a bare pointer, so the array that owns the characters is held in a variable
        // while it is used.
        const QByteArray key = QByteArray::number(it.key());
        json.Key(key.constData()).Bool(it.value());
    }
    json.EndObject();
    json.Key("children").BeginArray();
    for (int i = 0; i < category.ChildCount(); ++i)
        WriteCategory(json, *category.ChildCategory(i));
    json.EndArray();
    json.EndObject();
}

// Adds the keys of one type of condition to the object WriteFilter has open. "value" is a
// date-time for a date condition but an integer for a number condition, so a reader has to look at
// "class" first.
void WriteConditionFields(TJsonWriter& json, const TTMFilterItemField& condition)
{
    if (const auto* date = dynamic_cast<const TTMFilterItemField_Date*>(&condition)) {
        json.Key("mode").Integer(date->Mode());
        json.Key("from").DateTime(date->From());
        json.Key("to").DateTime(date->To());
        json.Key("value").DateTime(date->Value());
        json.Key("range").Integer(date->Range());
        json.Key("operator").Integer(date->Operator());
    } else if (const auto* text = dynamic_cast<const TTMFilterItemField_String*>(&condition)) {
        json.Key("text").String(text->Text());
    } else if (const auto* number = dynamic_cast<const TTMFilterItemField_Integer*>(&condition)) {
        json.Key("value").Integer(number->Value());
        json.Key("active").Bool(number->Active());
    } else if (const auto* set = dynamic_cast<const TTMFilterItemField_Array*>(&condition)) {
        json.Key("hide_empty").Bool(set->HideEmpty());
        json.Key("values").BeginArray();
        const QMap<QString, QString>& values = set->Values();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // Each entry is a pair, [key, value], in key order, so the map's keys appear as data
            // and not as JSON member names.
            json.BeginArray();
            json.String(it.key());
            json.String(it.value());
            json.EndArray();
        }
        json.EndArray();
    }
}

// Writes a bare object, which serves both as the value of "working" and as an element of
// "presets".
void WriteFilter(TJsonWriter& json, const TTMFilterItem& filter)
{
    json.BeginObject();
    json.Key("id").Id(filter.Id());
    json.Key("name").String(filter.GetName());
    json.Key("conditions").BeginArray();
    for (int i = 0; i < filter.GetFieldCount(); ++i) {
        const TTMFilterItemField& condition = *filter.GetField(i);
        json.BeginObject();
        // The class name comes before the type's own fields and tells a reader which of them to
        // expect.
        json.Key("class").String(condition.ClassName());
        json.Key("id").Id(condition.Id());
        json.Key("name").String(condition.GetName());
        json.Key("enabled").Bool(condition.GetEnabled());
        json.Key("fixed").Bool(condition.GetFixed());
        WriteConditionFields(json, condition);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

void WriteFilters(TJsonWriter& json, const TTMFilterManager& filters)
{
    json.Key("filter").BeginObject();
    json.Key("manager_id").Id(filters.Id());
    json.Key("manager_name").String(filters.GetName());
    // The key is left waiting for its value, which WriteFilter supplies, so nothing may be written
    // between the two.
    json.Key("working");
    WriteFilter(json, *filters.GetWorkItem());
    json.Key("presets").BeginArray();
    for (int i = 0; i < filters.GetPresetCount(); ++i)
        WriteFilter(json, *filters.GetPreset(i));
    json.EndArray();
    json.EndObject();
}

// The ids written here are the ones that "resource_id" in the assignments refers to.
void WriteResources(TJsonWriter& json, const ITMResourceManager& resources)
{
    json.Key("resources").BeginArray();
    for (int i = 0; i < resources.Count(); ++i) {
        const ITMResource& r = *resources.GetResource(i);
        json.BeginObject();
        json.Key("id").Id(r.Id());
        json.Key("name").String(r.GetName());
        json.Key("email").String(r.GetEMail());
        json.Key("address").String(r.GetAddress());
        json.Key("phone").String(r.GetPhone());
        json.Key("jobtitle").String(r.GetJobtitle());
        json.Key("ftp_file_name").String(r.GetFtpFileName());
        json.Key("department").String(r.GetDepartment());
        json.EndObject();
    }
    json.EndArray();
}

// An assignment links a resource and a task by their ids and does not repeat their data. Either
// side may be absent; its key is then still written, with null, so that all assignments have the
// same keys.
void WriteAssignments(TJsonWriter& json, const ITMAssignmentManager& assignments)
{
    json.Key("assignments").BeginArray();
    for (int i = 0; i < assignments.Count(); ++i) {
        const ITMAssignment& a = *assignments.GetAssignment(i);
        json.BeginObject();
        json.Key("id").Id(a.Id());
        json.Key("resource_id");
        if (a.GetResource())
            json.Id(a.GetResource()->Id());
        else
            json.Null();
        json.Key("task_id");
        if (a.GetTask())
            json.Id(a.GetTask()->Id());
        else
            json.Null();
        json.EndObject();
    }
    json.EndArray();
}

void WriteLayouts(TJsonWriter& json, const TSTColumnListList& layouts)
{
    // The outer object holds two members: the list of layouts, again under the key "layouts", and
    // the active layout of each view kind.
    json.Key("layouts").BeginObject();
    json.Key("layouts").BeginArray();
    for (int i = 0; i < layouts.Count(); ++i) {
        const TSTColumnList& layout = *layouts.Get(i);
        json.BeginObject();
        json.Key("name").String(layout.Name);
        json.Key("view_kind").Integer(layout.ViewKind);
        json.Key("columns").BeginArray();
        for (const TSTColumn& column : layout.Columns) {
            json.BeginObject();
            json.Key("name").String(column.Name);
            json.Key("visible").Bool(column.Visible);
            json.Key("width").Integer(column.Width);
            json.Key("group_index").Integer(column.GroupIndex);
            json.EndObject();
        }
        json.EndArray();
        // The sort lines are joined into a single string, not written as an array.
        json.Key("sort_text").String(TextLines::Join(layout.Sort));
        json.EndObject();
    }
    json.EndArray();
    // The position in this array is the view kind, so a kind without an active layout must write
    // null to keep the later ones in place. With none for kind 0 and "Wide" for kind 1, the array
    // begins [null, "Wide"].
    json.Key("active").BeginArray();
    for (int kind = 0; kind < TSTColumnListList::ViewKinds; ++kind) {
        const TSTColumnList* active = layouts.Active(kind);
        if (active)
            json.String(active->Name);
        else
            json.Null();
    }
    json.EndArray();
    json.EndObject();
}

}  // namespace

// Writes one task as a bare object, so the caller must have prepared the place for it, as an array
// element or after a key. Each key is written for every task, with null for a missing category or
// due date, so a reader need not test whether a key exists.
void WriteTask(TJsonWriter& json, const ITMTask& task)
{
    json.BeginObject();
    json.Key("id").Id(task.Id());
    json.Key("name").String(task.GetName());
    json.Key("category_id");
    if (task.GetCategory())
        json.Id(task.GetCategory()->Id());
    else
        json.Null();
    json.Key("note_plain").String(task.PlainNote());
    json.Key("note_rtf").String(task.RtfNote());
    // Priority and status go through TaskCodes to become plain numbers; the output carries no
    // names for them.
    json.Key("priority").Integer(TaskCodes::ToByte(task.GetPriority()));
    json.Key("status").Integer(TaskCodes::ToByte(task.GetStatus()));
    json.Key("done").Bool(task.GetDone());
    json.Key("complete").Integer(task.GetComplete());
    json.Key("has_due_date").Bool(task.GetHasDueDate());
    json.Key("due_date");
    if (task.GetHasDueDate())
        json.DateTime(task.GetDueDate());
    else
        json.Null();
    // Written even when the task has no due date, so that a date still held behind the cleared
    // flag shows in the output while "due_date" is null.
    json.Key("stored_due_date").DateTime(task.GetStoredDueDate());
    // The reminder's settings are written whether or not it is on, so "reminder_on" has to be read
    // along with them.
    json.Key("reminder_on").Bool(task.GetReminderOn());
    json.Key("reminder_kind").Integer(task.GetReminderKind());
    json.Key("reminder_date").DateTime(task.GetReminderDate());
    json.Key("reminder_time").DateTime(task.GetReminderTime());
    json.Key("reminder_before_value").Integer(task.GetReminderBeforeValue());
    json.Key("reminder_before_unit").Integer(task.GetReminderBeforeUnit());
    json.Key("reminder_datetime").DateTime(task.GetReminderDateTime());
    json.Key("reminder_occurrence").DateTime(task.GetReminderOccurrence());
    json.Key("reminder_sound").String(task.GetReminderSound());
    json.Key("reminder_email").String(task.GetReminderEMail());
    json.Key("reminder_show_message").Bool(task.GetReminderShowMessage());
    json.Key("date_created").DateTime(task.GetDateCreated());
    json.Key("date_opened").DateTime(task.GetDateOpened());
    json.Key("date_completed").DateTime(task.GetDateCompleted());
    json.Key("date_modified").DateTime(task.GetDateModified());
    json.Key("url").String(task.GetURL());
    json.Key("estimated_time").Number(task.GetEstimatedTime());
    json.Key("actual_time").Number(task.GetActualTime());
    json.Key("recurrence_kind").Integer(task.GetRecurrenceKind());
    json.Key("last_recurrence_kind").Integer(task.GetLastRecurrenceKind());
    WriteRules(json, task.RecurrenceRules());
    json.EndObject();
}

// Only reads from the kernel, which must already hold the database to be written. The keys come in
// a fixed order, with the facts about the file ahead of its contents.
void WriteDatabase(TJsonWriter& json, const TTMFacade& kernel)
{
    // A negative version means that no file header was read; the version and the edition are then
    // both null.
    const bool hasHeader = kernel.LoadedVersion() >= 0;
    json.BeginObject();
    json.Key("format_version");
    if (hasHeader)
        json.Integer(kernel.LoadedVersion());
    else
        json.Null();
    // Files before format 7 do not say which edition wrote them.
    json.Key("edition");
    if (kernel.LoadedVersion() >= FormatVersion::FirstSectioned)
        json.Integer(kernel.LoadedEdition());
    else
        json.Null();
    json.Key("password_protected").Bool(kernel.PasswordProtected());

    json.Key("categories").BeginArray();
    // The root only holds the tree together and is not written itself: the array starts with its
    // children.
    const TTMCategory& root = *kernel.Categories()->RootCategory();
    for (int i = 0; i < root.ChildCount(); ++i)
        WriteCategory(json, *root.ChildCategory(i));
    json.EndArray();

    json.Key("tasks").BeginArray();
    // Tasks form one flat list and are not nested in their categories; "category_id" makes the
    // link.
    const TTMTaskManager& tasks = *kernel.Tasks();
    for (int i = 0; i < tasks.Count(); ++i)
        WriteTask(json, *tasks.GetTask(i));
    json.EndArray();

    // These four write their own keys, unlike WriteCategory and WriteTask, so they are called
    // directly inside the outer object with no array opened around them.
    WriteFilters(json, *kernel.FilterManager());
    WriteResources(json, *kernel.ResourceManager());
    WriteAssignments(json, *kernel.AssignmentManager());
    WriteLayouts(json, *kernel.ColumnLayouts());
    json.EndObject();
}

}  // namespace DumpJson
