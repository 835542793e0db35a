// Gallery pages of the small editing dialogs: the category dialog new and
// edited, the resource dialog filled in, the task editor's resource picker,
// and the duration boxes.
#include "views/gallery/GalleryPages.h"

#include "views/categories/FrmCategory.h"
#include "views/editors/DurationEdit.h"
#include "views/resources/FrmResource.h"
#include "views/resources/FrmSelectResource.h"
#include "views/resources/ResourceCheckModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// The pages must not read or write the user's own dialog files.
QString ScratchPlacement(const QString& name)
{
    // One folder serves the whole run and is removed when the program ends. Both category pages
    // name the same file in it.
    static QTemporaryDir folder;
    return folder.filePath(name);
}

QWidget* CategoryNew()
{
    // Static because the dialog is given its address and lives on after this function returns.
    static TCategoryDataObject data;
    auto* dialog = new TFrmCategory(nullptr, TFrmBaseEdit::ModeNew, &data);
    dialog->SetPlacementFile(ScratchPlacement(QStringLiteral("TFrmCategory.dsk")));
    // The text goes into the box and not into data, so the page looks as it does after typing a
    // name.
    dialog->NameBox()->setText(QStringLiteral("Garden"));
    return dialog;
}

QWidget* CategoryEdit()
{
    static TCategoryDataObject data;
    // The fields are set before the dialog is built on them. The gallery calls each page once per
    // palette, so these lines run again on the same object and must leave it in the same state.
    data.Name = QStringLiteral("Books & Music");
    data.ImageIndex = 9;
    auto* dialog = new TFrmCategory(nullptr, TFrmBaseEdit::ModeEdit, &data);
    dialog->SetPlacementFile(ScratchPlacement(QStringLiteral("TFrmCategory.dsk")));
    return dialog;
}

QWidget* Resource()
{
    static TResourceDataObject data;
    data.Name = QStringLiteral("Ann Smith");
    data.EMail = QStringLiteral("ann.smith@example.org");
    data.Address = QStringLiteral("12 Harbour Road, Leith");
    data.Phone = QStringLiteral("+44 131 496 0000");
    data.Jobtitle = QStringLiteral("Project Manager");
    data.Department = QStringLiteral("Operations");
    data.FtpFileName = QStringLiteral("ann_smith");
    auto* dialog = new TFrmResource(nullptr, TFrmBaseEdit::ModeEdit, &data);
    dialog->SetPlacementFile(ScratchPlacement(QStringLiteral("TFrmResource.dsk")));
    // The box now differs from data.Jobtitle, which still says Project Manager, so the dialog
    // appears with an edit not yet accepted.
    dialog->JobTitleBox()->setText(QStringLiteral("Senior Project Manager"));
    return dialog;
}

QWidget* SelectResource()
{
    auto* form = new TFrmSelectResource;
    // The rows mix both values of the last flag, and the fourth has no job title, so an empty cell
    // shows too.
    form->Model()->SetRows({
        {QStringLiteral("{1}"), QStringLiteral("Ann Smith"), QStringLiteral("ann.smith@example.org"),
            QStringLiteral("Project Manager"), true},
        {QStringLiteral("{2}"), QStringLiteral("Bo Lind"), QStringLiteral("bo@example.org"),
            QStringLiteral("Developer"), false},
        {QStringLiteral("{3}"), QStringLiteral("Cy Okafor"), QStringLiteral("cy.okafor@example.org"),
            QStringLiteral("Tester"), true},
        {QStringLiteral("{4}"), QStringLiteral("Dana Ruiz"), QStringLiteral("dana@example.org"), QString(), false},
    });
    // A page that sets its own size keeps it; otherwise the gallery would stretch the form to its
    // 1000 by 620 default.
    form->resize(460, 180);
    return form;
}

QWidget* Durations()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    auto* estimated = new TDurationEdit(page);
    // SetDays writes the canonical text, here 2.5 days.
    estimated->SetDays(2.5);
    auto* actual = new TDurationEdit(page);
    // setEditText leaves the raw 90 in place, because a box rewrites its text only when it is
    // left. The page thus shows a finished box above one still being typed in.
    actual->setEditText(QStringLiteral("90"));
    form->addRow(QObject::tr("Estimated time:"), estimated);
    form->addRow(QObject::tr("Actual time:"), actual);
    form->addRow(new QLabel(QObject::tr("Example: 1m or 3h or 2.5d or 2w"), page));
    page->resize(360, 140);
    return page;
}

// The name becomes the PNG's base name and is what --show looks for, so it must be unique among
// all pages: a second page of the same name would overwrite the first one's picture.
const GalleryRegistration categoryNewPage{QStringLiteral("dialog-category-new"), CategoryNew};
const GalleryRegistration categoryEditPage{QStringLiteral("dialog-category-edit"), CategoryEdit};
const GalleryRegistration resourcePage{QStringLiteral("dialog-resource"), Resource};
const GalleryRegistration selectResourcePage{QStringLiteral("dialog-select-resource"), SelectResource};
const GalleryRegistration durationPage{QStringLiteral("editor-duration"), Durations};

}  // namespace
