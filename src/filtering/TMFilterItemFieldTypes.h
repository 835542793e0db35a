// The four kinds of field condition: date, text, number and set of values, each
// with its own fields, its rule for being empty and its verdict on a value.
#pragma once

#include "base/DateTime.h"
#include "filtering/TMFilterItemField.h"

#include <QMap>

#include <vector>

namespace TMDateFilterMode {
constexpr quint8 None = 0, Range = 1, Compare = 2, Between = 3;
constexpr quint8 Count = 4;
}  // namespace TMDateFilterMode

namespace TMDateOperator {
constexpr quint8 Equal = 0, NotEqual = 1, Less = 2, LessOrEqual = 3, Greater = 4, GreaterOrEqual = 5;
constexpr quint8 Count = 6;
}  // namespace TMDateOperator

// "equal" .. "greater or equal"; empty text for a number outside 0..5.
QString DateOperatorCaption(int op);

// A date field: within a named range (Mode 1), compared with one date (Mode 2)
// or between two dates (Mode 3). Mode 0 means no condition.
class TTMFilterItemField_Date : public TTMFilterItemField {
public:
    static QString StaticClassName() { return QStringLiteral("TTMFilterItemField_Date"); }
    using TTMFilterItemField::TTMFilterItemField;
    QString ClassName() const override { return StaticClassName(); }

    // Setters ignore a Mode, Range or Operator outside its table.
    quint8 Mode() const { return m_mode; }
    void SetMode(quint8 mode);
    TDateTime To() const { return m_to; }
    void SetTo(TDateTime to);
    TDateTime From() const { return m_from; }
    void SetFrom(TDateTime from);
    quint8 Range() const { return m_range; }
    void SetRange(quint8 range);
    quint8 Operator() const { return m_operator; }
    void SetOperator(quint8 op);
    TDateTime Value() const { return m_value; }
    // Keeps the date only.
    void SetValue(TDateTime value);
    // Tasks without this date pass. Neither stored nor copied into presets.
    bool IncludeEmpty() const { return m_includeEmpty; }
    void SetIncludeEmpty(bool include);

    bool IsEmpty() const override { return m_mode == TMDateFilterMode::None; }
    int EvaluationCost() const override { return FilterCost::Date; }
    // Mode 0 only, outside any update bracket.
    void Clear() override { m_mode = TMDateFilterMode::None; }
    bool IsEqual(const TTMFilterItemField& other) const override;
    void Assign(const TTMFilterItemField& other) override;
    void SaveToArchive(TTMArch& archive) const override;
    void LoadFromArchive(TTMArch& archive) override;
    bool AcceptsValue(const QVariant& value) const override;

protected:
    bool MatchTyped(const TFilterValue& value, bool& accept) const override;

private:
    bool AcceptsDate(double days) const;
    bool AcceptsNoDate() const { return m_includeEmpty || m_mode == TMDateFilterMode::None; }
    bool InRange(TDateTime date) const;
    bool Compares(TDateTime date) const;

    quint8 m_mode = TMDateFilterMode::None;
    TDateTime m_to = 0;
    TDateTime m_from = 0;
    quint8 m_range = 0;
    quint8 m_operator = 0;
    TDateTime m_value = 0;
    bool m_includeEmpty = false;
};

// A text field: the value contains Text, letter case ignored.
class TTMFilterItemField_String : public TTMFilterItemField {
public:
    static QString StaticClassName() { return QStringLiteral("TTMFilterItemField_String"); }
    using TTMFilterItemField::TTMFilterItemField;
    QString ClassName() const override { return StaticClassName(); }

    const QString& Text() const { return m_text; }
    void SetText(const QString& text);

    bool IsEmpty() const override { return m_text.isEmpty(); }
    int EvaluationCost() const override { return FilterCost::Text; }
    void Clear() override { SetText(QString()); }
    bool IsEqual(const TTMFilterItemField& other) const override;
    void Assign(const TTMFilterItemField& other) override;
    void SaveToArchive(TTMArch& archive) const override;
    void LoadFromArchive(TTMArch& archive) override;
    bool AcceptsValue(const QVariant& value) const override;

protected:
    // A task without the value keeps the verdict it had.
    bool MatchTyped(const TFilterValue& value, bool& accept) const override;
    void MatchVariant(const QVariant& value, bool& accept) const override;

private:
    void StoreText(const QString& text);

    QString m_text;
    QString m_upperText;  // Text upper-cased once, not once per task
};

// A number field: the value equals Value, while Active.
class TTMFilterItemField_Integer : public TTMFilterItemField {
public:
    static QString StaticClassName() { return QStringLiteral("TTMFilterItemField_Integer"); }
    using TTMFilterItemField::TTMFilterItemField;
    QString ClassName() const override { return StaticClassName(); }

    qint32 Value() const { return m_value; }
    void SetValue(qint32 value);
    bool Active() const { return m_active; }
    void SetActive(bool active);

    bool IsEmpty() const override { return !m_active; }
    void Clear() override;
    bool IsEqual(const TTMFilterItemField& other) const override;
    void Assign(const TTMFilterItemField& other) override;
    void SaveToArchive(TTMArch& archive) const override;
    void LoadFromArchive(TTMArch& archive) override;
    bool AcceptsValue(const QVariant& value) const override;

protected:
    bool MatchTyped(const TFilterValue& value, bool& accept) const override;

private:
    qint32 m_value = 0;
    bool m_active = false;
};

// A field whose value is one of a set of keys (status, priority, category) or a
// list of them (assigned resources); captions are kept for the user's eye.
class TTMFilterItemField_Array : public TTMFilterItemField {
public:
    static QString StaticClassName() { return QStringLiteral("TTMFilterItemField_Array"); }
    using TTMFilterItemField::TTMFilterItemField;
    QString ClassName() const override { return StaticClassName(); }

    // Key to caption, ordered by key.
    const QMap<QString, QString>& Values() const { return m_values; }
    void AddValue(const QString& key, const QString& caption);
    void RemoveValue(const QString& key);
    bool HasValue(const QString& key) const { return m_values.contains(key); }
    // The smallest key, or empty text.
    QString FirstKey() const { return m_values.isEmpty() ? QString() : m_values.firstKey(); }
    // Tasks without a value fail.
    bool HideEmpty() const { return m_hideEmpty; }
    void SetHideEmpty(bool hide);

    bool IsEmpty() const override { return m_values.isEmpty() && !m_hideEmpty; }
    // The assigned resources come as a list built for each task.
    int EvaluationCost() const override;
    void Clear() override;
    bool IsEqual(const TTMFilterItemField& other) const override;
    void Assign(const TTMFilterItemField& other) override;
    void SaveToArchive(TTMArch& archive) const override;
    // HideEmpty is stored only from format version 20 on.
    void LoadFromArchive(TTMArch& archive) override;
    bool AcceptsValue(const QVariant& value) const override;

protected:
    bool MatchTyped(const TFilterValue& value, bool& accept) const override;

private:
    bool AcceptsNumber(int number) const;
    void KeysChanged();

    QMap<QString, QString> m_values;
    // The keys that are numbers in plain decimal, sorted: status and priority
    // values are numbers, and turning each into text costs more than the test.
    std::vector<int> m_numberKeys;
    bool m_hideEmpty = false;
};
