/*
 * Runs an editing dialog's cycle: controls are filled from the data object, a change enables Ok,
 * and Ok validates, writes back and accepts. Bind starts a round and ends it by clearing the
 * modified flag; watched controls set the flag again through SetModified, which also switches the
 * Ok button.
 */
#include "views/dialogs/FrmBaseEdit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

TFrmBaseEdit::TFrmBaseEdit(QWidget* owner, int mode, TDataObject* data)
    : TFrmBase(owner)
    , m_mode(mode)
    , m_data(data)
{
    OkButton()->setEnabled(false);
}

void TFrmBaseEdit::Initialize()
{
    // Taken once, since Bind puts the suffix into the title: reading it again would turn "Task [
    // Edit ]" into "Task [ Edit ] [ Edit ]".
    if (!m_initialized)
        m_designCaption = windowTitle();
    m_initialized = true;
    Bind(m_data);
}

void TFrmBaseEdit::Bind(TDataObject* data)
{
    m_data = data;
    BindData();
    if (!IsNewMode())
        LoadControls();
    setWindowTitle(CaptionText());
    // Filling the controls fired their change signals: that was not the user.
    SetModified(false);
}

void TFrmBaseEdit::SetModified(bool modified)
{
    // The button is set even when the flag stays the same; the signal goes out just on a real
    // change.
    OkButton()->setEnabled(modified);
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

void TFrmBaseEdit::WatchChanges(QObject* control)
{
    const auto mark = [this] { MarkModified(); };
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, mark);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::currentIndexChanged, this, mark);
        // Typing in an editable box can change the text without changing the index.
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, mark);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::toggled, this, mark);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        connect(spin, &QSpinBox::valueChanged, this, mark);
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(control))
        connect(real, &QDoubleSpinBox::valueChanged, this, mark);
    else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(control))
        connect(dateTime, &QDateTimeEdit::dateTimeChanged, this, mark);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        connect(rich, &QTextEdit::textChanged, this, mark);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        connect(plain, &QPlainTextEdit::textChanged, this, mark);
    else
        qWarning("TFrmBaseEdit::WatchChanges: %s is no control it knows", control->metaObject()->className());
}

bool TFrmBaseEdit::ValidateInput(QString& message, bool)
{
    // Without an override any input passes.
    message.clear();
    return true;
}

QString TFrmBaseEdit::CaptionText() const
{
    return m_designCaption + (IsNewMode() ? tr(" [ New ]") : tr(" [ Edit ]"));
}

void TFrmBaseEdit::RunOk()
{
    // Ctrl+Enter gets here without the button, so its enabled state is checked again.
    if (!OkButton()->isEnabled() || !OkAllowedNow())
        return;
    QString message;
    if (!ValidateInput(message, true)) {
        Inform(message);
        return;
    }
    // Saving precedes accept because accept emits finished, and the drop-down controller reads the
    // data's text at that moment.
    SaveControls();
    accept();
}

void TFrmBaseEdit::RunCancel()
{
    if (CancelAllowedNow())
        reject();
}

void TFrmBaseEdit::Inform(const QString& message)
{
    if (m_inform)
        m_inform(message);
    else
        QMessageBox::information(this, windowTitle(), message);
}

void TFrmBaseEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The key stops here even when AcceptsCtrlEnter says no.
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        if (AcceptsCtrlEnter())
            RunOk();
        return;
    }
    TFrmBase::keyPressEvent(event);
}
