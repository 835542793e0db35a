// A synthetic, task-like data source for the grid's tests, gallery pages and
// benchmark: records held in a plain vector, a compare hook for the category
// (tree order, not the name) and for due dates while grouped (whole days).
#pragma once

#include "views/grid/GridColumn.h"
#include "views/grid/GridDataSource.h"

#include <QApplication>
#include <QDateTime>
#include <QStyle>
#include <QTimeZone>

#include <vector>

namespace synthetic {

// These values are the columnId that TaskSource switches on. TaskColumns() lists the columns in a
// different order, so an id is not a position there.
enum Column { Id, Name, Done, Priority, Due, Estimate, Complete, Category, Link, Note, Status };

struct Task {
    QString id;
    QString name;
    bool done = false;
    int priority = 2;
    QDateTime due;  // Null: no due date
    double estimate = 0;
    int complete = 0;
    QString category;
    QString link;
    QString note;
    QString status;
};

// Categories in tree order: sorting by category follows this, not the names.
inline const QStringList& CategoryTreeOrder()
{
    // The position is the rank: "Work/Reports" is 1 and "Home" is 2. A category missing from the
    // list gets -1 from indexOf() and sorts before all of these.
    static const QStringList order{QStringLiteral("Work"), QStringLiteral("Work/Reports"), QStringLiteral("Home"),
        QStringLiteral("Errands"), QStringLiteral("Archive")};
    return order;
}

// A record number is an index into tasks. The vector is public, and changing it directly notifies
// nobody; only setValue() calls recordChanged().
class TaskSource : public GridDataSource {
public:
    std::vector<Task> tasks;

    int recordCount() const override { return static_cast<int>(tasks.size()); }
    QString recordId(int record) const override { return at(record).id; }

    QVariant value(int record, int columnId) const override
    {
        const Task& t = at(record);
        switch (columnId) {
        case Id: return t.id;
        case Name: return t.name;
        case Done: return t.done;
        case Priority: return t.priority;
        // A missing date comes out as an empty QVariant, not as a QVariant holding an invalid
        // QDateTime. Empty notes are treated the same way below.
        case Due: return t.due.isValid() ? QVariant(t.due) : QVariant();
        case Estimate: return t.estimate;
        case Complete: return t.complete;
        case Category: return t.category;
        case Link: return t.link;
        case Note: return t.note.isEmpty() ? QVariant() : QVariant(t.note);
        case Status: return t.status;
        default: return {};
        }
    }

    bool setValue(int record, int columnId, const QVariant& value) override
    {
        // Only Done can be changed. The range is checked here because at() does not check it.
        if (columnId != Done || record < 0 || record >= recordCount())
            return false;
        tasks[static_cast<size_t>(record)].done = value.toBool();
        // Called after the write, so that a listener reading value() back gets the new state.
        recordChanged(record);
        return true;
    }

    QIcon icon(int, int columnId) const override
    {
        // The style loads its images afresh for every icon it makes: one, kept.
        static const QIcon status = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        return columnId == Status ? status : QIcon();
    }

    bool hasCustomCompare(int columnId, bool grouping) const override
    {
        // Ungrouped due dates are left to the base class; only grouping needs whole days.
        return columnId == Category || (columnId == Due && grouping);
    }

    int compare(int a, int b, int columnId, bool grouping) const override
    {
        // Negative, zero or positive by rank: "Work/Reports" against "Home" gives 1 - 2 = -1,
        // though by name "Home" would come first.
        if (columnId == Category)
            return CategoryTreeOrder().indexOf(at(a).category) - CategoryTreeOrder().indexOf(at(b).category);
        if (columnId == Due && grouping) {
            const QDateTime& x = at(a).due;
            const QDateTime& y = at(b).due;
            // Only x missing gives 0 - 1 = -1, only y missing gives 1, and both missing gives 0,
            // so undated tasks form one group.
            if (!x.isValid() || !y.isValid())
                return (x.isValid() ? 1 : 0) - (y.isValid() ? 1 : 0);  // no date first
            // 08:00 and 17:00 on the same day compare equal and so fall into one group.
            return x.date() < y.date() ? -1 : (y.date() < x.date() ? 1 : 0);
        }
        return GridDataSource::compare(a, b, columnId, grouping);
    }

    // The same orders as compare(), as one value per record, unless a test
    // wants the grid to go through compare() itself.
    bool givesSortKeys = true;

    bool hasSortKey(int columnId, bool grouping) const override
    {
        return givesSortKeys && hasCustomCompare(columnId, grouping);
    }

