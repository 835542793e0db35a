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
    // The box is not owned; it is what the new text is compared with.
    explicit TFtpFileNameValidator(QLineEdit* box);

    State validate(QString& input, int& pos) const override;

signals:
    // A character was refused (the box beeps).
    void Refused() const;

private:
    QLineEdit* m_box;
};
