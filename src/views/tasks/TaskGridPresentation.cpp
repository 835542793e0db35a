/*
 * Decides how tasks look in the table grid. Install sets the columns, the hooks and the footer
 * sums; from then on the grid calls DisplayText, CellStyle and SummaryText for what it shows.
 * ApplySettings changes the note mode, row height and strike-out later on, and rebuilds the
 * columns only when the note mode differs. The hooks hold a pointer to this object, so the grid
 * must not call them after it is gone.
 */
#include "views/tasks/TaskGridPresentation.h"

#include "base/DateTexts.h"
#include "base/DateTime.h"
#include "base/FormatDuration.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TaskCodes.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TMTaskDataSource.h"
#include "views/tasks/TaskColumnIds.h"
#include "views/tasks/TaskGridColumns.h"
#include "views/tasks/TaskGridIcons.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const QColor OverdueColour(0xd0, 0x1f, 0x2e);

// Reads the column without a test; DisplayText has returned by then if there is none.
QString GroupPrefix(const GridCellContext& cell)
{
    return cell.column->caption + QLatin1String(": ");
}

// Date and time are formatted separately and joined with a space, so the date matches the one in
// the date-only column.
QString ShortDateTime(const QDateTime& value)
{
    const TDateTime x = DateUtil::FromQDateTime(value);
    return DateTexts::ShortDate(x) + QLatin1Char(' ')
        + DateTexts::Locale().toString(value.time(), QLocale::ShortFormat);
}

// Time Left is not among these, although it is shown as a duration as well: its summaries get no
// text from SummaryText.
bool IsDurationColumn(int id)
{
    return id == TaskColumn::EstimatedTime || id == TaskColumn::ActualTime;
}

// The date columns shown with date and time on data rows.
bool ShowsDateAndTime(int id)
{
    return id == TaskColumn::DueDateTime || id == TaskColumn::DateCreated || id == TaskColumn::DateOpened
        || id == TaskColumn::DateCompleted || id == TaskColumn::DateModified || id == TaskColumn::ReminderTime;
}

}  // namespace

// Keeps the pointers without owning them. The category manager may be null, and category cells
// then have no name to show; the grid and the source must be there.
TTaskGridPresentation::TTaskGridPresentation(TableGrid* grid, TTMTaskDataSource* source, ITMCategoryManager* categories)
    : m_grid(grid)
    , m_source(source)
    , m_categories(categories)
{
}

// Meant to run once, before the grid is used. The columns come first, since the hooks and footer
// sums refer to them.
void TTaskGridPresentation::Install()
{
    m_grid->setColumns(TaskGridColumns::Make(m_settings.noteAsPlainText));
    m_grid->setDisplayTextHook([this](const GridCellContext& cell) { return DisplayText(cell); });
    m_grid->setCellStyleHook([this](const GridCellContext& cell, GridCellStyle& style) { CellStyle(cell, style); });
    m_grid->setSummaryTextHook([this](const GridSummaryContext& summary) { return SummaryText(summary); });
    // Only the Info column has a hint; other columns, and records without a task, get an empty
    // text.
    m_grid->setHintHook([this](int record, int columnId) {
        const ITMTask* task = m_source->TaskAt(record);
        return task && columnId == TaskColumn::Info ? task->InfoText() : QString();
    });
    m_grid->setFooterSummary(TaskColumn::Name, GridSummaryKind::Count);
    m_grid->setFooterSummary(TaskColumn::EstimatedTime, GridSummaryKind::Sum);
    m_grid->setFooterSummary(TaskColumn::ActualTime, GridSummaryKind::Sum);
    // Room for the info column's four places; square icons keep their size.
    m_grid->view()->setIconSize(QSize(TaskGridIcons::InfoWidth, TaskGridIcons::Size));
    // Passes the object's own settings, so the note mode counts as unchanged and the columns built
    // above are kept. The call is still needed for the preview column and the row height.
    ApplySettings(m_settings);
}

void TTaskGridPresentation::ApplySettings(const TTaskListSettings& settings)
{
    // Compared before the next line overwrites the old settings; afterwards the two would always
    // be equal.
    const bool noteModeChanged = settings.noteAsPlainText != m_settings.noteAsPlainText;
    m_settings = settings;
    m_source->SetNoteAsPlainText(settings.noteAsPlainText);
    if (noteModeChanged) {
        // Only the note column's kind changes; the user's layout stays.
        const GridLayoutState layout = m_grid->layoutState();
        // New columns come with default widths and visibility, so the layout is taken before this
        // call and put back after it.
        m_grid->setColumns(TaskGridColumns::Make(settings.noteAsPlainText));
        m_grid->applyLayoutState(layout);
    }
    // Plain notes are previewed from the Note column at automatic height. Rich notes use the
    // hidden plain-text column, cut to one line.
    if (settings.noteAsPlainText) {
        m_grid->setPreviewColumn(TaskColumn::Note);
        m_grid->setPreviewMode(GridPreviewMode::Automatic);
    } else {
        m_grid->setPreviewColumn(TaskGridColumns::NotePreview);
        m_grid->setPreviewMode(GridPreviewMode::FixedLines, 1);
    }
    // Zero means automatic height, and a negative setting is treated the same way.
    m_grid->setFixedRowHeight(std::max(0, settings.gridRowHeight));
    // Comes last, so that the grid reads again with the new columns, preview and height in place.
    m_source->DataChanged();
}

