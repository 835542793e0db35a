/*
 * Edits a name and an icon on a data object, not on the category. BindData fills the picture list,
 * LoadControls shows the object's values and SaveControls writes the controls back, so the list
 * has to be filled before values are loaded.
 */
#include "views/categories/FrmCategory.h"

#include "views/icons/IconSet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int IconSide = 16;
// Room for a name of some length without the dialog growing with the text.
constexpr int NameWidthInChars = 28;

// The position in this list is the image index that the data object stores, so the order must stay
// that of the icon set.
QList<QIcon> ProgramCategoryIcons()
{
    QList<QIcon> icons;
    for (int index = 0; index < TIconSet::CategoryCount; ++index)
        icons.append(TIconSet::Category(index));
    return icons;
}

}  // namespace

TFrmCategory::TFrmCategory(QWidget* owner, int mode, TCategoryDataObject* data, QList<QIcon> icons)
    : TFrmBaseEdit(owner, mode, data)
    , m_icons(icons.isEmpty() ? ProgramCategoryIcons() : std::move(icons))
    , m_name(new QLineEdit(this))
    , m_image(new QComboBox(this))
{
    setObjectName(QStringLiteral("FrmCategory"));
    // A fixed frame without a window menu: Ok or Cancel are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Category"));
    m_name->setObjectName(QStringLiteral("eName"));
    m_name->setMaxLength(MaxNameLength);
    m_image->setObjectName(QStringLiteral("eImage"));
    m_image->setIconSize(QSize(IconSide, IconSide));
    m_image->setAccessibleName(tr("Image"));

    auto* form = new QFormLayout;
    form->addRow(tr("&Name:"), m_name);
    form->addRow(tr("&Image:"), m_image);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(ButtonBox());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The width follows the font: with an average character of 7 pixels it is 7 * 28 = 196.
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * NameWidthInChars);
    m_image->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    WatchChanges(m_name);
    WatchChanges(m_image);
    // Called from this constructor because during the base's, virtual calls would not reach the
    // overrides below and the controls would not exist.
    Initialize();
}

void TFrmCategory::BindData()
{
    m_name->clear();
    m_image->clear();
    for (int index = 0; index < m_icons.size(); ++index) {
        // The index is stored as the entry's data, which LoadControls searches and SaveControls
        // reads back.
        m_image->addItem(m_icons.at(index), QString(), index);
        // The entries show pictures only; screen readers still say which one.
        m_image->setItemData(index, tr("Image %1").arg(index + 1), Qt::AccessibleTextRole);
        m_image->setItemData(index, tr("Image %1").arg(index + 1), Qt::ToolTipRole);
    }
    m_image->setCurrentIndex(m_icons.isEmpty() ? -1 : 0);
}

void TFrmCategory::LoadControls()
{
    m_name->setText(Data()->Name);
    // findData gives -1 when no entry matches, so an index of -1 or one past the icons leaves the
    // box without a selection, and saving it untouched stores -1.
    m_image->setCurrentIndex(m_image->findData(Data()->ImageIndex));
}

void TFrmCategory::SaveControls()
{
    Data()->Name = m_name->text();
    Data()->ImageIndex = m_image->currentIndex() < 0 ? -1 : m_image->currentData().toInt();
}

QString TFrmCategory::CaptionText() const
{
    return IsNewMode() ? tr("Create Category") : tr("Edit Category");
}

// The message is set whether or not show is true; show only decides if the focus goes to the name
// box.
bool TFrmCategory::ValidateInput(QString& message, bool show)
{
    // Only an empty name is refused: blanks are a name the user chose.
    if (m_name->text().isEmpty()) {
        message = tr("You must fill 'Name'");
        if (show)
            m_name->setFocus();
        return false;
    }
    message.clear();
    return true;
}
