// Several grids (levels) in one area, one shown at a time, chosen by tabs when
// the tabs are shown or by the owner.
#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;
class TableGrid;

class GridLevels : public QWidget {
    Q_OBJECT
public:
    explicit GridLevels(QWidget* parent = nullptr);

    // Takes the grid; returns its level index.
    int addLevel(const QString& caption, TableGrid* grid);
    int levelCount() const;
    TableGrid* level(int index) const;
    int activeLevel() const;
    void setActiveLevel(int index);
    TableGrid* activeGrid() const;
    void setTabsVisible(bool visible);
    bool tabsVisible() const;
    QTabBar* tabBar() const { return m_tabs; }

signals:
    void activeLevelChanged(int index);

private:
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
};
