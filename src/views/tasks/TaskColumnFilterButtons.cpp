/*
 * Puts a small button over the right end of each filterable header section and opens a menu of
 * filter entries under it. The buttons are created once, in the constructor; after that Reposition
 * only moves, shows or hides them when the header, the column layout or the horizontal scrolling
 * changes. A menu is built anew at each click, so it lists what the filter offers at that moment,
 * and a chosen item goes straight to Pick.
 */
#include "views/tasks/TaskColumnFilterButtons.h"

#include "views/grid/GridHeader.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TaskColumnFilter.h"

#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

namespace {
constexpr int ButtonWidth = 16;
}

// Grid and filter are kept as plain pointers and must outlive this object; the buttons belong to
// the header.
TTaskColumnFilterButtons::TTaskColumnFilterButtons(TableGrid* grid, const TTaskColumnFilter* filter, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_filter(filter)
{
    for (const GridColumn& column : grid->columns()) {
        if (!TTaskColumnFilter::HasDropDown(column.id) || column.hiddenFromCustomization)
            continue;
        auto* button = new QToolButton(grid->header());
        button->setObjectName(QStringLiteral("filter_") + column.name);
        button->setAutoRaise(true);
        button->setArrowType(Qt::DownArrow);
        button->setFocusPolicy(Qt::NoFocus);
        // remove() changes the string in place, hence the copy: "&Status" gives "Filter by
        // Status".
        button->setToolTip(tr("Filter by %1").arg(QString(column.caption).remove(QLatin1Char('&'))));
        const int id = column.id;
        connect(button, &QToolButton::clicked, this, [this, id, button] {
            QMenu* menu = MakeMenu(id, button);
            // popup() returns at once, so the menu deletes itself on closing; otherwise each click
            // would leave one more under the button.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        });
        m_buttons[id] = button;
    }
    QHeaderView* header = grid->header();
    connect(header, &QHeaderView::sectionResized, this, &TTaskColumnFilterButtons::Reposition);
    connect(header, &QHeaderView::sectionMoved, this, &TTaskColumnFilterButtons::Reposition);
    connect(header, &QHeaderView::geometriesChanged, this, &TTaskColumnFilterButtons::Reposition);
    connect(grid, &TableGrid::columnLayoutChanged, this, &TTaskColumnFilterButtons::Reposition);
    // Buttons are placed in viewport coordinates, so scrolling sideways must move them too.
    connect(grid->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        &TTaskColumnFilterButtons::Reposition);
    Reposition();
}

QToolButton* TTaskColumnFilterButtons::Button(int columnId) const
{
    const auto found = m_buttons.find(columnId);
    return found == m_buttons.end() || !m_grid->isColumnVisible(columnId) ? nullptr : found->second;
}

QMenu* TTaskColumnFilterButtons::MakeMenu(int columnId, QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    for (const TColumnFilterEntry& entry : m_filter->Entries(columnId)) {
        QAction* item = menu->addAction(entry.text);
        item->setData(entry.value);
        const TTaskColumnFilter* filter = m_filter;
        // The entry is captured by value because the list it comes from is gone once the loop
        // ends.
        connect(item, &QAction::triggered, menu, [filter, columnId, entry] { filter->Pick(columnId, entry); });
    }
    return menu;
}

void TTaskColumnFilterButtons::Reposition()
{
    QHeaderView* header = m_grid->header();
    for (const auto& [id, button] : m_buttons) {
        // A negative index means the column has no section; it is tested before the header is
        // asked about it.
        const int logical = m_grid->logicalOf(id);
        const bool shown = logical >= 0 && !header->isSectionHidden(logical);
        button->setVisible(shown);
        if (!shown)
            continue;
        // A section at 100 that is 80 wide ends at 180, so the button runs from 162 to 178, two
        // pixels short of the edge.
        const int right = header->sectionViewportPosition(logical) + header->sectionSize(logical);
        button->setGeometry(right - ButtonWidth - 2, 1, ButtonWidth, header->height() - 2);
    }
}
