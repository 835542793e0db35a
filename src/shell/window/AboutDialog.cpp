/*
 * Builds a fixed box of icon, title and version text that closes on Ok or on a mouse press. The
 * version text comes from a static function that depends only on its arguments, so it can be
 * called without a dialog.
 */
#include "shell/window/AboutDialog.h"

#include "base/Edition.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {
constexpr int IconSize = 64;
}

TAboutDialog::TAboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmAbout"));
    setWindowTitle(tr("About") + QLatin1Char(' ') + EditionTitle());
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(IconSize, IconSize));
    // The title is placed inside markup, so characters such as "&" or "<" in it must be escaped to
    // show as themselves.
    auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(EditionTitle().toHtmlEscaped()), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    auto* version = new QLabel(VersionLine(QApplication::applicationVersion(),
                                   tr("Tasks, categories, reminders and to-do lists in one file.")),
        this);
    version->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

QString TAboutDialog::VersionLine(const QString& fileVersion, const QString& comments)
{
    QStringList parts = fileVersion.split(QLatin1Char('.'));
    const QString build = parts.size() > 1 ? parts.takeLast() : QStringLiteral("0");
    return tr("Version: ") + parts.join(QLatin1Char('.')) + QLatin1String("  (Build: ") + build
        + QLatin1String(") ") + comments;
}

void TAboutDialog::mousePressEvent(QMouseEvent* event)
{
    // Labels pass their presses up to the dialog, so a click on the text or icon arrives here too,
    // while the button handles its own.
    QDialog::mousePressEvent(event);
    accept();
}
