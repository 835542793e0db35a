/*
 * Joins a model, a tree view, a header, a footer and a group-by box into one grid widget, and
 * translates between the column ids its callers use and the logical sections of the header.
 * Sorting and grouping live here in two lists; changes to them end in applySortAndGrouping(),
 * which passes both to the model, refreshes it and updates the header and the box. Around a model
 * reset, saveState() notes focus, selection and expanded groups, and restoreState() finds them
 * again in the new rows. Column layouts can be taken out and applied as a whole.
 */
#include "views/grid/TableGrid.h"

#include "views/grid/GridCustomizationDialog.h"
#include "views/grid/GridDataSource.h"
#include "views/grid/GridFooter.h"
#include "views/grid/GridFooterMenu.h"
#include "views/grid/GridHeader.h"
#include "views/grid/GridHeaderMenu.h"
#include "views/grid/GridModel.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

TableGrid::TableGrid(QWidget* parent)
    : QWidget(parent), m_model(new GridModel(this)), m_view(new GridView(this)), m_header(new GridHeader(m_view)),
      m_footer(nullptr), m_groupByBox(new QLabel(this))
{
    m_view->setHeader(m_header);
    m_view->setGridModel(m_model);
    m_header->setSectionsClickable(true);  // the view's own sorting is off and would turn it off
    m_footer = new GridFooter(m_header, m_model, this);

    m_groupByBox->setAccessibleName(tr("Group by box"));
    m_groupByBox->setMargin(fontMetrics().averageCharWidth());
    m_groupByBox->setBackgroundRole(QPalette::AlternateBase);
    m_groupByBox->setAutoFillBackground(true);
    m_groupByBox->hide();
    updateGroupByBox();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupByBox);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    setFocusProxy(m_view);

    // The two belong together: the state is read while the old rows still exist and put back once
    // the new ones are in place.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &TableGrid::saveState);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TableGrid::restoreState);
    connect(m_header, &QHeaderView::sectionClicked, this, &TableGrid::onSectionClicked);
    connect(m_header, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { showHeaderMenu(m_header->logicalIndexAt(pos), m_header->mapToGlobal(pos)); });
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Hiding a section resizes it to 0; skipping that size keeps the column's real width. The
        // bound check ignores a section that has no column.
        if (size > 0 && logical < static_cast<int>(m_model->columns().size()))
            m_model->column(logical).width = size;
        emit columnLayoutChanged();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { emit columnLayoutChanged(); });
    connect(m_footer, &GridFooter::clicked, this, [this](int logical) { emit footerClicked(m_model->column(logical).id); });
    connect(m_footer, &GridFooter::menuRequested, this, &TableGrid::showFooterMenu);
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A click that switched a check box has done its work and is not reported as a cell click
        // as well.
        if (m_view->clickToggledCheck())
            return;
        emit cellClicked(m_model->recordAt(index), recordIdColumnAt(index));
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit cellDoubleClicked(m_model->recordAt(index), recordIdColumnAt(index));
    });
    // A double click outside the rows is reported with -1 for both the record and the column.
    connect(m_view, &GridView::emptySpaceDoubleClicked, this, [this] { emit cellDoubleClicked(-1, -1); });
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // The view has already collapsed the group when this runs, so it is opened again at once.
        if (m_alwaysExpanded)
            m_view->expand(index);
    });
    // The footer has to follow the view's viewport, which shifts against the header on scrolling
    // and when the header's geometry changes.
    auto alignFooter = [this] { updateFooterGeometry(); };
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, alignFooter);
    connect(m_header, &QHeaderView::geometriesChanged, this, alignFooter);

    // The header menu from the keyboard, for the focused column.
    auto* headerMenu = new QAction(tr("Column Menu"), this);
    headerMenu->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_Menu)});
    headerMenu->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(headerMenu, &QAction::triggered, this, [this] {
        // Without a current cell the leftmost column in visual order is taken. A grid with no
        // columns yields -1 here, which showHeaderMenu() ignores.
        const int logical = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : m_header->logicalIndex(0);
        const QPoint at(m_header->sectionViewportPosition(logical), m_header->height());
        showHeaderMenu(logical, m_header->mapToGlobal(at));
    });
    addAction(headerMenu);
}

