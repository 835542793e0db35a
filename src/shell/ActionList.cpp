/*
 * Turns the catalogue rows that the edition admits into QAction objects once, at construction, and
 * then finds them by object name. Each action carries the address of its row, which lets SpecOf
 * recover the flags without another search.
 */
#include "shell/ActionList.h"

#include "shell/ActionCatalog.h"

#include <QAction>
#include <QCoreApplication>

namespace {
const char* const SpecProperty = "tarvoActionSpec";
}

TActionList::TActionList(quint8 edition, QObject* parent)
    : QObject(parent)
{
    for (const TActionSpec& spec : ActionCatalog()) {
        if (!ActionExistsInEdition(spec.flags, edition))
            continue;
        auto* action = new QAction(QCoreApplication::translate("Actions", spec.caption), this);
        action->setObjectName(QLatin1String(spec.name));
        if (*spec.keys)
            action->setShortcut(QKeySequence(QLatin1String(spec.keys), QKeySequence::PortableText));
        if (*spec.hint) {
            const QString hint = QCoreApplication::translate("Actions", spec.hint);
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
        action->setCheckable(spec.flags & ActionFlag::Checkable);
        // Stored as const void* and read back as exactly that type in SpecOf; a different type on
        // either side would yield null.
        action->setProperty(SpecProperty, QVariant::fromValue(static_cast<const void*>(&spec)));
        m_actions.push_back(action);
    }
}

QAction* TActionList::Find(const QString& name) const
{
    for (QAction* action : m_actions) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// The returned function captures this list, so it must not be called after the list is destroyed.
TActionLookup TActionList::Lookup() const
{
    return [this](const QString& name) { return Find(name); };
}

// Gives null for an action that this list did not make, since the property is then unset.
const TActionSpec* TActionList::SpecOf(const QAction* action)
{
    return static_cast<const TActionSpec*>(action->property(SpecProperty).value<const void*>());
}
