/*
 * Mirrors the grid's columns in a list and sends each check or move straight to the grid, which
 * holds the real layout. Changes come back through columnLayoutChanged, which rebuilds the list by
 * refill. The flag m_filling breaks the circle: while it is set, item changes are not sent to the
 * grid and layout changes do not rebuild the list.
 */
#include "views/grid/GridCustomizationDialog.h"

#include "views/grid/TableGrid.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int ColumnIdRole = Qt::UserRole;
constexpr int MinimumWidthChars = 32;
}  // namespace

GridCustomizationDialog::GridCustomizationDialog(TableGrid* grid, QWidget* parent)
    : QDialog(parent), m_grid(grid), m_list(new QListWidget(this)), m_up(new QPushButton(tr("Move &Up"), this)),
      m_down(new QPushButton(tr("Move &Down"), this))
{
    setWindowTitle(tr("Field Chooser"));
    setAccessibleName(tr("Field Chooser"));
    setMinimumWidth(fontMetrics().averageCharWidth() * MinimumWidthChars);

    auto* label = new QLabel(tr("&Columns (checked ones are shown):"), this);
    label->setBuddy(m_list);
    m_list->setAccessibleName(tr("Columns"));
    m_up->setAccessibleName(tr("Move column up"));
    m_down->setAccessibleName(tr("Move column down"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* moves = new QVBoxLayout;
    moves->addWidget(m_up);
    moves->addWidget(m_down);
    moves->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(moves);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(m_up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(m_list, &QListWidget::itemChanged, this, &GridCustomizationDialog::onItemChanged);
    connect(m_list, &QListWidget::currentRowChanged, this, &GridCustomizationDialog::updateButtons);
    connect(grid, &TableGrid::columnLayoutChanged, this, [this] {
        if (!m_filling)
            refill();
    });
    // The list must be filled before a row can be chosen; choosing the first one also gives the
    // move buttons their state.
    refill();
    m_list->setCurrentRow(0);
}

void GridCustomizationDialog::refill()
{
    m_filling = true;
    // The selection is remembered by column identifier, not by row, because rows shift when
    // columns move; -1 stands for no current item.
    const int current = m_list->currentItem() ? m_list->currentItem()->data(ColumnIdRole).toInt() : -1;
    m_list->clear();
    for (int id : m_grid->columnIdsInOrder()) {
        const GridColumn* column = m_grid->column(id);
        if (column->hiddenFromCustomization)
            continue;
        auto* item = new QListWidgetItem(column->caption, m_list);
        // The item is already in the list, so this and the check state below raise itemChanged,
        // which m_filling keeps from reaching the grid.
        item->setData(ColumnIdRole, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_grid->isColumnVisible(id) ? Qt::Checked : Qt::Unchecked);
        if (id == current)
            m_list->setCurrentItem(item);
    }
    m_filling = false;
    // Clearing and refilling can change the row count without a final row change, so the buttons
    // are set again here.
    updateButtons();
}

void GridCustomizationDialog::onItemChanged(QListWidgetItem* item)
{
    if (m_filling)
        return;
    // If the grid reports a layout change during the call, a rebuild would delete the very item
    // whose signal is being handled; the flag holds it off.
    m_filling = true;
    m_grid->setColumnVisible(item->data(ColumnIdRole).toInt(), item->checkState() == Qt::Checked);
    m_filling = false;
}

void GridCustomizationDialog::moveCurrent(int step)
{
    const int row = m_list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    // Takes the place of its neighbour in the list, which may skip hidden-from-customisation columns.
    const int id = m_list->item(row)->data(ColumnIdRole).toInt();
    const int neighbour = m_list->item(target)->data(ColumnIdRole).toInt();
    // Positions are the grid's, not the list's: with A, a column left out of the list, and C at 0,
    // 1 and 2, moving C up asks for position 0, where A stands, not 1.
    m_grid->moveColumn(id, m_grid->visualPosition(neighbour));
    refill();
}

void GridCustomizationDialog::updateButtons()
{
    // Without a current row this is -1 and both buttons are off; a single row also turns off both.
    const int row = m_list->currentRow();
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_list->count());
}
