// The category dialog: a name and one of the category icons. It edits a
// TCategoryDataObject; the category edit controller copies it to and from the
// category itself.
#pragma once

#include "views/dialogs/DataObject.h"
#include "views/dialogs/FrmBaseEdit.h"

#include <QIcon>
#include <QList>

class QComboBox;
class QLineEdit;

class TCategoryDataObject : public TDataObject {
public:
    qint32 ImageIndex = -1;  // -1: no icon chosen
    QString Name;

    QString Text() const override { return Name; }
};

class TFrmCategory : public TFrmBaseEdit {
    Q_OBJECT
public:
    static constexpr int MaxNameLength = 100;

    // The icons offered, in the order of their numbers; the program's category
    // icons unless given.
    TFrmCategory(QWidget* owner, int mode, TCategoryDataObject* data, QList<QIcon> icons = {});

    QLineEdit* NameBox() const { return m_name; }
    QComboBox* ImageBox() const { return m_image; }

protected:
    bool ValidateInput(QString& message, bool show) override;
    void BindData() override;
    void LoadControls() override;
    void SaveControls() override;
    QString CaptionText() const override;

private:
    TCategoryDataObject* Data() const { return static_cast<TCategoryDataObject*>(DataObject()); }

    QList<QIcon> m_icons;
    QLineEdit* m_name;
    QComboBox* m_image;
};
