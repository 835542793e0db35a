/*
 * A popup window around an editor page, with a message line, OK and Cancel. popUp loads the page
 * and clears what the last session left; confirm validates, saves and closes, and the other ways
 * out close without saving. They meet in finish, which emits finished once per opening, guarded by
 * finishing_.
 */
#include "views/grid/PopupEditFrame.h"

#include "views/grid/PopupEditPage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

PopupEditFrame::PopupEditFrame(PopupEditPage* page, QWidget* parent)
    : QFrame(parent, Qt::Popup), page_(page), message_(new QLabel(this)),
      ok_(new QPushButton(tr("OK"), this)), cancel_(new QPushButton(tr("Cancel"), this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAccessibleName(page->accessibleName().isEmpty() ? tr("Editor") : page->accessibleName());
    // The page becomes a child of the frame and is destroyed with it.
    page_->setParent(this);
    message_->setWordWrap(true);
    message_->setAccessibleName(tr("Message"));
    message_->setForegroundRole(QPalette::ToolTipText);
    message_->setBackgroundRole(QPalette::ToolTipBase);
    message_->setAutoFillBackground(true);
    message_->hide();
    ok_->setAccessibleName(tr("OK"));
    cancel_->setAccessibleName(tr("Cancel"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buttons, 1);
    bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_, 1);
    layout->addWidget(message_);
    layout->addLayout(bottom);

    connect(ok_, &QPushButton::clicked, this, &PopupEditFrame::confirm);
    connect(cancel_, &QPushButton::clicked, this, &PopupEditFrame::cancel);
    // One edited signal from the page is enough to enable OK; it stays enabled until the next
    // opening.
    connect(page_, &PopupEditPage::edited, this, [this] { setEdited(true); });
    setEdited(false);
}

void PopupEditFrame::popUp(const QRect& geometry)
{
    // Loaded before the edited state is cleared, so edited signals raised while the controls are
    // filled do not count as the user's changes.
    page_->loadControls();
    setEdited(false);
    message_->hide();
    message_->clear();
    // Opens the guard again; left set, this session could not finish.
    finishing_ = false;
    // An earlier closing click may have switched replaying off; that holds for one closing.
    setAttribute(Qt::WA_NoMouseReplay, false);
    setGeometry(geometry);
    show();
    page_->setFocus(Qt::PopupFocusReason);
    // Moves the focus on to the page's first inner widget. The chain can lead out of a page
    // without children, and then the page itself keeps the focus.
    if (QWidget* first = page_->nextInFocusChain(); first && page_->isAncestorOf(first))
        first->setFocus(Qt::PopupFocusReason);
}

QString PopupEditFrame::message() const
{
    // The label is not visible while the frame is closed, so an old message is not reported then.
    return message_->isVisible() ? message_->text() : QString();
}

void PopupEditFrame::setEdited(bool edited)
{
    edited_ = edited;
    ok_->setEnabled(edited);
}

// Enter can arrive here while OK is disabled, hence the check for changes. Invalid input keeps the
// frame open with a message, and nothing is saved.
void PopupEditFrame::confirm()
{
    if (!edited_) {
        finish(false);  // nothing changed: nothing to apply
        return;
    }
    QString message;
    if (!page_->validateInput(message)) {
        message_->setText(message.isEmpty() ? tr("The input is not valid.") : message);
        message_->show();
        return;
    }
    // Saved before finish, so that receivers of finished(true) can read the new data.
    page_->saveControls();
    finish(true);
}

void PopupEditFrame::cancel()
{
    finish(false);
}

void PopupEditFrame::finish(bool accepted)
{
    if (finishing_)
        return;
    // Set before hide, because hiding runs hideEvent, which would otherwise finish first and
    // report a cancel after a confirm.
    finishing_ = true;
    hide();
    emit finished(accepted);
}

// Sees keys that the focused widget inside left unhandled, so a control that uses Enter itself
// does not confirm.
void PopupEditFrame::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        confirm();
        event->accept();
        return;
    case Qt::Key_Escape:
        cancel();
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void PopupEditFrame::mousePressEvent(QMouseEvent* event)
{
    // An open popup also receives presses outside its own rectangle; those close it as Cancel
    // does.
    if (!rect().contains(event->position().toPoint())) {
        // A click on the edit that opened us only closes the drop-down: replayed, it would open it again.
        const QWidget* owner = parentWidget();
        // The attribute has to be set before cancel hides the frame. Clicks elsewhere are still
        // replayed to the widget under the mouse where the platform does so.
        if (owner && owner->rect().contains(owner->mapFromGlobal(event->globalPosition().toPoint())))
            setAttribute(Qt::WA_NoMouseReplay);
        cancel();
        return;
    }
    QFrame::mousePressEvent(event);
}

void PopupEditFrame::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Closed by a click outside or by the window system: the same as Cancel.
    if (!finishing_)
        finish(false);
}
