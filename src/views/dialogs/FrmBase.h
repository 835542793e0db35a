// The base of the program's dialogs: "Ok" on Enter and "Cancel" on Esc, and a
// window placement kept per dialog class in the Dsk folder (section
// "Default" of <class name>.dsk), beside any values a dialog keeps with it.
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QPushButton;
class TSettings;

class TFrmBase : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBase(QWidget* owner = nullptr);

    // Dsk/<class name>.dsk of the running program unless set otherwise.
    QString PlacementFile() const;
    void SetPlacementFile(const QString& path) { m_placementFile = path; }
    // A dialog shown inside another window (a drop-down) keeps no placement
    // of its own; its stored values are still read and written.
    bool PlacementActive() const { return m_placementActive; }
    void SetPlacementActive(bool active) { m_placementActive = active; }

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // The placement and the stored values are read once, as the dialog first
    // shows, and written whenever it closes. Failures are quietly skipped:
    // a placement is a convenience, never worth a message.
    void RestorePlacement();
    void SavePlacement();

    void setVisible(bool visible) override;
    void done(int result) override;

public slots:
    virtual void RunOk();
    virtual void RunCancel();

protected:
    // The row with the Ok and Cancel buttons, for the derived dialog's layout.
    QDialogButtonBox* ButtonBox() const { return m_buttons; }
    // Extra values a dialog keeps in its placement file.
    virtual void RestoreStoredValues(const TSettings&) {}
    virtual void SaveStoredValues(TSettings&) {}

    void keyPressEvent(QKeyEvent* event) override;

private:
    QDialogButtonBox* m_buttons;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_placementFile;
    bool m_placementActive = true;
    bool m_restored = false;
};
