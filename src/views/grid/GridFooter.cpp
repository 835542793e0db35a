/*
 * Paints the model's footer texts in cells whose places come from the header, so the footer keeps
 * no column geometry of its own. The view's owner gives the viewport's left edge and width through
 * setViewportSpan; cellRect adds that edge to header positions and logicalAt takes it off again.
 * Header and model signals trigger a repaint and renew the accessible description, and mouse
 * events are turned into signals that carry the logical column.
 */
#include "views/grid/GridFooter.h"

#include "views/grid/GridModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int TextMarginChars = 1;  // in average character widths
constexpr double HeightInLines = 1.6;
}  // namespace

GridFooter::GridFooter(QHeaderView* header, GridModel* model, QWidget* parent)
    : QWidget(parent), m_header(header), m_model(model)
{
    setAccessibleName(tr("Footer"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto repaint = [this] {
        updateAccessibleText();
        update();
    };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(model, &GridModel::summariesChanged, this, repaint);
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
}

QSize GridFooter::sizeHint() const
{
    // A font height of 20 gives a footer of 32; the fraction is cut off.
    return {m_header->length(), static_cast<int>(fontMetrics().height() * HeightInLines)};
}

void GridFooter::setViewportSpan(int left, int width)
{
    m_offset = left;
    m_visibleWidth = width;
    update();
}

QRect GridFooter::cellRect(int logical) const
{
    // Hidden or unknown columns give an empty rectangle, which paintEvent skips.
    if (logical < 0 || logical >= m_header->count() || m_header->isSectionHidden(logical))
        return {};
    // The header's position already takes its scrolling into account: with the viewport at 20 and
    // a section at 100, the cell starts at 120.
    return {m_offset + m_header->sectionViewportPosition(logical), 0, m_header->sectionSize(logical), height()};
}

int GridFooter::logicalAt(int x) const
{
    // The reverse of cellRect: with the viewport at 20, a point at 130 is looked up at 110 in the
    // header.
    return m_header->logicalIndexAt(x - m_offset);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    const int margin = fontMetrics().averageCharWidth() * TextMarginChars;
    // Keeps partly scrolled cells inside the viewport's span; the top line is drawn before this so
    // that it crosses the whole widget. The width is 0 until setViewportSpan is called, and no
    // cell shows before then.
    painter.setClipRect(m_offset, 0, m_visibleWidth, height());
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        const QRect cell = cellRect(logical);
        if (cell.isEmpty() || cell.right() < 0 || cell.left() > width())
            continue;
        const QString text = m_model->footerText(m_model->column(logical).id);
        if (text.isEmpty())
            continue;
        // A summary sits in a sunken box of its own, as in the header's cells.
        const QRect box = cell.adjusted(1, 2, -1, -2);
        painter.setPen(pal.color(QPalette::Mid));
        painter.setBrush(pal.color(QPalette::Base));
        // One less each way, because an outline drawn with a one-pixel pen reaches one pixel past
        // the rectangle's width and height.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(pal.color(QPalette::Text));
        // Only the horizontal part follows the column; the text is centred vertically whatever the
        // column says.
        const Qt::Alignment align = (m_model->column(logical).alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        const QRect textRect = box.adjusted(margin, 0, -margin, 0);
        painter.drawText(textRect, static_cast<int>(align),
            fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

void GridFooter::mouseReleaseEvent(QMouseEvent* event)
{
    // Beside the sections the header gives -1, and no signal is sent.
    const int logical = logicalAt(event->position().toPoint().x());
    if (event->button() == Qt::LeftButton && logical >= 0)
        emit clicked(logical);
}

void GridFooter::contextMenuEvent(QContextMenuEvent* event)
{
    const int logical = logicalAt(event->pos().x());
    if (logical >= 0)
        emit menuRequested(logical, event->globalPos());
}

// Gives screen readers the painted texts in display order, without hidden columns and empty
// summaries, in the form "Price: 120; Name: 4".
void GridFooter::updateAccessibleText()
{
    QStringList texts;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        const QString text = m_header->isSectionHidden(logical) ? QString() : m_model->footerText(m_model->column(logical).id);
        if (!text.isEmpty())
            texts << m_model->column(logical).caption + QLatin1String(": ") + text;
    }
    setAccessibleDescription(texts.join(QLatin1String("; ")));
}
