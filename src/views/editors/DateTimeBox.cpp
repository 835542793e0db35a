/*
 * Runs the editing cycle that the date and time boxes share, while the derived class holds the
 * value itself. Each edit by the user goes through textEdited() to readText(), and the reason it
 * returns, empty for readable text, becomes the problem state behind the warning sign.
 * finishEditing() then keeps the value or puts back the one saved at the first edit. Stepping
 * keys, the picker and clear() change the value through the derived class's hooks. These paths end
 * in showValue(), which rewrites the text from the value and closes the typing session.
 */
#include "views/editors/DateTimeBox.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Room for the warning sign and the frame beside the text.
constexpr int TextPadding = 16;

}  // namespace

TDateTimeBox::TDateTimeBox(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      button_(new QToolButton(this)),
      warning_(nullptr),
      popup_(new QFrame(this, Qt::Popup))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);

    // The keyboard opens the picker with Alt+Down; Tab need not stop on the button.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setArrowType(Qt::DownArrow);
    button_->setToolTip(tr("Open the picker (Alt+Down)"));
    connect(button_, &QToolButton::clicked, this, &TDateTimeBox::showPopup);

    warning_ = edit_->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                QLineEdit::TrailingPosition);
    warning_->setVisible(false);

    // Focus given to the box lands in the line edit, so callers can treat the box as one control.
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    edit_->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText(), so showValue() can rewrite the
    // text without it being read back as typing.
    connect(edit_, &QLineEdit::textEdited, this, &TDateTimeBox::textEdited);
    connect(edit_, &QLineEdit::editingFinished, this, &TDateTimeBox::finishEditing);

    popup_->setFrameShape(QFrame::StyledPanel);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popup_->installEventFilter(this);
}

void TDateTimeBox::setAllowEmpty(bool allow)
{
    if (allowEmpty_ == allow)
        return;
    // Must be stored before readText() below, which consults allowEmpty() to judge an empty text.
    allowEmpty_ = allow;
    // An empty text refused a moment ago may now be the value.
    if (!hasAcceptableInput())
        setProblem(readText(edit_->text()));
    // With no value to fall back on, a step of zero makes the derived class take the present
    // moment, so the box does not stay empty once that is forbidden.
    if (!allow && isEmpty()) {
        step(0, false);
        showValue();
    }
}

void TDateTimeBox::clear()
{
    // Where emptiness is not allowed the value stays, and the call only replaces a half-typed text
    // with it.
    if (allowEmpty_)
        clearValue();
    showValue();
}

void TDateTimeBox::showPopup()
{
    if (!isEnabled() || !content_ || popup_->isVisible())
        return;
    // The picker starts from a readable value, not from a half-typed text.
    if (!hasAcceptableInput() && valueBeforeTyping_.isValid())
        restoreValue(valueBeforeTyping_);
    // Comes before preparePopup() so that the text, the value and the row or day marked in the
    // picker agree when it opens.
    showValue();
    preparePopup();
    popup_->setGeometry(popupGeometry());
    popup_->show();
    content_->setFocus(Qt::PopupFocusReason);
}

void TDateTimeBox::hidePopup()
{
    // Without this return, disabling a box whose picker is closed would activate its window and
    // pull the focus into it.
    if (!popup_->isVisible())
        return;
    popup_->hide();
    // Back to the box, so typing and Tab go on from where the picker was opened.
    window()->activateWindow();
    edit_->setFocus(Qt::PopupFocusReason);
}

bool TDateTimeBox::isPopupVisible() const
{
    return popup_->isVisible();
}

QSize TDateTimeBox::sizeHint() const
{
    const QSize editHint = edit_->sizeHint();
    // Padding for both sides plus the warning icon, so the widest text still fits while the sign
    // is shown.
    const int text = edit_->fontMetrics().horizontalAdvance(sampleText()) + 2 * TextPadding +
                     edit_->style()->pixelMetric(QStyle::PM_SmallIconSize);
    return {text + button_->sizeHint().width(), editHint.height()};
}

QSize TDateTimeBox::minimumSizeHint() const
{
    return sizeHint();
}

void TDateTimeBox::setPopupContent(QWidget* content)
{
    // Until this is set, showPopup() does nothing. Adding the widget to the layout also makes it a
    // child of the popup, which the box owns.
    content_ = content;
    popup_->layout()->addWidget(content);
    popup_->setFocusProxy(content);
}

void TDateTimeBox::showValue()
{
    edit_->setText(valueText());
    setProblem({});
    valueBeforeTyping_.clear();
}

bool TDateTimeBox::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key, so the line edit does not also move its cursor; false lets
    // it through as ordinary typing.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == popup_) {
        if (key->key() == Qt::Key_Escape) {
            hidePopup();
            return true;
        }
        return false;
    }
    // A read-only box must not have its value changed by the stepping keys either.
    if (watched != edit_ || edit_->isReadOnly())
        return QWidget::eventFilter(watched, event);
    const bool alt = key->modifiers().testFlag(Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_F4:
        showPopup();
        return true;
    case Qt::Key_Down:
        if (alt) {
            showPopup();
            return true;
        }
        // Steps from the stored value, not the text. Readable text has already been stored while
        // it was typed, so "9:30" followed by Down gives 9:29.
        step(-1, false);
        showValue();
        return true;
    case Qt::Key_Up:
        step(1, false);
        showValue();
        return true;
    case Qt::Key_PageUp:
        step(1, true);
        showValue();
        return true;
    case Qt::Key_PageDown:
        step(-1, true);
        showValue();
        return true;
    default:
        return false;
    }
}

void TDateTimeBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        hidePopup();
    QWidget::changeEvent(event);
}

void TDateTimeBox::textEdited(const QString& text)
{
    // Only the first edit of a session saves the value; later ones would save half-read values.
    // Validity here means "a session is open": a QVariant wrapping a null time is itself valid, so
    // an empty box can be restored as well.
    if (!valueBeforeTyping_.isValid())
        valueBeforeTyping_ = currentValue();
    setProblem(readText(text));
}

void TDateTimeBox::finishEditing()
{
    if (!hasAcceptableInput()) {
        // What was read on the way ("6/3" of "6/31") is no value the user meant.
        QApplication::beep();
        if (valueBeforeTyping_.isValid())
            restoreValue(valueBeforeTyping_);
    }
    // Also writes a short form the way the box shows it ("12/25" → "12/25/2026").
    showValue();
    // Sent last, after any restoring, so a listener reads the settled value and finds no input
    // problem.
    emit editingFinished();
}

void TDateTimeBox::setProblem(const QString& problem)
{
    problem_ = problem;
    warning_->setVisible(!problem.isEmpty());
    warning_->setToolTip(problem);
    edit_->setToolTip(problem);
}

QRect TDateTimeBox::popupGeometry() const
{
    const QSize size = popup_->sizeHint().expandedTo(QSize(width(), 0));
    QPoint below = mapToGlobal(QPoint(0, height()));
    const QScreen* screen = this->screen();
    if (!screen)
        return {below, size};
    const QRect available = screen->availableGeometry();
    // Opens above the box when there is no room below. With the screen ending at 1079, a box from
    // 976 to 1000 and a popup 200 high, 1200 is too low, so the popup starts at 776.
    if (below.y() + size.height() > available.bottom())
        below.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    // The inner qMax keeps the upper bound from dropping under the lower one when the popup is
    // wider than the screen, as qBound needs them in order.
    below.setX(qBound(available.left(), below.x(), qMax(available.left(), available.right() - size.width())));
    return {below, size};
}