TableGrid::~TableGrid()
{
    // The children outlive this part of the object: they must not call back.
    for (QObject* child : {static_cast<QObject*>(m_view), static_cast<QObject*>(m_header), static_cast<QObject*>(m_model),
             static_cast<QObject*>(m_footer), static_cast<QObject*>(m_view->horizontalScrollBar())})
        disconnect(child, nullptr, this, nullptr);
}

void TableGrid::updateFooterGeometry()
{
    // Measured in this widget's coordinates, since the viewport does not start at the grid's left
    // edge when the view has a frame.
    const QPoint viewport = m_view->viewport()->mapTo(this, QPoint(0, 0));
    m_footer->setViewportSpan(viewport.x(), m_view->viewport()->width());
}

void TableGrid::setDataSource(GridDataSource* source)
{
    m_model->setSource(source);
}

GridDataSource* TableGrid::dataSource() const
{
    return m_model->source();
}

// Sort and grouping go first, here and in the model, because their entries name columns by id and
// the new set may lack them. updateGroupByBox() dereferences the column of each group without a
// check, so a stale entry would crash it.
void TableGrid::setColumns(std::vector<GridColumn> columns)
{
    m_sort.clear();
    m_grouping.clear();
    m_model->setSort({});
    m_model->setGrouping({});
    m_model->setColumns(std::move(columns));
    applyColumnsToHeader();
    updateSortIndicators();
    updateGroupByBox();
}

void TableGrid::applyColumnsToHeader()
{
    // The width is set before the section is hidden, so that the header remembers it for when the
    // section is shown again.
    for (int logical = 0; logical < m_header->count(); ++logical) {
        const GridColumn& c = m_model->column(logical);
        m_header->resizeSection(logical, c.width);
        m_header->setSectionHidden(logical, !c.visible);
    }
}

const std::vector<GridColumn>& TableGrid::columns() const
{
    return m_model->columns();
}

const GridColumn* TableGrid::column(int columnId) const
{
    const int logical = logicalOf(columnId);
    return logical < 0 ? nullptr : &m_model->column(logical);
}

// Column ids are the callers' names for columns, logical indexes are the positions in the model's
// column list, and visual indexes are the places on screen. A negative result means an unknown id,
// which the methods below treat as nothing to do.
int TableGrid::logicalOf(int columnId) const
{
    return m_model->logicalOf(columnId);
}

// Returns the id of the index's column, not a record, and -1 for an invalid index.
int TableGrid::recordIdColumnAt(const QModelIndex& index) const
{
    return index.isValid() ? m_model->column(index.column()).id : -1;
}

bool TableGrid::isColumnVisible(int columnId) const
{
    const int logical = logicalOf(columnId);
    return logical >= 0 && !m_header->isSectionHidden(logical);
}

void TableGrid::setColumnVisible(int columnId, bool visible)
{
    const int logical = logicalOf(columnId);
    // Hidden equal to not visible means the section is already in the wanted state, so no change
    // is announced.
    if (logical < 0 || m_header->isSectionHidden(logical) == !visible)
        return;
    m_model->column(logical).visible = visible;
    m_header->setSectionHidden(logical, !visible);
    if (visible && m_header->sectionSize(logical) <= 0)
        m_header->resizeSection(logical, m_model->column(logical).width);
    emit columnLayoutChanged();
}

int TableGrid::columnWidth(int columnId) const
{
    const int logical = logicalOf(columnId);
    return logical < 0 ? 0 : m_model->column(logical).width;
}

void TableGrid::setColumnWidth(int columnId, int width)
{
    const int logical = logicalOf(columnId);
    if (logical < 0 || width <= 0)
        return;
    m_model->column(logical).width = width;
    if (!m_header->isSectionHidden(logical))
        m_header->resizeSection(logical, width);
}

