/*
 * Assembles the category tree with its controller and context menu, all wired in the constructor.
 * The controller gets kernel, mode, style and tree before the category manager, because
 * SetCategoryManager fills the tree and needs the rest in place.
 */
#include "views/categories/CategoryTreePanel.h"

#include "kernel/TMKernel.h"
#include "views/categories/CategoryCommandBinding.h"
#include "views/categories/CategoryTreeLook.h"
#include "views/categories/TMCategoryTreeController.h"
#include "views/controllers/ActionHooks.h"
#include "views/grid/TreeList.h"

#include <QEvent>
#include <QMenu>
#include <QVBoxLayout>

TCategoryTreePanel::TCategoryTreePanel(ITMKernel* kernel, const TActionLookup& lookup, bool flatMode, QWidget* parent)
    : QWidget(parent)
    , m_tree(new TreeList(this))
    , m_controller(new TTMCategoryTreeController(this))
    , m_menu(CategoryCommandBinding::BuildContextMenu(lookup, this))
{
    m_tree->setObjectName(QStringLiteral("CategoryTree"));
    m_tree->setAccessibleName(tr("Categories"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    setFocusProxy(m_tree);

    m_controller->SetKernel(kernel);
    m_controller->SetFlatMode(flatMode);
    // The tree is not attached yet, so the style is only stored; nodes take it when they are
    // filled.
    m_controller->SetFilteredStyle(FilteredCategoryStyle(palette()));
    m_controller->SetTreeList(m_tree);
    m_controller->SetCategoryManager(kernel ? kernel->CategoryManager() : nullptr);
    CategoryCommandBinding::BindCommands(*m_controller, lookup);

    m_tree->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu shows the states of this moment, not of the last idle pass.
        for (QAction* action : m_menu->actions())
            TActionHooks::Update(action);
        // QMenu::isEmpty is also true when no action is visible, so the check has to follow the
        // update above.
        if (!m_menu->isEmpty())
            m_menu->popup(m_tree->view()->viewport()->mapToGlobal(at));
    });
}

void TCategoryTreePanel::SetCategoryImages(QList<QIcon> images)
{
    m_tree->model()->setImages(std::move(images));
}

void TCategoryTreePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The tint is mixed from palette colours and must be mixed again; SetFilteredStyle then passes
    // it to the nodes already marked.
    if (event->type() == QEvent::PaletteChange)
        m_controller->SetFilteredStyle(FilteredCategoryStyle(palette()));
}
