/*
 * Draws a strip of header sections under a tree view, with a column's sum, formatted for the
 * locale, in those that have one. Model changes start a zero-length timer, which then renews the
 * accessible text and repaints; header and scroll changes just repaint. Sums are not cached:
 * text() asks the model for them whenever the footer is painted or described.
 */
#include "views/grid/TreeListFooter.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTreeView>

TreeListFooter::TreeListFooter(QTreeView* view, TreeListModel* model, QWidget* parent)
    : QWidget(parent), view_(view), model_(model)
{
    setAccessibleName(tr("Totals"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setVisible(false);
    refresh_.setSingleShot(true);
    // A zero interval fires once control is back in the event loop, so a burst of model signals
    // ends in one update.
    refresh_.setInterval(0);
    connect(&refresh_, &QTimer::timeout, this, [this] {
        refreshAccessibleText();
        update();
    });
    connect(model, &QAbstractItemModel::modelReset, this, &TreeListFooter::invalidate);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TreeListFooter::invalidate);
    connect(model, &QAbstractItemModel::dataChanged, this, &TreeListFooter::invalidate);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TreeListFooter::invalidate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TreeListFooter::invalidate);
    connect(model, &QAbstractItemModel::rowsMoved, this, &TreeListFooter::invalidate);
    QHeaderView* header = view->header();
    // Geometry changes leave the sums as they are, so a repaint is enough and the accessible text
    // stays.
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void TreeListFooter::setSum(int column, TreeListFooterSum sum)
{
    sums_.insert(column, sum);
    setVisible(true);
    updateGeometry();
    invalidate();
}

void TreeListFooter::clearSum(int column)
{
    sums_.remove(column);
    setVisible(!sums_.isEmpty());
    // Called directly, not through invalidate(), which does nothing once the last sum is gone and
    // would leave the old description in place.
    refreshAccessibleText();
    update();
}

QString TreeListFooter::text(int column) const
{
    const auto it = sums_.constFind(column);
    if (it == sums_.cend())
        return {};
    return QLocale().toString(model_->sum(column, it->scope), 'f', it->decimals);
}

void TreeListFooter::invalidate()
{
    if (!sums_.isEmpty())
        refresh_.start();
}

void TreeListFooter::refreshAccessibleText()
{
    // Screen readers get the sums as "Caption: value" pairs, the footer being drawn, not built of widgets.
    QStringList parts;
    for (auto it = sums_.cbegin(); it != sums_.cend(); ++it) {
        const QString caption = model_->headerData(it.key(), Qt::Horizontal).toString();
        // A caption "Weight" with the text 12.5 gives "Weight: 12.5". The two-argument arg() fills
        // both places in one pass, so a "%2" inside a caption is not replaced.
        parts.push_back(tr("%1: %2").arg(caption, text(it.key())));
    }
    setAccessibleDescription(parts.join(QLatin1String(", ")));
}

QSize TreeListFooter::sizeHint() const
{
    QStyleOptionHeader option;
    option.initFrom(this);
    option.text = QStringLiteral("0");
    // The height is that of a header section holding one line of text; the vertical size policy is
    // Fixed, so the layout keeps to it.
    const QSize content(fontMetrics().horizontalAdvance(option.text), fontMetrics().height());
    return {view_->width(), style()->sizeFromContents(QStyle::CT_HeaderSection, &option, content, this).height()};
}

void TreeListFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QHeaderView* header = view_->header();
    // The view's cells start inside its frame; the sections follow them, not our own left edge.
    const int origin = view_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    QStyleOptionHeader option;
    option.initFrom(this);
    option.orientation = Qt::Horizontal;
    // The empty part right of the last column is drawn as a blank section.
    option.rect = rect();
    option.section = -1;
    style()->drawControl(QStyle::CE_HeaderEmptyArea, &option, &painter, this);
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        // The section position already includes the scroll offset. With an origin of 1 and the
        // view scrolled by 50 pixels, the first column starts at 1 - 50 = -49 and is clipped on
        // the left.
        option.rect = QRect(origin + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
        option.section = column;
        option.text = text(column);
        option.textAlignment = model_->columns().value(column).alignment;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        // The section's frame takes the full rectangle, the label one narrowed by the margin on
        // both sides: a margin of 4 leaves 92 of 100 pixels.
        option.rect.adjust(style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this), 0,
                           -style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this), 0);
        style()->drawControl(QStyle::CE_HeaderLabel, &option, &painter, this);
    }
}