// Hidden columns count too: with the second of three columns hidden, the third is still at
// position 2. moveColumn() uses the same numbering.
int TableGrid::visualPosition(int columnId) const
{
    const int logical = logicalOf(columnId);
    return logical < 0 ? -1 : m_header->visualIndex(logical);
}

void TableGrid::moveColumn(int columnId, int visualPosition)
{
    const int logical = logicalOf(columnId);
    if (logical < 0 || visualPosition < 0 || visualPosition >= m_header->count())
        return;
    m_header->moveSection(m_header->visualIndex(logical), visualPosition);
}

std::vector<int> TableGrid::columnIdsInOrder() const
{
    std::vector<int> ids;
    for (int visual = 0; visual < m_header->count(); ++visual)
        ids.push_back(m_model->column(m_header->logicalIndex(visual)).id);
    return ids;
}

void TableGrid::setColumnAlignment(int columnId, Qt::Alignment alignment)
{
    const int logical = logicalOf(columnId);
    if (logical < 0)
        return;
    // Only the horizontal part of the argument is used; cells are vertically centred whatever the
    // caller passes.
    m_model->column(logical).alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    // The column was changed behind the model's back, so the header has to be told; the view and
    // the footer are repainted by hand below.
    emit m_model->headerDataChanged(Qt::Horizontal, logical, logical);
    m_view->viewport()->update();
    m_footer->update();
}

// The new size comes back through sectionResized, which stores it as the column's width. Hidden
// columns are left alone, as resizing them would have nothing to show.
void TableGrid::bestFit(int columnId)
{
    const int logical = logicalOf(columnId);
    if (logical >= 0 && !m_header->isSectionHidden(logical))
        m_view->resizeColumnToContents(logical);
}

void TableGrid::bestFitAll()
{
    for (const GridColumn& c : columns())
        bestFit(c.id);
}

// The order of the entries is their priority. Entries for unknown columns are dropped, so the
// stored list names only existing ones.
void TableGrid::setSort(std::vector<GridSortEntry> sort)
{
    std::erase_if(sort, [this](const GridSortEntry& e) { return logicalOf(e.columnId) < 0; });
    m_sort = std::move(sort);
    applySortAndGrouping();
}

const std::vector<GridSortEntry>& TableGrid::sort() const
{
    return m_sort;
}

// Takes one of three ways: a grouped column changes the direction of its groups and leaves m_sort
// alone, addToSort changes or appends one entry, and otherwise this column replaces the whole
// sort. Grouping by other columns stays in all cases.
void TableGrid::sortBy(int columnId, Qt::SortOrder order, bool addToSort)
{
    const GridColumn* c = column(columnId);
    if (!c || !c->sortable)
        return;
    auto grouped = std::find_if(m_grouping.begin(), m_grouping.end(), [&](const GridSortEntry& e) { return e.columnId == columnId; });
    if (grouped != m_grouping.end()) {
        grouped->order = order;  // a grouped column sorts its groups
    } else if (addToSort) {
        // A column already in the list keeps its priority: with a sort by 3 and then 5, adding 3
        // descending still sorts by 3 first. A new column goes to the end and decides only between
        // rows equal in the earlier ones.
        auto it = std::find_if(m_sort.begin(), m_sort.end(), [&](const GridSortEntry& e) { return e.columnId == columnId; });
        if (it == m_sort.end())
            m_sort.push_back({columnId, order});
        else
            it->order = order;
    } else {
        m_sort = {{columnId, order}};
    }
    applySortAndGrouping();
}

void TableGrid::clearSorting()
{
    m_sort.clear();
    applySortAndGrouping();
}

// Groups are searched before sorts, so for a column in both lists the direction of its group
// counts. No value means that the column is in neither.
std::optional<Qt::SortOrder> TableGrid::sortOrderOf(int columnId) const
{
    for (const auto* list : {&m_grouping, &m_sort}) {
        for (const GridSortEntry& e : *list) {
            if (e.columnId == columnId)
                return e.order;
        }
    }
    return std::nullopt;
}