// Gives the text of a cell, or nullopt when this class has none to offer. On group rows the
// caption is put in front, so a group by priority reads "Priority: " and then the priority's
// caption.
std::optional<QString> TTaskGridPresentation::DisplayText(const GridCellContext& cell) const
{
    if (!cell.column)
        return std::nullopt;
    const int id = cell.column->id;
    const QVariant& value = cell.value;
    // A group of tasks without a value still needs a title, so it gets the caption alone.
    if (value.isNull()) {
        if (cell.groupRow)
            return GroupPrefix(cell);
        return std::nullopt;
    }
    const QString prefix = cell.groupRow ? GroupPrefix(cell) : QString();
    switch (id) {
    case TaskColumn::Priority:
        return prefix + TaskCodes::Caption(static_cast<TaskPriority>(value.toInt()));
    case TaskColumn::Status:
        return prefix + TaskCodes::Caption(static_cast<TaskStatus>(value.toInt()));
    case TaskColumn::Info:
        // Data rows get an empty text rather than nullopt, which keeps the raw flag number from
        // standing beside the icons.
        return cell.groupRow ? std::optional<QString>(prefix + QString::number(value.toInt())) : QString();
    case TaskColumn::Category: {
        const ITMCategory* category = m_categories ? m_categories->FindById(value.toString()) : nullptr;
        // An id that is not found leaves a data cell empty and a group row with just its caption.
        if (!category)
            return prefix;
        // A group row shows the whole path, a data row the name alone.
        return cell.groupRow ? prefix + category->PathText() : category->GetName();
    }
    case TaskColumn::TimeLeft:
        return prefix + FormatDuration(DurationMode::DaysHoursMinutes, value.toDouble());
    case TaskColumn::EstimatedTime:
    case TaskColumn::ActualTime:
        return prefix + FormatDuration(EffortDurationMode(), value.toDouble());
    case TaskColumn::DueDate:
        return prefix + DateTexts::ShortDate(DateUtil::FromQDateTime(value.toDateTime()));
    default:
        break;
    }
    if (ShowsDateAndTime(id)) {
        const QDateTime at = value.toDateTime();
        // Grouped dates are whole days.
        return cell.groupRow ? prefix + DateTexts::ShortDate(DateUtil::FromQDateTime(at)) : ShortDateTime(at);
    }
    return std::nullopt;
}

void TTaskGridPresentation::CellStyle(const GridCellContext& cell, GridCellStyle& style) const
{
    const ITMTask* task = m_source->TaskAt(cell.record);
    if (!task || !cell.column)
        return;
    const int id = cell.column->id;
    // The task's own time left decides, not the number in the cell, so Time Left and Days Left
    // turn red together. Empty cells keep their colour.
    if ((id == TaskColumn::TimeLeft || id == TaskColumn::DaysLeft) && !cell.value.isNull()
        && task->GetTimeLeft() < 0)
        style.foreground = OverdueColour;
    // Not tied to a column, so the whole row of a done task is struck out.
    if (m_settings.crossOutDone && task->GetDone())
        style.strikeOut = true;
}

// Formats the summaries of the two effort columns in the same duration mode as their cells. The
// task count under Name gets nullopt here, as it is no duration.
std::optional<QString> TTaskGridPresentation::SummaryText(const GridSummaryContext& summary) const
{
    if (!summary.column || !IsDurationColumn(summary.column->id) || summary.value.isNull())
        return std::nullopt;
    const QString text = FormatDuration(EffortDurationMode(), summary.value.toDouble());
    switch (summary.kind) {
    case GridSummaryKind::Sum:
        // The sum stands without a label; the other kinds name themselves.
        return text;
    case GridSummaryKind::Min:
        return QCoreApplication::translate("TaskGrid", "Min: %1").arg(text);
    case GridSummaryKind::Max:
        return QCoreApplication::translate("TaskGrid", "Max: %1").arg(text);
    case GridSummaryKind::Average:
        return QCoreApplication::translate("TaskGrid", "AVG: %1").arg(text);
    default:
        return std::nullopt;
    }
}
