// Shows an editing dialog as the drop-down of a read-only text box (the filter
// panel's editors): the box shows the data object's text, F4, Alt+Down or its
// button opens the dialog under it, and a confirmed dialog puts the data's new
// text into the box. The drop-down's size is kept in the dialog's placement
// file (section "PopupSize", keys "PopupHeight" and "PopupWidth").
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QLineEdit;
class TDataObject;
class TFrmBaseEdit;

class TTMBasePopupeditCtrl : public QObject {
    Q_OBJECT
public:
    // The box is made read-only and gets the drop-down button; neither it nor
    // the form is owned.
    TTMBasePopupeditCtrl(QLineEdit* edit, TFrmBaseEdit* form, QObject* parent = nullptr);

    void SetDataObject(TDataObject* data) { m_data = data; }
    TDataObject* DataObject() const { return m_data; }
    QLineEdit* Edit() const { return m_edit; }
    TFrmBaseEdit* Form() const { return m_form; }

    // Binds the data object to the form and shows it under the box.
    void Popup();
    bool IsPopupOpen() const;

signals:
    // The data object was confirmed and its text put into the box.
    void Posted();
    void PopupClosed(bool accepted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CloseUp(int result);

    QPointer<QLineEdit> m_edit;
    QPointer<TFrmBaseEdit> m_form;
    TDataObject* m_data = nullptr;
    QAction* m_dropDown;
    QMetaObject::Connection m_finished;
};
