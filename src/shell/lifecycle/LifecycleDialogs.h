// The questions the database lifecycle asks the user, behind one interface:
// the program shows real dialogs, tests answer from a script.
#pragma once

#include <QString>

#include <optional>

class ILifecycleDialogs {
public:
    virtual ~ILifecycleDialogs() = default;
    // "Create a new database": proposal is a full path without extension;
    // the answer is the chosen full path with ".tvdb", none on Cancel.
    virtual std::optional<QString> NewDatabasePath(const QString& proposal) = 0;
    // The save dialog of Save As and Save Copy As, opening in folder; it asks
    // itself before an existing file is chosen. None on Cancel.
    virtual std::optional<QString> SaveDatabasePath(const QString& title, const QString& filter,
                                                    const QString& folder) = 0;
    // The password of a protected database; none on Cancel.
    virtual std::optional<QString> DatabasePassword() = 0;
};