    // Any column but Category is answered with the due day, so ask hasSortKey() first: it admits
    // Due only while grouping. The keys must keep the order of compare().
    QVariant sortKey(int record, int columnId, bool) const override
    {
        if (columnId == Category)
            return static_cast<int>(CategoryTreeOrder().indexOf(at(record).category));
        const QDateTime& due = at(record).due;
        return due.isValid() ? QVariant(due.date()) : QVariant();  // no date first, as Null
    }

private:
    // Unchecked: record must lie between 0 and recordCount() - 1.
    const Task& at(int record) const { return tasks[static_cast<size_t>(record)]; }
};

inline std::vector<GridColumn> TaskColumns()
{
    auto column = [](int id, int type, const char* caption, const char* name, int width, GridDisplayKind kind,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        GridColumn c;
        c.id = id;
        c.valueType = type;
        c.caption = QString::fromLatin1(caption);
        c.name = QString::fromLatin1(name);
        c.width = width;
        c.kind = kind;
        c.alignment = align;
        return c;
    };
    std::vector<GridColumn> columns{
        column(Id, QMetaType::QString, "ID", "colId", 90, GridDisplayKind::Text, Qt::AlignCenter),
        column(Done, QMetaType::Bool, "Done", "colDone", 50, GridDisplayKind::CheckBox, Qt::AlignCenter),
        column(Name, QMetaType::QString, "Name", "colName", 220, GridDisplayKind::Text),
        column(Priority, QMetaType::Int, "Priority", "colPriority", 70, GridDisplayKind::Number, Qt::AlignCenter),
        column(Status, QMetaType::QString, "Status", "colStatus", 110, GridDisplayKind::ImageText),
        column(Due, QMetaType::QDateTime, "Due Date&Time", "colDue", 160, GridDisplayKind::DateTime, Qt::AlignCenter),
        column(Estimate, QMetaType::Double, "Estimated Time", "colEstimate", 120, GridDisplayKind::Number, Qt::AlignRight),
        column(Complete, QMetaType::Int, "Complete", "colComplete", 100, GridDisplayKind::ProgressBar),
        column(Category, QMetaType::QString, "Category", "colCategory", 110, GridDisplayKind::Text),
        column(Link, QMetaType::QString, "Hyperlink", "colLink", 150, GridDisplayKind::Hyperlink),
        column(Note, QMetaType::QString, "Note", "colNote", 150, GridDisplayKind::Memo),
    };
    // Relies on Note being the last entry above; a column added after it would be hidden in its
    // place.
    columns.back().visible = false;  // shown as the preview row
    return columns;
}

// `count` tasks whose values cycle through every case the grid handles.
inline std::vector<Task> MakeTasks(int count)
{
    // The loop below uses the lengths of these lists, 8, 7 and 6, as plain numbers, so change both
    // together.
    static const char* const words[] = {"Review", "Draft", "Call", "Plan", "Fix", "Order", "Check", "Write"};
    static const char* const things[] = {"budget", "report", "supplier", "roof", "invoice", "slides", "garden"};
    static const char* const statuses[] = {"Created", "Open", "Waiting", "Put On Hold", "Cancelled", "Ok"};
    const QDateTime base(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    std::vector<Task> tasks;
    tasks.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Task t;
        // Padded to six digits, 42 giving "T000042", so that text order matches number order below
        // a million.
        t.id = QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'));
        // The second word moves on once every eight tasks: 9 gives "Draft report 9". The number
        // keeps names distinct when the 56 pairs repeat.
        t.name = QStringLiteral("%1 %2 %3").arg(QLatin1String(words[i % 8]), QLatin1String(things[(i / 8) % 7])).arg(i);
        t.done = i % 7 == 0;
        t.priority = (i * 5) % 6;
        // Tasks 0, 11, 22 and so on stay undated. The others spread over up to 999 hours: task 1
        // is due 37 hours after the base, on 2 December at 22:00.
        if (i % 11 != 0)
            t.due = base.addSecs(static_cast<qint64>((i * 37) % 1000) * 3600);
        t.estimate = (i % 13) * 0.5;
        // Open tasks stay at 0 to 99, so 100 goes with done alone.
        t.complete = t.done ? 100 : (i * 7) % 100;
        // Steps of 3 through five categories visit them all: ranks 0, 3, 1, 4, 2, then again.
        t.category = CategoryTreeOrder()[(i * 3) % CategoryTreeOrder().size()];
        t.link = i % 4 == 0 ? QStringLiteral("https://example.org/tasks/%1").arg(i) : QString();
        if (i % 3 == 0)
            t.note = QStringLiteral("Notes for %1: ask before Friday and keep the receipts.").arg(t.name);
        // Status and priority both repeat every six tasks, so each status comes with one fixed
        // priority, "Open" with 5 for instance.
        t.status = QString::fromLatin1(statuses[i % 6]);
        tasks.push_back(std::move(t));
    }
    return tasks;
}

}  // namespace synthetic
