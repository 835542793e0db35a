/*
 * Builds the column list from one constant table and converts the shown flags to and from a text
 * of ones and zeros. A column's position in the table is its index for Item and its character in
 * the mask, so both depend on the table's order. The constructor fills the list through
 * ResetColumns, and ApplyVisibleMask then changes flags only.
 */
#include "kernel/TaskColumnList.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The caption is the untranslated source text; ResetColumns translates it when it builds the
// columns.
struct ColumnDef {
    qint32 fieldCode;
    const char* caption;
    quint8 alignment;
};

constexpr quint8 L = TTaskColumn::AlignLeft;
constexpr quint8 R = TTaskColumn::AlignRight;
constexpr quint8 C = TTaskColumn::AlignCenter;

// Position and field code are unrelated: position 1 is field 5. Moving or inserting a row shifts
// the meaning of masks made earlier, so their flags would land on other columns.
constexpr ColumnDef kColumns[] = {
    {0, QT_TRANSLATE_NOOP("TTaskColumnList", "ID"), C},
    {5, QT_TRANSLATE_NOOP("TTaskColumnList", "Done"), C},
    {21, QT_TRANSLATE_NOOP("TTaskColumnList", "State"), C},
    {1, QT_TRANSLATE_NOOP("TTaskColumnList", "Name"), L},
    {3, QT_TRANSLATE_NOOP("TTaskColumnList", "Priority"), C},
    {24, QT_TRANSLATE_NOOP("TTaskColumnList", "Estimated Time"), C},
    {25, QT_TRANSLATE_NOOP("TTaskColumnList", "Actual Time"), C},
    {4, QT_TRANSLATE_NOOP("TTaskColumnList", "Due Date&Time"), C},
    {12, QT_TRANSLATE_NOOP("TTaskColumnList", "Time Left"), R},
    {13, QT_TRANSLATE_NOOP("TTaskColumnList", "Status"), C},
    {11, QT_TRANSLATE_NOOP("TTaskColumnList", "Complete"), R},
    {19, QT_TRANSLATE_NOOP("TTaskColumnList", "Resource(s)"), L},
    {20, QT_TRANSLATE_NOOP("TTaskColumnList", "Resource Department(s)"), L},
    {6, QT_TRANSLATE_NOOP("TTaskColumnList", "Category"), L},
    {14, QT_TRANSLATE_NOOP("TTaskColumnList", "Hyperlink"), L},
    {15, QT_TRANSLATE_NOOP("TTaskColumnList", "Date Created"), C},
    {16, QT_TRANSLATE_NOOP("TTaskColumnList", "Date Opened"), C},
    {17, QT_TRANSLATE_NOOP("TTaskColumnList", "Date Completed"), C},
    {18, QT_TRANSLATE_NOOP("TTaskColumnList", "Date Last Modified"), C},
    {2, QT_TRANSLATE_NOOP("TTaskColumnList", "Note"), L},
    {22, QT_TRANSLATE_NOOP("TTaskColumnList", "Due Date"), C},
    {23, QT_TRANSLATE_NOOP("TTaskColumnList", "Days Left"), R},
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
    // Captions take the translation installed at this moment. Another call picks up a new language
    // but also shows every column again and invalidates pointers got from Item; carry the flags
    // over with VisibleMask and ApplyVisibleMask.
    for (const ColumnDef& d : kColumns)
        m_columns.push_back(
            TTaskColumn{d.fieldCode, QCoreApplication::translate("TTaskColumnList", d.caption), d.alignment, true});
}

TTaskColumn* TTaskColumnList::Item(int index)
{
    // Casting const away is allowed here because this overload is called on a list that is not
    // const.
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
    // A mask "01" hides column 0, shows column 1 and leaves the rest; an empty mask changes
    // nothing.
    const qsizetype n = std::min<qsizetype>(mask.size(), Count());
    for (qsizetype i = 0; i < n; ++i)
        m_columns[static_cast<size_t>(i)].Visible = mask.at(i) == u'1';
}
