// The task editor dialog: eight pages over one TTaskDataObject. It brings the
// controls into their initial state, fills them from the data when editing,
// keeps the due-date, reminder and status controls consistent with each other
// while the user works, checks the input in a fixed order and writes the
// controls back into the data on OK. The kernel is touched only to show the
// category tree; the controller writes the task.
#pragma once

#include "platform/AppPaths.h"
#include "views/dialogs/FrmBaseEdit.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class PopupEdit;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class TFrmSelectResource;
class TResourceCheckModel;
class QTextEdit;
class QToolButton;
class TFrmCategoryTree;
class TTaskDataObject;
class TTMCategoryTreeController;
class TTMFacade;
class TTMRecurrenceRuleList;
class TDateEdit;
class TDurationEdit;
class TTimeEdit;
class TSettings;

class TFrmTask : public TFrmBaseEdit {
    Q_OBJECT
public:
    enum class Mode { Create, Edit };

    // Opens the recurrence wizard on the rules at the kind given; true on OK,
    // with the kind the wizard ended on.
    using TRecurrenceEditor = std::function<bool(QWidget* owner, TTMRecurrenceRuleList& rules, quint8& kind)>;
    using TSoundPlayer = std::function<void(const QString& path)>;
    using TFileChooser = std::function<QString(QWidget* owner, const QString& caption, const QString& folder,
        const QString& filter)>;
    using TOpener = std::function<void(const QString& target)>;
    using TInformer = std::function<void(QWidget* owner, const QString& message)>;
    using TAsker = std::function<bool(QWidget* owner, const QString& question)>;

    // The data object is not owned and must outlive the dialog.
    TFrmTask(TTMFacade* kernel, const AppPaths& paths, Mode mode, TTaskDataObject* data, QWidget* parent = nullptr);
    ~TFrmTask() override;

    Mode EditMode() const { return m_mode; }
    TTaskDataObject* Data() const { return m_data; }
    QTabWidget* Pages() const { return m_pages; }
    PopupEdit* CategoryEdit() const { return m_category; }
    // Team edition: the resource list under the e-mail box (none otherwise).
    TFrmSelectResource* EMailPicker() const { return m_emailPicker; }
    TTMCategoryTreeController* CategoryTreeController() const { return m_treeController; }

    void SetRecurrenceEditor(TRecurrenceEditor editor) { m_editRecurrence = std::move(editor); }
    void SetSoundPlayer(TSoundPlayer player) { m_playSound = std::move(player); }
    void SetFileChooser(TFileChooser chooser) { m_chooseFile = std::move(chooser); }
    void SetOpener(TOpener opener) { m_open = std::move(opener); }
    // How messages are shown (an information box with one OK button by default).
    void SetInformer(TInformer informer);
    // How yes/no questions are asked (a question box by default).
    void SetAsker(TAsker asker) { m_ask = std::move(asker); }

    // Asks before a changed note drops the formatting of the note it replaces.
    void RunOk() override;

    // The first failing check's message, empty when all pass; with `show` the
    // page of its control is made current and the control focused.
    bool ValidateInput(QString& message, bool show) override;

    // The next-due box's text: the first occurrence of the rule in force, "-" for a task that does not repeat.
    QString NextDueText() const;

protected:
    void BindData() override;
    void LoadControls() override;
    void SaveControls() override;
    QString CaptionText() const override;
    // Ctrl+Enter and OK belong to the note while a note box has the focus;
    // an open drop-down list takes Ctrl+Enter and Esc for itself.
    bool AcceptsCtrlEnter() const override;
    bool OkAllowedNow() const override;
    bool CancelAllowedNow() const override;
    void SaveStoredValues(TSettings& file) override;

private:
    // The note boxes edit plain text: a changed note whose stored form carries
    // formatting (fonts, styles) would lose it.
    bool NoteLosesFormatting() const;
    bool NoteEdited() const;
    void BuildGeneralPage();
    void BuildReminderPage();
    void BuildResourcesPage();
    void BuildHyperlinkPage();
    void BuildNotePage();
    void BuildInfoPage();
    void BuildButtons();
    void WatchControls();
    void SetModified();

    // Create mode: the defaults the last dialog left and the working filter's category.
    void ApplyHistory(const TSettings& stored);
    void ShowCategory(const QString& idText);

    void DueControlsChanged();
    void ReminderControlsChanged();
    void RecurrenceChosen();
    void OnceChosen();
    void EditRecurrenceRules();
    void ShowRecurrenceInfo();
    void StatusRule();
    void StatusChosen();
    void CompleteChanged();
    void MarkDone();
    void ReminderSwitched();
    void NoteChanged(QTextEdit* from, QTextEdit* to);
    void BrowseSound();
    void PlaySound();
    void BrowseFile();
    void OpenLink();
    void RememberEMail();
    void AddressChecked(int row, bool checked);
    void ShowEMailPicker();

    bool IsRepeating() const;
    bool FocusInNote() const;
    bool DropDownOpen() const;
    void ShowProblem(QWidget* page, QWidget* control);

    TTMFacade* m_kernel;  // not owned
    AppPaths m_paths;
    Mode m_mode;
    TTaskDataObject* m_data;  // not owned
    bool m_loading = false;
    QString m_categoryId;
    QStringList m_recentEMails;

    TRecurrenceEditor m_editRecurrence;
    TSoundPlayer m_playSound;
    TFileChooser m_chooseFile;
    TOpener m_open;
    TInformer m_inform;
    TAsker m_ask;

    QTabWidget* m_pages;
    QWidget* tabGeneral;
    QWidget* tabReminder;
    QWidget* tabResources;
    QWidget* tabFileURL;
    QWidget* tabNote;
    QWidget* tabInfo;

    QLineEdit* eName;
    QComboBox* ePriority;
    PopupEdit* m_category;
    TFrmCategoryTree* m_categoryForm;
    TTMCategoryTreeController* m_treeController;
    QCheckBox* eIsDueDate;
    QRadioButton* erOnce;
    QRadioButton* erReccurence;
    TDateEdit* eDueDate;
    TTimeEdit* eDueTime;
    QLineEdit* eNextDueDate;
    QToolButton* m_nextDueEdit;
    QToolButton* m_nextDueInfo;
    QComboBox* eStatus;
    QSpinBox* eComplete;
    QToolButton* bCheck;
    TDurationEdit* eEstimatedTime = nullptr;
    TDurationEdit* eActualTime = nullptr;
    QTextEdit* eNoteSmall;

    QCheckBox* eIsReminder;
    QRadioButton* rReminderOnce;
    TDateEdit* eReminderDate;
    TTimeEdit* eReminderTime;
    QRadioButton* rReminderRelative;
    QSpinBox* eRemindRelativeValue;
    QComboBox* eRemindRelativeKind;
    QLineEdit* eReminderFile;
    QToolButton* m_soundBrowse;
    QToolButton* m_soundPlay;
    QComboBox* eReminderEMail;
    QCheckBox* chReminderMsgBox;

    QTableView* GridAssign;
    TResourceCheckModel* m_assignments;
    // Team edition: the resources the e-mail box drops down.
    TFrmSelectResource* m_emailPicker = nullptr;
    QWidget* m_emailPopup = nullptr;

    QLineEdit* eFileURL;
    QPushButton* m_browseFile;
    QPushButton* m_openLink;

    QTextEdit* eNote;

    QList<QLabel*> m_infoTexts;
};