// The first entry is the outermost group. Unknown columns are removed here because
// updateGroupByBox() relies on finding each one.
void TableGrid::setGrouping(std::vector<GridSortEntry> grouping)
{
    std::erase_if(grouping, [this](const GridSortEntry& e) { return logicalOf(e.columnId) < 0; });
    m_grouping = std::move(grouping);
    applySortAndGrouping();
}

const std::vector<GridSortEntry>& TableGrid::grouping() const
{
    return m_grouping;
}

void TableGrid::groupBy(int columnId)
{
    const GridColumn* c = column(columnId);
    if (!c || !c->groupable || groupIndexOf(columnId) >= 0)
        return;
    // A sorted column keeps its direction as a group.
    const Qt::SortOrder order = sortOrderOf(columnId).value_or(Qt::AscendingOrder);
    // The direction was read above, before this entry goes; kept, the column would be both a group
    // and a sort key. The new group is added innermost.
    std::erase_if(m_sort, [&](const GridSortEntry& e) { return e.columnId == columnId; });
    m_grouping.push_back({columnId, order});
    applySortAndGrouping();
}

// The column does not return to the sort list, so its direction is lost. For a column that is not
// grouped nothing is refreshed.
void TableGrid::ungroup(int columnId)
{
    if (std::erase_if(m_grouping, [&](const GridSortEntry& e) { return e.columnId == columnId; }) > 0)
        applySortAndGrouping();
}

int TableGrid::groupIndexOf(int columnId) const
{
    const auto it = std::find_if(m_grouping.begin(), m_grouping.end(), [&](const GridSortEntry& e) { return e.columnId == columnId; });
    return it == m_grouping.end() ? -1 : static_cast<int>(it - m_grouping.begin());
}

// The shared end of every sort or grouping change. The model gets both lists before the single
// refresh, so it does not build rows from a new sort and an old grouping, and the indicators and
// the box are updated from the same lists.
void TableGrid::applySortAndGrouping()
{
    m_model->setSort(m_sort);
    m_model->setGrouping(m_grouping);
    m_view->setRootIsDecorated(!m_grouping.empty());
    m_view->setGrouped(!m_grouping.empty());
    m_model->refresh();
    updateSortIndicators();
    updateGroupByBox();
    emit columnLayoutChanged();
}

void TableGrid::updateSortIndicators()
{
    // Keyed by logical index, as the header knows nothing of column ids.
    QHash<int, Qt::SortOrder> indicators;
    for (const auto* list : {&m_grouping, &m_sort}) {
        for (const GridSortEntry& e : *list)
            indicators.insert(logicalOf(e.columnId), e.order);
    }
    m_header->setSortIndicators(indicators);
}

void TableGrid::updateGroupByBox()
{
    QStringList captions;
    for (const GridSortEntry& e : m_grouping)
        captions << column(e.columnId)->caption;
    m_groupByBox->setText(captions.isEmpty()
            ? tr("Not grouped. Choose \"Group By This Field\" in a column header's menu.")
            : tr("Grouped by: %1").arg(captions.join(QStringLiteral(" \u203a "))));
}

void TableGrid::setGroupByBoxVisible(bool visible)
{
    m_groupByBox->setVisible(visible);
}

bool TableGrid::isGroupByBoxVisible() const
{
    // Asks for the box's own hidden flag rather than isVisible(), which would be false as long as
    // the grid itself is not on screen.
    return !m_groupByBox->isHidden();
}

