// The text box of a property grid row: Enter applies what was typed, Esc
// brings back the last applied text.
#pragma once

#include <QLineEdit>

class PropertyTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit PropertyTextBox(QWidget* parent = nullptr);

    QString appliedText() const { return applied_; }
    // Sets both the shown and the applied text, without reporting it.
    void setAppliedText(const QString& text);

signals:
    void applied(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString applied_;
};
