/*
 * Shows a summary in a read-only box and edits the data behind it in a drop-down frame. The button
 * and the box's keys both lead to showPopup, which places the frame and opens it; the frame's
 * finished signal comes back to popupFinished, which updates the box and tells the owner. The
 * drop-down's last size is kept for the next opening.
 */
#include "views/grid/PopupEdit.h"

#include "views/grid/PopupEditFrame.h"
#include "views/grid/PopupEditPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <QToolButton>

PopupEdit::PopupEdit(PopupEditPage* page, QWidget* parent)
    : QWidget(parent), box_(new QLineEdit(this)), button_(new QToolButton(this)),
      frame_(new PopupEditFrame(page, this))
{
    box_->setReadOnly(true);
    // The filter sees the box's keys before the box does, which is how F4 and Alt+Down open the
    // drop-down.
    box_->installEventFilter(this);
    box_->setToolTip(tr("Press F4 or Alt+Down to edit"));
    button_->setArrowType(Qt::DownArrow);
    button_->setToolTip(tr("Edit"));
    button_->setFocusPolicy(Qt::NoFocus);  // the box takes the keys; one tab stop per row
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(box_, 1);
    layout->addWidget(button_);
    // Giving the whole edit the focus puts it in the box, where those keys are caught.
    setFocusProxy(box_);

    connect(button_, &QToolButton::clicked, this, &PopupEdit::showPopup);
    connect(frame_, &PopupEditFrame::finished, this, &PopupEdit::popupFinished);
}

void PopupEdit::setSummary(const QString& text)
{
    box_->setText(text);
    // Long text would otherwise be scrolled to its end; this shows its beginning.
    box_->setCursorPosition(0);
}

QString PopupEdit::summary() const
{
    return box_->text();
}

bool PopupEdit::isPopupVisible() const
{
    return frame_->isVisible();
}

QRect PopupEdit::popupGeometry() const
{
    // The frame's own size hint serves until a size was set or the drop-down was closed once. The
    // result is at least as wide as the edit.
    QSize size = popupSize_.isValid() ? popupSize_ : frame_->sizeHint();
    size = size.expandedTo(frame_->minimumSizeHint()).expandedTo(QSize(width(), 0));
    QPoint topLeft = mapToGlobal(QPoint(0, height()));
    // Under the row when it fits, else above it; never off the screen's sides.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size());
        // QRect's bottom is inclusive, hence the + 1. On a screen 1080 high, a row at 1000 that is
        // 24 high with a drop-down of 200 would end at 1224, so the drop-down moves up to 800.
        if (topLeft.y() + size.height() > available.bottom() + 1)
            topLeft.setY(std::max(available.top(), mapToGlobal(QPoint(0, 0)).y() - size.height()));
        // The size was bounded to the screen above, which keeps the clamp's lower limit from
        // passing its upper one. A drop-down 300 wide on a screen from 0 to 1920 starts at 1620 at
        // most.
        topLeft.setX(std::clamp(topLeft.x(), available.left(), available.right() + 1 - size.width()));
    }
    return {topLeft, size};
}

void PopupEdit::showPopup()
{
    if (isPopupVisible() || !isEnabled())
        return;
    frame_->popUp(popupGeometry());
    emit popupShown();
}

// The order matters to listeners: the size, the new summary and the focus are in place before
// applied is emitted, and popupClosed comes last. Without a summary hook the box keeps its text.
void PopupEdit::popupFinished(bool accepted)
{
    popupSize_ = frame_->size();
    if (accepted && summary_)
        setSummary(summary_());
    box_->setFocus(Qt::PopupFocusReason);
    if (accepted)
        emit applied();
    emit popupClosed(accepted);
}

bool PopupEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool f4 = key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier;
        // Alt may come with other modifiers here, while F4 must come with none.
        const bool altDown = key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier);
        if (f4 || altDown) {
            showPopup();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PopupEdit::setCaption(const QString& caption)
{
    // The box, its button and its drop-down are named after the row they edit.
    setAccessibleName(caption);
    box_->setAccessibleName(caption);
    button_->setAccessibleName(tr("Edit %1").arg(caption));
    frame_->setAccessibleName(tr("%1 editor").arg(caption));
}
