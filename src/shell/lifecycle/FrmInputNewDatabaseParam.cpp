/*
 * Turns a folder and a name, entered in two fields, into one path ending in ".tvdb". The
 * constructor splits a proposed path over the fields, and from then on each change of the name
 * decides whether Ok is enabled. Ok runs accept(), which closes the dialog only when both fields
 * are filled; ResultPath() then reads the fields, so it must be called while the dialog still
 * exists.
 */
#include "shell/lifecycle/FrmInputNewDatabaseParam.h"

#include "kernel/Prompt.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The validator matches the whole text, so the pattern needs no anchors. Having no dot or slash,
// it keeps a typed name from adding an extension or leaving the folder.
const QString kNamePattern = QStringLiteral("[A-Za-z0-9_-]+");
const QString kExtension = QStringLiteral(".tvdb");
}  // namespace

TFrmInputNewDatabaseParam::TFrmInputNewDatabaseParam(const QString& proposal, IPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_prompt(prompt)
    , m_path(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_ok(new QPushButton(tr("Ok"), this))
{
    setObjectName(QStringLiteral("TFrmInputNewDatabaseParam"));
    setWindowTitle(tr("Create a new database"));
    m_path->setObjectName(QStringLiteral("eFilePath"));
    m_name->setObjectName(QStringLiteral("eFileName"));
    m_ok->setObjectName(QStringLiteral("bOk"));
    m_name->setValidator(new QRegularExpressionValidator(QRegularExpression(kNamePattern), m_name));

    auto* browse = new QPushButton(tr("Browse..."), this);
    browse->setObjectName(QStringLiteral("bBrowse"));
    // A focused auto-default button would take Enter for itself; with this off here and on Cancel,
    // Enter goes to Ok.
    browse->setAutoDefault(false);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    cancel->setAutoDefault(false);
    m_ok->setDefault(true);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(tr("Path:"), pathRow);
    form->addRow(tr("Database name:"), m_name);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(m_path, browse);
    setTabOrder(browse, m_name);
    setTabOrder(m_name, m_ok);
    setTabOrder(m_ok, cancel);
    m_path->setMinimumWidth(m_path->fontMetrics().averageCharWidth() * 48);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &TFrmInputNewDatabaseParam::Browse);
    connect(m_name, &QLineEdit::textChanged, this, &TFrmInputNewDatabaseParam::UpdateOk);

    const QFileInfo proposed(proposal);
    m_name->setText(proposed.fileName());
    // For a bare name, absolutePath() would give the working directory, so the path stays empty
    // for the user to fill.
    if (proposal.contains(u'/'))
        m_path->setText(QDir::toNativeSeparators(proposed.absolutePath()));
    // Setting an empty name on the empty field signals no change, so the first state of Ok is set
    // directly.
    UpdateOk();
    m_name->setFocus();
    m_name->selectAll();
}

QString TFrmInputNewDatabaseParam::ResultPath() const
{
    QString folder = QDir::fromNativeSeparators(m_path->text().trimmed());
    // A folder typed without its root is taken from the home folder, never
    // from wherever the program was started.
    folder = QDir(QDir::homePath()).absoluteFilePath(folder);
    // A root such as "/" already ends in a slash. Otherwise "lists" and "work" under /home/user
    // give "/home/user/lists/work.tvdb".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + m_name->text() + kExtension;
}

void TFrmInputNewDatabaseParam::accept()
{
    if (m_name->text().isEmpty())
        return;
    // Returning without the base accept() keeps the dialog open with the typed name intact.
    if (m_path->text().trimmed().isEmpty()) {
        m_prompt.Inform(tr("You must fill 'Path'"));
        m_path->setFocus();
        return;
    }
    QDialog::accept();
}

void TFrmInputNewDatabaseParam::Browse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Path:"), m_path->text());
    // Cancelling the folder dialog gives an empty string, and the typed path then stays.
    if (!folder.isEmpty())
        m_path->setText(QDir::toNativeSeparators(folder));
}

void TFrmInputNewDatabaseParam::UpdateOk()
{
    m_ok->setEnabled(!m_name->text().isEmpty());
}
