// What the task editor works on: a copy of one task (or the values of a new
// one) with the texts only the dialog shows and, in the team edition, a check
// per resource saying whether the task is assigned to it.
#pragma once

#include "document/TaskDraft.h"
#include "views/dialogs/DataObject.h"

#include <QList>
#include <QString>

class TTaskDataObject : public TTaskDraft, public TDataObject {
public:
    struct TResourceCheck {
        QString resourceId;
        QString name;
        QString email;
        QString jobTitle;
        bool checked = false;
    };

    // The four checkpoints as display texts.
    QString created;
    QString opened;
    QString completed;
    QString modified;

    // Filled in the team edition only; the other editions have no resources.
    QList<TResourceCheck> resources;
    bool hasResources = false;
};
