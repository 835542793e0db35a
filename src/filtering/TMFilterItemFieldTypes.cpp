/*
 * Judges a task's value against a date, text, number or key-set condition, and edits, compares,
 * copies and stores those conditions. A value arrives typed through MatchTyped or as a QVariant
 * through AcceptsValue; a typed form that a kind declines goes the second way. Setters open an
 * update bracket only for a real change, while loading writes the members directly without one.
 * The upper-cased text and the sorted number keys are derived data and must be rebuilt whenever
 * their source changes. Archive fields are read back purely by position, so each load must mirror
 * its save.
 */
#include "filtering/TMFilterItemFieldTypes.h"

#include "base/Arch.h"
#include "base/Clock.h"
#include "base/KernelErrors.h"
#include "filtering/DateRanges.h"
#include "filtering/TMFilterManager.h"
#include "filtering/TMFilterValueProvider.h"
#include "kernel/FilterFieldNames.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Stores value in field inside the condition's update bracket; nothing happens
// when the value is unchanged.
template <class V>
void Change(TTMFilterItemField* condition, V& field, const V& value)
{
    if (field == value)
        return;
    // The scope ends with the function, so EndUpdate runs when the new value is already in place.
    TFilterUpdateScope scope(condition);
    field = value;
}

// An 8-bit code stored as Int32: anything outside 0..count-1 cannot be
// interpreted, so the data is rejected rather than guessed at.
quint8 ReadCode(TTMArch& archive, int count, const char* what)
{
    const qint32 code = archive.ReadInt32();
    if (code < 0 || code >= count)
        throw EReadError(std::string("filter condition: ") + what + " " + std::to_string(code)
                         + " out of range");
    // Narrowing comes after the range check: 256 cast to 8 bits would become 0 and pass for a
    // valid code.
    return static_cast<quint8>(code);
}

QString UpperChars(const QString& text)
{
    // Letter by letter, as the value side is compared, so that a letter whose
    // upper case is longer (ß) means the same on both sides.
    QString upper = text;
    // The length never changes. ß has no single upper-case character and stays ß, whereas
    // QString::toUpper would turn it into SS, which the value side never produces.
    for (QChar& c : upper)
        c = QChar(static_cast<char16_t>(QChar::toUpper(c.unicode())));
    return upper;
}

// Plain ASCII, by far the most frequent, skips the Unicode tables.
inline char32_t Upper(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
    // Half of a surrogate pair arrives alone and comes back unchanged, here as in UpperChars, so
    // letters stored as pairs are compared exactly.
    return QChar::toUpper(c);
}

