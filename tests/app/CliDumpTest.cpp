// `tarvo dump` of database files of older formats, built byte by byte from the
// file layout, compared with the JSON the README documents, written out here
// by hand. Fields a format did not store yet take the values a new task has at
// the moment of loading (TARVO_NOW), and the dump never rewrites the file.
#include "CliTestSupport.h"

#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/FixtureBuilder.h"

using cli_test::CliTest;
using cli_test::TRun;
using namespace fixture;

namespace {

constexpr auto Id = &SampleId;

Rule MakeRule(qint32 kind, double start, qint32 a = 1, qint32 b = 0)
{
    Rule rule{kind, start};
    rule.a = a;
    rule.b = b;
    return rule;
}

// One database with something in every section; each format keeps what it can.
Database Sample()
{
    Database db;
    Category alpha{Id(1), QStringLiteral("Alpha"), 1, {{0, true}, {1, false}}, {}};
    alpha.children = {Category{Id(2), QStringLiteral("Beta"), 0, {}, {}}};
    db.categories = {alpha, Category{Id(4), QStringLiteral("Delta"), 2, {}, {}}};

    Task report;
    report.id = Id(11);
    report.name = QStringLiteral("Write report");
    report.note = QStringLiteral("line one\r\nline two\r\n");
    report.rtf = QStringLiteral("{\\rtf1 line one}\r\n");
    report.categoryId = Id(2);
    report.priority = 3;
    report.hasDue = true;
    report.due = report.storedDue = 45432.625;
    report.reminderOn = true;
    report.reminderDate = 45430.0;
    report.reminderTime = 0.375;
    report.reminderKind = 0;
    report.beforeValue = 2;
    report.beforeUnit = 1;
    report.reminderOccurrence = 45300.0;
    report.reminderDateTime = 45430.375;
    report.sound = QStringLiteral("/sounds/ding.wav");
    report.email = QStringLiteral("ann@example.org");
    report.showMessage = false;
    report.complete = 40;
    report.status = 1;
    report.url = QStringLiteral("https://example.org/report");
    Rule daily = MakeRule(1, 45311.375, 3);
    daily.endKind = 1;
    daily.endAfterCount = 4;
    Rule weekly = MakeRule(2, 45312.5, 3, 1);
    weekly.months = 0x0006;  // January, February
    weekly.days = 0x22;      // Monday, Friday
    weekly.weeks = 0x22;     // 1st, Last
    Rule monthly = MakeRule(3, 45313.0, 31);
    monthly.months = 0x1000;  // December
    monthly.endKind = 2;
    monthly.endOnDate = 45700.999;
    report.rules = {MakeRule(0, 45310.25, 2, 30), daily, weekly, monthly, MakeRule(4, 45314.0, 2),
                    MakeRule(5, 45432.625)};
    report.lastRecurrenceKind = 2;
    report.estimated = 2.5;
    report.actual = 0.25;

    Task standup;  // repeats every other day from formats with rules on
    standup.id = Id(12);
    standup.name = QStringLiteral("Stand-up");
    standup.categoryId = Id(4);
    standup.hasDue = true;
    standup.due = 45310.25;
    standup.storedDue = 45300.0;
    standup.rules = {MakeRule(0, 45310.25), MakeRule(1, 45310.25, 2), MakeRule(2, 45310.25, 0, 1),
                     MakeRule(3, 45310.25),  MakeRule(4, 45310.25),    MakeRule(5, 45310.25)};
    standup.recurrenceKind = standup.lastRecurrenceKind = 1;

    Task orphan;  // done, and its category is not in the file
    orphan.id = Id(13);
    orphan.name = QStringLiteral("Orphan");
    orphan.categoryId = Id(99);
    orphan.priority = 0;
    orphan.done = true;
    orphan.status = 5;
    orphan.complete = 100;
    orphan.due = orphan.storedDue = 45402.0;
    orphan.rules = {MakeRule(0, 45402.0), MakeRule(1, 45402.0), MakeRule(2, 45402.0, 0, 1),
                    MakeRule(3, 45402.0), MakeRule(4, 45402.0), MakeRule(5, 45402.0)};
    db.tasks = {report, standup, orphan};

    AddSampleFiltersResourcesAndLayouts(db);
    db.assignments = {Assignment{Id(41), Id(31), Id(11)}, Assignment{Id(43), Id(32), Id(98)}};
    return db;
}

// Objects match key for key, arrays element for element; the expected text
// "<any-id>" stands for any item id (ids the program makes up at random).
::testing::AssertionResult Matches(const QJsonValue& expected, const QJsonValue& actual, const QString& where)
{
    if (expected.isString() && expected.toString() == QLatin1String("<any-id>")) {
        if (actual.isString() && cli_test::IdPattern().match(actual.toString()).hasMatch())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << where.toStdString() << ": expected an id";
    }
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject(), a = actual.toObject();
        if (e.keys() != a.keys()) {
            return ::testing::AssertionFailure() << where.toStdString() << ": keys "
                                                 << a.keys().join(QLatin1Char(',')).toStdString() << " instead of "
                                                 << e.keys().join(QLatin1Char(',')).toStdString();
        }
        for (const QString& key : e.keys()) {
            auto result = Matches(e.value(key), a.value(key), where + QLatin1Char('.') + key);
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }
    if (expected.isArray() && actual.isArray()) {
        const QJsonArray e = expected.toArray(), a = actual.toArray();
        if (e.size() != a.size())
            return ::testing::AssertionFailure() << where.toStdString() << ": " << a.size() << " elements instead of "
                                                 << e.size();
        for (qsizetype i = 0; i < e.size(); ++i) {
            auto result = Matches(e.at(i), a.at(i), where + QStringLiteral("[%1]").arg(i));
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << where.toStdString() << ": "
           << QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact).toStdString() << " instead of "
           << QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact).toStdString();
}

QJsonValue Parse(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " at " << error.offset;
    return doc.object();
}

// Format 19: filters and presets are stored, but not yet the "hide empty"
// flag of set conditions (false) nor the expanded states of categories.
const char* const kVersion19 = R"({
  "format_version": 19, "edition": 1, "password_protected": false,
  "categories": [
    {"id": "{A0000000-0000-0000-0000-000000000001}", "name": "Alpha", "image_index": 1, "expanded": {}, "children": [
      {"id": "{A0000000-0000-0000-0000-000000000002}", "name": "Beta", "image_index": 0, "expanded": {}, "children": []}]},
    {"id": "{A0000000-0000-0000-0000-000000000004}", "name": "Delta", "image_index": 2, "expanded": {}, "children": []}
  ],
  "tasks": [
    {"id": "{A0000000-0000-0000-0000-000000000011}", "name": "Write report",
     "category_id": "{A0000000-0000-0000-0000-000000000002}",
     "note_plain": "line one\r\nline two\r\n", "note_rtf": "{\\rtf1 line one}\r\n",
     "priority": 3, "status": 1, "done": false, "complete": 40,
     "has_due_date": true, "due_date": "2024-05-20T15:00:00.000", "stored_due_date": "2024-05-20T15:00:00.000",
     "reminder_on": true, "reminder_kind": 0, "reminder_date": "2024-05-18T00:00:00.000",
     "reminder_time": "1899-12-30T09:00:00.000", "reminder_before_value": 2, "reminder_before_unit": 1,
     "reminder_datetime": "2024-05-18T09:00:00.000", "reminder_occurrence": "2024-01-09T00:00:00.000",
     "reminder_sound": "/sounds/ding.wav", "reminder_email": "ann@example.org", "reminder_show_message": false,
     "date_created": "2024-01-09T06:00:00.000", "date_opened": "2024-01-09T12:00:00.000",
     "date_completed": "2024-01-10T00:00:00.000", "date_modified": "2024-01-11T18:00:00.000",
     "url": "https://example.org/report", "estimated_time": 2.5, "actual_time": 0.25,
     "recurrence_kind": 5, "last_recurrence_kind": 2,
     "rules": [
       {"kind": 0, "start": "2024-01-19T06:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "hours": 2, "minutes": 30},
       {"kind": 1, "start": "2024-01-20T09:00:00.000", "end_kind": 1, "end_after_count": 4,
        "end_on_date": "2023-03-15T00:00:00.000", "days": 3},
       {"kind": 2, "start": "2024-01-21T12:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "weekly_kind": 3, "weeks": 1,
        "week_months": [1, 2], "week_days": [1, 5], "weeks_of_month": [1, 5]},
       {"kind": 3, "start": "2024-01-22T00:00:00.000", "end_kind": 2, "end_after_count": 10,
        "end_on_date": "2025-02-12T23:58:33.600", "day_of_month": 31, "monthly_months": [12]},
       {"kind": 4, "start": "2024-01-23T00:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "years": 2},
       {"kind": 5, "start": "2024-05-20T15:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000"}]},
    {"id": "{A0000000-0000-0000-0000-000000000012}", "name": "Stand-up",
     "category_id": "{A0000000-0000-0000-0000-000000000004}", "note_plain": "", "note_rtf": "",
     "priority": 2, "status": 0, "done": false, "complete": 0,
     "has_due_date": true, "due_date": "2024-01-19T06:00:00.000", "stored_due_date": "2024-01-09T00:00:00.000",
     "reminder_on": false, "reminder_kind": 0, "reminder_date": "2024-04-18T00:00:00.000",
     "reminder_time": "1899-12-30T12:00:00.000", "reminder_before_value": 1, "reminder_before_unit": 0,
     "reminder_datetime": "1899-12-30T00:00:00.000", "reminder_occurrence": "2024-01-09T00:00:00.000",
     "reminder_sound": "", "reminder_email": "", "reminder_show_message": true,
     "date_created": "2024-01-09T06:00:00.000", "date_opened": "2024-01-09T12:00:00.000",
     "date_completed": "2024-01-10T00:00:00.000", "date_modified": "2024-01-11T18:00:00.000",
     "url": "", "estimated_time": 0, "actual_time": 0, "recurrence_kind": 1, "last_recurrence_kind": 1,
     "rules": [
       {"kind": 0, "start": "2024-01-19T06:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "hours": 1, "minutes": 0},
       {"kind": 1, "start": "2024-01-19T06:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "days": 2},
       {"kind": 2, "start": "2024-01-19T06:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "weekly_kind": 0, "weeks": 1,
        "week_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], "week_days": [1, 2, 3, 4, 5, 6, 7],
        "weeks_of_month": [1, 2, 3, 4, 5]},
       {"kind": 3, "start": "2024-01-19T06:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "day_of_month": 1,
        "monthly_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]},
       {"kind": 4, "start": "2024-01-19T06:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "years": 1},
       {"kind": 5, "start": "2024-01-19T06:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000"}]},
    {"id": "{A0000000-0000-0000-0000-000000000013}", "name": "Orphan", "category_id": null,
     "note_plain": "", "note_rtf": "", "priority": 0, "status": 5, "done": true, "complete": 100,
     "has_due_date": false, "due_date": null, "stored_due_date": "2024-04-20T00:00:00.000",
     "reminder_on": false, "reminder_kind": 0, "reminder_date": "2024-04-18T00:00:00.000",
     "reminder_time": "1899-12-30T12:00:00.000", "reminder_before_value": 1, "reminder_before_unit": 0,
     "reminder_datetime": "1899-12-30T00:00:00.000", "reminder_occurrence": "2024-01-09T00:00:00.000",
     "reminder_sound": "", "reminder_email": "", "reminder_show_message": true,
     "date_created": "2024-01-09T06:00:00.000", "date_opened": "2024-01-09T12:00:00.000",
     "date_completed": "2024-01-10T00:00:00.000", "date_modified": "2024-01-11T18:00:00.000",
     "url": "", "estimated_time": 0, "actual_time": 0, "recurrence_kind": 5, "last_recurrence_kind": 5,
     "rules": [
       {"kind": 0, "start": "2024-04-20T00:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "hours": 1, "minutes": 0},
       {"kind": 1, "start": "2024-04-20T00:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "days": 1},
       {"kind": 2, "start": "2024-04-20T00:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "weekly_kind": 0, "weeks": 1,
        "week_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], "week_days": [1, 2, 3, 4, 5, 6, 7],
        "weeks_of_month": [1, 2, 3, 4, 5]},
       {"kind": 3, "start": "2024-04-20T00:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "day_of_month": 1,
        "monthly_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]},
       {"kind": 4, "start": "2024-04-20T00:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000", "years": 1},
       {"kind": 5, "start": "2024-04-20T00:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2023-03-15T00:00:00.000"}]}
  ],
  "filter": {
    "manager_id": "{A0000000-0000-0000-0000-000000000020}", "manager_name": "Filters",
    "working": {"id": "{A0000000-0000-0000-0000-000000000023}", "name": "WorkItem", "conditions": [
      {"class": "TTMFilterItemField_Array", "id": "{A0000000-0000-0000-0000-000000000021}", "name": "FCategory",
       "enabled": true, "fixed": true, "hide_empty": false,
       "values": [["{A0000000-0000-0000-0000-000000000001}", "Alpha"]]},
      {"class": "TTMFilterItemField_String", "id": "{A0000000-0000-0000-0000-000000000022}", "name": "FTaskName",
       "enabled": true, "fixed": false, "text": "rep"}]},
    "presets": [
      {"id": "{A0000000-0000-0000-0000-000000000027}", "name": "Urgent work", "conditions": [
        {"class": "TTMFilterItemField_Array", "id": "{A0000000-0000-0000-0000-000000000024}", "name": "FPriority",
         "enabled": true, "fixed": false, "hide_empty": false, "values": [["3", "High"], ["4", "Highest"]]},
        {"class": "TTMFilterItemField_Date", "id": "{A0000000-0000-0000-0000-000000000025}", "name": "FDueDate",
         "enabled": true, "fixed": false, "mode": 3, "from": "2024-04-18T00:00:00.000",
         "to": "2024-05-18T00:00:00.000", "value": "2024-04-28T00:00:00.000", "range": 6, "operator": 4},
        {"class": "TTMFilterItemField_Integer", "id": "{A0000000-0000-0000-0000-000000000026}", "name": "FDone",
         "enabled": false, "fixed": false, "value": 2, "active": true}]}]
  },
  "resources": [
    {"id": "{A0000000-0000-0000-0000-000000000031}", "name": "Ann", "email": "ann@example.org",
     "address": "1 Main St", "phone": "555-1", "jobtitle": "Editor", "ftp_file_name": "ann", "department": "Press"},
    {"id": "{A0000000-0000-0000-0000-000000000032}", "name": "Bob", "email": "", "address": "", "phone": "",
     "jobtitle": "", "ftp_file_name": "", "department": ""}
  ],
  "assignments": [
    {"id": "{A0000000-0000-0000-0000-000000000041}", "resource_id": "{A0000000-0000-0000-0000-000000000031}",
     "task_id": "{A0000000-0000-0000-0000-000000000011}"},
    {"id": "{A0000000-0000-0000-0000-000000000043}", "resource_id": "{A0000000-0000-0000-0000-000000000032}",
     "task_id": null}
  ],
  "layouts": {
    "layouts": [
      {"name": "Default", "view_kind": 0, "columns": [
        {"name": "colName", "visible": true, "width": 220, "group_index": -1},
        {"name": "colDue", "visible": false, "width": 90, "group_index": 0}], "sort_text": "0=1\r\n1=0\r\n"},
      {"name": "People", "view_kind": 1, "columns": [
        {"name": "colResName", "visible": true, "width": 150, "group_index": -1}], "sort_text": ""}],
    "active": ["Default", "People"]
  }
})";

// Format 11: no recurrence rules, reminder kinds, stored due date, rich note,
// effort, nor filters. Tasks keep the six rules of a new task (all starting at
// TARVO_NOW, the Once rule at the due date); the rich note is the plain one;
// the filter model is the empty one of a new kernel, whose ids are random.
const char* const kVersion11 = R"({
  "format_version": 11, "edition": 1, "password_protected": false,
  "categories": [
    {"id": "{A0000000-0000-0000-0000-000000000001}", "name": "Alpha", "image_index": 1, "expanded": {}, "children": [
      {"id": "{A0000000-0000-0000-0000-000000000002}", "name": "Beta", "image_index": 0, "expanded": {}, "children": []}]},
    {"id": "{A0000000-0000-0000-0000-000000000004}", "name": "Delta", "image_index": 2, "expanded": {}, "children": []}
  ],
  "tasks": [
    {"id": "{A0000000-0000-0000-0000-000000000011}", "name": "Write report",
     "category_id": "{A0000000-0000-0000-0000-000000000002}",
     "note_plain": "line one\r\nline two\r\n", "note_rtf": "line one\r\nline two\r\n",
     "priority": 3, "status": 1, "done": false, "complete": 40,
     "has_due_date": true, "due_date": "2024-05-20T15:00:00.000", "stored_due_date": "2024-05-20T15:00:00.000",
     "reminder_on": true, "reminder_kind": 0, "reminder_date": "2024-05-18T00:00:00.000",
     "reminder_time": "1899-12-30T09:00:00.000", "reminder_before_value": 1, "reminder_before_unit": 0,
     "reminder_datetime": "1899-12-30T00:00:00.000", "reminder_occurrence": "2024-05-15T10:30:00.000",
     "reminder_sound": "/sounds/ding.wav", "reminder_email": "ann@example.org", "reminder_show_message": false,
     "date_created": "2024-01-09T06:00:00.000", "date_opened": "2024-01-09T12:00:00.000",
     "date_completed": "2024-01-10T00:00:00.000", "date_modified": "2024-01-11T18:00:00.000",
     "url": "https://example.org/report", "estimated_time": 0, "actual_time": 0,
     "recurrence_kind": 5, "last_recurrence_kind": 5,
     "rules": [
       {"kind": 0, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "hours": 1, "minutes": 0},
       {"kind": 1, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "days": 1},
       {"kind": 2, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "weekly_kind": 0, "weeks": 1,
        "week_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], "week_days": [1, 2, 3, 4, 5, 6, 7],
        "weeks_of_month": [1, 2, 3, 4, 5]},
       {"kind": 3, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "day_of_month": 1,
        "monthly_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]},
       {"kind": 4, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "years": 1},
       {"kind": 5, "start": "2024-05-20T15:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000"}]},
    {"id": "{A0000000-0000-0000-0000-000000000012}", "name": "Stand-up",
     "category_id": "{A0000000-0000-0000-0000-000000000004}", "note_plain": "", "note_rtf": "",
     "priority": 2, "status": 0, "done": false, "complete": 0,
     "has_due_date": true, "due_date": "2024-01-19T06:00:00.000", "stored_due_date": "2024-01-19T06:00:00.000",
     "reminder_on": false, "reminder_kind": 0, "reminder_date": "2024-04-18T00:00:00.000",
     "reminder_time": "1899-12-30T12:00:00.000", "reminder_before_value": 1, "reminder_before_unit": 0,
     "reminder_datetime": "1899-12-30T00:00:00.000", "reminder_occurrence": "2024-05-15T10:30:00.000",
     "reminder_sound": "", "reminder_email": "", "reminder_show_message": true,
     "date_created": "2024-01-09T06:00:00.000", "date_opened": "2024-01-09T12:00:00.000",
     "date_completed": "2024-01-10T00:00:00.000", "date_modified": "2024-01-11T18:00:00.000",
     "url": "", "estimated_time": 0, "actual_time": 0, "recurrence_kind": 5, "last_recurrence_kind": 5,
     "rules": [
       {"kind": 0, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "hours": 1, "minutes": 0},
       {"kind": 1, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "days": 1},
       {"kind": 2, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "weekly_kind": 0, "weeks": 1,
        "week_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], "week_days": [1, 2, 3, 4, 5, 6, 7],
        "weeks_of_month": [1, 2, 3, 4, 5]},
       {"kind": 3, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "day_of_month": 1,
        "monthly_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]},
       {"kind": 4, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "years": 1},
       {"kind": 5, "start": "2024-01-19T06:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000"}]},
    {"id": "{A0000000-0000-0000-0000-000000000013}", "name": "Orphan", "category_id": null,
     "note_plain": "", "note_rtf": "", "priority": 0, "status": 5, "done": true, "complete": 100,
     "has_due_date": false, "due_date": null, "stored_due_date": "2024-04-20T00:00:00.000",
     "reminder_on": false, "reminder_kind": 0, "reminder_date": "2024-04-18T00:00:00.000",
     "reminder_time": "1899-12-30T12:00:00.000", "reminder_before_value": 1, "reminder_before_unit": 0,
     "reminder_datetime": "1899-12-30T00:00:00.000", "reminder_occurrence": "2024-05-15T10:30:00.000",
     "reminder_sound": "", "reminder_email": "", "reminder_show_message": true,
     "date_created": "2024-01-09T06:00:00.000", "date_opened": "2024-01-09T12:00:00.000",
     "date_completed": "2024-01-10T00:00:00.000", "date_modified": "2024-01-11T18:00:00.000",
     "url": "", "estimated_time": 0, "actual_time": 0, "recurrence_kind": 5, "last_recurrence_kind": 5,
     "rules": [
       {"kind": 0, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "hours": 1, "minutes": 0},
       {"kind": 1, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "days": 1},
       {"kind": 2, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "weekly_kind": 0, "weeks": 1,
        "week_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], "week_days": [1, 2, 3, 4, 5, 6, 7],
        "weeks_of_month": [1, 2, 3, 4, 5]},
       {"kind": 3, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "day_of_month": 1,
        "monthly_months": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]},
       {"kind": 4, "start": "2024-05-15T10:30:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000", "years": 1},
       {"kind": 5, "start": "2024-04-20T00:00:00.000", "end_kind": 0, "end_after_count": 10,
        "end_on_date": "2024-05-15T10:30:00.000"}]}
  ],
  "filter": {
    "manager_id": "<any-id>", "manager_name": "",
    "working": {"id": "<any-id>", "name": "WorkItem", "conditions": [
      {"class": "TTMFilterItemField_Array", "id": "<any-id>", "name": "FCategory",
       "enabled": true, "fixed": true, "hide_empty": false, "values": []}]},
    "presets": []
  },
  "resources": [
    {"id": "{A0000000-0000-0000-0000-000000000031}", "name": "Ann", "email": "ann@example.org",
     "address": "1 Main St", "phone": "555-1", "jobtitle": "Editor", "ftp_file_name": "ann", "department": "Press"},
    {"id": "{A0000000-0000-0000-0000-000000000032}", "name": "Bob", "email": "", "address": "", "phone": "",
     "jobtitle": "", "ftp_file_name": "", "department": ""}
  ],
  "assignments": [
    {"id": "{A0000000-0000-0000-0000-000000000041}", "resource_id": "{A0000000-0000-0000-0000-000000000031}",
     "task_id": "{A0000000-0000-0000-0000-000000000011}"},
    {"id": "{A0000000-0000-0000-0000-000000000043}", "resource_id": "{A0000000-0000-0000-0000-000000000032}",
     "task_id": null}
  ],
  "layouts": {
    "layouts": [
      {"name": "Default", "view_kind": 0, "columns": [
        {"name": "colName", "visible": true, "width": 220, "group_index": -1},
        {"name": "colDue", "visible": false, "width": 90, "group_index": 0}], "sort_text": "0=1\r\n1=0\r\n"},
      {"name": "People", "view_kind": 1, "columns": [
        {"name": "colResName", "visible": true, "width": 150, "group_index": -1}], "sort_text": ""}],
    "active": ["Default", "People"]
  }
})";

}  // namespace

TEST_F(CliTest, DumpOfOlderFormatsMatchesTheDocumentedJson)
{
    struct Case {
        int version;
        const char* expected;
    };
    const Case cases[] = {{19, kVersion19}, {11, kVersion11}};
    for (const Case& c : cases) {
        const QString path = FilePath(QStringLiteral("v%1.tvdb").arg(c.version));
        const QByteArray bytes = Write(Sample(), c.version);
        ASSERT_TRUE(WriteBytes(path, bytes));
        const TRun run = Run({QStringLiteral("dump"), path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonDocument actual = QJsonDocument::fromJson(run.out.toUtf8());
        EXPECT_TRUE(Matches(Parse(c.expected), actual.object(), QStringLiteral("v%1").arg(c.version)));
        // Read only: not upgraded, not touched.
        EXPECT_EQ(Bytes(path), bytes);
    }
}

TEST_F(CliTest, DumpWritesTheKeysInTheDocumentedOrder)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("Say \"hi\"\tthen\\leave")});
    const TRun run = Run({QStringLiteral("dump"), path});
    const QStringList topLevel = {QStringLiteral("format_version"), QStringLiteral("edition"),
                                  QStringLiteral("password_protected"), QStringLiteral("categories"),
                                  QStringLiteral("tasks"), QStringLiteral("filter"), QStringLiteral("resources"),
                                  QStringLiteral("assignments"), QStringLiteral("layouts")};
    qsizetype at = 0;
    for (const QString& key : topLevel) {
        const qsizetype next = run.out.indexOf(QStringLiteral("\n  \"%1\": ").arg(key));
        EXPECT_GT(next, at) << key.toStdString();
        at = next;
    }
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"name\": \"Say \\\"hi\\\"\\tthen\\\\leave\"")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("}\n")));
}

TEST_F(CliTest, DumpSplitsDayCountsAsTheProgramDecodesThem)
{
    const QString path = FilePath(QStringLiteral("dates.tvdb"));
    QString id;
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMTask* task = k.Tasks()->NewTask();
        task->SetName(QStringLiteral("Dates"));
        id = task->GetIdText();
        task->SetReminderTime(0.9999999999);  // rounds to the next midnight
        task->SetReminderDate(-1.25);         // before the zero day: 06:00 of the day before
        task->SetEstimatedTime(0.1);
        task->SetDateCreated(2958465.5);      // 9999-12-31 12:00
        task->SetDateOpened(1e300);           // names no day: only a damaged file holds such a value
        task->SetDateCompleted(-693593.0);    // 0001-01-01
        task->SetDateModified(45351.0);       // 29 February 2024
    });
    const QJsonObject task = TaskOf(Dump(path), id);
    EXPECT_EQ(task.value(QStringLiteral("reminder_time")).toString(), QStringLiteral("1899-12-31T00:00:00.000"));
    EXPECT_EQ(task.value(QStringLiteral("reminder_date")).toString(), QStringLiteral("1899-12-29T06:00:00.000"));
    EXPECT_EQ(task.value(QStringLiteral("estimated_time")).toDouble(), 0.1);
    EXPECT_EQ(task.value(QStringLiteral("date_created")).toString(), QStringLiteral("9999-12-31T12:00:00.000"));
    EXPECT_TRUE(task.value(QStringLiteral("date_opened")).isNull());
    EXPECT_EQ(task.value(QStringLiteral("date_completed")).toString(), QStringLiteral("0001-01-01T00:00:00.000"));
    EXPECT_EQ(task.value(QStringLiteral("date_modified")).toString(), QStringLiteral("2024-02-29T00:00:00.000"));
}
