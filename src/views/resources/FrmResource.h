// The resource dialog: a person's name, e-mail, address, phone, job title and
// department, and the name of the file their to-do list is uploaded as. It
// edits a TResourceDataObject; the resource edit controller copies it to and
// from the resource. The departments entered last are offered as completions.
#pragma once

#include "views/dialogs/DataObject.h"
#include "views/dialogs/FrmBaseEdit.h"

#include <QStringList>

class QLineEdit;
class QStringListModel;
class TFtpFileNameValidator;

class TResourceDataObject : public TDataObject {
public:
    QString Name;
    QString Phone;
    QString Jobtitle;
    QString EMail;
    QString Address;
    QString FtpFileName;
    QString Department;

    QString Text() const override { return Name; }
};

class TFrmResource : public TFrmBaseEdit {
    Q_OBJECT
public:
    static constexpr int MaxRecentDepartments = 10;

    TFrmResource(QWidget* owner, int mode, TResourceDataObject* data);

    QLineEdit* NameBox() const { return m_name; }
    QLineEdit* EMailBox() const { return m_email; }
    QLineEdit* AddressBox() const { return m_address; }
    QLineEdit* PhoneBox() const { return m_phone; }
    QLineEdit* JobTitleBox() const { return m_jobTitle; }
    QLineEdit* DepartmentBox() const { return m_department; }
    QLineEdit* FtpFileNameBox() const { return m_ftpFileName; }
    TFtpFileNameValidator* FtpFileNameValidator() const { return m_ftpValidator; }

    // The department completions, the latest first.
    QStringList RecentDepartments() const;

protected:
    bool ValidateInput(QString& message, bool show) override;
    void BindData() override;
    void LoadControls() override;
    void SaveControls() override;
    QString CaptionText() const override;
    void RestoreStoredValues(const TSettings& file) override;
    void SaveStoredValues(TSettings& file) override;

private:
    TResourceDataObject* Data() const { return static_cast<TResourceDataObject*>(DataObject()); }
    // Puts the department's new value at the head of the completions.
    void DepartmentEntered();

    QLineEdit* m_name;
    QLineEdit* m_email;
    QLineEdit* m_address;
    QLineEdit* m_phone;
    QLineEdit* m_jobTitle;
    QLineEdit* m_department;
    QLineEdit* m_ftpFileName;
    TFtpFileNameValidator* m_ftpValidator;
    QStringListModel* m_departments;
    QString m_enteredDepartment;
};
