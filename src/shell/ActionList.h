// The data module's actions: one QAction per command that exists in the
// running edition, named as the command, with its caption, shortcut and hint.
#pragma once

#include "views/controllers/ActionLookup.h"

#include <QObject>

#include <vector>

class QAction;
struct TActionSpec;

class TActionList : public QObject {
    Q_OBJECT
public:
    TActionList(quint8 edition, QObject* parent = nullptr);

    // The action of that name; none when the edition has no such command.
    QAction* Find(const QString& name) const;
    TActionLookup Lookup() const;
    const std::vector<QAction*>& All() const { return m_actions; }
    // The catalogue row an action was made from.
    static const TActionSpec* SpecOf(const QAction* action);

private:
    std::vector<QAction*> m_actions;
};
