// The main window's category tree: the tree list and its controller in main
// mode, attached to the kernel, with the data module's category actions bound
// and their context menu. The window puts it into the "Categories Bar" dock.
#pragma once

#include "views/controllers/ActionLookup.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class ITMKernel;
class QMenu;
class TreeList;
class TTMCategoryTreeController;

class TCategoryTreePanel : public QWidget {
    Q_OBJECT
public:
    // flatMode: the one-level tree of the single-user edition.
    TCategoryTreePanel(ITMKernel* kernel, const TActionLookup& lookup, bool flatMode, QWidget* parent = nullptr);

    TTMCategoryTreeController* Controller() const { return m_controller; }
    TreeList* Tree() const { return m_tree; }
    QMenu* ContextMenu() const { return m_menu; }
    // The images of the categories, by their image index.
    void SetCategoryImages(QList<QIcon> images);

protected:
    void changeEvent(QEvent* event) override;

private:
    TreeList* m_tree;
    TTMCategoryTreeController* m_controller;
    QMenu* m_menu;
};
