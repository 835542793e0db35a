// "Create a new database": a folder and a name made of letters, digits, "_"
// and "-"; the result is folder/name.tvdb. Works from the keyboard alone.
#pragma once

#include <QDialog>
#include <QString>

class IPrompt;
class QLineEdit;
class QPushButton;

class TFrmInputNewDatabaseParam : public QDialog {
    Q_OBJECT
public:
    // proposal: a full path whose file name fills the name and whose folder
    // fills the path. The prompt says what is missing.
    TFrmInputNewDatabaseParam(const QString& proposal, IPrompt& prompt, QWidget* parent = nullptr);

    // The chosen database file; meaningful after the dialog was accepted.
    QString ResultPath() const;

    void accept() override;

private:
    void Browse();
    void UpdateOk();

    IPrompt& m_prompt;
    QLineEdit* m_path;
    QLineEdit* m_name;
    QPushButton* m_ok;
};
