/*
 * Builds the list of columns the task grid is set up with. Make walks a fixed table, copies each
 * row into a GridColumn and translates its caption, then switches off the two team columns when
 * the edition is not the team one. A hidden plain-text column for the preview rows is appended
 * last. Nothing is kept between calls, so a caller that wants the other note mode calls Make again
 * and gets a complete new list.
 */
#include "views/tasks/TaskGridColumns.h"

#include "base/Edition.h"
#include "views/tasks/TaskColumnIds.h"

#include <QCoreApplication>

namespace TaskGridColumns {

namespace {

// The table fills this struct by position, so a field that is moved or inserted here must be moved
// or inserted in every row too. The alignment comes last because it has a default that rows may
// leave out.
struct TColumnRow {
    int id;
    // Stored layouts find their columns by this name, so its spelling has to stay exactly as it
    // is: a changed letter would cut a saved layout off from the column.
    const char* name;
    // Holds the untranslated source text. QT_TRANSLATE_NOOP merely marks it for the translation
    // tools; the lookup happens in Make.
    const char* caption;
    int valueType;
    GridDisplayKind kind;
    bool visible;
    int width;
    bool sortable;
    bool groupable;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

constexpr Qt::Alignment Centre = Qt::AlignCenter;
// A row's alignment replaces the default as a whole, so the vertical part has to be repeated here;
// AlignCenter already covers both directions.
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr int DoneWidth = 55;
// Two pixels more than the info icon, which is 4 * 16 = 64 wide.
constexpr int InfoWidth = 66;

// These columns keep their place in the list in every edition; Make uses this test to decide
// whether they can be seen.
bool IsTeamColumn(int id)
{
    return id == TaskColumn::Resources || id == TaskColumn::Department;
}

}  // namespace

// Returns the columns in table order with the preview column at the end. Captions are translated
// during the call, so a list made before a language change keeps its old texts.
std::vector<GridColumn> Make(bool noteAsPlainText)
{
    using K = GridDisplayKind;
    // The one thing the parameter changes: the Note column's display kind. Its id, name and width
    // are the same in both modes, which lets a saved layout fit either list.
    const GridDisplayKind noteKind = noteAsPlainText ? K::Memo : K::RichText;
    // clang-format off
    const TColumnRow rows[] = {
        {TaskColumn::Done, "gridTaskViewColumnTasksDone", QT_TRANSLATE_NOOP("TaskGrid", "Done"), QMetaType::Bool, K::CheckBox, true, DoneWidth, true, false, Centre},
        {TaskColumn::Info, "gridTaskViewColumnTaskState", QT_TRANSLATE_NOOP("TaskGrid", "Info"), QMetaType::Int, K::ImageText, true, InfoWidth, true, false},
        {TaskColumn::Name, "gridTaskViewColumnTasksName", QT_TRANSLATE_NOOP("TaskGrid", "Name"), QMetaType::QString, K::Text, true, 240, true, true},
        {TaskColumn::Priority, "gridTaskViewColumnTasksPriority", QT_TRANSLATE_NOOP("TaskGrid", "Priority"), QMetaType::Int, K::ImageText, true, 90, true, true},
        {TaskColumn::DueDateTime, "gridTaskViewColumnTasksdue_date", QT_TRANSLATE_NOOP("TaskGrid", "Due Date&Time"), QMetaType::QDateTime, K::DateTime, true, 160, true, true},
        {TaskColumn::DueDate, "gridTaskViewColumnTasksDueDateShort", QT_TRANSLATE_NOOP("TaskGrid", "Due Date"), QMetaType::QDateTime, K::DateTime, false, 90, true, true},
        {TaskColumn::DaysLeft, "gridTaskViewColumnTasksLeftDaysShort", QT_TRANSLATE_NOOP("TaskGrid", "Days Left"), QMetaType::Int, K::Number, false, 70, true, true, Right},
        {TaskColumn::TimeLeft, "gridTaskViewColumnTaskLeftTime", QT_TRANSLATE_NOOP("TaskGrid", "Time Left"), QMetaType::Double, K::Number, true, 110, true, true, Right},
        {TaskColumn::Status, "gridTaskViewColumnTaskStatus", QT_TRANSLATE_NOOP("TaskGrid", "Status"), QMetaType::Int, K::ImageText, true, 100, true, true},
        {TaskColumn::Complete, "gridTaskViewColumnTaskComplete", QT_TRANSLATE_NOOP("TaskGrid", "Complete"), QMetaType::Int, K::ProgressBar, true, 80, true, false},
        {TaskColumn::ReminderTime, "gridTaskViewColumnTasksReminderTime", QT_TRANSLATE_NOOP("TaskGrid", "Reminder Time"), QMetaType::QDateTime, K::DateTime, false, 130, true, true},
        {TaskColumn::Note, "gridTaskViewColumnTasksdescription", QT_TRANSLATE_NOOP("TaskGrid", "Note"), QMetaType::QString, noteKind, false, 200, false, true},
        {TaskColumn::Category, "gridTaskViewColumnTaskGroupImage", QT_TRANSLATE_NOOP("TaskGrid", "Category"), QMetaType::QString, K::ImageText, true, 130, true, true},
        {TaskColumn::Hyperlink, "gridTaskViewColumnTaskFileURL", QT_TRANSLATE_NOOP("TaskGrid", "Hyperlink"), QMetaType::QString, K::Hyperlink, true, 120, true, true},
        {TaskColumn::DateCreated, "gridTaskViewColumnTaskDateCreated", QT_TRANSLATE_NOOP("TaskGrid", "Date Created"), QMetaType::QDateTime, K::DateTime, false, 130, true, true},
        {TaskColumn::DateOpened, "gridTaskViewColumnTaskDateOpened", QT_TRANSLATE_NOOP("TaskGrid", "Date Opened"), QMetaType::QDateTime, K::DateTime, false, 130, true, true},
        {TaskColumn::DateCompleted, "gridTaskViewColumnTaskDateComplleted", QT_TRANSLATE_NOOP("TaskGrid", "Date Completed"), QMetaType::QDateTime, K::DateTime, false, 130, true, true},
        {TaskColumn::DateModified, "gridTaskViewColumnTaskDateLastModified", QT_TRANSLATE_NOOP("TaskGrid", "Date Last Modified"), QMetaType::QDateTime, K::DateTime, true, 130, true, true},
        {TaskColumn::Resources, "gridTaskViewColumnTaskResources", QT_TRANSLATE_NOOP("TaskGrid", "Resources"), QMetaType::QString, K::Text, true, 140, true, true},
        {TaskColumn::Department, "gridTaskViewColumnTaskResourcesDepartment", QT_TRANSLATE_NOOP("TaskGrid", "Department"), QMetaType::QString, K::Text, true, 120, true, true},
        {TaskColumn::EstimatedTime, "gridTaskViewColumnTaskEstimatedTime", QT_TRANSLATE_NOOP("TaskGrid", "Estimated Time"), QMetaType::Double, K::Number, true, 110, true, true, Right},
        {TaskColumn::ActualTime, "gridTaskViewColumnTaskActualTime", QT_TRANSLATE_NOOP("TaskGrid", "Actual Time"), QMetaType::Double, K::Number, false, 110, true, true, Right},
    };
    // clang-format on
    const bool team = IsTeamEdition();
    std::vector<GridColumn> columns;
    for (const TColumnRow& row : rows) {
        GridColumn column;
        column.id = row.id;
        column.name = QString::fromLatin1(row.name);
        // The context must be the same "TaskGrid" the table's macros use. With another context the
        // lookup finds nothing and returns the source text.
        column.caption = QCoreApplication::translate("TaskGrid", row.caption);
        column.valueType = row.valueType;
        column.kind = row.kind;
        column.visible = row.visible;
        column.width = row.width;
        column.sortable = row.sortable;
        column.groupable = row.groupable;
        column.alignment = row.alignment;
        // The column is switched off rather than left out, so its id and name still exist.
        // Resources, for example, has visible, sortable and groupable set in the table; outside
        // the team edition all three become false while its width of 140 stays.
        if (IsTeamColumn(row.id) && !team) {
            column.visible = false;
            column.hiddenFromCustomization = true;
            column.sortable = false;
            column.groupable = false;
        }
        columns.push_back(column);
    }
    // Not a table row, because it is hidden in every edition and mode. Value type, width and
    // alignment keep the defaults of GridColumn.
    GridColumn preview;
    // This id must differ from the ids in the table, since the grid is told by id which column
    // feeds the preview.
    preview.id = NotePreview;
    preview.name = QStringLiteral("gridTaskViewColumnNotePreview");
    preview.caption = QCoreApplication::translate("TaskGrid", "Note");
    // Plain text whatever noteAsPlainText says; in rich text mode the preview rows read this
    // column instead of Note.
    preview.kind = GridDisplayKind::Memo;
    preview.visible = false;
    // It has the same caption as the Note column, so offering it for customisation would show the
    // user two entries called "Note".
    preview.hiddenFromCustomization = true;
    preview.sortable = false;
    preview.groupable = false;
    columns.push_back(preview);
    return columns;
}

}  // namespace TaskGridColumns
