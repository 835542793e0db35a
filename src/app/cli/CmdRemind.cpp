// tarvo remind FILE: one reminder pass at the current time, as the windows run
// one every minute. Each task whose reminder fires is printed; the alarms that
// fired are disarmed and saved.
#include "cli/Commands.h"
#include "cli/Session.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"

#include <vector>

namespace {

struct TDueReminder {
    QString id;
    QString name;
    QString due;
};

class TReminderCollector : public IReminderListener {
public:
    std::vector<TDueReminder> Due;

    void RemindersChecked() override {}
    void ReminderDue(ITMTask* task) override
    {
        const QString due = task->GetHasDueDate()
                                ? DateUtil::ToQDateTime(task->GetDueDate()).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                : QStringLiteral("-");
        Due.push_back({task->GetIdText(), task->GetName(), due});
    }
};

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
    if (!collector.Due.empty())
        session.Save();
    return 0;
}

}  // namespace

TCommandSpec RemindCommand()
{
    return {QStringLiteral("remind"), QStringLiteral("FILE"),
            QStringLiteral("One reminder pass now: print each task whose reminder fires (id, due date, name)."),
            WithPasswordOptions({}), 1, 1, &RunRemind};
}
