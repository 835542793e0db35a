/*
 * Builds a drop-down page around a category tree and gives each command an action whose state and
 * execution go through the controller. The actions are made first and then looked up by object
 * name to fill the toolbar and the menu. Focus moves and changes of the rows queue one refresh of
 * the action states. HostCategoryTree joins the page, a drop-down edit and the controller; when
 * the drop-down saves, the page reports the choice to the controller.
 */
#include "views/categories/FrmCategoryTree.h"

#include "kernel/ITMCategory.h"
#include "views/categories/TMCategoryTreeController.h"
#include "views/controllers/ActionHooks.h"
#include "views/grid/PopupEdit.h"
#include "views/grid/TreeList.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr QSize DefaultPopupSize{320, 360};

// Joins an action's object name to its icons. The name must belong to an action made by AddAction,
// since the constructor uses the result of Action without a null check.
struct TActionIcon {
    const char* objectName;
    const char* themeName;  // the desktop's icon theme first
    QStyle::StandardPixmap fallback;
};

// The expand and collapse actions have no entry: they appear in the context menu only and carry no
// icon.
constexpr TActionIcon ActionIcons[] = {
    {"ActionAddCategory", "list-add", QStyle::SP_FileDialogNewFolder},
    {"ActionAddSubCategory", "folder-new", QStyle::SP_FileDialogNewFolder},
    {"ActionEditCategory", "document-properties", QStyle::SP_FileDialogDetailedView},
    {"ActionDeleteCategory", "edit-delete", QStyle::SP_TrashIcon},
    {"ActionCategoryMoveUp", "go-up", QStyle::SP_ArrowUp},
    {"ActionCategoryMoveDown", "go-down", QStyle::SP_ArrowDown},
    {"ActionCategorySort", "view-sort-ascending", QStyle::SP_FileDialogListView},
    {"ActionCategoryOutdent", "format-indent-less", QStyle::SP_ArrowLeft},
    {"ActionCategoryIndent", "format-indent-more", QStyle::SP_ArrowRight},
};
}  // namespace

TFrmCategoryTree::TFrmCategoryTree(QWidget* parent)
    : PopupEditPage(parent)
    // The tree is made first: the drop-down gives the first widget of the page the focus.
    , m_tree(new TreeList(this))
    , m_toolBar(new QToolBar(this))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("FrmCategoryTree"));
    setAccessibleName(tr("Category"));
    m_tree->setObjectName(QStringLiteral("CategoryTree"));
    m_tree->setAccessibleName(tr("Categories"));
    // Eight commands in a drop-down's width: icons, with the captions as tool tips.
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A click on a button must not take the keyboard focus from the tree, where the keys are
    // handled.
    m_toolBar->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tree, 1);

    // The shortcuts here repeat the keys in the controller's TreeKey. Change both together, or the
    // menu shows a key that does nothing.
    AddAction("ActionAddCategory", tr("Add Category"), Qt::Key_Insert, TCategoryCommand::Add);
    AddAction("ActionAddSubCategory", tr("Add Sub Category"), QKeySequence(Qt::ALT | Qt::Key_Insert),
        TCategoryCommand::AddSub);
    AddAction("ActionEditCategory", tr("Edit Category"), QKeySequence(Qt::CTRL | Qt::Key_E), TCategoryCommand::Edit);
    AddAction("ActionDeleteCategory", tr("Delete Category"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        TCategoryCommand::Delete);
    AddAction("ActionCategoryMoveUp", tr("Category Move Up"), QKeySequence(Qt::CTRL | Qt::Key_Up),
        TCategoryCommand::MoveUp);
    AddAction("ActionCategoryMoveDown", tr("Category Move Down"), QKeySequence(Qt::CTRL | Qt::Key_Down),
        TCategoryCommand::MoveDown);
    AddAction("ActionCategorySort", tr("Sort Categories"), {}, TCategoryCommand::Sort);
    // Right moves a category in under its previous sibling, left out of its parent.
    AddAction("ActionCategoryIndent", tr("Category Indent"), QKeySequence(Qt::CTRL | Qt::Key_Right),
        TCategoryCommand::Indent);
    AddAction("ActionCategoryOutdent", tr("Category Outdent"), QKeySequence(Qt::CTRL | Qt::Key_Left),
        TCategoryCommand::Outdent);
    AddAction("ActionExpandAll", tr("Expand All"), {}, TCategoryCommand::ExpandAll);
    AddAction("ActionColapseAll", tr("Colapse All"), {}, TCategoryCommand::CollapseAll);
    // The style's standard icon is used when the icon theme does not have the name.
    for (const TActionIcon& icon : ActionIcons) {
        Action(QLatin1String(icon.objectName))
            ->setIcon(QIcon::fromTheme(QLatin1String(icon.themeName), style()->standardIcon(icon.fallback)));
    }
    // Both builders look the actions up by name, so the AddAction calls have to come first.
    BuildToolBar();
    BuildContextMenu();

    m_tree->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A queued refresh may not have run yet, so the states are brought up to date before the
        // menu opens.
        UpdateActions();
        m_menu->popup(m_tree->view()->viewport()->mapToGlobal(at));
    });
    // A move of the focus is a new choice, and changes what the commands may do.
    connect(m_tree->view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        emit edited();
        ScheduleUpdate();
    });
    // Enabled states depend on places and sibling counts, such as Move Up being off at index 0, so
    // structural changes of the model also ask for a refresh.
    connect(m_tree->model(), &QAbstractItemModel::rowsInserted, this, &TFrmCategoryTree::ScheduleUpdate);
    connect(m_tree->model(), &QAbstractItemModel::rowsRemoved, this, &TFrmCategoryTree::ScheduleUpdate);
    connect(m_tree->model(), &QAbstractItemModel::rowsMoved, this, &TFrmCategoryTree::ScheduleUpdate);
    connect(m_tree->model(), &QAbstractItemModel::layoutChanged, this, &TFrmCategoryTree::ScheduleUpdate);
    connect(m_tree->model(), &QAbstractItemModel::modelReset, this, &TFrmCategoryTree::ScheduleUpdate);
    UpdateActions();
}

