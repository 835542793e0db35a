// "Enter password": one masked field, lower case, at most 15 characters.
#pragma once

#include <QDialog>

class QLineEdit;

class TPasswordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = 15;

    explicit TPasswordDialog(QWidget* parent = nullptr);
    QString Password() const;

private:
    QLineEdit* m_password;
};
