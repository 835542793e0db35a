// The rule of the FTP file name box: only letters, digits and "_" may be typed
// or pasted, and letters go in as lower case. What the user puts in is checked,
// not what the box already held, so a stored name with other characters can
// still be shortened and corrected.
#pragma once

#include <QValidator>

class QLineEdit;

class TFtpFileNameValidator : public QValidator {
    Q_OBJECT
public:
    // Installs itself on the box, which owns it.
    explicit TFtpFileNameValidator(QLineEdit* box);

    State validate(QString& input, int& pos) const override;

    // Puts a stored name into the box as it is, without the rule.
    void SetStoredText(const QString& text);

signals:
    // A character was refused (the box beeps).
    void Refused() const;

private:
    QLineEdit* m_box;
    // The box's text before the change being checked: the box already holds
    // the new text when it asks.
    QString m_accepted;
};
