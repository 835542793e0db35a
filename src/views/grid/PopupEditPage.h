// A dialog-like page shown in the drop-down of a PopupEdit: it fills its
// controls from its data when the drop-down opens and writes them back when
// the user confirms (the editing dialogs of the filter panel are such pages).
#pragma once

#include <QWidget>

class PopupEditPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Fills the controls from the data; called each time the drop-down opens.
    virtual void loadControls() = 0;
    // Checks the controls before they are saved; on failure `message` tells the user why.
    virtual bool validateInput(QString& message);
    // Writes the controls into the data; called once the input is valid.
    virtual void saveControls() = 0;

signals:
    // The user changed a control: from now on there is something to apply.
    void edited();
};
