// Gallery pages of the task list: a few hundred tasks of a real kernel made in
// code (categories, due dates, overdue and done tasks, notes, priorities),
// flat with note previews and grouped by category.
#include "views/gallery/GalleryPages.h"

#include "base/Clock.h"
#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TMTaskViewController.h"
#include "views/tasks/TaskColumnIds.h"
#include "views/tasks/TaskListView.h"

#include <QVBoxLayout>

#include <memory>

namespace {

// A task list is shown over a kernel that the page itself owns and fills in code. The constructor
// sets the stream, calls Fill() for categories and tasks, and only then creates the view on the
// kernel; grouping and focus come last. The sample mix comes from a fixed seed, while due dates
// are counted from the current day. The two registered pages differ only in the grouping flag.
constexpr int GalleryTaskCount = 300;

// Each of the 10 verbs meets each of the 10 things once in 100 tasks, so 300 tasks use every name
// three times.
const char* const Verbs[] = {"Review", "Write", "Call", "Plan", "Fix", "Order", "Prepare", "Check", "Send", "Book"};
const char* const Things[] = {"the quarterly report", "supplier invoices", "team meeting notes", "the release checklist",
    "printer toner", "travel to Tallinn", "the budget draft", "customer feedback", "backup tapes", "the newsletter"};

// Owns the kernel the page's task list shows; the view goes first.
class TTaskPage : public QWidget {
public:
    explicit TTaskPage(bool grouped)
        : m_kernel(std::make_unique<TTMFacade>())
    {
        m_kernel->SetStream(std::make_unique<TMemoryDatabaseStream>());
        Fill();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new TTaskListView(m_kernel.get(), {}, this);
        layout->addWidget(m_view);
        m_view->ApplySettings({true, 0, true});
        TableGrid* grid = m_view->Grid();
        if (grouped) {
            grid->setGrouping({{TaskColumn::Category, Qt::AscendingOrder}});
            grid->setGroupByBoxVisible(true);
            // Expanding has to follow the grouping, since there are no group rows to open before
            // it.
            grid->expandAll();
        }
        m_view->Controller()->SetFocusedTaskIndex(7);
    }
    // Left to QWidget, the view would be deleted as a child after the members, when m_kernel is
    // already gone. Deleting it here also takes it off the parent's child list, so it is not
    // deleted twice.
    ~TTaskPage() override { delete m_view; }

private:
    void Fill()
    {
        ITMCategory* root = m_kernel->CategoryManager()->Root();
        // Relies on the new kernel already having a first category under its root.
        ITMCategory* home = root->Child(0);
        std::vector<ITMCategory*> categories{home};
        TKernelBatch batch(m_kernel.get());
        for (const char* name : {"Work", "Errands", "Projects"}) {
            ITMCategory* top = root->AddChild();
            top->SetName(QString::fromLatin1(name));
            // The index is the size before the push: Work gets 1, Errands 2 and Projects 3.
            top->SetImageIndex(static_cast<int>(categories.size()));
            categories.push_back(top);
        }
        for (const char* name : {"Website", "Office move"}) {
            // back() moves on with each push, so Website goes under Projects and Office move under
            // Website.
            ITMCategory* child = categories.back()->AddChild();
            child->SetName(QString::fromLatin1(name));
            child->SetImageIndex(static_cast<int>(categories.size()));
            categories.push_back(child);
        }
        const TDateTime now = Clock::Now();
        ITMTaskManager* tasks = m_kernel->TaskManager();
        quint32 seed = 12345;
        // The same varied mix on every run.
        auto next = [&seed](int range) {
            // The multiplication wraps modulo 2^32, which is well defined for an unsigned type.
            // The upper half is used because the low bits of such a generator repeat quickly. From
            // 12345 the first call yields 54236 after the shift, so next(6) is 2 and the first
            // task goes to Errands. An extra call anywhere changes the values that follow it.
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<quint32>(range));
        };
        for (int i = 0; i < GalleryTaskCount; ++i) {
            ITMTask* task = tasks->NewTask();
            task->SetName(QStringLiteral("%1 %2").arg(QString::fromLatin1(Verbs[i % 10]), QString::fromLatin1(Things[(i / 10) % 10])));
            task->SetCategory(categories[static_cast<size_t>(next(static_cast<int>(categories.size())))]);
            task->SetPriority(static_cast<TaskPriority>(next(6)));
            task->SetStatus(static_cast<TaskStatus>(next(4)));
            task->SetComplete(next(11) * 10);
            // Gives 0.125 to 2 days in steps of three hours.
            task->SetEstimatedTime((next(16) + 1) / 8.0);
            if (next(4) != 0) {
                task->SetHasDueDate(true);
                // The day lies between 5 days ago and 15 days ahead, and the hour between 8:00 and
                // 17:00, written as a fraction of a day. So some tasks are overdue on whichever
                // day the page is opened.
                task->SetDueDate(DateUtil::DateOf(now) + next(21) - 5 + (next(10) + 8) / 24.0);
            }
            if (next(6) == 0)
                task->SetDone(true);
            if (next(5) == 0)
                task->SetNotePlainText({QStringLiteral("Ask Marta for the figures first; the draft is in the shared folder.")});
            if (next(11) == 0)
                task->SetURL(QStringLiteral("https://example.org/tasks/%1").arg(i));
            if (next(9) == 0)
                task->SetReminderOn(true);
            // Comes last, when the task's fields have their sample values.
            tasks->NotifyAdded(task);
        }
    }

    std::unique_ptr<TTMFacade> m_kernel;
    TTaskListView* m_view = nullptr;
};

const GalleryRegistration flatPage{QStringLiteral("task-list"), [] { return new TTaskPage(false); }};
const GalleryRegistration groupedPage{QStringLiteral("task-list-grouped"), [] { return new TTaskPage(true); }};

}  // namespace
