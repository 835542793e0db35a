/*
 * Sets up a grid over a TResourceCheckModel in which the check column is the one part the user can
 * change. The constructor wires model, header and layouts; SizeCheckColumn then fits the check
 * column to the current style and runs again from changeEvent when the style changes.
 */
#include "views/resources/FrmSelectResource.h"

#include "views/resources/ResourceCheckModel.h"

#include <QEvent>
#include <algorithm>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The check column's width: no wider than its box needs.
constexpr int CheckColumnWidth = 15;
constexpr int CheckColumnPadding = 6;
}  // namespace

TFrmSelectResource::TFrmSelectResource(QWidget* parent)
    : QWidget(parent)
    , m_main(new QWidget(this))
    , m_grid(new QTableView(m_main))
    , m_model(new TResourceCheckModel(this))
{
    setObjectName(QStringLiteral("FrmSelectResource"));
    m_main->setObjectName(QStringLiteral("pMain"));
    m_grid->setObjectName(QStringLiteral("GridResourceTableView"));
    // Set before the header is configured: the per-column resize mode below needs the model's
    // columns, which exist even with no rows.
    m_grid->setModel(m_model);
    m_grid->setAccessibleName(tr("Resources"));
    m_grid->setShowGrid(false);
    m_grid->setSortingEnabled(false);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();

    QHeaderView* header = m_grid->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(CheckColumnWidth);
    // Applies to the whole header, so the Fixed mode of the check column has to follow it.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(TResourceCheckModel::CheckColumn, QHeaderView::Fixed);
    SizeCheckColumn();

    auto* panelLayout = new QVBoxLayout(m_main);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_main);
    // A setFocus on the form lands in the grid, as when the task editor opens its popup.
    setFocusProxy(m_grid);
}

void TFrmSelectResource::SizeCheckColumn()
{
    // The style's check box may be wider than the column was drawn for; the
    // box must never be cut.
    const int indicator = m_grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_grid);
    // A 13 pixel box gives max(15, 19) = 19; an 8 pixel box gives max(15, 14) = 15.
    m_grid->horizontalHeader()->resizeSection(
        TResourceCheckModel::CheckColumn, std::max(CheckColumnWidth, indicator + CheckColumnPadding));
}

void TFrmSelectResource::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        SizeCheckColumn();
}
