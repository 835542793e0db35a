// How a controller finds the data module's actions it executes: by their
// object names, so that controllers need not know the data module.
#pragma once

#include <QString>

#include <functional>

class QAction;

// The action of that object name, or none when the edition has no such action.
using TActionLookup = std::function<QAction*(const QString& objectName)>;
