/*
 * Keeps a stack of grids and a tab bar in step, with the same index naming a grid in both. A tab
 * click and an owner's call both end in setActiveLevel(), which switches the stack, then the tabs,
 * and announces the change once.
 */
#include "views/grid/GridLevels.h"

#include "views/grid/TableGrid.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

GridLevels::GridLevels(QWidget* parent) : QWidget(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this))
{
    m_tabs->setAccessibleName(tr("Grid levels"));
    m_tabs->setDocumentMode(true);
    m_tabs->setExpanding(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, &GridLevels::setActiveLevel);
}

int GridLevels::addLevel(const QString& caption, TableGrid* grid)
{
    const int index = m_stack->addWidget(grid);
    // The first tab becomes current as it is added, so the blocker holds back that signal; the
    // first level is announced by hand below, once its caption is set.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->addTab(caption);
    grid->setAccessibleName(caption);
    if (index == 0)
        emit activeLevelChanged(0);
    return index;
}

int GridLevels::levelCount() const
{
    return m_stack->count();
}

TableGrid* GridLevels::level(int index) const
{
    return qobject_cast<TableGrid*>(m_stack->widget(index));
}

int GridLevels::activeLevel() const
{
    return m_stack->currentIndex();
}

void GridLevels::setActiveLevel(int index)
{
    if (index < 0 || index >= levelCount() || index == activeLevel())
        return;
    // The stack goes first, because activeLevel() reads it. The blocker stops the tab bar from
    // calling back into this method.
    m_stack->setCurrentIndex(index);
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(index);
    emit activeLevelChanged(index);
}

TableGrid* GridLevels::activeGrid() const
{
    return level(activeLevel());
}

void GridLevels::setTabsVisible(bool visible)
{
    m_tabs->setVisible(visible);
}

bool GridLevels::tabsVisible() const
{
    // isHidden() tells whether the tabs were hidden on purpose, so the answer holds even before
    // the window is on screen.
    return !m_tabs->isHidden();
}
