/*
 * Turns tasks into lines of HTML that are appended to the caller's list. RenderPage wraps the
 * document around one of two layouts: caption and value rows for a single task, a table with a
 * header for several. Both layouts take the shown columns from ValueColumns and get each cell by
 * field code through FieldText, except that hyperlinks go through LinkHtml. The note never counts
 * as a column: it follows the values of its task, built by NoteHtml. Rendering changes nothing in
 * the object, so one renderer can serve any number of pages.
 */
#include "exchange/TaskToHTML.h"

#include "base/DateTexts.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"

#include <QCoreApplication>

namespace {

// RenderTable and RenderSingle test PlainNote itself for emptiness before they ask for the note.
// If the source of the text changes here, those tests must change with it, or a note could be
// dropped or drawn blank.
QString NoteText(const ITMTask& task)
{
    return task.PlainNote();
}

}  // namespace

// The column list is held by reference and the assignment manager by bare pointer, so both must
// outlive the renderer. A column shown or hidden later takes effect at the next render.
TTaskToHTML::TTaskToHTML(const TTaskColumnList& columns, const ITMAssignmentManager* assignments, int effortMode)
    : m_columns(columns)
    , m_assignments(assignments)
    , m_effortMode(effortMode)
{
}

void TTaskToHTML::RenderPage(QStringList& lines, const std::vector<ITMTask*>& tasks, const QString& title) const
{
    // Returning before anything is appended leaves the list as it was, so a caller that passed an
    // empty list can tell "no tasks" by its still being empty.
    if (tasks.empty())
        return;
    lines << QStringLiteral("<html>") << QStringLiteral("<head>") << QStringLiteral("<title>") << title
          << QStringLiteral("</title>") << QStringLiteral("</head>") << QStringLiteral("<body>")
          << QStringLiteral("<h3>") + title + QStringLiteral("</h3>");
    if (tasks.size() == 1)
        RenderSingle(lines, *tasks.front());
    else
        RenderTable(lines, tasks);
    lines << QStringLiteral("</body></html>");
}

void TTaskToHTML::RenderTable(QStringList& lines, const std::vector<ITMTask*>& tasks) const
{
    const std::vector<const TTaskColumn*> columns = ValueColumns();
    // Looked up once for the whole table, as the answer depends on the columns and not on the
    // task.
    const bool withNotes = NoteVisible();
    // The attribute name is misspelt in every page ever published; kept so.
    lines << QStringLiteral("<table border=\"1\" cellpaddig=\"0\" cellspacing=\"0\" width=\"100%\">");
    lines << QStringLiteral("<tr>");
    for (const TTaskColumn* column : columns)
        lines << QStringLiteral("<th>") << column->Caption << QStringLiteral("</th>");
    lines << QStringLiteral("</tr>");
    for (const ITMTask* task : tasks) {
        lines << QStringLiteral("<tr>");
        for (const TTaskColumn* column : columns) {
            lines << QStringLiteral("<td align=\"%1\">").arg(AlignName(column->Alignment));
            lines << (column->FieldCode == HyperlinkField ? LinkHtml(task->GetURL())
                                                          : FieldText(*task, column->FieldCode));
            lines << QStringLiteral("</td>");
        }
        lines << QStringLiteral("</tr>");
        // The note gets a row of its own under the task, one cell wide across the table: with four
        // value columns it carries colspan="4". Tasks without a note get no such row.
        if (withNotes && !task->PlainNote().isEmpty()) {
            lines << QStringLiteral("<tr>") << QStringLiteral("<td colspan=\"%1\">").arg(columns.size())
                  << NoteHtml(*task) << QStringLiteral("</td>") << QStringLiteral("</tr>");
        }
    }
    lines << QStringLiteral("</table>");
}

