/*
 * Builds the pages of the task dialog and carries a task between a TTaskDataObject and the
 * controls. BindData puts defaults and history into the controls, LoadControls shows the data and
 * SaveControls writes the controls back; m_loading keeps the first two from marking the dialog
 * modified. ValidateInput runs SaveControls on a copy, so a failed check leaves the data alone.
 * The recurrence handlers are different: they change the kind and the rules in m_data while the
 * dialog is open. File choosing, messages, sounds and the recurrence editor are called through
 * stored functions.
 */
#include "views/taskedit/FrmTask.h"

#include "base/Clock.h"
#include "base/CommaText.h"
#include "base/DateTexts.h"
#include "base/Edition.h"
#include "base/TextLines.h"
#include "document/TMFacade.h"
#include "filtering/FilterBuilder.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "persistence/Settings.h"
#include "views/categories/FrmCategoryTree.h"
#include "views/categories/TMCategoryTreeController.h"
#include "views/grid/PopupEdit.h"
#include "views/grid/PopupEditFrame.h"
#include "views/editors/DateEdit.h"
#include "views/editors/DurationEdit.h"
#include "views/editors/TimeEdit.h"
#include "views/icons/IconSet.h"
#include "views/resources/FrmSelectResource.h"
#include "views/resources/ResourceCheckModel.h"
#include "views/taskedit/TaskDataObject.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Keys of the dialog's own file in the desk folder.
const QString kHistory = QStringLiteral("History");
const QString kCategoryKey = QStringLiteral("Category");
const QString kIsDueDateKey = QStringLiteral("IsDueDate");
const QString kDueDateKey = QStringLiteral("DueDate1");
const QString kDueTimeKey = QStringLiteral("DueTime1");
const QString kMru = QStringLiteral("MRU");
const QString kEMailKey = QStringLiteral("EH");
// ParseStored reads this one form, so the text written by SaveStoredValues has to match it; other
// text counts as no value.
const QString kStoredDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The due date box accepts this many days on either side of today.
constexpr int kDueDateRangeDays = 3650;
constexpr int kRecentEMails = 10;
constexpr int kCompleteStep = 5;
// At this value SaveControls marks the task done, whatever its status.
constexpr int kFull = 100;
constexpr int kBeforeMax = 10000000;
// A TDateTime counts days, so one minute is 1/1440 of a day.
constexpr double kOneMinute = 1.0 / 1440.0;

// The priority box lists the most pressing first.
constexpr TaskPriority kPriorityOrder[] = {TaskPriority::Urgent, TaskPriority::Highest, TaskPriority::High,
    TaskPriority::Normal, TaskPriority::Low, TaskPriority::Lowest};

// The label has no parent until the caller adds it to a layout. The buddy link also gives the
// control its name for screen readers.
QLabel* Caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QToolButton* Button(const QString& text, const QString& hint = QString())
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

TDurationEdit* DurationBox(const char* objectName)
{
    auto* box = new TDurationEdit;
    box->setObjectName(QLatin1String(objectName));
    box->setToolTip(QCoreApplication::translate("TFrmTask", "Example: 1m or 3h or 2.5d or 2w"));
    return box;
}

// Selects by item data, not by row. A value that is not in the list makes findData return -1,
// which leaves the box without a selection.
void SelectData(QComboBox* box, int value)
{
    box->setCurrentIndex(box->findData(value));
}

// None while either box is empty.
std::optional<TDateTime> DateTimeOf(const TDateEdit* date, const TTimeEdit* time)
{
    if (date->isEmpty() || time->isEmpty())
        return std::nullopt;
    return DateUtil::FromDateAndTime(date->date(), time->time());
}

// None for an empty box: SaveControls then stores no reminder date, and SaveStoredValues keeps the
// date stored before.
std::optional<TDateTime> DateOf(const TDateEdit* date)
{
    if (date->isEmpty())
        return std::nullopt;
    return DateUtil::FromQDate(date->date());
}

// The time travels as a date-time on the epoch day, so readers take just its time part, as
// LoadControls and ApplyHistory do with ToQTime.
std::optional<TDateTime> TimeOf(const TTimeEdit* time)
{
    if (time->isEmpty())
        return std::nullopt;
    return DateUtil::FromDateAndTime(DateUtil::Epoch(), time->time());
}

// An empty box is a legal state here; DateOf and DateTimeOf turn it into no value, and the check
// on OK decides whether that is a problem.
TDateEdit* DateBox(const char* objectName)
{
    auto* box = new TDateEdit;
    box->setObjectName(QLatin1String(objectName));
    box->setAllowEmpty(true);
    return box;
}

TTimeEdit* TimeBox(const char* objectName)
{
    auto* box = new TTimeEdit;
    box->setObjectName(QLatin1String(objectName));
    box->setAllowEmpty(true);
    return box;
}

// None for empty text or text in another form, such as a date without a time. ApplyHistory then
// keeps the default that BindData set.
std::optional<TDateTime> ParseStored(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, kStoredDateTimeFormat);
    if (!parsed.isValid())
        return std::nullopt;
    return DateUtil::FromQDateTime(parsed);
}

}  // namespace

// The kernel and the data are kept as plain pointers and used by the handlers, so both must be
// valid while the dialog is in use. The steps depend on each other: the pages come before the
// layout, the layout before BuildButtons, which adds to it, and WatchControls needs the controls
// of the pages. Initialize comes last, when controls, handlers and message functions are in place.
TFrmTask::TFrmTask(TTMFacade* kernel, const AppPaths& paths, Mode mode, TTaskDataObject* data, QWidget* parent)
    : TFrmBaseEdit(parent, mode == Mode::Create ? ModeNew : ModeEdit, data)
    , m_kernel(kernel)
    , m_paths(paths)
    , m_mode(mode)
    , m_data(data)
{
    setObjectName(QStringLiteral("FrmTask"));
    // The same file holds the task history and the recent addresses: BindData reads them through
    // PlacementFile().
    SetPlacementFile(m_paths.FormPlacementFile(QLatin1String(staticMetaObject.className())));

    m_chooseFile = [](QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(owner, caption, folder, filter);
    };
    // An existing file is opened by its absolute path, since a file URL needs a full one. Other
    // text is read as user input, so a web address typed without a scheme still works; blank text
    // does nothing.
    m_open = [](const QString& target) {
        if (QFileInfo::exists(target))
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
        else if (!target.trimmed().isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(target.trimmed()));
    };

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pcMain"));
    BuildGeneralPage();
    BuildReminderPage();
    BuildResourcesPage();
    BuildHyperlinkPage();
    BuildNotePage();
    BuildInfoPage();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    BuildButtons();
    WatchControls();
    SetInformer([](QWidget* owner, const QString& message) {
        QMessageBox::information(owner, owner->windowTitle(), message, QMessageBox::Ok);
    });
    SetAsker([](QWidget* owner, const QString& question) {
        return QMessageBox::question(owner, owner->windowTitle(), question) == QMessageBox::Yes;
    });

    Initialize();
    eName->setFocus();
}

