#include "kernel/TaskColumnList.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

struct ColumnDef {
    qint32 fieldCode;
    const char* caption;
    quint8 alignment;
};

constexpr quint8 L = TTaskColumn::AlignLeft;
constexpr quint8 R = TTaskColumn::AlignRight;
constexpr quint8 C = TTaskColumn::AlignCenter;

constexpr ColumnDef kColumns[] = {
    {0, "ID", C},
    {5, "Done", C},
    {21, "State", C},
    {1, "Name", L},
    {3, "Priority", C},
    {24, "Estimated Time", C},
    {25, "Actual Time", C},
    {4, "Due Date&Time", C},
    {12, "Time Left", R},
    {13, "Status", C},
    {11, "Complete", R},
    {19, "Resource(s)", L},
    {20, "Resource Department(s)", L},
    {6, "Category", L},
    {14, "Hyperlink", L},
    {15, "Date Created", C},
    {16, "Date Opened", C},
    {17, "Date Completed", C},
    {18, "Date Last Modified", C},
    {2, "Note", L},
    {22, "Due Date", C},
    {23, "Days Left", R},
};

}  // namespace

TTaskColumnList::TTaskColumnList()
{
    ResetColumns();
}

void TTaskColumnList::ResetColumns()
{
    m_columns.clear();
    m_columns.reserve(std::size(kColumns));
    for (const ColumnDef& d : kColumns)
        m_columns.push_back(TTaskColumn{d.fieldCode, QString::fromLatin1(d.caption), d.alignment, true});
}

TTaskColumn* TTaskColumnList::Item(int index)
{
    return const_cast<TTaskColumn*>(std::as_const(*this).Item(index));
}

const TTaskColumn* TTaskColumnList::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_columns[static_cast<size_t>(index)];
}

QString TTaskColumnList::VisibleMask() const
{
    QString mask;
    mask.reserve(Count());
    for (const TTaskColumn& c : m_columns)
        mask += c.Visible ? u'1' : u'0';
    return mask;
}

void TTaskColumnList::ApplyVisibleMask(const QString& mask)
{
    const qsizetype n = std::min<qsizetype>(mask.size(), Count());
    for (qsizetype i = 0; i < n; ++i)
        m_columns[static_cast<size_t>(i)].Visible = mask.at(i) == u'1';
}
