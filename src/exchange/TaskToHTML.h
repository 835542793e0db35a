// Renders tasks as the HTML page of a mailed or published to-do list: a table
// with a row per task, or a caption and value list for a single task, with the
// columns the user chose to show.
#pragma once

#include "base/FormatDuration.h"
#include "kernel/TaskColumnList.h"

#include <QString>
#include <QStringList>

#include <vector>

class ITMTask;
class ITMAssignmentManager;

class TTaskToHTML {
public:
    // The field codes that get special treatment.
    static constexpr qint32 NoteField = 2;
    static constexpr qint32 HyperlinkField = 14;

    // With an assignment manager the resource columns are worked out afresh;
    // without one they come from the texts the task keeps. Estimated and
    // Actual Time are written in the effort mode (a DurationMode): the one the
    // settings choose (EffortTexts::Mode) when the page is published.
    explicit TTaskToHTML(const TTaskColumnList& columns, const ITMAssignmentManager* assignments = nullptr,
                         int effortMode = EffortDurationMode());

    // The whole page; nothing at all for no tasks. The title is written as given.
    void RenderPage(QStringList& lines, const std::vector<ITMTask*>& tasks, const QString& title) const;
    // A table with a header row and a row per task (and a note row under it).
    void RenderTable(QStringList& lines, const std::vector<ITMTask*>& tasks) const;
    // One caption and value row per column, then the note.
    void RenderSingle(QStringList& lines, const ITMTask& task) const;

    // The value of one field as it goes into a cell: escaped, except the note
    // and the hyperlink.
    QString FieldText(const ITMTask& task, qint32 fieldCode) const;

    // "&", ">", "<" and the double quote as entities; an empty text as "&nbsp;".
    static QString HtmlEscape(const QString& text);
    // "left", "right" or "center".
    static QString AlignName(quint8 alignment);
    // A link to the address with the address as its text; "&nbsp;" for none.
    static QString LinkHtml(const QString& link);
    // The note, escaped, in italics with its line breaks kept.
    static QString NoteHtml(const ITMTask& task);

private:
    // The shown columns in list order, the note column left out.
    std::vector<const TTaskColumn*> ValueColumns() const;
    bool NoteVisible() const;
    QString RawFieldText(const ITMTask& task, qint32 fieldCode) const;

    const TTaskColumnList& m_columns;
    const ITMAssignmentManager* m_assignments;  // not owned; may be none
    int m_effortMode;
};
