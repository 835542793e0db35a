/*
 * Turns a source's records into a filtered, sorted and grouped list of record indexes. A rebuild
 * filters first, reads the key columns of the remaining records, sorts by them, and then cuts the
 * sorted list into groups wherever a key changes. The order and its inverse, from record to
 * position, are kept together, and the single-record edits update both. The values read for a sort
 * are dropped afterwards, so the later checks on one changed record compare live source values
 * instead. Both routes rely on the same key order, sign and tie-break by record index; change one
 * and the other must follow.
 */
#include "views/grid/GridRowIndex.h"

#include "views/grid/GridDataSource.h"

#include <QDateTime>
#include <QVariant>

#include <algorithm>
#include <bit>
#include <string_view>
#include <type_traits>

// The values of a key column read once, by record, in the cheapest form that
// orders them as GridDataSource::compareValues does: numbers (dates and
// flags too) as doubles, texts as their rank among the case-folded texts,
// anything else as variants. A column
// the source compares itself is read as the source's sort keys when it has
// them, and stays Live (compare() at each comparison) otherwise.
struct GridRowIndex::Key {
    // Live holds no values and asks the source at each comparison. Numbers and Texts fill nulls
    // and ranks, and Numbers also keeps the doubles. Variants fills only values.
    enum class Form { Live, Numbers, Texts, Variants };

    int columnId = 0;
    int sign = 1;  // -1 for descending
    bool grouping = false;
    bool custom = false;
    Form form = Form::Live;
    std::vector<char> nulls;
    std::vector<double> numbers;
    // By record, 0 for Null: equal values share a rank and ranks order the
    // values, so that a sort can compare ranks (numbers and texts).
    std::vector<quint32> ranks;
    quint32 maxRank = 0;
    std::vector<QVariant> values;
};

namespace {

enum class ValueForm { Null, Number, Text, Other };

ValueForm FormOf(const QVariant& value)
{
    if (value.isNull())
        return ValueForm::Null;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return ValueForm::Text;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::Bool:
        return ValueForm::Number;
    default:
        return IsNumericType(value.metaType().id()) ? ValueForm::Number : ValueForm::Other;
    }
}

double NumberOf(const QVariant& value)
{
    // Dates become day numbers and date-times become milliseconds since the epoch, so an earlier
    // time is a smaller number and date-times in different zones compare by instant.
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return static_cast<double>(value.toDateTime().toMSecsSinceEpoch());
    case QMetaType::QDate:
        return static_cast<double>(value.toDate().toJulianDay());
    default:
        return value.toDouble();
    }
}

// Case-folded texts in one buffer: no string per record, and the sort below
// reads them code unit by code unit.
class FoldedTexts {
public:
    explicit FoldedTexts(size_t records) : m_begin(records, 0), m_length(records, 0) {}

    void add(size_t record, const QString& text)
    {
        // Offsets are taken before the units are appended, so a record's text starts where the
        // buffer ended until now. Records never added keep length 0 and read as empty.
        m_begin[record] = static_cast<quint32>(m_units.size());
        m_length[record] = static_cast<quint32>(text.size());
        // Plain ASCII is folded in place below, without the temporary string that toCaseFolded()
        // makes.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < AsciiEnd; });
        if (!ascii) {
            const QString folded = text.toCaseFolded();
            // Folding can change the number of code units, so the length is taken again from the
            // folded text.
            m_length[record] = static_cast<quint32>(folded.size());
            m_units.insert(m_units.end(), folded.utf16(), folded.utf16() + folded.size());
            return;
        }
        for (QChar c : text) {
            const char16_t unit = c.unicode();
            m_units.push_back(unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit);
        }
    }

    std::u16string_view at(int record) const
    {
        const size_t r = static_cast<size_t>(record);
        return {m_units.data() + m_begin[r], m_length[r]};
    }

    // The code unit at a depth, -1 past the end (a shorter text comes first).
    int unitAt(int record, quint32 depth) const
    {
        const size_t r = static_cast<size_t>(record);
        return depth < m_length[r] ? m_units[m_begin[r] + depth] : -1;
    }

