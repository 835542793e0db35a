// The task grid's context menu: the data module's task actions in their fixed
// order, the Change Status and Change Category submenus rebuilt at every
// popup, the due-date picker and the group commands.
#pragma once

#include "views/controllers/ActionLookup.h"

#include <QMenu>

class QCalendarWidget;
class TTMTaskViewController;

class TTaskGridMenu : public QMenu {
    Q_OBJECT
public:
    TTaskGridMenu(TTMTaskViewController* controller, TActionLookup lookup, QWidget* parent = nullptr);

    // Brings every item up to date (the submenus are rebuilt); called before
    // the menu shows.
    void Prepare();
    QMenu* StatusMenu() const { return m_status; }
    QMenu* CategoryMenu() const { return m_category; }
    QMenu* DueDateMenu() const { return m_dueDate; }
    QCalendarWidget* DatePicker() const { return m_picker; }

private:
    void AddActions(std::initializer_list<const char*> names);
    void RebuildStatusMenu();
    void RebuildCategoryMenu();

    TTMTaskViewController* m_controller;
    TActionLookup m_lookup;
    std::vector<QAction*> m_actions;
    QMenu* m_status;
    QMenu* m_category;
    QMenu* m_dueDate;
    QCalendarWidget* m_picker;
};