// Picks the direction for a header click and leaves the rest to sortBy(). With a sort by A
// ascending alone, a click on A gives descending and the next one ascending again. With a sort by
// A and B, a plain click on A leaves A ascending alone, while Ctrl or Shift turns A to descending
// and keeps B.
void TableGrid::onSectionClicked(int logical)
{
    const GridColumn& c = m_model->column(logical);
    emit headerClicked(c.id);
    const bool add = m_header->pressModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const std::optional<Qt::SortOrder> current = sortOrderOf(c.id);
    // A click on the only sorted column turns it round; elsewhere it sorts up.
    const bool alone = m_sort.size() == 1 && m_sort.front().columnId == c.id;
    // A grouped column turns on a plain click too, since sortBy() then changes only its group and
    // replaces no other sort.
    const bool turn = current && (add || alone || groupIndexOf(c.id) >= 0);
    const Qt::SortOrder order = turn && *current == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortBy(c.id, order, add);
}

void TableGrid::setRecordFilter(GridRowIndex::RecordFilter filter)
{
    m_model->setRecordFilter(std::move(filter));
    m_model->refresh();
}

// For when the filter stays the same but what it decides by has changed.
void TableGrid::refilter()
{
    m_model->refresh();
}

void TableGrid::expandAll()
{
    m_view->expandAll();
}

void TableGrid::collapseAll()
{
    if (!m_alwaysExpanded)
        m_view->collapseAll();
}

// Switching this off leaves the groups open; from then on they can be collapsed again.
void TableGrid::setAlwaysExpanded(bool on)
{
    m_alwaysExpanded = on;
    if (on)
        m_view->expandAll();
}

void TableGrid::setFooterSummary(int columnId, GridSummaryKind kind)
{
    m_model->setFooterSummary(columnId, kind);
}

GridSummaryKind TableGrid::footerSummary(int columnId) const
{
    return m_model->footerSummary(columnId);
}

void TableGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

bool TableGrid::isFooterVisible() const
{
    // The footer's own flag, true even before the grid is shown.
    return !m_footer->isHidden();
}

void TableGrid::setGroupSummaries(std::vector<GridSummaryItem> items)
{
    m_model->setGroupSummaries(std::move(items));
}

void TableGrid::setGroupSummariesVisible(bool visible)
{
    m_model->setGroupSummariesShown(visible);
}

bool TableGrid::groupSummariesVisible() const
{
    return m_model->groupSummariesShown();
}

void TableGrid::setPreviewColumn(int columnId)
{
    m_model->setPreviewColumn(columnId);
    m_view->relayoutRows();
}

void TableGrid::setPreviewMode(GridPreviewMode mode, int lines)
{
    m_view->setPreviewMode(mode, lines);
}

void TableGrid::setFixedRowHeight(int height)
{
    m_view->setFixedRowHeight(height);
}

void TableGrid::setDisplayTextHook(GridDisplayTextHook hook)
{
    m_model->setDisplayTextHook(std::move(hook));
    m_model->refresh();
}

void TableGrid::setCellStyleHook(GridCellStyleHook hook)
{
    m_model->setCellStyleHook(std::move(hook));
    // Styles change how cells look but not which rows there are, so a repaint is enough here,
    // where the text hooks refresh the model.
    m_view->viewport()->update();
}

void TableGrid::setSummaryTextHook(GridSummaryTextHook hook)
{
    m_model->setSummaryTextHook(std::move(hook));
    m_model->refresh();
}

void TableGrid::setDragDataHook(GridDragDataHook hook)
{
    m_model->setDragDataHook(std::move(hook));
}

void TableGrid::setKeyHook(GridView::KeyHook hook)
{
    m_view->setKeyHook(std::move(hook));
}

void TableGrid::setHintHook(GridView::HintHook hook)
{
    m_view->setHintHook(std::move(hook));
}

int TableGrid::focusedRecord() const
{
    return m_model->recordAt(m_view->currentIndex());
}