// One informer serves the dialog and both duration boxes. The lambdas look m_inform up when they
// are called, so replacing the informer later takes effect everywhere. The boxes must already be
// built, or they miss the connection.
void TFrmTask::SetInformer(TInformer informer)
{
    m_inform = std::move(informer);
    SetInform([this](const QString& message) { m_inform(this, message); });
    for (TDurationEdit* box : {eEstimatedTime, eActualTime}) {
        if (box)
            box->SetInform([this](const QString& message) { m_inform(this, message); });
    }
}

TFrmTask::~TFrmTask()
{
    // The tree controller points at the form's tree; it goes first.
    delete m_treeController;
}

// --- building -------------------------------------------------------------

void TFrmTask::BuildGeneralPage()
{
    tabGeneral = new QWidget;
    tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
    auto* grid = new QGridLayout(tabGeneral);

    eName = new QLineEdit;
    eName->setObjectName(QStringLiteral("eName"));
    grid->addWidget(Caption(tr("Task:"), eName), 0, 0);
    grid->addWidget(eName, 0, 1, 1, 4);

    ePriority = new QComboBox;
    ePriority->setObjectName(QStringLiteral("ePriority"));
    // The rows follow kPriorityOrder, so the code is kept as item data; SelectData and
    // SaveControls work with that data, not with the row number.
    for (const TaskPriority priority : kPriorityOrder)
        ePriority->addItem(TIconSet::Priority(TaskCodes::ToByte(priority)), TaskCodes::Caption(priority),
            TaskCodes::ToByte(priority));
    grid->addWidget(Caption(tr("Priority:"), ePriority), 1, 0);
    grid->addWidget(ePriority, 1, 1);

    m_categoryForm = new TFrmCategoryTree;
    // Made without a parent, so nothing else deletes it: the destructor does.
    m_treeController = new TTMCategoryTreeController;
    m_treeController->SetKernel(m_kernel);
    m_category = HostCategoryTree(m_categoryForm, *m_treeController, nullptr);
    m_category->setObjectName(QStringLiteral("eCategory"));
    m_category->setCaption(tr("Category:"));
    m_treeController->SetCategoryManager(m_kernel->CategoryManager());
    // A choice in the tree is kept as an id in m_categoryId, which is what SaveControls reads; the
    // text in the box is for display. If nothing is selected, the earlier id stays.
    m_treeController->SetOnCategoryChosen([this](QObject*) {
        if (const ITMCategory* chosen = m_treeController->SelectedCategory()) {
            m_categoryId = chosen->GetIdText();
            SetModified();
        }
    });
    grid->addWidget(Caption(tr("Category:"), m_category), 1, 2);
    grid->addWidget(m_category, 1, 3, 1, 2);

    auto* due = new QGroupBox;
    auto* dueGrid = new QGridLayout(due);
    eIsDueDate = new QCheckBox(tr("Due date"));
    eIsDueDate->setObjectName(QStringLiteral("eIsDueDate"));
    // Both radio buttons end up in the same group box, so Qt makes them exclusive. That is why
    // WatchControls needs the toggled signal of erOnce alone to follow a switch in either
    // direction.
    erOnce = new QRadioButton(tr("Once"));
    erOnce->setObjectName(QStringLiteral("erOnce"));
    erReccurence = new QRadioButton(tr("Recurrence"));
    erReccurence->setObjectName(QStringLiteral("erReccurence"));
    eDueDate = DateBox("eDueDate");
    eDueTime = TimeBox("eDueTime");
    eNextDueDate = new QLineEdit;
    eNextDueDate->setObjectName(QStringLiteral("eNextDueDate"));
    // DueControlsChanged fills this box from the recurrence rule; the user changes it through the
    // rule editor.
    eNextDueDate->setReadOnly(true);
    m_nextDueEdit = Button(QStringLiteral("..."), tr("Rule of Recurrence"));
    m_nextDueEdit->setObjectName(QStringLiteral("eNextDueDateEdit"));
    m_nextDueInfo = Button(tr(" Info "));
    m_nextDueInfo->setObjectName(QStringLiteral("eNextDueDateInfo"));
    dueGrid->addWidget(eIsDueDate, 0, 0);
    dueGrid->addWidget(erOnce, 1, 0);
    dueGrid->addWidget(eDueDate, 1, 1);
    dueGrid->addWidget(eDueTime, 1, 2, 1, 2);
    dueGrid->addWidget(erReccurence, 2, 0);
    auto* next = new QHBoxLayout;
    next->addWidget(eNextDueDate, 1);
    next->addWidget(m_nextDueEdit);
    next->addWidget(m_nextDueInfo);
    dueGrid->addLayout(next, 2, 1, 1, 3);
    grid->addWidget(due, 2, 0, 1, 5);

    eStatus = new QComboBox;
    eStatus->setObjectName(QStringLiteral("eStatus"));
    // The item data is the status code, from 0 to Count - 1. Code that reads the status goes
    // through currentData, so the list could be reordered without changing what is saved.
    for (int code = 0; code < TaskCodes::Count; ++code)
        eStatus->addItem(TIconSet::Status(code), TaskCodes::Caption(TaskCodes::StatusFromByte(code)), code);
    grid->addWidget(Caption(tr("Status:"), eStatus), 3, 0);
    grid->addWidget(eStatus, 3, 1);

    eComplete = new QSpinBox;
    eComplete->setObjectName(QStringLiteral("eComplete"));
    eComplete->setRange(0, kFull);
    eComplete->setSingleStep(kCompleteStep);
    bCheck = Button(QString(), tr("Mark Task as Done(Status: OK,Complete: 100%)"));
    bCheck->setObjectName(QStringLiteral("bCheck"));
    bCheck->setIcon(TIconSet::Status(TaskCodes::ToByte(TaskStatus::Ok)));
    auto* complete = new QHBoxLayout;
    complete->addWidget(eComplete, 1);
    complete->addWidget(bCheck);
    grid->addWidget(Caption(tr("Complete(%):"), eComplete), 3, 2);
    grid->addLayout(complete, 3, 3, 1, 2);

    eEstimatedTime = DurationBox("eEstimatedTime");
    eActualTime = DurationBox("eActualTime");
    grid->addWidget(Caption(tr("Estimated time:"), eEstimatedTime), 4, 0);
    grid->addWidget(eEstimatedTime, 4, 1);
    grid->addWidget(Caption(tr("Actual time:"), eActualTime), 4, 2);
    grid->addWidget(eActualTime, 4, 3, 1, 2);

    eNoteSmall = new QTextEdit;
    eNoteSmall->setObjectName(QStringLiteral("eNoteSmall"));
    // Pasted text loses its formatting here, in line with SaveControls, which stores a changed
    // note as plain text.
    eNoteSmall->setAcceptRichText(false);
    // Tab moves on to the next control; the large box on the Note page does not set this, so Tab
    // there types a tab.
    eNoteSmall->setTabChangesFocus(true);
    grid->addWidget(Caption(tr("Note:"), eNoteSmall), 5, 0, Qt::AlignTop);
    grid->addWidget(eNoteSmall, 5, 1, 1, 4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    m_pages->addTab(tabGeneral, tr("General"));

    // Down the page, left to right, whatever order the boxes were made in.
    QWidget* const order[] = {eName, ePriority, m_category, eIsDueDate, erOnce, erReccurence, eDueDate, eDueTime,
        eNextDueDate, m_nextDueEdit, m_nextDueInfo, eStatus, eComplete, bCheck, eEstimatedTime, eActualTime,
        eNoteSmall};
    // Links each control to the one before it. A control added to this page needs a place in the
    // list above, or Tab reaches it out of turn.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TFrmTask::BuildReminderPage()
{
    tabReminder = new QWidget;
    tabReminder->setObjectName(QStringLiteral("tabReminder"));
    auto* grid = new QGridLayout(tabReminder);

    eIsReminder = new QCheckBox(tr("Reminder"));
    eIsReminder->setObjectName(QStringLiteral("eIsReminder"));
    grid->addWidget(eIsReminder, 0, 0, 1, 4);

    rReminderOnce = new QRadioButton(tr("At"));
    rReminderOnce->setObjectName(QStringLiteral("rReminderOnce"));
    eReminderDate = DateBox("eReminderDate");
    eReminderTime = TimeBox("eReminderTime");
    grid->addWidget(rReminderOnce, 1, 0);
    grid->addWidget(eReminderDate, 1, 1);
    grid->addWidget(eReminderTime, 1, 2);

    rReminderRelative = new QRadioButton(tr("Before"));
    rReminderRelative->setObjectName(QStringLiteral("rReminderRelative"));
    eRemindRelativeValue = new QSpinBox;
    eRemindRelativeValue->setObjectName(QStringLiteral("eRemindRelativeValue"));
    eRemindRelativeValue->setRange(1, kBeforeMax);
    eRemindRelativeKind = new QComboBox;
    eRemindRelativeKind->setObjectName(QStringLiteral("eRemindRelativeKind"));
    // The row number is the stored unit: SaveControls writes currentIndex to beforeUnit and
    // LoadControls sets it back. The order must therefore match ReminderUnit, and a new unit can
    // only go at the end without changing the meaning of saved reminders.
    eRemindRelativeKind->addItems({tr("Minutes"), tr("Hours"), tr("Days"), tr("Weeks")});
    grid->addWidget(rReminderRelative, 2, 0);
    grid->addWidget(eRemindRelativeValue, 2, 1);
    grid->addWidget(eRemindRelativeKind, 2, 2);

    eReminderFile = new QLineEdit;
    eReminderFile->setObjectName(QStringLiteral("eReminderFile"));
    m_soundBrowse = Button(QStringLiteral("..."), tr("Browse"));
    m_soundBrowse->setObjectName(QStringLiteral("eReminderFileBrowse"));
    m_soundPlay = Button(QString(), tr("Play"));
    m_soundPlay->setObjectName(QStringLiteral("eReminderFilePlay"));
    m_soundPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    auto* sound = new QHBoxLayout;
    sound->addWidget(eReminderFile, 1);
    sound->addWidget(m_soundBrowse);
    sound->addWidget(m_soundPlay);
    grid->addWidget(Caption(tr("Sound:"), eReminderFile), 3, 0);
    grid->addLayout(sound, 3, 1, 1, 3);

    eReminderEMail = new QComboBox;
    eReminderEMail->setObjectName(QStringLiteral("eReminderEMail"));
    eReminderEMail->setEditable(true);
    // Enter must not add an entry by itself; RememberEMail keeps the list without duplicates and
    // within its limit.
    eReminderEMail->setInsertPolicy(QComboBox::NoInsert);
    eReminderEMail->setToolTip(tr("Enter one or more e-mail to recive notification about task."));
    grid->addWidget(Caption(tr("E-Mail:"), eReminderEMail), 4, 0);
    grid->addWidget(eReminderEMail, 4, 1, 1, 2);
    // In other editions the picker and its popup are not built, so code that uses them outside the
    // picker's own handlers tests the pointers first.
    if (IsTeamEdition()) {
        // The addresses of the people the task concerns, picked from a list under the box.
        auto* frame = new QFrame(this, Qt::Popup);
        // A Qt::Popup window closes on a click outside it, so no code here has to hide it.
        frame->setFrameShape(QFrame::StyledPanel);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(1, 1, 1, 1);
        m_emailPicker = new TFrmSelectResource(frame);
        frameLayout->addWidget(m_emailPicker);
        m_emailPopup = frame;
        auto* pick = Button(QStringLiteral("..."), tr("Resources"));
        pick->setObjectName(QStringLiteral("eReminderEMailResources"));
        grid->addWidget(pick, 4, 3);
        connect(pick, &QToolButton::clicked, this, &TFrmTask::ShowEMailPicker);
        // This model is separate from m_assignments: a check in the picker adds an address to the
        // reminder and assigns nobody to the task.
        connect(m_emailPicker->Model(), &TResourceCheckModel::CheckChanged, this, &TFrmTask::AddressChecked);
    }

    // Kept in the data; the page does not show it.
    chReminderMsgBox = new QCheckBox(tr("Show message box"), tabReminder);
    chReminderMsgBox->setObjectName(QStringLiteral("chReminderMsgBox"));
    chReminderMsgBox->setVisible(false);

    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    m_pages->addTab(tabReminder, tr("Reminder"));
}

void TFrmTask::BuildResourcesPage()
{
    tabResources = new QWidget;
    tabResources->setObjectName(QStringLiteral("tabResources"));
    auto* layout = new QVBoxLayout(tabResources);
    GridAssign = new QTableView;
    GridAssign->setObjectName(QStringLiteral("GridAssign"));
    m_assignments = new TResourceCheckModel(this);
    GridAssign->setModel(m_assignments);
    GridAssign->verticalHeader()->hide();
    GridAssign->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAssign->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAssign->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(GridAssign);
    const int index = m_pages->addTab(tabResources, tr("Resources"));
    // The page is hidden, not left out, so GridAssign and m_assignments exist in both cases and
    // BindData, LoadControls and SaveControls need no edition test.
    m_pages->setTabVisible(index, IsTeamEdition());
}

void TFrmTask::BuildHyperlinkPage()
{
    tabFileURL = new QWidget;
    tabFileURL->setObjectName(QStringLiteral("tabFileURL"));
    auto* grid = new QGridLayout(tabFileURL);
    eFileURL = new QLineEdit;
    eFileURL->setObjectName(QStringLiteral("eFileURL"));
    m_browseFile = new QPushButton(tr("Browse file..."));
    m_browseFile->setObjectName(QStringLiteral("bBrowseFile"));
    m_openLink = new QPushButton(tr("Open Document/Link"));
    m_openLink->setObjectName(QStringLiteral("bOpenLink"));
    // Push buttons in a dialog are auto-default, so Enter could press one of these two; switching
    // that off prevents it.
    m_browseFile->setAutoDefault(false);
    m_openLink->setAutoDefault(false);
    grid->addWidget(Caption(tr("Document/URL:"), eFileURL), 0, 0);
    grid->addWidget(eFileURL, 0, 1, 1, 2);
    grid->addWidget(m_browseFile, 1, 1);
    grid->addWidget(m_openLink, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    m_pages->addTab(tabFileURL, tr("Hyperlink"));
}

void TFrmTask::BuildNotePage()
{
    tabNote = new QWidget;
    tabNote->setObjectName(QStringLiteral("tabNote"));
    auto* layout = new QVBoxLayout(tabNote);
    eNote = new QTextEdit;
    eNote->setObjectName(QStringLiteral("eNote"));
    eNote->setAcceptRichText(false);
    layout->addWidget(eNote);
    m_pages->addTab(tabNote, tr("Note"));
}

void TFrmTask::BuildInfoPage()
{
    tabInfo = new QWidget;
    tabInfo->setObjectName(QStringLiteral("tabInfo"));
    auto* layout = new QVBoxLayout(tabInfo);
    auto* checkpoints = new QGroupBox(tr("Checkpoints"));
    auto* form = new QFormLayout(checkpoints);
    // LoadControls fills the labels by position from created, opened, completed and modified, so
    // captions, object names and that list must keep the same order.
    const QString captions[] = {tr("Date Created:"), tr("Date Opened:"), tr("Date Completed:"), tr("Date Last Modified:")};
    const char* names[] = {"lDateCreated", "lDateOpened", "lDateCompleted", "lDateModified"};
    for (int i = 0; i < 4; ++i) {
        auto* text = new QLabel;
        text->setObjectName(QLatin1String(names[i]));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(captions[i], text);
        m_infoTexts.append(text);
    }
    layout->addWidget(checkpoints);
    layout->addStretch(1);
    m_pages->addTab(tabInfo, tr("Info"));
}

void TFrmTask::BuildButtons()
{
    auto* row = new QHBoxLayout;
    auto* hint = new QLabel(tr("Hint: Use shortcut Ctrl+Tab to switch between pages"));
    hint->setObjectName(QStringLiteral("lHint"));
    OkButton()->setToolTip(tr("Ok(Ctrl+Enter)"));
    row->addWidget(hint, 1);
    row->addWidget(ButtonBox());
    // Relies on the constructor having installed a QVBoxLayout on the dialog; with another layout
    // type the cast would be wrong.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Signals that also fire when code sets a control lead to SetModified, which m_loading silences.
// Work that should follow a user's action alone hangs on clicked or activated, which Qt does not
// send for setChecked or setCurrentIndex.
void TFrmTask::WatchControls()
{
    const auto changed = [this] { SetModified(); };
    connect(eName, &QLineEdit::textChanged, this, changed);
    connect(ePriority, &QComboBox::currentIndexChanged, this, changed);
    connect(eIsDueDate, &QCheckBox::toggled, this, [this] {
        SetModified();
        DueControlsChanged();
        ReminderControlsChanged();
    });
    connect(erOnce, &QRadioButton::toggled, this, [this] {
        SetModified();
        DueControlsChanged();
        ReminderControlsChanged();
    });
    // Because clicked comes from the user, showing a repeating task in LoadControls does not open
    // the recurrence editor. On a click, toggled is sent first, so the enabling rules run once
    // before OnceChosen or RecurrenceChosen and again from there.
    connect(erOnce, &QRadioButton::clicked, this, &TFrmTask::OnceChosen);
    connect(erReccurence, &QRadioButton::clicked, this, &TFrmTask::RecurrenceChosen);
    connect(eDueDate, &TDateEdit::dateChanged, this, changed);
    connect(eDueTime, &TTimeEdit::timeChanged, this, changed);
    connect(m_nextDueEdit, &QToolButton::clicked, this, &TFrmTask::EditRecurrenceRules);
    connect(m_nextDueInfo, &QToolButton::clicked, this, &TFrmTask::ShowRecurrenceInfo);
    // A status set through SelectData does not send activated. MarkDone and CompleteChanged
    // therefore run the status rule themselves.
    connect(eStatus, &QComboBox::activated, this, &TFrmTask::StatusChosen);
    connect(eComplete, &QSpinBox::valueChanged, this, &TFrmTask::CompleteChanged);
    connect(bCheck, &QToolButton::clicked, this, &TFrmTask::MarkDone);
    for (TDurationEdit* box : {eEstimatedTime, eActualTime})
        connect(box, &QComboBox::editTextChanged, this, changed);
    // Each note box copies its text to the other, so the General page and the Note page show one
    // note.
    connect(eNoteSmall, &QTextEdit::textChanged, this, [this] { NoteChanged(eNoteSmall, eNote); });
    connect(eNote, &QTextEdit::textChanged, this, [this] { NoteChanged(eNote, eNoteSmall); });

    connect(eIsReminder, &QCheckBox::clicked, this, &TFrmTask::ReminderSwitched);
    connect(eIsReminder, &QCheckBox::toggled, this, [this] {
        SetModified();
        ReminderControlsChanged();
    });
    connect(rReminderOnce, &QRadioButton::toggled, this, [this] {
        SetModified();
        ReminderControlsChanged();
    });
    connect(eReminderDate, &TDateEdit::dateChanged, this, changed);
    connect(eReminderTime, &TTimeEdit::timeChanged, this, changed);
    connect(eRemindRelativeValue, &QSpinBox::textChanged, this, changed);
    connect(eRemindRelativeKind, &QComboBox::currentIndexChanged, this, changed);
    connect(eReminderFile, &QLineEdit::textChanged, this, changed);
    connect(m_soundBrowse, &QToolButton::clicked, this, &TFrmTask::BrowseSound);
    connect(m_soundPlay, &QToolButton::clicked, this, &TFrmTask::PlaySound);
    connect(eReminderEMail, &QComboBox::editTextChanged, this, changed);
    // Sent on Enter or when the box loses focus, so half-typed addresses do not enter the recent
    // list.
    connect(eReminderEMail->lineEdit(), &QLineEdit::editingFinished, this, &TFrmTask::RememberEMail);
    connect(chReminderMsgBox, &QCheckBox::toggled, this, changed);
    connect(m_assignments, &TResourceCheckModel::CheckChanged, this, changed);
    connect(eFileURL, &QLineEdit::textChanged, this, changed);
    connect(m_browseFile, &QPushButton::clicked, this, &TFrmTask::BrowseFile);
    connect(m_openLink, &QPushButton::clicked, this, &TFrmTask::OpenLink);
}

// The handlers run during loading as well; the flag keeps filling the controls from counting as a
// change by the user.
void TFrmTask::SetModified()
{
    if (!m_loading)
        MarkModified();
}

// --- the five steps of an edit dialog ---------------------------------------

void TFrmTask::BindData()
{
    // Restores the previous value on leaving the function, so the flag cannot stay set after an
    // early return or an exception.
    const QScopedValueRollback<bool> loading(m_loading, true);
    const TDateTime now = Clock::Now();
    const QDate today = DateUtil::ToQDate(Clock::Today());
    eName->clear();
    SelectData(ePriority, TaskCodes::ToByte(TaskPriority::Normal));
    eIsDueDate->setChecked(false);
    erOnce->setChecked(true);
    eDueDate->setDateRange(today.addDays(-kDueDateRangeDays), today.addDays(kDueDateRangeDays));
    eDueDate->setDate(today);
    eDueTime->setTime(DateUtil::ToQTime(now));
    eNote->clear();
    eNoteSmall->clear();
    eEstimatedTime->SetDays(0);
    eActualTime->SetDays(0);
    eIsReminder->setChecked(false);
    rReminderOnce->setChecked(true);
    eReminderDate->setDate(today);
    eReminderTime->setTime(DateUtil::ToQTime(now));
    eRemindRelativeValue->setValue(1);
    eRemindRelativeKind->setCurrentIndex(ReminderUnit::Minutes);
    eReminderFile->clear();
    eReminderEMail->setEditText(QString());
    chReminderMsgBox->setChecked(true);
    SelectData(eStatus, TaskCodes::ToByte(TaskStatus::Created));
    eFileURL->clear();
    for (QLabel* text : m_infoTexts)
        text->clear();
    ShowCategory(QString());
    m_pages->setCurrentIndex(0);

    // Both lists start unchecked and in the order of m_data->resources. LoadControls and
    // SaveControls match row and resource by number, so neither order may change while the dialog
    // is open.
    QList<TResourceCheckRow> rows;
    for (const TTaskDataObject::TResourceCheck& resource : m_data->resources)
        rows.append({resource.resourceId, resource.name, resource.email, resource.jobTitle, false});
    m_assignments->SetRows(rows);
    if (m_emailPicker)
        m_emailPicker->Model()->SetRows(rows);

    const TSettings stored(PlacementFile());
    m_recentEMails = CommaText::Split(stored.ReadString(kMru, kEMailKey, QString()));
    // Empty entries would show up as blank lines in the drop-down and take up places in the
    // limited list.
    m_recentEMails.removeAll(QString());
    eReminderEMail->clear();
    eReminderEMail->addItems(m_recentEMails);
    // Adding items to an empty combo box selects the first one and puts it into the edit line.
    // Clearing the text keeps a new reminder from starting with somebody's address.
    eReminderEMail->setEditText(QString());
    // The history is a starting point for new tasks; an edited task gets its values from the data.
    if (m_mode == Mode::Create)
        ApplyHistory(stored);

    // The state of the controls is derived once more now that the values are complete. Setting a
    // value that a control already has sends no signal, so the handlers alone could leave a page
    // in the wrong state.
    DueControlsChanged();
    ReminderControlsChanged();
    StatusRule();
}

// Picks the category in steps: the one chosen in the filter, else the one used last, else the
// first child of the root, else none. An id that no longer exists is passed over, so a deleted
// category leads to the next step.
void TFrmTask::ApplyHistory(const TSettings& stored)
{
    const ITMCategoryManager& categories = *m_kernel->CategoryManager();
    QString category = TFilterBuilder::ChosenCategoryId(*m_kernel->FilterManager());
    if (!categories.FindById(category))
        category = stored.ReadString(kHistory, kCategoryKey, QString());
    if (!categories.FindById(category)) {
        const ITMCategory* root = categories.Root();
        category = root->ChildCount() > 0 ? root->Child(0)->GetIdText() : QString();
    }
    ShowCategory(category);

    eIsDueDate->setChecked(stored.ReadBool(kHistory, kIsDueDateKey, false));
    // A missing or unreadable value leaves the date and time that BindData set, which are today
    // and now.
    if (const auto date = ParseStored(stored.ReadString(kHistory, kDueDateKey, QString())))
        eDueDate->setDate(DateUtil::ToQDate(*date));
    if (const auto time = ParseStored(stored.ReadString(kHistory, kDueTimeKey, QString())))
        eDueTime->setTime(DateUtil::ToQTime(*time));
}

void TFrmTask::SaveStoredValues(TSettings& stored)
{
    // OK can arrive while the address box still has the focus and editingFinished has not been
    // sent; this call adds the address before the list is written.
    RememberEMail();
    // The category may be deleted before the next new task; ApplyHistory looks the id up again
    // before using it.
    stored.WriteString(kHistory, kCategoryKey, m_categoryId);
    stored.WriteString(kMru, kEMailKey, CommaText::Join(m_recentEMails));
    // An empty box leaves the last value there was.
    if (const auto date = DateOf(eDueDate))
        stored.WriteString(kHistory, kDueDateKey, DateUtil::SecondText(*date));
    if (const auto time = TimeOf(eDueTime))
        stored.WriteString(kHistory, kDueTimeKey, DateUtil::SecondText(*time));
    stored.WriteBool(kHistory, kIsDueDateKey, eIsDueDate->isChecked());
}

void TFrmTask::LoadControls()
{
    const QScopedValueRollback<bool> loading(m_loading, true);
    const TTaskDataObject& d = *m_data;
    eName->setText(d.name);
    SelectData(ePriority, TaskCodes::ToByte(d.priority));
    ShowCategory(d.categoryId);
    // Setting eNote fills eNoteSmall too, through NoteChanged. The text is trimmed, and NoteEdited
    // trims the stored note in the same way before comparing.
    eNote->setPlainText(TextLines::Join(d.plainNote).trimmed());
    eIsDueDate->setChecked(d.hasDueDate);
    // A one-time task shows the start of its Once rule, so the rule set must contain that rule. A
    // repeating task leaves the date and time boxes as they were, since they are disabled and
    // eNextDueDate shows its date.
    if (d.recurrenceKind == RuleKind::Once) {
        erOnce->setChecked(true);
        const TDateTime start = d.rules.FindByKind(RuleKind::Once)->GetStartDate();
        eDueDate->setDate(DateUtil::ToQDate(start));
        eDueTime->setTime(DateUtil::ToQTime(start));
    } else {
        erReccurence->setChecked(true);
    }
    eIsReminder->setChecked(d.reminderOn);
    // A missing date, time or value leaves the control as it is, normally with its default.
    if (d.reminderDate)
        eReminderDate->setDate(DateUtil::ToQDate(*d.reminderDate));
    if (d.reminderTime)
        eReminderTime->setTime(DateUtil::ToQTime(*d.reminderTime));
    eReminderFile->setText(d.reminderSound);
    eReminderEMail->setEditText(d.reminderEMail);
    chReminderMsgBox->setChecked(d.showMessage);
    if (d.reminderKind == ReminderKind::Before)
        rReminderRelative->setChecked(true);
    else
        rReminderOnce->setChecked(true);
    if (d.beforeValue)
        eRemindRelativeValue->setValue(*d.beforeValue);
    // A missing unit selects no row, which SaveControls turns back into a missing unit.
    eRemindRelativeKind->setCurrentIndex(d.beforeUnit ? *d.beforeUnit : -1);
    // While loading, CompleteChanged returns at once, so this does not alter the status.
    // StatusRule at the end brings value and status into line when both are set.
    eComplete->setValue(d.complete);
    SelectData(eStatus, TaskCodes::ToByte(d.status));
    eFileURL->setText(d.url);
    eEstimatedTime->SetDays(d.estimatedDays);
    eActualTime->SetDays(d.actualDays);
    const QString dates[] = {d.created, d.opened, d.completed, d.modified};
    for (int i = 0; i < m_infoTexts.size(); ++i)
        m_infoTexts[i]->setText(dates[i]);
    // The test against both counts keeps the row valid in the model and in the data.
    for (int row = 0; row < m_assignments->rowCount() && row < d.resources.size(); ++row)
        m_assignments->SetChecked(row, d.resources[row].checked);
    DueControlsChanged();
    ReminderControlsChanged();
    StatusRule();
}

// Writes through m_data, which ValidateInput points at a copy for the length of one call. It must
// therefore change nothing but *m_data: a side effect on a control or the kernel would also happen
// during a mere check.
void TFrmTask::SaveControls()
{
    TTaskDataObject& d = *m_data;
    d.name = eName->text();
    d.priority = TaskCodes::PriorityFromByte(static_cast<quint8>(ePriority->currentData().toInt()));
    // The drop-down's own commands may have deleted the category chosen before.
    d.categoryId = m_kernel->CategoryManager()->FindById(m_categoryId) ? m_categoryId : QString();
    // An untouched note keeps both stored forms, so opening and confirming a formatted note does
    // not strip its formatting.
    if (NoteEdited()) {
        const QStringList note = TextLines::Split(eNote->toPlainText());
        // The note box edits plain text: a changed note is stored as such in both forms.
        d.plainNote = note;
        d.richNote = note;
    }
    d.hasDueDate = eIsDueDate->isChecked();
    // Stored for a repeating task as well; it is none when the date or the time box is empty.
    d.onceDue = DateTimeOf(eDueDate, eDueTime);
    // For a repeating task the handlers have already put the kind into the data, so here it is
    // just remembered as the last one. Under Once the last kind stays untouched, so
    // RecurrenceChosen can bring it back later.
    if (erOnce->isChecked())
        d.recurrenceKind = RuleKind::Once;
    else
        d.lastRecurrenceKind = d.recurrenceKind;
    d.reminderOn = eIsReminder->isChecked();
    d.reminderDate = DateOf(eReminderDate);
    d.reminderTime = TimeOf(eReminderTime);
    d.reminderSound = eReminderFile->text();
    d.reminderEMail = eReminderEMail->currentText();
    d.showMessage = chReminderMsgBox->isChecked();
    d.reminderKind = rReminderRelative->isChecked() ? ReminderKind::Before : ReminderKind::At;
    // An emptied spin box still returns a number from value(), so the text has to be tested to
    // tell an empty box from a real value.
    if (eRemindRelativeValue->cleanText().trimmed().isEmpty())
        d.beforeValue.reset();
    else
        d.beforeValue = eRemindRelativeValue->value();
    // Without a selection the index is -1, which would become 255 as a quint8.
    if (eRemindRelativeKind->currentIndex() < 0)
        d.beforeUnit.reset();
    else
        d.beforeUnit = static_cast<quint8>(eRemindRelativeKind->currentIndex());
    d.complete = eComplete->value();
    d.status = TaskCodes::StatusFromByte(static_cast<quint8>(eStatus->currentData().toInt()));
    d.url = eFileURL->text();
    d.estimatedDays = eEstimatedTime->GetDays();
    d.actualDays = eActualTime->GetDays();
    // Either condition is enough: a task at 100 percent is done even if its status is not one of
    // the done statuses.
    d.done = TaskCodes::IsDoneStatus(d.status) || d.complete == kFull;
    for (int row = 0; row < m_assignments->rowCount() && row < d.resources.size(); ++row)
        d.resources[row].checked = m_assignments->Rows()[row].Checked;
}

QString TFrmTask::CaptionText() const
{
    return m_mode == Mode::Create ? tr("Create Task") : tr("Edit Task");
}

// The modified flag counts as well as the text, so a letter typed and deleted by hand still makes
// the note edited although the text is the same again.
bool TFrmTask::NoteEdited() const
{
    // Compared with the text as the boxes were filled (trimmed), so that an
    // untouched note never counts as edited.
    return eNote->toPlainText() != TextLines::Join(m_data->plainNote).trimmed() || eNote->document()->isModified();
}

// When both stored forms are equal the note has no formatting to lose, and an edit needs no
// question.
bool TFrmTask::NoteLosesFormatting() const
{
    return NoteEdited() && m_data->richNote != m_data->plainNote;
}

// The question about formatting comes last in the condition, when OK is enabled and allowed and
// the input passes a silent check. Otherwise the user could agree to lose the formatting and then
// be stopped by another problem. Answering no leads to the note and ends the attempt; in the other
// cases the base class carries on.
void TFrmTask::RunOk()
{
    QString message;
    if (OkButton()->isEnabled() && OkAllowedNow() && ValidateInput(message, false) && NoteLosesFormatting()
        && !m_ask(this, tr("The note of this task has formatting (fonts, styles) that the task editor cannot keep.\n"
                           "Save the note as plain text?"))) {
        ShowProblem(tabNote, eNote);
        return;
    }
    TFrmBaseEdit::RunOk();
}

bool TFrmTask::ValidateInput(QString& message, bool show)
{
    // The checks run on what the controls hold, without touching the data yet.
    TTaskDataObject probe = *m_data;
    // SaveControls writes through m_data, so the pointer is swapped for that one call and put back
    // before the check. A return or a signal between the two assignments would leave the dialog
    // working on a local object.
    TTaskDataObject* const data = m_data;
    m_data = &probe;
    SaveControls();
    m_data = data;
    const std::optional<TTaskDraft::Problem> problem = probe.Check();
    if (!problem) {
        message.clear();
        return true;
    }
    message = problem->message;
    // A silent check still fills in the message but leaves page and focus alone.
    if (!show)
        return false;
    switch (problem->field) {
    case TTaskDraft::Field::Name:
        ShowProblem(tabGeneral, eName);
        break;
    case TTaskDraft::Field::Category:
        ShowProblem(tabGeneral, m_category);
        break;
    case TTaskDraft::Field::DueDate:
        ShowProblem(tabGeneral, eDueDate);
        break;
    case TTaskDraft::Field::ReminderDate:
        ShowProblem(tabReminder, eReminderDate);
        break;
    case TTaskDraft::Field::ReminderTime:
        ShowProblem(tabReminder, eReminderTime);
        break;
    case TTaskDraft::Field::BeforeValue:
        ShowProblem(tabReminder, eRemindRelativeValue);
        break;
    case TTaskDraft::Field::BeforeUnit:
        ShowProblem(tabReminder, eRemindRelativeKind);
        break;
    case TTaskDraft::Field::ReminderSound:
        ShowProblem(tabReminder, eReminderFile);
        break;
    }
    return false;
}

// The page is raised first so that the control receiving the focus is in view. A hidden page is
// not made current.
void TFrmTask::ShowProblem(QWidget* page, QWidget* control)
{
    const int index = m_pages->indexOf(page);
    if (m_pages->isTabVisible(index))
        m_pages->setCurrentIndex(index);
    control->setFocus(Qt::OtherFocusReason);
}

// False while the keyboard focus is in a note. RunOk asks this before it raises the question about
// formatting.
bool TFrmTask::OkAllowedNow() const
{
    return !FocusInNote();
}

bool TFrmTask::AcceptsCtrlEnter() const
{
    return !FocusInNote() && !DropDownOpen();
}

// An open drop-down holds cancelling back. Unlike OK, cancelling is allowed while the focus is in
// a note.
bool TFrmTask::CancelAllowedNow() const
{
    return !DropDownOpen();
}

// Widgets inside a text edit count as the note too, hence the ancestor tests. No focus in the
// application gives false.
bool TFrmTask::FocusInNote() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == eNote || focus == eNoteSmall || eNote->isAncestorOf(focus) ||
                        eNoteSmall->isAncestorOf(focus));
}

// The category box and the address popup are asked directly, as the search below finds combo boxes
// only. That search covers the duration boxes and goes through nested widgets, so a combo box
// added later is included.
bool TFrmTask::DropDownOpen() const
{
    if (m_category->isPopupVisible() || (m_emailPopup && m_emailPopup->isVisible()))
        return true;
    for (const QComboBox* box : findChildren<QComboBox*>()) {
        if (box->view() && box->view()->isVisible())
            return true;
    }
    return false;
}

// --- the rules between controls ---------------------------------------------

bool TFrmTask::IsRepeating() const
{
    return eIsDueDate->isChecked() && erReccurence->isChecked();
}

// Follows the kind in m_data, not the radio buttons. A kind other than Once needs its rule in the
// rule set, since the result of FindByKind is used without a test.
QString TFrmTask::NextDueText() const
{
    if (m_data->recurrenceKind == RuleKind::Once)
        return QStringLiteral("-");
    const ITMRecurrenceRule* rule = m_data->rules.FindByKind(m_data->recurrenceKind);
    // The search starts one minute before the rule's start, so that an occurrence at the start
    // itself is not skipped.
    const TDateTime next = rule->NextOccurrence(rule->GetStartDate() - kOneMinute);
    // A result of zero or less stands for no further occurrence and is shown like a task without
    // recurrence.
    if (next <= 0)
        return QStringLiteral("-");
    return DateTexts::ShortDate(next) + QLatin1Char(' ') + DateTexts::LongTime(next);
}

// Derives the state of the due date group from its check box and radio buttons. With the due date
// off everything below is disabled; with Once the date and time boxes are active; with Recurrence
// it is the next date and its two buttons.
void TFrmTask::DueControlsChanged()
{
    const bool due = eIsDueDate->isChecked();
    const bool once = erOnce->isChecked();
    erOnce->setEnabled(due);
    erReccurence->setEnabled(due);
    for (QWidget* control : std::initializer_list<QWidget*>{eDueDate, eDueTime})
        control->setEnabled(due && once);
    const bool repeating = due && erReccurence->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{eNextDueDate, m_nextDueEdit, m_nextDueInfo})
        control->setEnabled(repeating);
    // Text and tooltip come from m_data while the enabling follows the buttons, so a handler that
    // changes the kind must do so before calling this.
    eNextDueDate->setText(NextDueText());
    eNextDueDate->setToolTip(m_data->recurrenceKind == RuleKind::Once
            ? QString()
            : m_data->rules.FindByKind(m_data->recurrenceKind)->GetDescription());
}

// Keeps two rules: a reminder before the due date needs a due date, and a repeating task allows no
// fixed reminder time. Switching a radio button in here sends toggled and so runs this method
// again; the nested call finds the button already switched and changes nothing more.
void TFrmTask::ReminderControlsChanged()
{
    const bool on = eIsReminder->isChecked();
    const bool due = eIsDueDate->isChecked();
    const bool repeating = IsRepeating();
    rReminderRelative->setEnabled(due && on);
    rReminderOnce->setEnabled(on && !repeating);
    if (repeating)
        rReminderRelative->setChecked(true);
    // With the reminder on and Before chosen, removing the due date disables Before; the choice
    // moves to At and its date and time boxes become active. With the reminder off the choice is
    // left as it was.
    if (rReminderRelative->isChecked() && !rReminderRelative->isEnabled() && on)
        rReminderOnce->setChecked(true);
    // Read after the switches above, so that it reflects the final choice.
    const bool before = rReminderRelative->isChecked() && rReminderRelative->isEnabled();
    eRemindRelativeValue->setEnabled(before);
    eRemindRelativeKind->setEnabled(before);
    const bool at = rReminderOnce->isEnabled() && rReminderOnce->isChecked() && on;
    eReminderDate->setEnabled(at);
    eReminderTime->setEnabled(at);
    for (QWidget* control :
        std::initializer_list<QWidget*>{eReminderEMail, eReminderFile, m_soundBrowse, m_soundPlay, chReminderMsgBox})
        control->setEnabled(on);
}

// The last repeating kind is left in the data, so a later click on Recurrence returns to it
// without the editor.
void TFrmTask::OnceChosen()
{
    m_data->recurrenceKind = RuleKind::Once;
    DueControlsChanged();
    ReminderControlsChanged();
}

void TFrmTask::RecurrenceChosen()
{
    if (m_data->recurrenceKind != RuleKind::Once)
        return;  // already repeating: a second click changes nothing
    // A last kind of Once means that no repeating kind has been chosen for this task yet.
    if (m_data->lastRecurrenceKind == RuleKind::Once) {
        // The first repeating choice of this task goes through the wizard.
        quint8 kind = RuleKind::Hourly;
        m_data->recurrenceKind = kind;
        // The editor receives the kind as a start value and may change it, so it is read back on
        // success. Without an editor function the attempt ends like a cancelled one.
        if (m_editRecurrence && m_editRecurrence(this, m_data->rules, kind)) {
            m_data->recurrenceKind = kind;
            m_data->lastRecurrenceKind = kind;
        } else {
            // Reset before the button is switched: setChecked sends toggled at once, and
            // DueControlsChanged then reads the kind from the data.
            m_data->recurrenceKind = RuleKind::Once;
            erOnce->setChecked(true);
        }
    } else {
        m_data->recurrenceKind = m_data->lastRecurrenceKind;
    }
    SetModified();
    // The first click already ran these rules through toggled, when the data still held the old
    // kind; they have to run again with the new one.
    DueControlsChanged();
    ReminderControlsChanged();
}

void TFrmTask::EditRecurrenceRules()
{
    if (!erReccurence->isChecked() || m_data->recurrenceKind == RuleKind::Once || !m_editRecurrence)
        return;
    // The editor works with a copy of the kind, so cancelling leaves the kind in the data
    // unchanged.
    quint8 kind = m_data->recurrenceKind;
    if (!m_editRecurrence(this, m_data->rules, kind))
        return;
    m_data->recurrenceKind = kind;
    m_data->lastRecurrenceKind = kind;
    SetModified();
    DueControlsChanged();
    ReminderControlsChanged();
}

void TFrmTask::ShowRecurrenceInfo()
{
    if (m_data->recurrenceKind == RuleKind::Once)
        return;
    m_inform(this, m_data->rules.FindByKind(m_data->recurrenceKind)->GetDescription());
}

// Applies the effect of a status on the percentage. The rule itself lives in TTaskDraft: a
// temporary draft takes both values, ChangeStatus adjusts the percentage, and the result goes back
// into the box.
void TFrmTask::StatusRule()
{
    TTaskDraft rule;
    rule.complete = eComplete->value();
    rule.ChangeStatus(TaskCodes::StatusFromByte(static_cast<quint8>(eStatus->currentData().toInt())));
    // Without the blocker the new value would reach CompleteChanged, which could change the status
    // that has just been applied.
    const QSignalBlocker blocker(eComplete);
    eComplete->setValue(rule.complete);
    eComplete->setEnabled(rule.CompleteEditable());
}

void TFrmTask::StatusChosen()
{
    StatusRule();
    SetModified();
}

// The opposite direction to StatusRule: a percentage set by the user may change the status. Values
// set while loading or while the box is disabled are ignored.
void TFrmTask::CompleteChanged()
{
    if (m_loading || !eComplete->isEnabled())
        return;
    SetModified();
    const TaskStatus before = TaskCodes::StatusFromByte(static_cast<quint8>(eStatus->currentData().toInt()));
    TTaskDraft rule;
    rule.status = before;
    rule.ChangeComplete(eComplete->value());
    // The status box is touched only when the rule really moves to another status, which also
    // keeps the focus where it is.
    if (rule.status == before)
        return;
    SelectData(eStatus, TaskCodes::ToByte(rule.status));
    // SelectData does not send activated, so the rule for the new status has to be applied here.
    StatusRule();
    // StatusRule may just have disabled the percentage box, so the focus moves to a neighbour that
    // can hold it.
    if (rule.status == TaskStatus::Ok)
        eStatus->setFocus(Qt::OtherFocusReason);
}

// Takes the same path as a choice in the status box; the percentage then follows from StatusRule.
void TFrmTask::MarkDone()
{
    SelectData(eStatus, TaskCodes::ToByte(TaskStatus::Ok));
    StatusChosen();
}

// A reminder switched on by the user starts at the due moment, provided that the task is due once
// and the reminder is set for a fixed time. Loading a task does not pass through here, so stored
// reminder dates are not overwritten.
void TFrmTask::ReminderSwitched()
{
    if (eIsReminder->isChecked() && eIsDueDate->isChecked() && rReminderOnce->isChecked() && erOnce->isChecked()) {
        eReminderDate->setDate(eDueDate->date());
        eReminderTime->setTime(eDueTime->time());
    }
}

void TFrmTask::NoteChanged(QTextEdit* from, QTextEdit* to)
{
    // Equal texts end the exchange and keep a change that is already in both boxes from being
    // copied again.
    if (to->toPlainText() == from->toPlainText())
        return;
    // Stops the copied text from sending textChanged back to the box it came from.
    const QSignalBlocker blocker(to);
    to->setPlainText(from->toPlainText());
    // setPlainText clears the modified flag, and NoteEdited reads the flag of eNote; an edit made
    // in the small box would otherwise lose its mark. While loading, eNote is the source, so the
    // flag goes to the small box and the note still counts as untouched.
    to->document()->setModified(true);
    SetModified();
}

// An id that the manager does not know clears both the id and the text, so SaveControls stores no
// category. The selection in the tree then stays where it was.
void TFrmTask::ShowCategory(const QString& idText)
{
    ITMCategory* category = m_kernel->CategoryManager()->FindById(idText);
    m_categoryId = category ? category->GetIdText() : QString();
    m_category->setSummary(category ? category->PathText() : QString());
    if (category)
        m_treeController->FocusCategory(category);
}

void TFrmTask::BrowseSound()
{
    const QString chosen =
        m_chooseFile(this, tr("Sound"), m_paths.SoundDir(), tr("Media files") + QStringLiteral(" (*.wav)"));
    // A cancelled dialog returns an empty string, which must not erase the sound chosen before.
    if (!chosen.isEmpty())
        eReminderFile->setText(chosen);
}

void TFrmTask::PlaySound()
{
    const QString path = eReminderFile->text();
    if (path.isEmpty())
        return;
    // The same words the check on OK uses, so the person learns it before saving.
    if (!QFileInfo::exists(path)) {
        m_inform(this, TTaskDraft::ProblemWith(TTaskDraft::Field::ReminderSound, path).message);
        return;
    }
    // The player returns at once; it reports a file it cannot play itself.
    if (m_playSound)
        m_playSound(path);
}

void TFrmTask::BrowseFile()
{
    const QString chosen = m_chooseFile(this, tr("Document"), QString(), tr("All files") + QStringLiteral(" (*)"));
    if (!chosen.isEmpty())
        eFileURL->setText(chosen);
}

void TFrmTask::OpenLink()
{
    if (m_open)
        m_open(eFileURL->text());
}

// Puts a new address at the front of the recent list and drops entries from the end beyond ten: an
// eleventh address pushes out the last one. An address that is already listed keeps its place.
void TFrmTask::RememberEMail()
{
    const QString text = eReminderEMail->currentText().trimmed();
    if (text.isEmpty() || m_recentEMails.contains(text))
        return;
    m_recentEMails.prepend(text);
    while (m_recentEMails.size() > kRecentEMails)
        m_recentEMails.removeLast();
    // Clearing and refilling the list changes the edit text for a moment; without the blocker that
    // would mark the dialog modified.
    const QSignalBlocker blocker(eReminderEMail);
    eReminderEMail->clear();
    eReminderEMail->addItems(m_recentEMails);
    // Refilling has replaced the text with the first entry or left it empty, so the typed address
    // is put back, now trimmed.
    eReminderEMail->setEditText(text);
}

void TFrmTask::ShowEMailPicker()
{
    if (!m_emailPopup || !eReminderEMail->isEnabled())
        return;
    m_emailPopup->resize(eReminderEMail->width(), m_emailPopup->sizeHint().height());
    // The popup is a window of its own, so its position is given in screen coordinates: just below
    // the address box, with the same width.
    m_emailPopup->move(eReminderEMail->mapToGlobal(QPoint(0, eReminderEMail->height())));
    m_emailPopup->show();
    m_emailPicker->setFocus(Qt::PopupFocusReason);
}

// Works in one direction: a check adds the address, while removing the check leaves the text
// alone, as the user may have edited it since.
void TFrmTask::AddressChecked(int row, bool checked)
{
    if (!checked || row >= m_emailPicker->Model()->Rows().size())
        return;
    // A checked person's address joins the reminder's addresses once.
    const QString address = m_emailPicker->Model()->Rows()[row].EMail.trimmed();
    QString text = eReminderEMail->currentText();
    if (address.isEmpty() || text.contains(address, Qt::CaseInsensitive))
        return;
    // The separator goes in front of the new address when there is text already: "a" and "b" give
    // "a;b", while an empty box gets "b" alone.
    if (!text.trimmed().isEmpty())
        text += QLatin1Char(';');
    eReminderEMail->setEditText(text + address);
}
