// The grid's own proxy: which records pass the record filter, in which order
// after sorting, and how they fall into groups, kept as vectors of record
// indexes (no object per row). Values (or the source's sort keys) are read once
// per sort and column and ranked; only a column the source compares itself
// without sort keys costs a call per comparison.
#pragma once

#include "views/grid/GridColumn.h"

#include <functional>
#include <vector>

class GridDataSource;

class GridRowIndex {
public:
    using RecordFilter = std::function<bool(int record)>;

    // A group: the records at positions [first, first + count) of records(),
    // its sub-groups at [firstChild, firstChild + childCount) of groups().
    struct Group {
        int parent = -1;  // -1 for a top-level group
        int level = 0;
        int rowInParent = 0;
        int first = 0;
        int count = 0;
        int firstChild = 0;
        int childCount = 0;
    };

    void setSource(const GridDataSource* source) { m_source = source; }
    void setFilter(RecordFilter filter) { m_filter = std::move(filter); }
    bool hasFilter() const { return static_cast<bool>(m_filter); }
    // Sorting within groups; entries on grouped columns are ignored.
    void setSort(std::vector<GridSortEntry> sort) { m_sort = std::move(sort); }
    void setGrouping(std::vector<GridSortEntry> grouping) { m_grouping = std::move(grouping); }
    const std::vector<GridSortEntry>& sort() const { return m_sort; }
    const std::vector<GridSortEntry>& grouping() const { return m_grouping; }

    void rebuild();
    // Whether a changed record keeps its place: filtered in or out as before, in
    // the same group, in order with its neighbours.
    bool keepsPlace(int record) const;
    // After records were inserted or removed in the source: renumbers the
    // records already placed (removed ones become -1) without moving them.
    void shiftRecords(int first, int delta);

    // Without grouping: where a changed record belongs now, as a position in
    // records() once it is taken out of its own place; -1 when the filter
    // turns it away.
    int targetPosition(int record) const;
    // Without grouping: moves, inserts or removes one record, keeping the
    // positions of the others (no rebuild).
    void moveRecord(int from, int to);
    void insertRecord(int position, int record);
    void removeRecord(int position);

    int depth() const { return static_cast<int>(m_grouping.size()); }
    const std::vector<int>& records() const { return m_records; }
    const std::vector<Group>& groups() const { return m_groups; }
    int topGroupCount() const { return m_topGroupCount; }
    // The position of a record in records(), -1 when filtered out.
    int positionOf(int record) const;
    // How many records positionOf() knows (the source's count at the last rebuild).
    size_t positionsKnown() const { return m_positions.size(); }
    // The innermost group holding a position, -1 without grouping.
    int leafGroupAt(int position) const;

private:
    struct Key;
    std::vector<Key> keys(bool readValues) const;
    void readKeyValues(Key& key) const;
    int compareLive(const std::vector<Key>& live, int recordA, int recordB, size_t keyCount) const;
    void renumberPositions(int first, int last);
    void buildGroups(const std::vector<Key>& keys);

    const GridDataSource* m_source = nullptr;
    RecordFilter m_filter;
    std::vector<GridSortEntry> m_sort;
    std::vector<GridSortEntry> m_grouping;
    std::vector<int> m_records;
    std::vector<int> m_positions;  // by record
    std::vector<Group> m_groups;   // level by level
    int m_topGroupCount = 0;
    int m_leafStart = 0;  // the first group of the innermost level
};
