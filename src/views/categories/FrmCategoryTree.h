// The category picker of the task editor: a category tree with its own
// toolbar, context menu and actions, shown as the page of a drop-down edit.
// Choosing a category (Enter, a double-click or OK) closes the drop-down and
// tells the controller's chosen handler.
#pragma once

#include "views/categories/CategoryCommand.h"
#include "views/grid/PopupEditPage.h"

#include <QPointer>

class PopupEdit;
class QAction;
class QMenu;
class QToolBar;
class TreeList;
class TTMCategoryTreeController;

class TFrmCategoryTree : public PopupEditPage {
    Q_OBJECT
public:
    explicit TFrmCategoryTree(QWidget* parent = nullptr);

    TreeList* CategoryTree() const { return m_tree; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QMenu* ContextMenu() const { return m_menu; }
    // The form's action of that object name, or none.
    QAction* Action(const QString& objectName) const;

    // Not owned; without a controller every action is disabled.
    void SetController(TTMCategoryTreeController* controller);
    TTMCategoryTreeController* Controller() const { return m_controller; }
    void UpdateActions();

    void loadControls() override;
    bool validateInput(QString& message) override;
    void saveControls() override;

private:
    void AddAction(const char* objectName, const QString& caption, const QKeySequence& shortcut,
        TCategoryCommand command);
    void BuildToolBar();
    void BuildContextMenu();
    void ScheduleUpdate();

    TreeList* m_tree;
    QToolBar* m_toolBar;
    QMenu* m_menu;
    QPointer<TTMCategoryTreeController> m_controller;
    QList<QPair<QAction*, TCategoryCommand>> m_actions;
    bool m_updateScheduled = false;
};

// Puts the form into a new drop-down edit and sets the controller up in popup
// mode on it: the form's tree, the edit, and the open flag following the drop-down.
PopupEdit* HostCategoryTree(TFrmCategoryTree* form, TTMCategoryTreeController& controller, QWidget* parent);
