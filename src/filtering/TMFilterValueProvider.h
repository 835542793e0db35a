// How a filter condition learns a task's value for the field it tests. The
// kernel answers; conditions resolve their field name to a code once, so that
// matching many tasks compares no names.
#pragma once

#include <QString>
#include <QVariant>

class ITMTask;

class ITMFilterValueProvider {
public:
    virtual ~ITMFilterValueProvider() = default;

    // The code of a field name, compared ignoring letter case; -1 for a name
    // that is no field.
    virtual int ResolveField(const QString& conditionName) const = 0;

    // The task's value of a resolved field; a null QVariant when the task has
    // none. Dates are day counts (double), assignments a QStringList of ids.
    virtual QVariant FieldValue(int fieldCode, const ITMTask& task) const = 0;
};
