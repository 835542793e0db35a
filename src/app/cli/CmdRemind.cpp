// tarvo remind FILE: one reminder pass at the current time, as the windows run
// one every minute. Each task whose reminder fires is printed; the alarms that
// fired are disarmed and saved; tasks that name e-mail addresses are mailed
// their reminder when a mail server is set in the program's options.
#include "cli/Commands.h"
#include "cli/Publishing.h"
#include "cli/Session.h"
#include "exchange/Publisher.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "platform/AppPaths.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>

namespace {

struct TDueReminder {
    QString id;
    QString name;
    QString due;
    bool mailed;  // the task names addresses to tell
};

class TReminderCollector : public IReminderListener {
public:
    std::vector<TDueReminder> Due;

    void RemindersChecked() override {}
    void ReminderDue(ITMTask* task) override
    {
        const QString due = task->GetHasDueDate()
                                ? DateUtil::MinuteText(task->GetDueDate())
                                : QStringLiteral("-");
        Due.push_back({task->GetIdText(), task->GetName(), due, !task->GetReminderEMail().trimmed().isEmpty()});
    }
};

// As the windows do after a pass: one message per task that names addresses,
// sent together. Failures are reported on standard error; the reminders have
// fired all the same.
void SendReminderMail(TTMFacade& kernel, const std::vector<TDueReminder>& due)
{
    if (std::none_of(due.begin(), due.end(), [](const TDueReminder& r) { return r.mailed; }))
        return;
    TTMApplicationPropManager settings;
    LoadProgramSettings(settings);
    TCliPublishUi ui;
    if (settings.SmtpHost().trimmed().isEmpty()) {
        ui.Information(QCoreApplication::translate("CmdRemind", "No reminder mail was sent: no mail server is set in the options (%1).")
                           .arg(settings.SettingsFile()));
        return;
    }
    TPublisher publisher(kernel, settings, ui);
    TPublishOptions options;
    options.SmtpLogFile = ProgramPaths().SmtpLogFile();
    publisher.SetOptions(options);
    for (const TDueReminder& reminder : due) {
        if (const ITMTask* task = kernel.Tasks()->FindById(reminder.id))
            publisher.QueueReminderMail(*task);
    }
    publisher.RemindersChecked();
    WaitForTransfers(publisher);
}

int RunRemind(TInvocation& invocation)
{
    TSession session(invocation, TSession::Access::Write);
    TTMTaskManager& tasks = *session.Kernel().Tasks();
    TReminderCollector collector;
    tasks.SetReminderListener(&collector);
    tasks.CheckReminders();
    tasks.SetReminderListener(nullptr);
    TOutput& out = invocation.Out();
    for (const TDueReminder& reminder : collector.Due)
        out << reminder.id << "  " << reminder.due << "  " << reminder.name << '\n';
    if (collector.Due.empty())
        return 0;
    // Saved first: the alarms have fired whatever becomes of the mail.
    session.Save();
    out.Flush();
    SendReminderMail(session.Kernel(), collector.Due);
    return 0;
}

}  // namespace

TCommandInfo RemindCommand()
{
    return {QStringLiteral("remind"), QStringLiteral("FILE"),
            QStringLiteral("One reminder pass now: print each task whose reminder fires (id, due date, name)."),
            WithPasswordOptions({}), 1, 1, &RunRemind};
}
