// How a filter condition learns a task's value for the field it tests. The
// kernel answers; conditions resolve their field name to a code once, so that
// matching many tasks compares no names.
#pragma once

#include <QString>
#include <QVariant>

class ITMTask;

// A task's value of a field in the plain form a condition tests: a pass over
// many tasks then builds no QVariant per task. Untyped means "ask FieldValue"
// (a list, a key text, or a provider that has no typed form).
struct TFilterValue {
    enum class Kind : quint8 { Untyped, None, Integer, Date, Text };

    static TFilterValue Untyped() { return {}; }
    static TFilterValue None() { return {Kind::None, 0, 0, nullptr}; }
    static TFilterValue Integer(int value) { return {Kind::Integer, value, 0, nullptr}; }
    static TFilterValue Date(double days) { return {Kind::Date, 0, days, nullptr}; }
    // The text must outlive the value: the task's own field.
    static TFilterValue Text(const QString& text) { return {Kind::Text, 0, 0, &text}; }

    Kind kind = Kind::Untyped;
    int integer = 0;
    double date = 0;
    const QString* text = nullptr;
};

class ITMFilterValueProvider {
public:
    virtual ~ITMFilterValueProvider() = default;

    // The code of a field name, compared ignoring letter case; -1 for a name
    // that is no field.
    virtual int ResolveField(const QString& conditionName) const = 0;

    // The task's value of a resolved field; a null QVariant when the task has
    // none. Dates are day counts (double), assignments a QStringList of ids.
    virtual QVariant FieldValue(int fieldCode, const ITMTask& task) const = 0;

    // The same value typed: None exactly where FieldValue is null, Integer for
    // an int, Date for a double, Text for a QString; Untyped for any other.
    virtual TFilterValue TypedFieldValue(int /*fieldCode*/, const ITMTask& /*task*/) const
    {
        return TFilterValue::Untyped();
    }
};