// Gives the records from top to bottom as displayed, not by record number: with rows showing 7, 2,
// 5 and the first and last selected, the result is 7, 5. Rows without a valid position or record
// are left out.
QList<int> TableGrid::selectedRecords() const
{
    std::vector<int> positions;
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // Rows are numbered within their parent, so the range's parent is needed to reach the
            // right one. The position counts through the whole grid instead and can be sorted
            // across groups.
            const int position = m_model->positionAt(m_model->index(row, 0, range.parent()));
            if (position >= 0 && m_model->rowIndex().records()[static_cast<size_t>(position)] >= 0)
                positions.push_back(position);
        }
    }
    std::sort(positions.begin(), positions.end());
    // A record that lies in several ranges is listed once; unique() needs the sorting above.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    QList<int> records;
    records.reserve(static_cast<qsizetype>(positions.size()));
    for (int position : positions)
        records << m_model->rowIndex().records()[static_cast<size_t>(position)];
    return records;
}

void TableGrid::focusRecord(int record, bool select)
{
    m_view->focusRecord(record, select);
}

// Replaces the selection and leaves the focus where it is. Records not among the model's rows are
// skipped, and an empty list clears the selection. Positions 3, 4, 5 and 8 under one group give
// two ranges, 3 to 5 and 8; if a new group began at 5, there would be three.
void TableGrid::selectRecords(const QList<int>& records)
{
    std::vector<int> positions;
    for (int record : records) {
        const int position = m_model->rowIndex().positionOf(record);
        if (position >= 0)
            positions.push_back(position);
    }
    std::sort(positions.begin(), positions.end());
    // Runs of neighbouring rows under one group make one range each.
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    const std::vector<int>& order = m_model->rowIndex().records();
    for (size_t i = 0; i < positions.size();) {
        size_t end = i + 1;
        // A selection range cannot span two parents, so a run ends where the leaf group changes,
        // even between neighbouring positions.
        const int leaf = m_model->rowIndex().leafGroupAt(positions[i]);
        while (end < positions.size() && positions[end] == positions[end - 1] + 1
            && m_model->rowIndex().leafGroupAt(positions[end]) == leaf)
            ++end;
        selection.select(m_model->indexOfRecord(order[static_cast<size_t>(positions[i])], 0),
            m_model->indexOfRecord(order[static_cast<size_t>(positions[end - 1])], lastColumn));
        i = end;
    }
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Runs before the model drops its rows, so record numbers, positions and group indexes here are
// still the old ones. Starting from an empty state keeps an earlier save from leaking into this
// one, also when there is no source.
void TableGrid::saveState()
{
    m_saved = {};
    GridDataSource* source = m_model->source();
    if (!source)
        return;
    // Record numbers can be reused if the reset keeps them; otherwise they may mean other records
    // afterwards, and ids from the source are saved as well.
    m_saved.byId = !m_model->resetKeepsRecords();
    const QModelIndex current = m_view->currentIndex();
    const int focused = m_model->recordAt(current);
    if (focused >= 0) {
        m_saved.focusedRecord = focused;
        if (m_saved.byId)
            m_saved.focusedId = source->recordId(focused);
        m_saved.focusedColumn = current.column();
    }
    if (current.isValid()) {
        // Where the focus was, for when its record goes away.
        const int group = m_model->groupAt(current);
        // A focused group row has no record, so the position of its first one stands in for it.
        m_saved.focusedPosition = group >= 0 ? m_model->rowIndex().groups()[static_cast<size_t>(group)].first
                                             : m_model->positionAt(current);
    }
    m_saved.selectedRecords = selectedRecords();
    if (m_saved.byId) {
        for (int record : std::as_const(m_saved.selectedRecords))
            m_saved.selectedIds.insert(source->recordId(record));
    }
    // Groups are remembered by key because their indexes can change with the reset.
    const auto& groups = m_model->rowIndex().groups();
    for (int group = 0; group < static_cast<int>(groups.size()); ++group) {
        if (m_view->isExpanded(m_model->indexOfGroup(group)))
            m_saved.expandedGroups.insert(m_model->groupKey(group));
    }
}

// Works in a fixed order: groups are opened first, then the focus is set, then the selection,
// which selectRecords() replaces as a whole. A group whose key was not saved is not opened by the
// first step.
void TableGrid::restoreState()
{
    GridDataSource* source = m_model->source();
    const auto& groups = m_model->rowIndex().groups();
    if (m_alwaysExpanded) {
        m_view->expandAll();
    } else if (!m_saved.expandedGroups.isEmpty()) {
        for (int group = 0; group < static_cast<int>(groups.size()); ++group) {
            if (m_saved.expandedGroups.contains(m_model->groupKey(group)))
                m_view->expand(m_model->indexOfGroup(group));
        }
    }
    if (!source || (m_saved.focusedRecord < 0 && m_saved.selectedRecords.isEmpty() && m_saved.focusedPosition < 0))
        return;
    auto [focused, selected] = savedRecords();
    const std::vector<int>& order = m_model->rowIndex().records();
    // The focused record is gone or was a group row: the record now at the old place takes over,
    // or the last one if the list got shorter. Position 9 among 6 remaining rows becomes 5.
    if (focused < 0 && m_saved.focusedPosition >= 0 && !order.empty())
        focused = order[static_cast<size_t>(std::min<int>(m_saved.focusedPosition, static_cast<int>(order.size()) - 1))];
    if (focused >= 0) {
        const QModelIndex index = m_model->indexOfRecord(focused, m_saved.focusedColumn);
        // A row inside a collapsed group would not be visible, so each group above it is opened.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            m_view->expand(parent);
        // NoUpdate moves the focus without selecting the row; the selection comes from the saved
        // records alone.
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    selectRecords(selected);
    m_saved = {};
}

// Finds the saved focus and selection among the current rows, with -1 for a focus that is no
// longer there. Kept record numbers are checked directly. Ids are looked up one by one if the
// source can do that, and otherwise found by going through its records.
std::pair<int, QList<int>> TableGrid::savedRecords() const
{
    const GridRowIndex& index = m_model->rowIndex();
    int focused = -1;
    QList<int> selected;
    if (!m_saved.byId) {
        if (index.positionOf(m_saved.focusedRecord) >= 0)
            focused = m_saved.focusedRecord;
        for (int record : m_saved.selectedRecords) {
            if (index.positionOf(record) >= 0)
                selected << record;
        }
        return {focused, selected};
    }
    // With no id to look for, the search through the source is spared.
    if (m_saved.focusedId.isEmpty() && m_saved.selectedIds.isEmpty())
        return {focused, selected};
    GridDataSource* source = m_model->source();
    if (source->findsRecordsById()) {
        auto shown = [&](const QString& id) {
            const int record = source->recordOfId(id);
            // A record that still exists but is not among the rows, such as a filtered one, counts
            // as not found.
            return record >= 0 && index.positionOf(record) >= 0 ? record : -1;
        };
        if (!m_saved.focusedId.isEmpty())
            focused = shown(m_saved.focusedId);
        for (const QString& id : m_saved.selectedIds) {
            if (const int record = shown(id); record >= 0)
                selected << record;
        }
        // Sorted by record number, the order in which the pass below finds them.
        std::sort(selected.begin(), selected.end());
        return {focused, selected};
    }
    // One pass over the ids finds the records again wherever they moved.
    const int count = source->recordCount();
    for (int record = 0; record < count; ++record) {
        // Tested before the id is asked for, so records that are not shown cost no id.
        if (index.positionOf(record) < 0)
            continue;
        const QString id = source->recordId(record);
        if (id == m_saved.focusedId)
            focused = record;
        if (m_saved.selectedIds.contains(id))
            selected << record;
    }
    return {focused, selected};
}

// Describes columns by name in visual order, hidden ones included. Sorts refer to columns by their
// place in that list, groups before plain sorts: with columns 4, 9, 2, grouped by 9 and sorted by
// 2, the sorts hold positions 1 and 2. applyLayoutState() reads it back the same way.
GridLayoutState TableGrid::layoutState() const
{
    GridLayoutState state;
    const std::vector<int> ids = columnIdsInOrder();
    for (int id : ids) {
        const GridColumn* c = column(id);
        state.columns.push_back({c->name, isColumnVisible(id), c->width, groupIndexOf(id)});
    }
    auto positionOf = [&](int id) { return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()); };
    for (const auto* list : {&m_grouping, &m_sort}) {
        for (const GridSortEntry& e : *list)
            state.sorts.push_back({positionOf(e.columnId), e.order});
    }
    return state;
}

// Applies a stored layout to the columns that still exist. Columns the layout does not name end up
// to the right of the named ones and keep their width and visibility.
void TableGrid::applyLayoutState(const GridLayoutState& state)
{
    QSignalBlocker blocker(this);  // one change, announced at the end
    std::vector<int> stored;  // column ids by stored position, -1 when gone
    int target = 0;
    for (const GridLayoutState::Column& entry : state.columns) {
        const int logical = m_model->logicalOfName(entry.name);
        // Missing columns keep their slot, because sort entries refer to stored positions. If B is
        // gone from A, B, C, this holds A, -1, C: a sort at position 2 still finds C, although C
        // moves to visual position 1.
        stored.push_back(logical < 0 ? -1 : m_model->column(logical).id);
        if (logical >= 0)
            moveColumn(m_model->column(logical).id, target++);
    }
    std::vector<std::pair<int, int>> groups;  // group index, column id
    for (size_t i = 0; i < state.columns.size(); ++i) {
        const GridLayoutState::Column& entry = state.columns[i];
        if (stored[i] < 0)
            continue;
        setColumnWidth(stored[i], entry.width);
        setColumnVisible(stored[i], entry.visible);
        if (entry.groupIndex >= 0)
            groups.emplace_back(entry.groupIndex, stored[i]);
    }
    // Group indexes only give the order, so gaps left by missing columns close up: indexes 0 and 2
    // become the first and second group.
    std::stable_sort(groups.begin(), groups.end());
    m_grouping.clear();
    // Ascending is a starting value; the sort entries below bring the stored direction.
    for (const auto& [index, id] : groups)
        m_grouping.push_back({id, Qt::AscendingOrder});
    m_sort.clear();
    for (const GridLayoutState::Sort& entry : state.sorts) {
        // Skips positions outside the stored list and those whose column is gone.
        if (entry.position < 0 || entry.position >= static_cast<int>(stored.size()) || stored[static_cast<size_t>(entry.position)] < 0)
            continue;
        const int id = stored[static_cast<size_t>(entry.position)];
        // A sort entry for a grouped column sets the direction of its group instead of becoming a
        // sort key of its own.
        const int group = groupIndexOf(id);
        if (group >= 0)
            m_grouping[static_cast<size_t>(group)].order = entry.order;
        else
            m_sort.push_back({id, entry.order});
    }
    applySortAndGrouping();
    // Lifted before the emit, which would otherwise be swallowed like the signals of the single
    // steps.
    blocker.unblock();
    emit columnLayoutChanged();
}

void TableGrid::showHeaderMenu(int logical, const QPoint& globalPos)
{
    // The header gives -1 for a point beyond its last section; no menu opens there.
    if (logical < 0)
        return;
    auto* menu = new GridHeaderMenu(this, m_model->column(logical).id, this);
    // popup() returns while the menu is still open, so the menu lives on the heap and deletes
    // itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void TableGrid::showFooterMenu(int logical, const QPoint& globalPos)
{
    if (logical < 0)
        return;
    auto* menu = new GridFooterMenu(this, m_model->column(logical).id, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// The dialog is created on first use; later calls bring the existing one to the front.
void TableGrid::showFieldChooser()
{
    if (!m_fieldChooser)
        m_fieldChooser = new GridCustomizationDialog(this, this);
    m_fieldChooser->show();
    m_fieldChooser->raise();
    m_fieldChooser->activateWindow();
}

bool TableGrid::isFieldChooserVisible() const
{
    return m_fieldChooser && m_fieldChooser->isVisible();
}