// Creates one action and ties its hooks to a command. The hooks read m_controller when they run,
// so actions made before SetController work once it is set and become disabled if the controller
// is destroyed, because the QPointer then turns null.
void TFrmCategoryTree::AddAction(const char* objectName, const QString& caption, const QKeySequence& shortcut,
    TCategoryCommand command)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(objectName));
    action->setShortcut(shortcut);
    // The tree's own key handling runs the commands; the shortcut is shown in the menu only.
    action->setShortcutContext(Qt::WidgetShortcut);
    TActionHooks* hooks = TActionHooks::Of(action);
    hooks->SetOnUpdate([this, command](QAction* sender) {
        sender->setEnabled(m_controller && m_controller->IsCommandEnabled(command));
        // Without a controller the action is greyed out but stays visible.
        sender->setVisible(!m_controller || m_controller->IsCommandVisible(command));
    });
    hooks->SetOnExecute([this, command](QAction*) {
        if (m_controller)
            m_controller->Execute(command);
        // Covers commands that neither move the focus nor change the rows, for which no signal
        // would ask for a refresh.
        ScheduleUpdate();
    });
    m_actions.append({action, command});
}

QAction* TFrmCategoryTree::Action(const QString& objectName) const
{
    // The names must match exactly, including the spelling "Colapse"; an unknown name gives null.
    for (const auto& [action, command] : m_actions) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

void TFrmCategoryTree::BuildToolBar()
{
    const char* const layout[] = {"ActionAddCategory", "ActionAddSubCategory", "ActionEditCategory",
        "ActionDeleteCategory", "", "ActionCategoryMoveUp", "ActionCategoryMoveDown", "ActionCategorySort", "",
        "ActionCategoryOutdent", "ActionCategoryIndent"};
    for (const char* name : layout) {
        if (*name == '\0')
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(Action(QLatin1String(name)));
    }
}

void TFrmCategoryTree::BuildContextMenu()
{
    const char* const layout[] = {"ActionExpandAll", "ActionColapseAll", "", "ActionAddCategory",
        "ActionAddSubCategory", "ActionEditCategory", "ActionDeleteCategory", "", "ActionCategoryMoveUp",
        "ActionCategoryMoveDown", "ActionCategorySort", "", "ActionCategoryIndent", "ActionCategoryOutdent"};
    for (const char* name : layout) {
        if (*name == '\0')
            m_menu->addSeparator();
        else
            m_menu->addAction(Action(QLatin1String(name)));
    }
}

void TFrmCategoryTree::SetController(TTMCategoryTreeController* controller)
{
    m_controller = controller;
    // The hooks answer differently from now on, so the states are computed at once instead of
    // being queued.
    UpdateActions();
}

void TFrmCategoryTree::ScheduleUpdate()
{
    // Folds a burst of signals into one refresh. If a deletion both moves the focus and removes a
    // row, the first signal starts the timer and the second returns here.
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    // With this as the context object, the callback is dropped if the form is destroyed before the
    // timer fires.
    QTimer::singleShot(0, this, [this] { UpdateActions(); });
}

void TFrmCategoryTree::UpdateActions()
{
    // A direct call clears the flag while a timer may still be waiting; that timer then just
    // repeats the update.
    m_updateScheduled = false;
    for (const auto& [action, command] : m_actions)
        TActionHooks::Update(action);
}

void TFrmCategoryTree::loadControls()
{
    UpdateActions();
}

bool TFrmCategoryTree::validateInput(QString& message)
{
    // There is no category when nothing is focused or the focused id is unknown. The message is
    // written only on failure.
    if (m_controller && m_controller->SelectedCategory())
        return true;
    message = tr("Choose a category.");
    return false;
}

void TFrmCategoryTree::saveControls()
{
    // CategoryChosen just calls the handler; ChooseCategory would try to confirm a drop-down that
    // is still showing.
    if (m_controller)
        m_controller->CategoryChosen();
}

PopupEdit* HostCategoryTree(TFrmCategoryTree* form, TTMCategoryTreeController& controller, QWidget* parent)
{
    auto* edit = new PopupEdit(form, parent);
    edit->setPopupSize(DefaultPopupSize);
    // The edit is set before the tree, so SetTreeList runs once with the mode already known. In
    // the other order SetPopupEdit would have to run it again.
    controller.SetPopupEdit(edit);
    controller.SetTreeList(form->CategoryTree());
    form->SetController(&controller);
    // The two connections end with the controller, their context object, but the summary hook has
    // none and can outlive it. The QPointer lets the hook return an empty text in that case.
    const QPointer<TTMCategoryTreeController> guarded(&controller);
    QObject::connect(edit, &PopupEdit::popupShown, &controller, [guarded, form] {
        // The flag is set first, so that the states computed next already see the drop-down as
        // open.
        guarded->SetPopupOpen(true);
        form->UpdateActions();
    });
    QObject::connect(edit, &PopupEdit::popupClosed, &controller, [guarded] { guarded->SetPopupOpen(false); });
    edit->setSummaryHook([guarded] {
        const ITMCategory* chosen = guarded ? guarded->SelectedCategory() : nullptr;
        return chosen ? chosen->PathText() : QString();
    });
    return edit;
}
