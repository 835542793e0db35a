/*
 * Gives a dialog its Ok and Cancel buttons and carries its geometry and extra values between
 * showings through a settings file. The first showing reads the file, and done writes it before
 * the dialog closes. The buttons and Esc go through RunOk and RunCancel, which derived dialogs can
 * override.
 */
#include "views/dialogs/FrmBase.h"

#include "persistence/Settings.h"
#include "platform/AppPaths.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>

#include <exception>

namespace {
const QString PlacementSection = QStringLiteral("Default");
const QString GeometryKey = QStringLiteral("Geometry");
}  // namespace

TFrmBase::TFrmBase(QWidget* owner)
    : QDialog(owner)
    , m_buttons(new QDialogButtonBox(this))
    , m_ok(new QPushButton(tr("Ok"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    m_ok->setObjectName(QStringLiteral("bOk"));
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    m_ok->setDefault(true);
    // Without this, Enter on a focused Cancel would press Cancel instead of the default Ok.
    m_cancel->setAutoDefault(false);
    m_buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    m_buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    connect(m_ok, &QPushButton::clicked, this, &TFrmBase::RunOk);
    connect(m_cancel, &QPushButton::clicked, this, &TFrmBase::RunCancel);
}

QString TFrmBase::PlacementFile() const
{
    if (!m_placementFile.isEmpty())
        return m_placementFile;
    // The meta object gives the run-time class, so a derived dialog needs Q_OBJECT to get a file
    // name of its own.
    return AppPaths::ForApplication().FormPlacementFile(QLatin1String(metaObject()->className()));
}

void TFrmBase::RestorePlacement()
{
    // Set before reading, so a failed read is not tried again at the next showing.
    m_restored = true;
    try {
        const TSettings file(PlacementFile());
        if (m_placementActive) {
            // The geometry is binary, so it is kept as Base64 text.
            const QByteArray geometry =
                QByteArray::fromBase64(file.ReadString(PlacementSection, GeometryKey, QString()).toLatin1());
            if (!geometry.isEmpty())
                restoreGeometry(geometry);
        }
        RestoreStoredValues(file);
    } catch (const std::exception&) {
    }
}

void TFrmBase::SavePlacement()
{
    try {
        TSettings file(PlacementFile());
        if (m_placementActive)
            file.WriteString(PlacementSection, GeometryKey, QString::fromLatin1(saveGeometry().toBase64()));
        SaveStoredValues(file);
        file.UpdateFile();
    } catch (const std::exception&) {
    }
}

void TFrmBase::setVisible(bool visible)
{
    // Here and not in the constructor: only now is the dialog's own class known.
    if (visible && !m_restored)
        RestorePlacement();
    QDialog::setVisible(visible);
}

void TFrmBase::done(int result)
{
    // A dialog that never read its file does not overwrite it either.
    if (m_restored)
        SavePlacement();
    QDialog::done(result);
}

void TFrmBase::RunOk()
{
    accept();
}

void TFrmBase::RunCancel()
{
    reject();
}

void TFrmBase::keyPressEvent(QKeyEvent* event)
{
    // QDialog would call reject directly on Esc; this way an overridden RunCancel can refuse.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        RunCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}