    // Orders records by their texts: a three-way radix quicksort, which looks
    // at each code unit about once instead of comparing whole texts n log n
    // times, and works on a stack of its own rather than by recursion.
    void sort(std::vector<int>& records) const
    {
        // The texts of a run agree in their first depth code units, so only the units from depth
        // on still decide their order.
        struct Run {
            size_t first;
            size_t count;
            quint32 depth;
        };
        std::vector<Run> runs{{0, records.size(), 0}};
        while (!runs.empty()) {
            const Run run = runs.back();
            runs.pop_back();
            int* a = records.data() + run.first;
            // The substr() calls stay in range because a run moves one unit deeper only when its
            // texts all have a unit at the current depth.
            if (run.count < SmallRun) {
                std::sort(a, a + run.count,
                    [&](int x, int y) { return at(x).substr(run.depth) < at(y).substr(run.depth); });
                continue;
            }
            // Taking the median of the first, middle and last record avoids a lopsided split on
            // texts that are already in order.
            const int pivot = median(unitAt(a[0], run.depth), unitAt(a[run.count / 2], run.depth),
                unitAt(a[run.count - 1], run.depth));
            size_t less = 0;
            size_t i = 0;
            size_t greater = run.count;
            // Keeps [0, less) below the pivot, [less, i) equal to it and [greater, count) above
            // it. Units b a c b with pivot b become a b b c, with less = 1 and greater = 3. After
            // a swap with the upper end i stays put, since the record brought in has not been
            // looked at yet.
            while (i < greater) {
                const int unit = unitAt(a[i], run.depth);
                if (unit < pivot)
                    std::swap(a[less++], a[i++]);
                else if (unit > pivot)
                    std::swap(a[i], a[--greater]);
                else
                    ++i;
            }
            if (less > 1)
                runs.push_back({run.first, less, run.depth});
            if (run.count - greater > 1)
                runs.push_back({run.first + greater, run.count - greater, run.depth});
            // Only the equal part goes one unit deeper. A pivot of -1 means that these texts have
            // all ended here, so they are equal and need no further sorting.
            if (pivot >= 0 && greater - less > 1)
                runs.push_back({run.first + less, greater - less, run.depth + 1});
        }
    }

private:
    static constexpr char16_t AsciiEnd = 0x80;
    static constexpr size_t SmallRun = 16;  // below this, plain comparisons are cheaper

    // For 5, -1 and 3 this is max(-1, min(5, 3)) = 3.
    static int median(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

    std::vector<char16_t> m_units;
    std::vector<quint32> m_begin;  // by record
    std::vector<quint32> m_length;
};

}  // namespace