void TTaskToHTML::RenderSingle(QStringList& lines, const ITMTask& task) const
{
    lines << QStringLiteral("<table border=\"0\" cellpaddig=\"2\" cellspacing=\"2\">");
    for (const TTaskColumn* column : ValueColumns()) {
        lines << QStringLiteral("<tr>") << QStringLiteral("<td align=\"right\">")
              << QStringLiteral("<b>") + column->Caption + QStringLiteral(":</b>") << QStringLiteral("</td>");
        // Each branch opens the value cell and leaves it open; the closing tag after the branches
        // serves both. Only the link cell takes the column's alignment here.
        if (column->FieldCode == HyperlinkField) {
            lines << QStringLiteral("<td align=\"%1\">").arg(AlignName(column->Alignment)) << LinkHtml(task.GetURL());
        } else {
            lines << QStringLiteral("<td>") << FieldText(task, column->FieldCode);
        }
        lines << QStringLiteral("</td>") << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>");
    if (NoteVisible() && !task.PlainNote().isEmpty())
        lines << QStringLiteral("<br>") + NoteHtml(task);
}

QString TTaskToHTML::FieldText(const ITMTask& task, qint32 fieldCode) const
{
    const QString text = RawFieldText(task, fieldCode);
    // These two come back raw because they have their own HTML builders, LinkHtml and NoteHtml,
    // which do the escaping. Escaping here as well would turn "&" into "&amp;amp;".
    if (fieldCode == NoteField || fieldCode == HyperlinkField)
        return text;
    return HtmlEscape(text);
}

// The case numbers are the FieldCode values of the columns, so they must stay in step with the
// column list.
QString TTaskToHTML::RawFieldText(const ITMTask& task, qint32 fieldCode) const
{
    switch (fieldCode) {
    case 0:
        return task.GetIdText();
    case 1:
        return task.GetName();
    case NoteField:
        return NoteText(task);
    case 3:
        return task.PriorityStr();
    case 4:
        return task.DueDateText();
    case 5:
        return task.GetDone() ? QCoreApplication::translate("TaskToHTML", "Complete") : QCoreApplication::translate("TaskToHTML", "Uncomplete");
    case 6:
        return task.GetCategory() ? task.GetCategory()->GetName() : QString();
    case 11:
        return task.CompleteText();
    case 12:
        return task.TimeLeftText();
    case 13:
        return task.StatusStr();
    case HyperlinkField:
        return task.GetURL();
    case 15:
        return task.DateCreatedText();
    case 16:
        return task.DateOpenedText();
    case 17:
        return task.DateCompletedText();
    case 18:
        return task.DateModifiedText();
    case 19:
        // The manager is asked when there is one; otherwise the text kept in the task is used. The
        // departments below follow the same rule.
        return m_assignments ? m_assignments->AssignedNames(&task) : task.AssignedNamesText();
    case 20:
        return m_assignments ? m_assignments->AssignedDepartments(&task) : task.AssignedDepartmentsText();
    case 21:
        return task.InfoText();
    case 22:
        return task.GetHasDueDate() ? DateTexts::ShortDate(task.GetDueDate()) : QString();
    case 23:
        return task.DaysLeftText();
    case 24:
        return FormatDuration(m_effortMode, task.GetEstimatedTime());
    case 25:
        return FormatDuration(m_effortMode, task.GetActualTime());
    // An unknown code gives an empty text, which FieldText turns into a blank cell, so the row
    // keeps its number of cells.
    default:
        return QString();
    }
}

QString TTaskToHTML::HtmlEscape(const QString& text)
{
    QString escaped = text;
    // The ampersand must go first: "a<b" becomes "a&lt;b", but replacing "&" after "<" would spoil
    // it to "a&amp;lt;b".
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return escaped.isEmpty() ? QStringLiteral("&nbsp;") : escaped;
}

QString TTaskToHTML::AlignName(quint8 alignment)
{
    switch (alignment) {
    case TTaskColumn::AlignRight:
        return QStringLiteral("right");
    case TTaskColumn::AlignCenter:
        return QStringLiteral("center");
    default:
        return QStringLiteral("left");
    }
}

QString TTaskToHTML::LinkHtml(const QString& link)
{
    // Needed before the escaping, since HtmlEscape turns an empty text into "&nbsp;" and the page
    // would get a link pointing to that.
    if (link.isEmpty())
        return QStringLiteral("&nbsp;");
    // A link is typed by whoever edits the task and ends up on a shared web page:
    // escaped, it can neither leave the attribute nor add markup, and an ordinary
    // address reads exactly as typed.
    const QString shown = HtmlEscape(link);
    return QStringLiteral("<a href=\"") + shown + QStringLiteral("\">") + shown + QStringLiteral("</a>");
}

QString TTaskToHTML::NoteHtml(const ITMTask& task)
{
    // The pre element keeps the line breaks and runs of spaces, which HTML would otherwise fold
    // into single spaces.
    return QStringLiteral("<pre><i>") + HtmlEscape(NoteText(task)) + QStringLiteral("</i></pre>");
}

std::vector<const TTaskColumn*> TTaskToHTML::ValueColumns() const
{
    // Holds the pointers handed out by the column list, not copies, so the result is meant for use
    // within one render.
    std::vector<const TTaskColumn*> shown;
    for (int i = 0; i < m_columns.Count(); ++i) {
        const TTaskColumn* column = m_columns.Item(i);
        if (column->Visible && column->FieldCode != NoteField)
            shown.push_back(column);
    }
    return shown;
}

bool TTaskToHTML::NoteVisible() const
{
    for (int i = 0; i < m_columns.Count(); ++i) {
        const TTaskColumn* column = m_columns.Item(i);
        // The first note column found decides; a list without one counts as hidden.
        if (column->FieldCode == NoteField)
            return column->Visible;
    }
    return false;
}
