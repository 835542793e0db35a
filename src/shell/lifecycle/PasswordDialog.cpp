/*
 * Asks for one password in a masked field and gives it back in lower case. The text is lowered in
 * the field at each edit, so Password() has nothing left to convert. Ok and Cancel only set the
 * dialog's result, which the caller checks before using the text.
 */
#include "shell/lifecycle/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDialog::TPasswordDialog(QWidget* parent)
    : QDialog(parent)
    , m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TPasswordDialog"));
    setWindowTitle(tr("Enter password"));
    m_password->setObjectName(QStringLiteral("ePassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(MaxLength);
    // Every password is lower case, so one typed with Caps Lock on still matches.
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString lower = text.toLower();
        if (lower != text) {
            // setText() moves the cursor to the end, which would disturb typing in the middle. It
            // emits textChanged but not textEdited, so this handler does not run again.
            const int cursor = m_password->cursorPosition();
            m_password->setText(lower);
            m_password->setCursorPosition(cursor);
        }
    });
    auto* form = new QFormLayout;
    form->addRow(tr("Password:"), m_password);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_password->setFocus();
}

QString TPasswordDialog::Password() const
{
    return m_password->text();
}