// Whether hay contains upperNeedle once hay's letters are upper-cased; no
// copy of hay is made, which matters when thousands of names are tested.
bool ContainsUpper(QStringView hay, QStringView upperNeedle)
{
    const qsizetype m = upperNeedle.size();
    // An empty needle is contained in everything; leaving here also keeps upperNeedle[0] below
    // within bounds.
    if (m == 0)
        return true;
    // Most places of a name cannot start a match, and a plain character tells
    // so by two comparisons: an ASCII character whose upper case is the
    // needle's first is that character or its lower case. Characters beyond
    // ASCII go to the full comparison.
    const char16_t first = upperNeedle[0].unicode();
    // For a needle starting with T the two candidates are T and t; for one starting with 7 both
    // are 7.
    const char16_t firstLower = (first >= u'A' && first <= u'Z') ? first + (u'a' - u'A') : first;
    const char16_t* h = hay.utf16();
    const char16_t* n = upperNeedle.utf16();
    // The bound keeps h[i + j] inside hay and rejects a hay shorter than the needle at once. With
    // "report" and PORT, i may run from 0 to 2: r and e are skipped, and the match is found at 2.
    for (qsizetype i = 0; i + m <= hay.size(); ++i) {
        const char16_t c = h[i];
        // The test is limited to ASCII because a character beyond it can have an ASCII upper case:
        // the dotless ı becomes I.
        if (c < 0x80 && c != first && c != firstLower)
            continue;
        qsizetype j = 0;
        while (j < m && Upper(h[i + j]) == n[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

// The value held by a variant of that type, or none: spares the general
// conversion machinery of QVariant for the types the kernel actually serves.
template <class T>
const T* Peek(const QVariant& value, QMetaType::Type type)
{
    // The type id must match exactly and T must be its C++ type, since the cast from void* checks
    // nothing. The pointer leads into the variant and is good only while that variant lives
    // unchanged.
    return value.typeId() == type ? static_cast<const T*>(value.constData()) : nullptr;
}

double ToNumber(const QVariant& value, bool* ok)
{
    if (const double* x = Peek<double>(value, QMetaType::Double)) {
        *ok = true;
        return *x;
    }
    return value.toDouble(ok);
}

}  // namespace

QString DateOperatorCaption(int op)
{
    // The order follows the TMDateOperator codes, so code 3 gives "less or equal". The macro only
    // marks the texts for translation; the lookup happens at each call and so follows the current
    // language.
    static constexpr const char* captions[] = {
        QT_TRANSLATE_NOOP("TTMFilterItemField_Date", "equal"),
        QT_TRANSLATE_NOOP("TTMFilterItemField_Date", "doesn't equal"),
        QT_TRANSLATE_NOOP("TTMFilterItemField_Date", "less"),
        QT_TRANSLATE_NOOP("TTMFilterItemField_Date", "less or equal"),
        QT_TRANSLATE_NOOP("TTMFilterItemField_Date", "greater"),
        QT_TRANSLATE_NOOP("TTMFilterItemField_Date", "greater or equal"),
    };
    return op >= 0 && op < static_cast<int>(std::size(captions))
               ? QCoreApplication::translate("TTMFilterItemField_Date", captions[op])
               : QString();
}

std::unique_ptr<TTMFilterItemField> TTMFilterItemField::Create(const QString& className,
                                                               TTMFilterItem* owner)
{
    if (className == TTMFilterItemField_Date::StaticClassName())
        return std::make_unique<TTMFilterItemField_Date>(owner);
    if (className == TTMFilterItemField_String::StaticClassName())
        return std::make_unique<TTMFilterItemField_String>(owner);
    if (className == TTMFilterItemField_Integer::StaticClassName())
        return std::make_unique<TTMFilterItemField_Integer>(owner);
    if (className == TTMFilterItemField_Array::StaticClassName())
        return std::make_unique<TTMFilterItemField_Array>(owner);
    // An unknown name is reported by null, not by an exception, so callers must check the result.
    // The comparison is case-sensitive.
    return nullptr;
}

// ---------------------------------------------------------------------------
// Date

void TTMFilterItemField_Date::SetMode(quint8 mode)
{
    if (mode < TMDateFilterMode::Count)
        Change(this, m_mode, mode);
}

void TTMFilterItemField_Date::SetTo(TDateTime to)
{
    Change(this, m_to, to);
}

void TTMFilterItemField_Date::SetFrom(TDateTime from)
{
    Change(this, m_from, from);
}

void TTMFilterItemField_Date::SetRange(quint8 range)
{
    if (range < TMDateRange::Count)
        Change(this, m_range, range);
}

void TTMFilterItemField_Date::SetOperator(quint8 op)
{
    if (op < TMDateOperator::Count)
        Change(this, m_operator, op);
}

void TTMFilterItemField_Date::SetValue(TDateTime value)
{
    // The time is cut off here because Compares uses m_value as it stands. From and To keep
    // theirs, and AcceptsDate cuts it when it compares.
    Change(this, m_value, DateUtil::DateOf(value));
}

void TTMFilterItemField_Date::SetIncludeEmpty(bool include)
{
    Change(this, m_includeEmpty, include);
}

bool TTMFilterItemField_Date::IsEqual(const TTMFilterItemField& other) const
{
    // The base comparison must come first: it establishes that both are of the same kind, which
    // the static_cast below takes for granted.
    if (!TTMFilterItemField::IsEqual(other))
        return false;
    const auto& o = static_cast<const TTMFilterItemField_Date&>(other);
    return m_mode == o.m_mode && m_to == o.m_to && m_from == o.m_from && m_value == o.m_value
           && m_range == o.m_range && m_operator == o.m_operator && m_includeEmpty == o.m_includeEmpty;
}

void TTMFilterItemField_Date::Assign(const TTMFilterItemField& other)
{
    TTMFilterItemField::Assign(other);
    const auto* o = dynamic_cast<const TTMFilterItemField_Date*>(&other);
    // A condition of another kind hands over only the common fields copied by the base class.
    if (!o)
        return;
    // IncludeEmpty stays behind: it belongs to the moment, not to a preset.
    SetMode(o->m_mode);
    SetTo(o->m_to);
    SetFrom(o->m_from);
    SetRange(o->m_range);
    SetOperator(o->m_operator);
    // Copied without SetValue's cut to a whole day: a loaded 45000.5 stays 45000.5, so the field
    // compares equal to its source.
    Change(this, m_value, o->m_value);
}

void TTMFilterItemField_Date::SaveToArchive(TTMArch& archive) const
{
    TTMFilterItemField::SaveToArchive(archive);
    archive.WriteInt32(m_mode);
    // From goes before To, the reverse of their order in the class. Both are doubles, so a swap on
    // one side only would exchange the bounds without any read error.
    archive.WriteDouble(m_from);
    archive.WriteDouble(m_to);
    archive.WriteDouble(m_value);
    archive.WriteInt32(m_range);
    archive.WriteInt32(m_operator);
}

void TTMFilterItemField_Date::LoadFromArchive(TTMArch& archive)
{
    TTMFilterItemField::LoadFromArchive(archive);
    // Members are overwritten as they are read, so a code out of range throws with the earlier
    // ones already replaced. A caller that must keep its old state loads into a separate object,
    // as the manager does.
    m_mode = ReadCode(archive, TMDateFilterMode::Count, "date mode");
    m_from = archive.ReadDouble();
    m_to = archive.ReadDouble();
    m_value = archive.ReadDouble();
    m_range = ReadCode(archive, TMDateRange::Count, "date range");
    m_operator = ReadCode(archive, TMDateOperator::Count, "date operator");
}

bool TTMFilterItemField_Date::AcceptsValue(const QVariant& value) const
{
    bool isNumber = false;
    // isNumber stays false when there is no value, and ToNumber clears it for a value that does
    // not convert, so unreadable text counts as a missing date and not as day 0.
    const double x = IsNoValue(value) ? 0 : ToNumber(value, &isNumber);
    return isNumber ? AcceptsDate(x) : AcceptsNoDate();
}

bool TTMFilterItemField_Date::MatchTyped(const TFilterValue& value, bool& accept) const
{
    switch (value.kind) {
    case TFilterValue::Kind::None: accept = AcceptsNoDate(); return true;
    // An integer is taken as a day number without a time.
    case TFilterValue::Kind::Integer: accept = AcceptsDate(value.integer); return true;
    case TFilterValue::Kind::Date: accept = AcceptsDate(value.date); return true;
    default: return false;
    }
}

bool TTMFilterItemField_Date::AcceptsDate(double days) const
{
    // Whole days are compared, so both bounds of Between are inclusive: with To at 45002.25, a
    // task at 45002.9 still passes, as both become 45002. If From lies after To, nothing passes.
    const TDateTime date = DateUtil::DateOf(days);
    switch (m_mode) {
    case TMDateFilterMode::Range: return InRange(date);
    case TMDateFilterMode::Compare: return Compares(date);
    case TMDateFilterMode::Between:
        return DateUtil::DateOf(m_from) <= date && date <= DateUtil::DateOf(m_to);
    default: return true;
    }
}

bool TTMFilterItemField_Date::InRange(TDateTime date) const
{
    // The manager keeps the ranges of today, so a pass over many tasks does
    // the calendar arithmetic once.
    if (const TTMFilterManager* manager = Manager())
        return manager->RangesForToday().Get(m_range).Holds(date);
    // A condition outside a manager has no cached ranges and works its own out for every value.
    return DateRangeFor(m_range, Clock::Today()).Holds(date);
}

bool TTMFilterItemField_Date::Compares(TDateTime date) const
{
    // Exact comparison of doubles works on whole days: AcceptsDate has cut the time from date, and
    // SetValue from m_value. A task at 45000.6 is therefore equal to 45000, not greater.
    switch (m_operator) {
    case TMDateOperator::Equal: return date == m_value;
    case TMDateOperator::NotEqual: return date != m_value;
    case TMDateOperator::Less: return date < m_value;
    case TMDateOperator::LessOrEqual: return date <= m_value;
    case TMDateOperator::Greater: return date > m_value;
    case TMDateOperator::GreaterOrEqual: return date >= m_value;
    default: return true;
    }
}

// ---------------------------------------------------------------------------
// Text

void TTMFilterItemField_String::SetText(const QString& text)
{
    // The original spelling is compared, so going from "abc" to "ABC" counts as a change although
    // both find the same tasks.
    if (m_text == text)
        return;
    TFilterUpdateScope scope(this);
    StoreText(text);
}

// m_text and m_upperText are written only here, which keeps them in step. There is no update
// bracket, so loading can use it too; SetText adds its own.
void TTMFilterItemField_String::StoreText(const QString& text)
{
    m_text = text;
    m_upperText = UpperChars(text);
}

bool TTMFilterItemField_String::IsEqual(const TTMFilterItemField& other) const
{
    // Letter case counts here, unlike in matching. The cast is reached only after the base class
    // has confirmed the kind.
    return TTMFilterItemField::IsEqual(other)
           && m_text == static_cast<const TTMFilterItemField_String&>(other).m_text;
}

void TTMFilterItemField_String::Assign(const TTMFilterItemField& other)
{
    TTMFilterItemField::Assign(other);
    if (const auto* o = dynamic_cast<const TTMFilterItemField_String*>(&other))
        SetText(o->m_text);
}

void TTMFilterItemField_String::SaveToArchive(TTMArch& archive) const
{
    TTMFilterItemField::SaveToArchive(archive);
    archive.WriteString(m_text);
}

void TTMFilterItemField_String::LoadFromArchive(TTMArch& archive)
{
    TTMFilterItemField::LoadFromArchive(archive);
    // The upper-cased form is not in the archive and is rebuilt from the text.
    StoreText(archive.ReadString());
}

bool TTMFilterItemField_String::MatchTyped(const TFilterValue& value, bool& accept) const
{
    switch (value.kind) {
    // True with accept untouched means the value is dealt with; false would send the task on to
    // the QVariant route.
    case TFilterValue::Kind::None: return true;
    // A value of kind Text must carry a non-null text pointer, as it is dereferenced unchecked.
    case TFilterValue::Kind::Text: accept = ContainsUpper(*value.text, m_upperText); return true;
    default: return false;
    }
}

void TTMFilterItemField_String::MatchVariant(const QVariant& value, bool& accept) const
{
    // The base version would store the true that AcceptsValue gives for a missing value, and so
    // could overturn a rejection already in accept.
    if (!IsNoValue(value))
        accept = AcceptsValue(value);
}

bool TTMFilterItemField_String::AcceptsValue(const QVariant& value) const
{
    if (IsNoValue(value))
        return true;
    if (const QString* text = Peek<QString>(value, QMetaType::QString))
        return ContainsUpper(*text, m_upperText);
    // Other types are searched in their text form, so the number 142 contains "42". A type without
    // a text form gives an empty string, which no non-empty needle matches.
    return ContainsUpper(value.toString(), m_upperText);
}

// ---------------------------------------------------------------------------
// Number

void TTMFilterItemField_Integer::SetValue(qint32 value)
{
    Change(this, m_value, value);
}

void TTMFilterItemField_Integer::SetActive(bool active)
{
    Change(this, m_active, active);
}

void TTMFilterItemField_Integer::Clear()
{
    // Value returns to 0 too, because IsEqual compares it even when the condition is inactive.
    SetValue(0);
    SetActive(false);
}

bool TTMFilterItemField_Integer::IsEqual(const TTMFilterItemField& other) const
{
    if (!TTMFilterItemField::IsEqual(other))
        return false;
    const auto& o = static_cast<const TTMFilterItemField_Integer&>(other);
    return m_value == o.m_value && m_active == o.m_active;
}

void TTMFilterItemField_Integer::Assign(const TTMFilterItemField& other)
{
    TTMFilterItemField::Assign(other);
    if (const auto* o = dynamic_cast<const TTMFilterItemField_Integer*>(&other)) {
        SetValue(o->m_value);
        SetActive(o->m_active);
    }
}

void TTMFilterItemField_Integer::SaveToArchive(TTMArch& archive) const
{
    TTMFilterItemField::SaveToArchive(archive);
    archive.WriteInt32(m_value);
    archive.WriteBool(m_active);
}

void TTMFilterItemField_Integer::LoadFromArchive(TTMArch& archive)
{
    TTMFilterItemField::LoadFromArchive(archive);
    m_value = archive.ReadInt32();
    m_active = archive.ReadBool();
}

bool TTMFilterItemField_Integer::MatchTyped(const TFilterValue& value, bool& accept) const
{
    switch (value.kind) {
    // A task without a number passes, and this is written to accept, unlike in the text condition,
    // which leaves it alone. Active is not consulted: an empty condition is not evaluated.
    case TFilterValue::Kind::None: accept = true; return true;
    case TFilterValue::Kind::Integer: accept = value.integer == m_value; return true;
    default: return false;
    }
}

bool TTMFilterItemField_Integer::AcceptsValue(const QVariant& value) const
{
    if (IsNoValue(value))
        return true;
    if (const int* number = Peek<int>(value, QMetaType::Int))
        return *number == m_value;
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    // toInt gives 0 for a value it cannot convert; without the isNumber test such a value would
    // match a condition for 0.
    return isNumber && number == m_value;
}

// ---------------------------------------------------------------------------
// Set of values

void TTMFilterItemField_Array::AddValue(const QString& key, const QString& caption)
{
    const auto it = m_values.constFind(key);
    // A known key with a new caption goes on and replaces the caption; only an identical pair is
    // left out.
    if (it != m_values.cend() && it.value() == caption)
        return;
    TFilterUpdateScope scope(this);
    m_values.insert(key, caption);
    KeysChanged();
}

// Removing the last key while HideEmpty is off leaves the condition empty, so it then accepts
// every task.
void TTMFilterItemField_Array::RemoveValue(const QString& key)
{
    if (!m_values.contains(key))
        return;
    TFilterUpdateScope scope(this);
    m_values.remove(key);
    KeysChanged();
}

// Must run after every change of m_values and before the update bracket closes, so that whoever
// reacts to the change already meets the new number keys.
void TTMFilterItemField_Array::KeysChanged()
{
    m_numberKeys.clear();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        bool isNumber = false;
        const int number = it.key().toInt(&isNumber);
        // Converting back to text drops spellings that a number would never produce: "03" reads as
        // 3, but 3 is written "3", so "03" can be matched only as text.
        if (isNumber && QString::number(number) == it.key())
            m_numberKeys.push_back(number);
    }
    // The map orders keys as text, with "10" before "3", while AcceptsNumber needs 3 before 10.
    std::sort(m_numberKeys.begin(), m_numberKeys.end());
}

int TTMFilterItemField_Array::EvaluationCost() const
{
    // The field name decides, not the kind, since this same kind also serves fields that hold a
    // single number.
    return GetName().compare(FilterFieldName::Assignment, Qt::CaseInsensitive) == 0 ? FilterCost::List
                                                                                      : FilterCost::TaskField;
}

void TTMFilterItemField_Array::SetHideEmpty(bool hide)
{
    Change(this, m_hideEmpty, hide);
}

void TTMFilterItemField_Array::Clear()
{
    // IsEmpty is true only with no keys and HideEmpty off, so nothing is left to reset.
    if (IsEmpty())
        return;
    TFilterUpdateScope scope(this);
    m_values.clear();
    m_hideEmpty = false;
    KeysChanged();
}

bool TTMFilterItemField_Array::IsEqual(const TTMFilterItemField& other) const
{
    if (!TTMFilterItemField::IsEqual(other))
        return false;
    const auto& o = static_cast<const TTMFilterItemField_Array&>(other);
    // The maps compare captions as well as keys, so the same keys under other captions are
    // unequal. The number keys follow from the map and need no comparison.
    return m_hideEmpty == o.m_hideEmpty && m_values == o.m_values;
}

void TTMFilterItemField_Array::Assign(const TTMFilterItemField& other)
{
    TTMFilterItemField::Assign(other);
    const auto* o = dynamic_cast<const TTMFilterItemField_Array*>(&other);
    if (!o || (m_values == o->m_values && m_hideEmpty == o->m_hideEmpty))
        return;
    // One bracket covers both members, unlike the date condition, where each setter opens its own.
    TFilterUpdateScope scope(this);
    m_values = o->m_values;
    m_hideEmpty = o->m_hideEmpty;
    KeysChanged();
}

void TTMFilterItemField_Array::SaveToArchive(TTMArch& archive) const
{
    TTMFilterItemField::SaveToArchive(archive);
    // Written as an Int32 and not as a bool because loading takes it through ReadCode, which
    // accepts 0 or 1.
    archive.WriteInt32(m_hideEmpty ? 1 : 0);
    archive.WriteInt32(static_cast<qint32>(m_values.size()));
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        archive.WriteString(it.key());
        archive.WriteString(it.value());
    }
}

void TTMFilterItemField_Array::LoadFromArchive(TTMArch& archive)
{
    TTMFilterItemField::LoadFromArchive(archive);
    // The version test must stand first: for version 19 the next Int32 is already the value count,
    // and reading a flag would swallow it.
    m_hideEmpty = archive.Version() >= 20 && ReadCode(archive, 2, "hide-empty flag") == 1;
    const qint32 count = archive.ReadInt32();
    if (count < 0)
        throw EReadError(QCoreApplication::translate("TTMFilterItemField", "filter condition: negative value count").toStdString());
    m_values.clear();
    for (qint32 i = 0; i < count; ++i) {
        // The key is read in a statement of its own because C++ leaves the order of argument
        // evaluation open; two reads inside the insert call could swap key and caption.
        const QString key = archive.ReadString();
        m_values.insert(key, archive.ReadString());
    }
    // Rebuilt once after the loop, not per key. A key that occurs twice in the archive keeps its
    // last caption.
    KeysChanged();
}

bool TTMFilterItemField_Array::AcceptsValue(const QVariant& value) const
{
    if (IsNoValue(value))
        return !m_hideEmpty;
    // Gives the same verdict as looking up the number's text, without building that text.
    if (const int* number = Peek<int>(value, QMetaType::Int))
        return AcceptsNumber(*number);
    if (const QString* key = Peek<QString>(value, QMetaType::QString))
        return m_values.contains(*key);
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QVariantList)
        return m_values.contains(value.toString());

    // A list (the assigned resources): an empty one is a task without a value.
    const QStringList keys = value.toStringList();
    if (keys.isEmpty())
        return !m_hideEmpty;
    // One common key is enough: with 4 and 9 chosen, a task assigned to 2 and 9 passes. With no
    // keys chosen, HideEmpty alone is at work, and a list with entries satisfies it.
    return m_values.isEmpty()
           || std::any_of(keys.cbegin(), keys.cend(), [this](const QString& key) { return m_values.contains(key); });
}

bool TTMFilterItemField_Array::MatchTyped(const TFilterValue& value, bool& accept) const
{
    switch (value.kind) {
    case TFilterValue::Kind::None: accept = !m_hideEmpty; return true;
    case TFilterValue::Kind::Integer: accept = AcceptsNumber(value.integer); return true;
    // Other forms, texts among them, are judged by AcceptsValue.
    default: return false;
    }
}

// Binary search relies on the order made by KeysChanged; after a change of m_values without that
// call, it would answer for the old keys.
bool TTMFilterItemField_Array::AcceptsNumber(int number) const
{
    // Its text form is a key exactly when the number is one of the keys that
    // are numbers written plainly.
    return std::binary_search(m_numberKeys.cbegin(), m_numberKeys.cend(), number);
}
