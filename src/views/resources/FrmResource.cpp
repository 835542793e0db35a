/*
 * Builds the resource dialog, carries its texts between the edit boxes and the data object, and
 * keeps a short list of recently entered departments. LoadControls fills the boxes, ValidateInput
 * checks the required ones, and SaveControls writes them back. The department list lives in a
 * string list model that feeds the completer and is read from and written to the settings.
 * m_enteredDepartment holds the value last dealt with, so that only a real change reaches the
 * list.
 */
#include "views/resources/FrmResource.h"

#include "base/CommaText.h"
#include "persistence/Settings.h"
#include "views/resources/FtpFileNameValidator.h"

#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Reading and writing share this section and key; changing either one leaves a list saved under
// the old name unread.
const QString MruSection = QStringLiteral("MRU");
const QString DepartmentKey = QStringLiteral("Department");
// Wide enough for an e-mail address of ordinary length.
constexpr int BoxWidthInChars = 30;

QLineEdit* NewBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // Measured with the box's own font when it is created: at an average of 7 pixels a character
    // the minimum is 210.
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * BoxWidthInChars);
    return box;
}

}  // namespace

// The members are initialised in the order the class declares them, so m_ftpFileName has to stay
// declared before m_ftpValidator, which is built on it.
TFrmResource::TFrmResource(QWidget* owner, int mode, TResourceDataObject* data)
    : TFrmBaseEdit(owner, mode, data)
    , m_name(NewBox("eName", this))
    , m_email(NewBox("eEMail", this))
    , m_address(NewBox("eAdress", this))
    , m_phone(NewBox("ePhone", this))
    , m_jobTitle(NewBox("eJobTitle", this))
    , m_department(NewBox("eDepartment", this))
    , m_ftpFileName(NewBox("eTodoFileName", this))
    , m_ftpValidator(new TFtpFileNameValidator(m_ftpFileName))
    , m_departments(new QStringListModel(this))
{
    setObjectName(QStringLiteral("FrmResource"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Resource"));

    connect(m_ftpValidator, &TFtpFileNameValidator::Refused, this, [] { QApplication::beep(); });
    auto* completer = new QCompleter(m_departments, this);
    // Typing "sal" also offers "Sales".
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_department->setCompleter(completer);
    // This signal comes on Return and when the box loses focus, not at each keystroke, so
    // half-typed names stay out of the list.
    connect(m_department, &QLineEdit::editingFinished, this, &TFrmResource::DepartmentEntered);

    auto* general = new QGroupBox(tr("General"), this);
    auto* generalForm = new QFormLayout(general);
    generalForm->addRow(tr("&Name:"), m_name);
    generalForm->addRow(tr("&E-Mail:"), m_email);
    generalForm->addRow(tr("&Address:"), m_address);
    generalForm->addRow(tr("&Phone:"), m_phone);
    generalForm->addRow(tr("&Job Title:"), m_jobTitle);
    generalForm->addRow(tr("&Department:"), m_department);

    auto* other = new QGroupBox(tr("Other settings"), this);
    auto* otherForm = new QFormLayout(other);
    otherForm->addRow(tr("&FTP File Name:"), m_ftpFileName);
    auto* note = new QLabel(tr("Using this field to setting name of file with To-Do lists of the resource"), other);
    note->setObjectName(QStringLiteral("lTodoFileNameNote"));
    note->setWordWrap(true);
    otherForm->addRow(note);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(other);
    layout->addStretch(1);
    layout->addWidget(ButtonBox());
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A new box has to be added here and to the same list in BindData, as well as to LoadControls
    // and SaveControls.
    for (QLineEdit* box : {m_name, m_email, m_address, m_phone, m_jobTitle, m_department, m_ftpFileName})
        WatchChanges(box);
    // Comes last, when the boxes and the layout exist. A virtual call made in the base class's
    // constructor would not reach the overrides of this class.
    Initialize();
}

void TFrmResource::BindData()
{
    for (QLineEdit* box : {m_name, m_email, m_address, m_phone, m_jobTitle, m_department, m_ftpFileName})
        box->clear();
    // Kept in step with the emptied box, so the next department typed counts as new.
    m_enteredDepartment.clear();
}

void TFrmResource::LoadControls()
{
    m_name->setText(Data()->Name);
    m_email->setText(Data()->EMail);
    m_address->setText(Data()->Address);
    m_phone->setText(Data()->Phone);
    m_jobTitle->setText(Data()->Jobtitle);
    m_ftpValidator->SetStoredText(Data()->FtpFileName);
    m_department->setText(Data()->Department);
    // Remembers the loaded value, so that passing through the box without changing it does not
    // move that department to the head of the list.
    m_enteredDepartment = Data()->Department;
}

void TFrmResource::SaveControls()
{
    // Ok may come straight from the department box, before it was left.
    DepartmentEntered();
    Data()->Name = m_name->text();
    Data()->EMail = m_email->text();
    Data()->Address = m_address->text();
    Data()->Phone = m_phone->text();
    Data()->Jobtitle = m_jobTitle->text();
    Data()->FtpFileName = m_ftpFileName->text();
    Data()->Department = m_department->text();
}

QString TFrmResource::CaptionText() const
{
    return IsNewMode() ? tr("Create Resource") : tr("Edit Resource");
}

// The name is checked before the e-mail, so with both empty only the name is reported. The message
// is filled in whether or not show is set; show only decides if the focus moves to the box at
// fault.
bool TFrmResource::ValidateInput(QString& message, bool show)
{
    QLineEdit* atFault = nullptr;
    if (m_name->text().isEmpty()) {
        message = tr("You must fill 'Name'");
        atFault = m_name;
    } else if (m_email->text().isEmpty()) {
        message = tr("You must fill 'E-Mail'.");
        atFault = m_email;
    }
    if (!atFault) {
        // Clears whatever the caller's string held, so no old complaint outlives a successful
        // check.
        message.clear();
        return true;
    }
    if (show)
        atFault->setFocus();
    return false;
}

void TFrmResource::DepartmentEntered()
{
    // Compared only with the value last dealt with, which makes a repeated call for the same text
    // do nothing. After loading "IT" with the list Sales, IT, entering "HR" gives HR, Sales, IT.
    const QString value = m_department->text();
    // An empty box is no department worth offering again.
    if (value == m_enteredDepartment || value.isEmpty())
        return;
    m_enteredDepartment = value;
    QStringList recent = m_departments->stringList();
    recent.prepend(value);
    // New values go in at the front, so the one dropped from the end is the oldest: an eleventh
    // entry pushes out the first one made.
    while (recent.size() > MaxRecentDepartments)
        recent.removeLast();
    m_departments->setStringList(recent);
}

QStringList TFrmResource::RecentDepartments() const
{
    return m_departments->stringList();
}

void TFrmResource::RestoreStoredValues(const TSettings& file)
{
    // The stored list replaces the present one and is not merged with it. It was written latest
    // first, so cutting from the end keeps the newest entries.
    QStringList recent = CommaText::Split(file.ReadString(MruSection, DepartmentKey, QString()));
    // A hand-edited file may hold more than the list keeps.
    while (recent.size() > MaxRecentDepartments)
        recent.removeLast();
    m_departments->setStringList(recent);
}

void TFrmResource::SaveStoredValues(TSettings& file)
{
    // Join must stay the counterpart of the Split used when reading. The order is kept, as it
    // carries which department is the latest.
    file.WriteString(MruSection, DepartmentKey, CommaText::Join(m_departments->stringList()));
}
