/*
 * Builds the settings, kernel, database lifecycle, editors and commands in order of dependence and
 * joins them with callbacks. The constructor loads the settings and ApplyGeneral carries them to
 * autostart, the autosave timer and the look; later changes come back through the settings
 * subscription. StartUp then lets the lifecycle pick the database, and SetMainWindow gives the
 * dialogs their parent and the task list its editor. One timer checks reminders every minute and
 * another drives autosave; both are stopped before the database is closed.
 */
#include "shell/Tdm.h"

#include "base/Edition.h"
#include "document/TMFacade.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/Settings.h"
#include "platform/Autostart.h"
#include "platform/FileAssociation.h"
#include "shell/lifecycle/DatabaseLifecycle.h"
#include "shell/lifecycle/WidgetLifecycleDialogs.h"
#include "shell/ActionList.h"
#include "shell/ActionUpdatePass.h"
#include "shell/DesktopClipboard.h"
#include "shell/LookAndFeel.h"
#include "shell/MessageBoxPrompt.h"
#include "shell/sound/MediaSoundPlayer.h"
#include "views/categories/TMCategoryEditController.h"
#include "views/controllers/ActionHooks.h"
#include "views/icons/IconSet.h"
#include "views/taskedit/TMTaskEditController.h"
#include "views/tasks/TMTaskViewController.h"
#include "views/tasks/TaskListView.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <exception>

namespace {
constexpr int MinuteMs = 60 * 1000;
}

Tdm::Tdm(const AppPaths& paths, IPrompt* prompt, QObject* parent)
    : QObject(parent)
    , m_paths(paths)
    , m_settings(std::make_unique<TTMApplicationPropManager>())
    , m_prompt(prompt)
    , m_clipboard(std::make_unique<TDesktopClipboard>())
{
    // A prompt passed in stays the caller's and must outlive this object, as m_prompt is a plain
    // pointer to it. One made here is owned by m_ownPrompt.
    if (!m_prompt) {
        m_ownPrompt = std::make_unique<TMessageBoxPrompt>();
        m_prompt = m_ownPrompt.get();
    }
    m_paths.CreateFolders();
    // The tips file is read by the tips dialog; an empty one means "no tips".
    QDir().mkpath(QFileInfo(m_paths.TipsFile()).absolutePath());
    TDatabaseLifecycle::EnsureFileExists(m_paths.TipsFile());

    m_settings->SetPaths(m_paths);
    try {
        m_settings->LoadSettings();
    } catch (const std::exception&) {
        // An unreadable settings file leaves the defaults; it is rewritten at exit.
    }
    // Subscribed after loading, because a notice during the load would reach ApplyGeneral while
    // m_actions is still unset. The loaded values are applied at the end of the constructor
    // instead.
    m_settingsSubscription = m_settings->Subscribe(this);
    m_homePage = ReadHomePage();

    m_kernel = std::make_unique<TTMFacade>(m_prompt, m_clipboard.get());
    m_dialogs = std::make_unique<TWidgetLifecycleDialogs>(*m_prompt);
    m_lifecycle = std::make_unique<TDatabaseLifecycle>(*m_kernel, *m_settings, m_paths, *m_prompt, *m_dialogs);
    m_soundPlayer = std::make_unique<TMediaSoundPlayer>([this](const QString& message) { m_prompt->Inform(message); });
    m_taskEditor = std::make_unique<TTMTaskEditController>(m_kernel.get(), m_paths);
    m_taskEditor->SetSoundPlayer([this](const QString& path) { m_soundPlayer->Play(path); });
    // Saved through the lifecycle, which says so when the file cannot be written.
    m_taskEditor->SetSaveDatabase([this] { m_lifecycle->Save(); });
    m_actions = new TActionList(EditionCode(), this);
    TIconSet::ApplyToActions(QList<QAction*>(m_actions->All().begin(), m_actions->All().end()));
    // Like the action list and the category editor, this is a Qt child of the module. Qt deletes
    // such children after the unique_ptr members, the kernel among them, so their destructors must
    // not reach for it.
    m_updatePass = new TActionUpdatePass(m_actions, [this] { return m_kernel->HasDatabase(); }, this);
    m_categoryEditor = new TTMCategoryEditController(m_kernel.get(), this);
    // Through the lifecycle: it settles an open note first and says when the file could not be written.
    m_categoryEditor->SetSaveDatabase([this] { m_lifecycle->Save(); });
    m_taskEditor->SetCategoryEditController(m_categoryEditor);

    m_minute.setInterval(MinuteMs);
    connect(&m_minute, &QTimer::timeout, this, &Tdm::MinuteTick);
    m_minute.start();

    // The timer is not started here: ApplyGeneral sets its interval and starts it if the settings
    // ask for autosave.
    connect(&m_autoSave, &QTimer::timeout, this,
        [this] { m_lifecycle->AutoSaveTick(IsMainWindowActive(m_mainWindow)); });

    // The look commands are put into their exclusive group before ApplyGeneral checks one of them,
    // so checking it unchecks the others.
    BindOwnCommands();
    BindFileCommands();
    ApplyGeneral();
}