// Fills the key for the records in m_records, so the filter must have run before. The vectors are
// sized by the source's record count and indexed by record, not by position; entries of
// filtered-out records keep their defaults and are not read by the sort.
void GridRowIndex::readKeyValues(Key& key) const
{
    const size_t count = static_cast<size_t>(m_source->recordCount());
    auto read = [&](int record) {
        return key.custom ? m_source->sortKey(record, key.columnId, key.grouping) : m_source->value(record, key.columnId);
    };
    // One pass, straight into numbers or texts; a column that mixes them (or
    // holds other types) is read again as variants.
    key.nulls.assign(count, 0);
    std::vector<int> sorted;  // the records with a value, in the value's order
    sorted.reserve(m_records.size());
    // Stays empty until the first text turns up, so a numeric column does not pay for the offsets
    // and lengths of each record.
    FoldedTexts texts(0);
    ValueForm form = ValueForm::Null;
    for (int record : m_records) {
        const size_t at = static_cast<size_t>(record);
        const QVariant value = read(record);
        const ValueForm next = FormOf(value);
        if (next == ValueForm::Null) {
            key.nulls[at] = 1;
            continue;
        }
        // The first value that is not null settles the form, and nulls before or after it do not
        // disturb it. A number followed by a text, for example, ends the pass, and the whole
        // column is read again below.
        if (next == ValueForm::Other || (form != ValueForm::Null && next != form)) {
            form = ValueForm::Other;
            break;
        }
        if (form == ValueForm::Null) {
            form = next;
            if (form == ValueForm::Number)
                key.numbers.assign(count, 0);
            else
                texts = FoldedTexts(count);
        }
        if (form == ValueForm::Number)
            key.numbers[at] = NumberOf(value);
        else
            texts.add(at, value.toString());
        sorted.push_back(record);
    }
    // A column without a single value also ends here, as there is nothing to rank. Its ranks stay
    // empty, which makes SortByPackedRanks() decline and leaves the sort to the comparison in
    // rebuild().
    if (form == ValueForm::Other || form == ValueForm::Null) {
        key.form = Key::Form::Variants;
        key.nulls.clear();
        key.numbers.clear();
        key.values.resize(count);
        for (int record : m_records)
            key.values[static_cast<size_t>(record)] = read(record);
        return;
    }
    // Equal values share a rank, so that the next key decides between them.
    key.ranks.assign(count, 0);
    // Looks only at neighbours, so sorted must already be in value order. The values 10, 10, 20
    // get the ranks 1, 1, 2 and maxRank 2; rank 0 is left to nulls, which puts them first.
    auto rank = [&](auto same) {
        quint32 next = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i == 0 || !same(sorted[i - 1], sorted[i]))
                ++next;
            key.ranks[static_cast<size_t>(sorted[i])] = next;
        }
        key.maxRank = next;
    };
    if (form == ValueForm::Number) {
        key.form = Key::Form::Numbers;
        const std::vector<double>& numbers = key.numbers;
        auto number = [&](int record) { return numbers[static_cast<size_t>(record)]; };
        // The order among equal numbers does not matter here, since they get the same rank.
        std::sort(sorted.begin(), sorted.end(), [&](int a, int b) { return number(a) < number(b); });
        rank([&](int a, int b) { return number(a) == number(b); });
        return;
    }
    key.form = Key::Form::Texts;
    texts.sort(sorted);
    rank([&](int a, int b) { return texts.at(a) == texts.at(b); });
}

// Grouping entries come first, so that the key at index i belongs to group level i; buildGroups()
// and keepsPlace() count on this. With readValues false the keys stay Live and reflect what the
// source holds now.
std::vector<GridRowIndex::Key> GridRowIndex::keys(bool readValues) const
{
    std::vector<Key> result;
    auto add = [&](const GridSortEntry& entry, bool grouping) {
        Key key;
        key.columnId = entry.columnId;
        key.sign = entry.order == Qt::DescendingOrder ? -1 : 1;
        key.grouping = grouping;
        key.custom = m_source->hasCustomCompare(entry.columnId, grouping);
        // A column with its own comparison but no sort keys must stay Live, because ordering its
        // plain values could contradict the source's compare().
        if (readValues && (!key.custom || m_source->hasSortKey(entry.columnId, grouping)))
            readKeyValues(key);
        result.push_back(std::move(key));
    };
    for (const GridSortEntry& entry : m_grouping)
        add(entry, true);
    for (const GridSortEntry& entry : m_sort) {
        // Within a group the records already agree on the grouped column, so sorting by it again
        // would decide nothing.
        const bool grouped = std::any_of(m_grouping.begin(), m_grouping.end(),
            [&](const GridSortEntry& g) { return g.columnId == entry.columnId; });
        if (!grouped)
            add(entry, false);
    }
    return result;
}

