/*
 * Fills menus and toolbars from a flat list of strings, each a separator, a submenu mark or a name
 * given to the lookup. A name without an action is skipped, which can strand separators, so each
 * bar is tidied once its items are in.
 */
#include "shell/window/BarLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>

#include <vector>

namespace {

// Drops separators at either end and doubled ones.
void TidySeparators(QWidget* bar)
{
    // A copy of the list, so removing actions from the bar does not disturb the loop.
    const QList<QAction*> actions = bar->actions();
    QAction* previous = nullptr;
    for (QAction* action : actions) {
        // A hidden action does not count as previous, so the separators on both sides of a hidden
        // submenu shrink to one.
        const bool shown = action->isVisible();
        if (action->isSeparator() && (!previous || previous->isSeparator()))
            bar->removeAction(action);
        else if (shown)
            previous = action;
    }
    const QList<QAction*> left = bar->actions();
    if (!left.isEmpty() && left.back()->isSeparator())
        bar->removeAction(left.back());
}

QString SubmenuName(const QString& title)
{
    // ">New Task" becomes "menuNewTask"; the untranslated title is passed in, so the name is the
    // same in every language.
    QString name = QLatin1String("menu") + title;
    name.remove(QLatin1Char(' '));
    return name;
}

}  // namespace

namespace BarLayout {

void FillMenu(QMenu* menu, TBarItems items, const TActionLookup& lookup)
{
    // The innermost open submenu is last and receives the items. Each "<" must match an earlier
    // ">", or the stack would lose the menu itself.
    std::vector<QMenu*> open{menu};
    for (const char* item : items) {
        const QString text = QLatin1String(item);
        if (text == QLatin1String(Separator)) {
            open.back()->addSeparator();
        } else if (text.startsWith(QLatin1Char('>'))) {
            const QString title = QCoreApplication::translate("Menus", item + 1);
            QMenu* sub = open.back()->addMenu(title);
            sub->setObjectName(SubmenuName(QLatin1String(item + 1)));
            open.push_back(sub);
        } else if (text == QLatin1String("<")) {
            // Tidied before the test for emptiness, so a submenu left with nothing but separators
            // counts as empty.
            TidySeparators(open.back());
            QMenu* closed = open.back();
            open.pop_back();
            // A submenu whose commands the edition lacks is not shown at all.
            if (closed->actions().isEmpty())
                closed->menuAction()->setVisible(false);
        } else if (QAction* action = lookup(text)) {
            open.back()->addAction(action);
        }
    }
    // Submenus were tidied at their "<"; the outermost menu has no such mark.
    TidySeparators(menu);
}

void FillToolBar(QToolBar* bar, TBarItems items, const TActionLookup& lookup)
{
    for (const char* item : items) {
        const QString text = QLatin1String(item);
        if (text == QLatin1String(Separator))
            bar->addSeparator();
        else if (QAction* action = lookup(text))
            bar->addAction(action);
    }
    TidySeparators(bar);
}

}  // namespace BarLayout
