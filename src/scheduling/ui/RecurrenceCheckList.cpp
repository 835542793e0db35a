/*
 * Shows a fixed set of choices as check boxes in a grid and converts their state between two
 * forms, a '0'/'1' text and a bit set. The check states of the items are the only store, so both
 * forms are computed from them on each call. SetMembers goes through SetCheckText, which leaves
 * one place that changes the checks. The widget's size also follows from the items, through
 * CellSize and sizeHint.
 */
#include "scheduling/ui/RecurrenceCheckList.h"

namespace {

constexpr QChar Checked = QLatin1Char('1');
constexpr QChar Unchecked = QLatin1Char('0');
// Room for the check box and the margins around an item's text.
constexpr int ItemPadding = 40;

}  // namespace

// At least one column is kept because sizeHint divides by m_columns.
TRecurrenceCheckList::TRecurrenceCheckList(const QStringList& items, int columns, QWidget* parent)
    : QListWidget(parent), m_columns(qMax(1, columns))
{
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    setFlow(QListView::TopToBottom);
    setWrapping(m_columns > 1);
    setResizeMode(QListView::Adjust);
    // One cell size for every item, wide enough for the longest name.
    setGridSize(CellSize());
    // The check is the state; a selection beside it would only look like a second one.
    setSelectionMode(QAbstractItemView::NoSelection);
    // With no scroll bars and a fixed size policy, an item outside the hinted size could not be
    // reached, so sizeHint has to cover the whole grid.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (count() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

QSize TRecurrenceCheckList::CellSize() const
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, fontMetrics().horizontalAdvance(item(i)->text()));
    const int rowHeight = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
    return {widest + ItemPadding, rowHeight};
}

QString TRecurrenceCheckList::CheckText() const
{
    QString text;
    for (int i = 0; i < count(); ++i)
        text += item(i)->checkState() == Qt::Checked ? Checked : Unchecked;
    return text;
}

void TRecurrenceCheckList::SetCheckText(const QString& text)
{
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(i < text.size() && text[i] == Checked ? Qt::Checked : Qt::Unchecked);
}

// Item i gives bit i + 1, so seven items with the first and third checked give 2 + 8 = 10, and
// none checked gives 254. The shift limits a list to 31 items.
quint32 TRecurrenceCheckList::Members() const
{
    quint32 set = 0;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->checkState() == Qt::Checked)
            set |= 1u << (i + 1);
    }
    if (set == 0) {
        for (int i = 0; i < count(); ++i)
            set |= 1u << (i + 1);
    }
    return set;
}

void TRecurrenceCheckList::SetMembers(quint32 set)
{
    QString text;
    for (int i = 0; i < count(); ++i)
        text += set == 0 || (set & (1u << (i + 1))) != 0 ? Checked : Unchecked;
    SetCheckText(text);
}

QSize TRecurrenceCheckList::sizeHint() const
{
    // Rounds up so that a part-filled column still gets its full height: 7 items in 2 columns give
    // (7 + 1) / 2 = 4 rows.
    const int rows = (count() + m_columns - 1) / m_columns;
    const QSize cell = CellSize();
    const int frame = 2 * frameWidth();
    return {m_columns * cell.width() + frame + 2, rows * cell.height() + frame + 2};
}

QSize TRecurrenceCheckList::minimumSizeHint() const
{
    return sizeHint();
}