namespace {

template <typename T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Gives the ascending order; the callers multiply by the key's sign. The key is taken as auto
// because Key is private to GridRowIndex and cannot be named here.
int CompareByKey(const GridDataSource& source, const auto& key, int a, int b)
{
    using Form = typename std::remove_cvref_t<decltype(key)>::Form;
    const size_t x = static_cast<size_t>(a);
    const size_t y = static_cast<size_t>(b);
    switch (key.form) {
    case Form::Numbers:
    case Form::Texts:
        // The arguments are swapped on purpose: when only x is null this is Order(0, 1) = -1, so x
        // comes first. Two nulls give 0 and leave the decision to the next key.
        if (key.nulls[x] || key.nulls[y])
            return Order(key.nulls[y], key.nulls[x]);  // Null first
        return key.form == Form::Numbers ? Order(key.numbers[x], key.numbers[y]) : Order(key.ranks[x], key.ranks[y]);
    case Form::Variants:
        return GridDataSource::compareValues(key.values[x], key.values[y]);
    case Form::Live:
        break;
    }
    if (key.custom)
        return source.compare(a, b, key.columnId, key.grouping);
    return GridDataSource::compareValues(source.value(a, key.columnId), source.value(b, key.columnId));
}

// Sorts by the keys' ranks packed into one number per record, when every key
// is ranked and they fit: the sort then compares plain integer pairs. False
// when the keys need the comparison of GridRowIndex::rebuild.
bool SortByPackedRanks(std::vector<int>& records, const auto& keys)
{
    constexpr int PackedBits = 64;
    int bits = 0;
    for (const auto& key : keys) {
        // Live and Variants keys have no ranks, and one such key is enough to rule out packing.
        if (key.ranks.empty())
            return false;
        // Each key needs just the bits of its highest rank: maxRank 1000 and maxRank 5 take 10 + 3
        // = 13 bits.
        bits += static_cast<int>(std::bit_width(key.maxRank));
    }
    if (bits > PackedBits)
        return false;
    std::vector<std::pair<quint64, int>> packed;
    packed.reserve(records.size());
    for (int record : records) {
        quint64 value = 0;
        for (const auto& key : keys) {
            const quint32 rank = key.ranks[static_cast<size_t>(record)];
            // The first key ends up in the highest bits and so weighs most. A descending key is
            // mirrored: with maxRank 5, rank 2 becomes 3 and a null's 0 becomes 5, which puts
            // nulls last, just as the sign does in the comparison.
            value = (value << std::bit_width(key.maxRank)) | (key.sign < 0 ? key.maxRank - rank : rank);
        }
        packed.emplace_back(value, record);  // the record breaks ties, as in rebuild()
    }
    std::sort(packed.begin(), packed.end());
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = packed[i].second;
    return true;
}

}  // namespace

// Must run after the source, filter, sort or grouping is changed, since the setters only store
// their values. Without a source, or with an empty one, everything is left empty.
void GridRowIndex::rebuild()
{
    m_records.clear();
    m_groups.clear();
    m_topGroupCount = 0;
    m_leafStart = 0;
    const int count = m_source ? m_source->recordCount() : 0;
    // Filtered-out records keep this -1, which is how positionOf() reports them.
    m_positions.assign(static_cast<size_t>(count), -1);
    if (count == 0)
        return;
    m_records.reserve(static_cast<size_t>(count));
    for (int record = 0; record < count; ++record) {
        if (!m_filter || m_filter(record))
            m_records.push_back(record);
    }
    const std::vector<Key> sortKeys = keys(true);
    // When packing is declined, m_records is still in source order and the comparison sort takes
    // over. Without keys the source order simply stays.
    if (!sortKeys.empty() && !SortByPackedRanks(m_records, sortKeys)) {
        // The record index breaks ties, which keeps equal records in source order.
        std::sort(m_records.begin(), m_records.end(), [&](int a, int b) {
            for (const Key& key : sortKeys) {
                const int result = CompareByKey(*m_source, key, a, b) * key.sign;
                if (result != 0)
                    return result < 0;
            }
            return a < b;
        });
    }
    for (size_t position = 0; position < m_records.size(); ++position)
        m_positions[static_cast<size_t>(m_records[position])] = static_cast<int>(position);
    buildGroups(sortKeys);
}

