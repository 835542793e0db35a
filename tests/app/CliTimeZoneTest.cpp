// The tool in a time zone with summer time: a due date in the hour the clocks
// skip or repeat is a date like any other.
#include "CliTestSupport.h"

#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/SummerTime.h"

#include <QStringList>

#include <vector>

using cli_test::CliTest;
using cli_test::TRun;
using namespace testing_support;

namespace {

struct TSeriesTask {
    QString id;
    QStringList occurrences;
};

}  // namespace

TEST_F(CliTest, OccurrencesInTheSkippedAndTheRepeatedHourArePrintedInEveryZone)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    const std::vector<TSummerTimeZone> zones = SummerTimeZones();
    // Per zone: a task of every rule kind through its skipped hour, and one
    // through its repeated hour.
    std::vector<std::vector<TSeriesTask>> tasksOfZone(zones.size());
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMCategory* category = k.CategoryManager()->Root()->Child(0);
        for (size_t z = 0; z < zones.size(); ++z) {
            for (const TDateTime through : {zones[z].InSkippedHour(), zones[z].InRepeatedHour()}) {
                for (quint8 kind = 0; kind < RuleKind::Count; ++kind) {
                    ITMTask* task = k.Tasks()->NewTask();
                    task->SetCategory(category);
                    tasksOfZone[z].push_back({task->GetIdText(), RepeatThrough(task, kind, through)});
                    k.Tasks()->NotifyAdded(task);
                }
            }
        }
    });
    for (size_t z = 0; z < zones.size(); ++z) {
        const TSummerTimeZone& zone = zones[z];
        {
            // The tool reads the same zone database as this process.
            TimeZoneScope inZone(zone.zone);
            ASSERT_TRUE(SwitchesInForce(zone)) << zone.zone;
        }
        Zone = QString::fromLatin1(zone.zone);
        for (const TSeriesTask& task : tasksOfZone[z]) {
            const TRun run =
                Run({QStringLiteral("occurrences"), path, task.id, QStringLiteral("--count"), QStringLiteral("4")});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            // The dates, then the one empty line that ends them.
            EXPECT_TRUE(run.out.startsWith(task.occurrences.join(QLatin1Char('\n')) + QStringLiteral("\n\n")))
                << zone.zone << "\n" << run.out.toStdString();
        }
    }
}
