// The base of the editing dialogs (category, resource, task, the filter
// panel's editors): it works on a data object, never on the item itself.
// Opened in "new" or "edit" mode, it sets its controls up, fills them from the
// data when editing, and enables Ok only once the user has changed something.
// Ok checks the input and shows the first failing message; only valid input
// is written back into the data object, and only then is the dialog accepted.
#pragma once

#include "views/dialogs/FrmBase.h"

#include <functional>

class TDataObject;

class TFrmBaseEdit : public TFrmBase {
    Q_OBJECT
public:
    static constexpr int ModeEdit = 0;
    static constexpr int ModeNew = 1;

    // mode: ModeNew creates, any other value edits. The derived dialog builds
    // its controls and then calls Initialize().
    TFrmBaseEdit(QWidget* owner, int mode, TDataObject* data);

    int Mode() const { return m_mode; }
    bool IsNewMode() const { return m_mode == ModeNew; }
    TDataObject* DataObject() const { return m_data; }
    // Takes another data object: the controls are set up and filled again and
    // nothing counts as changed yet (a drop-down rebinds before every opening).
    void Bind(TDataObject* data);

    bool Modified() const { return m_modified; }
    void SetModified(bool modified);
    // Whether the last closing confirmed the data.
    bool Confirmed() const { return result() == QDialog::Accepted; }

    // Where the messages of a refused Ok go; an information box unless set.
    using TInform = std::function<void(const QString& message)>;
    void SetInform(TInform inform) { m_inform = std::move(inform); }

    // Makes any change of the control (text, choice, check, value, date)
    // count as a change of the dialog.
    void WatchChanges(QObject* control);

    void RunOk() override;
    void RunCancel() override;

signals:
    void ModifiedChanged(bool modified);

protected:
    // Binds the data given at construction; the last line of a derived constructor.
    void Initialize();
    void MarkModified() { SetModified(true); }

    // The first failing check's message; with show set, the control at fault
    // (and its page) takes the focus.
    virtual bool ValidateInput(QString& message, bool show);
    // Brings every control to its initial state; runs in both modes.
    virtual void BindData() {}
    // Fills the controls from the data; edit mode only.
    virtual void LoadControls() {}
    // Writes the controls into the data; only after valid input.
    virtual void SaveControls() {}
    // The design caption followed by " [ New ]" or " [ Edit ]".
    virtual QString CaptionText() const;
    QString DesignCaption() const { return m_designCaption; }

    // Ctrl+Enter runs Ok when this says so at that moment (the task editor).
    virtual bool AcceptsCtrlEnter() const { return false; }
    // Ok and Cancel do nothing while these say no (a drop-down list is open).
    virtual bool OkAllowedNow() const { return true; }
    virtual bool CancelAllowedNow() const { return true; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    void Inform(const QString& message);

    int m_mode;
    TDataObject* m_data;
    bool m_modified = false;
    bool m_initialized = false;
    QString m_designCaption;
    TInform m_inform;
};