// Builds the groups level by level: first the top level over all records, then the children of
// each group of the level before. With top keys A A A B B and second keys x x y x x, the groups
// are A, B, A/x, A/y, B/x; A has firstChild 2 and childCount 2, and m_leafStart is 2.
void GridRowIndex::buildGroups(const std::vector<Key>& sortKeys)
{
    if (m_grouping.empty() || m_records.empty())
        return;
    // Splits [first, first + count) where the group key of a level changes.
    auto split = [&](int parent, int level, int first, int count) {
        const Key& key = sortKeys[static_cast<size_t>(level)];
        int row = 0;
        int start = first;
        for (int position = first + 1; position <= first + count; ++position) {
            // The end of the range counts as a boundary, which closes the last group and keeps the
            // comparison from reading past the range.
            const bool boundary = position == first + count
                || CompareByKey(*m_source, key, m_records[static_cast<size_t>(position - 1)],
                       m_records[static_cast<size_t>(position)]) != 0;
            if (!boundary)
                continue;
            Group group;
            group.parent = parent;
            group.level = level;
            group.rowInParent = row++;
            group.first = start;
            group.count = position - start;
            m_groups.push_back(group);
            start = position;
        }
        return row;
    };
    m_topGroupCount = split(-1, 0, 0, static_cast<int>(m_records.size()));
    int levelStart = 0;
    for (int level = 1; level < depth(); ++level) {
        const int levelEnd = static_cast<int>(m_groups.size());
        for (int parent = levelStart; parent < levelEnd; ++parent) {
            const int firstChild = static_cast<int>(m_groups.size());
            // A copy, not a reference: split() appends to m_groups, which may move its elements.
            // The child range is written back by index afterwards for the same reason.
            const Group outer = m_groups[static_cast<size_t>(parent)];
            const int children = split(parent, level, outer.first, outer.count);
            m_groups[static_cast<size_t>(parent)].firstChild = firstChild;
            m_groups[static_cast<size_t>(parent)].childCount = children;
        }
        levelStart = levelEnd;
    }
    // After the last round levelStart is the start of the innermost level; with a single level it
    // is still 0.
    m_leafStart = levelStart;
}

int GridRowIndex::positionOf(int record) const
{
    if (record < 0 || record >= static_cast<int>(m_positions.size()))
        return -1;
    return m_positions[static_cast<size_t>(record)];
}

int GridRowIndex::leafGroupAt(int position) const
{
    if (m_groups.empty() || position < 0)
        return -1;
    // The innermost groups lie at the end of m_groups with rising first positions, so a binary
    // search finds the last one that starts at or before the position. In the example at
    // buildGroups(), position 2 leads to group 3, which is A/y.
    const auto begin = m_groups.begin() + m_leafStart;
    const auto it = std::upper_bound(begin, m_groups.end(), position,
        [](int value, const Group& group) { return value < group.first; });
    if (it == begin)
        return -1;
    const int index = static_cast<int>(it - m_groups.begin()) - 1;
    const Group& group = m_groups[static_cast<size_t>(index)];
    // The last group also turns up for positions beyond the end, and the count check turns those
    // into -1.
    return position < group.first + group.count ? index : -1;
}

// Compares by the first keyCount keys with their signs applied. Passing the number of grouping
// entries asks only whether two records belong in the same group.
int GridRowIndex::compareLive(const std::vector<Key>& live, int recordA, int recordB, size_t keyCount) const
{
    for (size_t i = 0; i < std::min(keyCount, live.size()); ++i) {
        const int result = CompareByKey(*m_source, live[i], recordA, recordB) * live[i].sign;
        if (result != 0)
            return result;
    }
    return 0;
}

bool GridRowIndex::keepsPlace(int record) const
{
    if (!m_source || record < 0 || record >= m_source->recordCount()
        || record >= static_cast<int>(m_positions.size()))
        return false;
    const int position = positionOf(record);
    const bool passes = !m_filter || m_filter(record);
    // A record that newly passes the filter, or no longer does, has to be placed again. One that
    // was hidden and stays hidden has no place to lose.
    if ((position >= 0) != passes)
        return false;
    if (position < 0)
        return true;
    // Only the direct neighbours are compared, which is enough when this record alone has changed
    // since the list was last in order.
    const std::vector<Key> live = keys(false);
    const size_t groupKeys = m_grouping.size();
    auto inOrder = [&](int earlier, int later) {
        const int a = m_records[static_cast<size_t>(earlier)];
        const int b = m_records[static_cast<size_t>(later)];
        const int result = compareLive(live, a, b, live.size());
        // Equal records must also stand in record order, or the next rebuild() would swap them.
        if (result > 0 || (result == 0 && a > b))
            return false;
        // The groups built earlier must agree with the live keys: neighbours in one group still
        // have equal group keys, and neighbours in different groups still differ. A record alone
        // in its group may therefore take a new group value, as long as it fits between its
        // neighbours and joins neither.
        const bool sameGroupBefore = leafGroupAt(earlier) == leafGroupAt(later);
        return groupKeys == 0 || sameGroupBefore == (compareLive(live, a, b, groupKeys) == 0);
    };
    if (position > 0 && !inOrder(position - 1, position))
        return false;
    if (position + 1 < static_cast<int>(m_records.size()) && !inOrder(position, position + 1))
        return false;
    return true;
}