Tdm::~Tdm()
{
    // The main window has saved the database and the settings on its way out.
    m_autoSave.stop();
    m_minute.stop();
    // Lets go of the database file while the kernel is still alive. Nothing is saved at this
    // point.
    m_lifecycle->Close();
}

bool Tdm::StartUp(const QString& commandLineFile)
{
    FileAssociation::Register(m_paths.ExecutablePath());
    return m_lifecycle->StartUp(commandLineFile);
}

// The task list is searched for once, so it must already be inside the window at this call. A null
// window skips the search.
void Tdm::SetMainWindow(QWidget* window)
{
    m_mainWindow = window;
    m_dialogs->SetParent(window);
    m_taskEditor->SetOwnerWindow(window);
    if (auto* taskList = window ? window->findChild<TTaskListView*>() : nullptr)
        taskList->Controller()->SetEditController(m_taskEditor.get());
}

QAction* Tdm::Action(const QString& name) const
{
    return m_actions->Find(name);
}

QString Tdm::ReadHomePage() const
{
    // An ini file that cannot be read counts like a missing key: both give an empty string.
    try {
        return TSettings(m_paths.IniFile()).ReadString(QStringLiteral("Links"), QStringLiteral("HomePage"), QString());
    } catch (const std::exception&) {
        return QString();
    }
}

void Tdm::SaveSettings()
{
    try {
        m_settings->SaveSettings();
    } catch (const std::exception& e) {
        m_prompt->Inform(tr("The settings could not be saved: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

// The notice does not say which setting changed, so everything is applied again; ApplyGeneral must
// stay fit for repeated calls.
void Tdm::GeneralChanged(TTMApplicationPropManager*)
{
    ApplyGeneral();
}

void Tdm::TaskListChanged(TTMApplicationPropManager*)
{
    emit TaskListSettingsChanged();
}

void Tdm::ApplyGeneral()
{
    Autostart::Apply(m_settings->AutoRun(), m_paths.ExecutablePath());
    // Zero or less switches autosave off. Five minutes give 5 * 60000 = 300000 ms, and starting a
    // running timer begins its period anew, so a settings change also puts off the next autosave.
    const qint32 minutes = m_settings->AutoSaveMin();
    if (minutes > 0) {
        m_autoSave.setInterval(minutes * MinuteMs);
        m_autoSave.start();
    } else {
        m_autoSave.stop();
    }
    LookAndFeel::Apply(m_settings->LookAndFeel());
    // Marks the radio command too, so a look that came from the stored settings shows as the
    // chosen one.
    if (QAction* chosen = Action(QLatin1String(LookAndFeel::ActionName(m_settings->LookAndFeel()))))
        chosen->setChecked(true);
}

void Tdm::MinuteTick()
{
    // A failing reminder check must not stop the clock; the next minute tries again.
    try {
        // Without a database there are no tasks to check and the tick passes idle.
        if (m_kernel->HasDatabase())
            m_kernel->Tasks()->CheckReminders();
    } catch (const std::exception&) {
    }
}

void Tdm::BindFileCommands()
{
    // A command bound without a condition hands an empty function to Bind.
    const auto bind = [this](const char* name, std::function<void()> work, std::function<bool()> enabled = {}) {
        TActionHooks::Bind(Action(QLatin1String(name)), std::move(work), std::move(enabled));
    };
    bind("ActionNewDatabase", [this] { m_lifecycle->NewDatabase(); });
    bind("ActionOpenDatabase", [this] { ChooseAndOpenDatabase(); });
    bind("ActionSaveDatabase", [this] { m_lifecycle->Save(); });
    bind("ActionSaveAs", [this] { m_lifecycle->SaveAs(); });
    // This command also depends on the settings holding a last opened path.
    bind(
        "ActionDatabaseSaveCopyAs", [this] { m_lifecycle->SaveCopyAs(); },
        [this] { return !m_settings->LastOpened().isEmpty(); });
}

void Tdm::ChooseAndOpenDatabase()
{
    // The dialog starts beside the open database, "/data" for "/data/work.tvdb", or in the home
    // folder when none is open. Cancelling gives an empty path and changes nothing.
    const QString current = m_lifecycle->CurrentPath();
    const QString folder = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
    const QString path = QFileDialog::getOpenFileName(m_mainWindow, tr("Open Database"), folder,
        tr("%1 Database (*.tvdb);;All files (*)").arg(EditionTitle()));
    if (!path.isEmpty())
        m_lifecycle->OpenDatabase(path);
}

void Tdm::BindOwnCommands()
{
    // The group keeps the three looks exclusive, and as a child of this object it is deleted with
    // it.
    auto* looks = new QActionGroup(this);
    for (qint32 kind : {LookAndFeel::Flat, LookAndFeel::Standard, LookAndFeel::UltraFlat}) {
        QAction* action = Action(QLatin1String(LookAndFeel::ActionName(kind)));
        looks->addAction(action);
        // The command just stores the kind; setting the style is left to ApplyGeneral.
        TActionHooks::Bind(action, [this, kind] { m_settings->SetLookAndFeel(kind); });
    }
}
