/*
 * Builds the grid's context menu once and refreshes it each time it is about to show. The
 * constructor collects shared actions through the lookup and creates three submenus; Prepare then
 * updates the actions, refills the status and category submenus and resets the date picker. What
 * the user picks in a submenu goes to the controller, which applies it to the selected tasks. The
 * controller is used without a null test, so it must outlive the menu's use.
 */
#include "views/tasks/TaskGridMenu.h"

#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/Edition.h"
#include "kernel/ITMCategory.h"
#include "kernel/TaskCodes.h"
#include "views/controllers/ActionHooks.h"
#include "views/tasks/TMTaskViewController.h"
#include "views/tasks/TaskGridIcons.h"

#include <QCalendarWidget>
#include <QSignalBlocker>
#include <QWidgetAction>

TTaskGridMenu::TTaskGridMenu(TTMTaskViewController* controller, TActionLookup lookup, QWidget* parent)
    : QMenu(parent)
    , m_controller(controller)
    , m_lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("PopupMenuGrid"));
    AddActions({"ActionNewTask", "ActionEditTask", "ActionDeleteTask", "ActionTaskView_DuplicateTask"});
    addSeparator();
    AddActions({"ActionTaskView_CopyTasks", "ActionTaskView_PasteTasks"});
    addSeparator();
    AddActions({"ActionTaskMoveUp", "ActionTaskMoveDown"});
    addSeparator();
    AddActions({"ActionPriorityUp", "ActionDecreasePriority"});
    // The filter presets box joins here with the filter panel.
    addSeparator();
    AddActions({"ActionSendTaskToResource"});
    addSeparator();
    AddActions({"ActionPasteFromClipboard"});
    addSeparator();
    m_status = addMenu(tr("Change Status"));
    m_status->setObjectName(QStringLiteral("dxChangeStatus"));
    m_category = addMenu(tr("Change Category"));
    m_category->setObjectName(QStringLiteral("dxBarChangeCategory"));
    m_dueDate = addMenu(tr("Set Due Date"));
    m_dueDate->setObjectName(QStringLiteral("dxSetDueDate"));
    m_picker = new QCalendarWidget(m_dueDate);
    m_picker->setGridVisible(false);
    auto* pickerItem = new QWidgetAction(m_dueDate);
    pickerItem->setDefaultWidget(m_picker);
    m_dueDate->addAction(pickerItem);
    // A click inside an embedded widget does not close a menu by itself, so it is closed here,
    // before the due date is set.
    connect(m_picker, &QCalendarWidget::clicked, this, [this](QDate date) {
        close();
        m_controller->SetDueDateForSelected(DateUtil::FromQDate(date));
    });
    // The export submenu joins here with the view export.
    addSeparator();
    AddActions({"ActionAlwaysExpand", "ActionExpandAll", "ActionCollapseAll"});
    // Runs Prepare at every popup, so callers need not do it before they show the menu.
    connect(this, &QMenu::aboutToShow, this, &TTaskGridMenu::Prepare);
}

// Adds the actions the lookup knows, in the order given, and skips unknown names. Without a lookup
// nothing is added, and the menu is left with its submenus. The actions are remembered for
// Prepare; addAction does not make the menu their owner.
void TTaskGridMenu::AddActions(std::initializer_list<const char*> names)
{
    if (!m_lookup)
        return;
    for (const char* name : names) {
        if (QAction* action = m_lookup(QString::fromLatin1(name))) {
            addAction(action);
            m_actions.push_back(action);
        }
    }
}

void TTaskGridMenu::Prepare()
{
    // Brings the state of the shared actions up to date before the user sees them.
    for (QAction* action : m_actions)
        TActionHooks::Update(action);
    RebuildStatusMenu();
    RebuildCategoryMenu();
    // The picker opens on the day before today and picking that day still
    // counts, so setting it must not count as a pick.
    const QSignalBlocker quiet(m_picker);
    m_picker->setSelectedDate(DateUtil::ToQDate(Clock::Today() - 1));
    // This action is not an entry of the menu, so the loop above does not cover it and it is
    // updated here. Its enabled state decides whether the submenu can be opened; without the
    // action the controller is asked.
    QAction* dueAction = m_lookup ? m_lookup(QStringLiteral("ActionSetDueDateForTasks")) : nullptr;
    if (dueAction)
        TActionHooks::Update(dueAction);
    m_dueDate->setEnabled(dueAction ? dueAction->isEnabled() : m_controller->CanSetDueDate());
}

// Lists the statuses in code order. Clearing the submenu deletes the items it made last time, and
// their connections go with them.
void TTaskGridMenu::RebuildStatusMenu()
{
    m_status->clear();
    for (int code = 0; code < TaskCodes::Count; ++code) {
        const auto status = static_cast<TaskStatus>(code);
        QAction* item = m_status->addAction(TaskGridIcons::Status(code), TaskCodes::Caption(status));
        // The status is captured by value, since the loop variable is gone when the item is
        // triggered. With the controller as context, the connection ends when the controller is
        // destroyed.
        connect(item, &QAction::triggered, m_controller, [this, status] { m_controller->SetStatusForSelected(status); });
    }
    m_status->setEnabled(m_controller->IsTaskViewActive() && m_controller->HasSelection());
}

// Refills the submenu from the category manager. Without a kernel or a manager the loop does not
// run and the submenu stays empty.
void TTaskGridMenu::RebuildCategoryMenu()
{
    m_category->clear();
    const ITMKernel* kernel = m_controller->Kernel();
    const ITMCategoryManager* categories = kernel ? kernel->CategoryManager() : nullptr;
    for (int i = 0; categories && i < categories->Count(); ++i) {
        const ITMCategory* category = categories->ByIndex(i);
        // Root categories are not offered. In the single-user edition deeper levels are left out
        // too: a category of level 2 appears in other editions but not there.
        if (category->IsRoot() || (IsSingleUserEdition() && category->Level() > 1))
            continue;
        QString caption = category->GetName();
        // A menu takes a single ampersand as the mark of a shortcut letter. "R&D" becomes "R&&D"
        // and is shown as "R&D" again.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* item = m_category->addAction(TaskGridIcons::Category(category->GetImageIndex()), caption);
        // The id is kept instead of the pointer, because the category may be deleted between the
        // popup and the click. It is looked up again on the click, and nothing happens if it is no
        // longer found.
        const QString id = category->GetIdText();
        connect(item, &QAction::triggered, m_controller, [this, id] {
            const ITMKernel* k = m_controller->Kernel();
            if (const ITMCategory* target = k ? k->CategoryManager()->FindById(id) : nullptr)
                m_controller->SetCategoryForSelected(target);
        });
    }
    m_category->setEnabled(m_controller->CanChangeCategory());
}