int GridRowIndex::targetPosition(int record) const
{
    if (!m_source || record < 0 || record >= m_source->recordCount() || (m_filter && !m_filter(record)))
        return -1;
    const std::vector<Key> live = keys(false);
    const int own = positionOf(record);
    // The first place whose record comes after this one; ties go by record
    // index, as in rebuild(). The record's own place is skipped.
    auto before = [&](int other) {
        const int result = compareLive(live, other, record, live.size());
        return result < 0 || (result == 0 && other < record);
    };
    int low = 0;
    // The search runs over the list as if the record were already taken out, so there is one place
    // fewer. With own = 2, middle 2 reads the entry at 3, and the result can go straight to
    // moveRecord() as its target.
    int high = static_cast<int>(m_records.size()) - (own >= 0 ? 1 : 0);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int at = own >= 0 && middle >= own ? middle + 1 : middle;
        const int other = m_records[static_cast<size_t>(at)];
        // Entries of -1, left by shiftRecords() for removed records, are not passed to the source.
        if (other >= 0 && before(other))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Brings m_positions back in line with m_records for an inclusive range. Entries of -1 and records
// that m_positions does not cover are skipped; an empty range, with last below first, does
// nothing.
void GridRowIndex::renumberPositions(int first, int last)
{
    for (int position = first; position <= last; ++position) {
        const int record = m_records[static_cast<size_t>(position)];
        if (record >= 0 && record < static_cast<int>(m_positions.size()))
            m_positions[static_cast<size_t>(record)] = position;
    }
}

void GridRowIndex::moveRecord(int from, int to)
{
    if (from == to)
        return;
    auto at = [this](int position) { return m_records.begin() + position; };
    // A rotation shifts the records in between by one place and keeps their order. Moving b from 1
    // to 3 in a b c d e gives a c d b e, and only positions 1 to 3 need new numbers.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
    renumberPositions(std::min(from, to), std::max(from, to));
}

void GridRowIndex::insertRecord(int position, int record)
{
    // A record new to the source may lie past the end; indexes in the gap become -1, the same as
    // filtered out.
    if (record >= static_cast<int>(m_positions.size()))
        m_positions.resize(static_cast<size_t>(record) + 1, -1);
    m_records.insert(m_records.begin() + position, record);
    renumberPositions(position, static_cast<int>(m_records.size()) - 1);
}

void GridRowIndex::removeRecord(int position)
{
    const int record = m_records[static_cast<size_t>(position)];
    // Done before the erase, because renumbering visits only the records that remain and would
    // leave the old position behind.
    if (record >= 0 && record < static_cast<int>(m_positions.size()))
        m_positions[static_cast<size_t>(record)] = -1;
    m_records.erase(m_records.begin() + position);
    renumberPositions(position, static_cast<int>(m_records.size()) - 1);
}

// A negative delta means that -delta records starting at first are gone. With first 4 and delta
// -2, records 4 and 5 become -1, 6 becomes 4 and 3 stays; with delta 2, record 4 becomes 6.
void GridRowIndex::shiftRecords(int first, int delta)
{
    for (int& record : m_records) {
        if (delta < 0 && record >= first && record < first - delta)
            record = -1;
        else if (record >= first)
            record += delta;
    }
    // Until then positionOf() answers -1 for records that are still listed.
    m_positions.clear();  // stale until the next rebuild
}
