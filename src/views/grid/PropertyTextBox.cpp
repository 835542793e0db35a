/*
 * Keeps the last applied text beside the shown one, so that Enter can move the typing into it and
 * Esc can put it back.
 */
#include "views/grid/PropertyTextBox.h"

#include <QKeyEvent>

PropertyTextBox::PropertyTextBox(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(tr("Press Enter to apply"));
    setToolTip(tr("Press Enter to apply, Esc to undo the typing"));
    setClearButtonEnabled(false);
}

void PropertyTextBox::setAppliedText(const QString& text)
{
    applied_ = text;
    setText(text);
}

void PropertyTextBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Stored before the signal, so a slot that reads appliedText() gets the new text. Enter
        // reports even an unchanged text.
        applied_ = text();
        emit applied(applied_);
        event->accept();
        return;
    case Qt::Key_Escape:
        if (text() != applied_) {
            setText(applied_);
            event->accept();
            return;
        }
        break;  // nothing typed: Esc belongs to the window
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}
