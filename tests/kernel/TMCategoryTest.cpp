/*
 * Checks the category tree: its index by id, moving, sorting, deleting and counting, and what
 * listeners are told about it. TreeFixture connects task, category and filter managers to a fake
 * kernel, builds trees from a short notation and writes them back in it, checking parent, position
 * and level on the way. TreeLog turns announcements into lines of text, so that a test can compare
 * a whole sequence at once. RunTable gives each row of a table its own fixture and compares the
 * shape and the log afterwards. The remaining tests work on one tree each, up to a chain of 100000
 * levels.
 */
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/TMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "support/FakeKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

std::string Str(const QString& s)
{
    return s.toStdString();
}

// Records what the category and task managers announce, as short texts:
// "deleting B@0", "deleted @0", "task-deleting b".
class TreeLog : public ICategoryEventListener, public ITaskEventListener {
public:
    explicit TreeLog(const ITMCategoryManager* manager)
        : m_manager(manager)
    {
    }
    Texts Lines;

    void CategoryAdded(ITMCategory* c, int i) override { Add("added " + Name(c) + "@" + std::to_string(i)); }
    void CategoryDeleted(int i) override { Add("deleted @" + std::to_string(i)); }
    void CategoryDeleting(ITMCategory* c, int i) override { Add("deleting " + Name(c) + "@" + std::to_string(i)); }
    void CategoryChanged(ITMCategory* c, int i) override { Add("changed " + Name(c) + "@" + std::to_string(i)); }
    void ChildMoved(ITMCategory* p, int from, int to) override
    {
        Add("moved " + Name(p) + " " + std::to_string(from) + ">" + std::to_string(to));
    }
    void ChildrenSorted(ITMCategory* p) override { Add("sorted " + Name(p)); }
    void CategoriesMoved(const QStringList& ids) override
    {
        std::string names;
        for (const QString& id : ids) {
            // The announcement carries ids only, so names are looked up here. An id that the
            // manager doesn't know shows as "?".
            const ITMCategory* c = m_manager->FindById(id);
            names += (names.empty() ? "" : ",") + (c ? Name(c) : std::string("?"));
        }
        Add("moved-in " + names);
    }
    void CategoryOutdented(ITMCategory* c) override { Add("outdented " + Name(c)); }

    void TaskAdded(ITMTask*, int) override {}
    void TaskDeleted(int) override {}
    // The only task event that is logged. It shows where the deletion of tasks falls between the
    // announcements of the categories.
    void TaskDeleting(ITMTask* t, int) override { Add("task-deleting " + Str(t->GetName())); }
    void TaskChanged(ITMTask*, int) override {}
    void TaskMoved(int, int) override {}
    void TasksReset() override {}

private:
    static std::string Name(const ITMCategory* c) { return Str(c->GetName()); }
    void Add(std::string s) { Lines.push_back(std::move(s)); }
    const ITMCategoryManager* m_manager;
};

// A kernel with tasks, categories and a working filter holding the category
// condition, and trees written as "A(B(C),D),E".
struct TreeFixture {
    TreeFixture()
    {
        kernel.Tasks = &tasks;
        kernel.Categories = &cats;
        kernel.Filters = &filters;
        filters.FollowCategories(cats);
        // AddField returns a more general type, and the cast would give null for any other class.
        // The cascade test reads this field to see the values of deleted categories disappear.
        categoryField = dynamic_cast<TTMFilterItemField_Array*>(
            filters.GetWorkItem()->AddField(TTMFilterItemField_Array::StaticClassName(), QStringLiteral("FCategory")));
        cats.AddListener(&log);
        tasks.AddListener(&log);
        // The root isn't part of a description, so it is entered by hand to let C("Root") work
        // like a built name.
        byName["Root"] = cats.Root();
    }

    // Adds the described subtrees below the root; names must be unique.
    void Build(const std::string& description)
    {
        size_t at = 0;
        BuildChildren(cats.Root(), description, at);
    }
    // at() throws for a name that was not built, so a typo fails the test instead of passing a
    // null along. The map isn't updated by deletions: don't ask for a category that is already
    // deleted.
    ITMCategory* C(const std::string& name) const { return byName.at(name); }
    QString Id(const std::string& name) const { return C(name)->GetIdText(); }

    // The tree below a category in the notation of Build. Also checks what the
    // tree caches: every child's parent, position and level.
    std::string Shape(const ITMCategory* parent = nullptr) const
    {
        // Without an argument the walk starts at the root, whose own name is left out, as in
        // Build.
        if (!parent)
            parent = cats.Root();
        std::string shape;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const ITMCategory* child = parent->Child(i);
            EXPECT_EQ(child->GetParent(), parent);
            EXPECT_EQ(child->IndexInParent(), i);
            EXPECT_EQ(child->Level(), parent->Level() + 1);
            shape += (i ? "," : "") + Str(child->GetName());
            // Only a category with children gets brackets, so an unchanged tree gives back exactly
            // the text it was built from.
            if (child->ChildCount() > 0)
                shape += "(" + Shape(child) + ")";
        }
        return shape;
    }

    // Doesn't call NotifyAdded: the tests only need the task to be in the manager, with its
    // category and done state.
    ITMTask* AddTask(const std::string& name, ITMCategory* category, bool done = false)
    {
        ITMTask* task = tasks.NewTask();
        task->SetName(QString::fromStdString(name));
        task->SetCategory(category);
        task->SetDone(done);
        return task;
    }
    std::string TaskNames() const
    {
        std::string names;
        for (int i = 0; i < tasks.Count(); ++i)
            names += (i ? "," : "") + Str(tasks.GetTask(i)->GetName());
        return names;
    }

    // The order matters: the kernel comes before the managers that get its address, and the
    // category manager before the log that looks up names in it.
    FakeKernel kernel;
    TTMTaskManager tasks{&kernel};
    TTMCategoryManager cats{&kernel};
    TTMFilterManager filters{&kernel};
    TTMFilterItemField_Array* categoryField = nullptr;
    TreeLog log{&cats};
    std::map<std::string, ITMCategory*> byName;

    // Reads siblings until the text ends or a ')' comes up, which it leaves for the caller. The
    // cursor is shared by all levels. For "A(B),C" the outer call reads A and steps over '(', the
    // inner one reads B and stops at ')', and the outer one skips that and the comma before
    // reading C.
    void BuildChildren(ITMCategory* parent, const std::string& text, size_t& at)
    {
        while (at < text.size() && text[at] != ')') {
            const size_t end = text.find_first_of("(),", at);
            // Without a further mark the name runs to the end of the text.
            const std::string name = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            ITMCategory* child = parent->AddChild();
            child->SetName(QString::fromStdString(name));
            byName[name] = child;
            at = end == std::string::npos ? text.size() : end;
            if (at < text.size() && text[at] == '(') {
                BuildChildren(child, text, ++at);
                ++at;  // ')'
            }
            if (at < text.size() && text[at] == ',')
                ++at;
        }
    }
};

class CategoryTreeTest : public ::testing::Test, public TreeFixture {};

// One operation on a fresh tree: the tree it leaves and what listeners heard.
struct TreeCase {
    const char* what;
    const char* tree;
    std::function<void(TreeFixture&)> act;
    const char* shape;
    Texts log;
};

void RunTable(const std::vector<TreeCase>& cases)
{
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each row, so rows can't influence each other and their order is free.
        TreeFixture f;
        f.Build(c.tree);
        f.log.Lines.clear();
        c.act(f);
        EXPECT_EQ(f.Shape(), c.shape);
        EXPECT_EQ(f.log.Lines, c.log);
    }
}

}  // namespace

TEST_F(CategoryTreeTest, ANewManagerHoldsOnlyTheRoot)
{
    ITMCategory* root = cats.Root();
    EXPECT_EQ(root->GetName(), QStringLiteral("Root"));
    // The root has no image, while a new child starts with image 0.
    EXPECT_EQ(root->GetImageIndex(), -1);
    EXPECT_TRUE(root->IsRoot());
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(root->Level(), 0);
    EXPECT_EQ(root->IndexInParent(), 0);
    EXPECT_EQ(root->GetManager(), &cats);
    EXPECT_EQ(cats.Count(), 1);
    EXPECT_EQ(cats.ByIndex(0), root);
    EXPECT_EQ(cats.ByIndex(1), nullptr);
    EXPECT_EQ(cats.FindById(root->GetIdText()), root);
    EXPECT_EQ(root->PathText(), QStringLiteral("Root"));
}

TEST_F(CategoryTreeTest, AChildIsIndexedAtOnceAndAnnouncedOnlyByTheCaller)
{
    Build("A");
    ITMCategory* b = C("A")->AddChild();
    // AddChild puts the category into the tree and the index but tells nobody. The caller
    // announces it once it has a name.
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_EQ(b->GetName(), QString());
    EXPECT_EQ(b->GetImageIndex(), 0);
    EXPECT_FALSE(b->IsRoot());
    EXPECT_EQ(b->Level(), 2);
    EXPECT_EQ(cats.Count(), 3);
    EXPECT_EQ(cats.FindById(b->GetIdText()), b);

    b->SetName(QStringLiteral("B"));
    C("A")->AddChild()->SetName(QStringLiteral("B2"));
    cats.NotifyAdded(b);
    // Looks up B2 by name, which exists already, so nothing is created. The second argument may be
    // null when the caller doesn't care.
    cats.NotifyChanged(cats.FindOrCreateByName(QStringLiteral("B2"), nullptr));
    EXPECT_EQ(log.Lines, (Texts{"added B@0", "changed B2@1"}));

    // Ancestry runs up to and including the root, never to the category itself.
    EXPECT_TRUE(b->IsAncestor(C("A")));
    EXPECT_TRUE(b->IsAncestor(cats.Root()));
    EXPECT_FALSE(b->IsAncestor(b));
    EXPECT_FALSE(C("A")->IsAncestor(b));
    EXPECT_FALSE(b->IsAncestor(nullptr));
}

TEST_F(CategoryTreeTest, TheIndexIsOrderedByIdTextAndFoundInEitherCase)
{
    for (int i = 0; i < 40; ++i)
        cats.Root()->AddChild();
    ASSERT_EQ(cats.Count(), 41);
    for (int i = 0; i < cats.Count(); ++i) {
        ITMCategory* c = cats.ByIndex(i);
        if (i > 0) {
            // Strictly ascending, which also shows that no two ids are equal.
            EXPECT_LT(cats.ByIndex(i - 1)->GetIdText(), c->GetIdText());
        }
        EXPECT_EQ(cats.IndexOfId(c), i);
        EXPECT_EQ(cats.FindById(c->GetIdText().toLower()), c);
        EXPECT_EQ(cats.FindById(c->Id()), c);
    }
    // An empty text, a name instead of an id, and a well-formed id that belongs to no category
    // here.
    for (const QString& text : {QString(), QStringLiteral("Root"), TTMBaseItem::IdToText(TTMBaseItem::NewId())})
        EXPECT_EQ(cats.FindById(text), nullptr) << Str(text);
    EXPECT_EQ(cats.IndexOfId(nullptr), -1);
}

TEST_F(CategoryTreeTest, TheIndexOrderIsTheOrderOfTheTextsInEveryGroup)
{
    // Ids that differ in one group each, digits against letters included.
    const QStringList texts{
        QStringLiteral("{A0000000-0000-0000-0000-000000000000}"), QStringLiteral("{90000000-FFFF-0000-0000-000000000000}"),
        QStringLiteral("{90000000-0000-0000-0000-000000000001}"), QStringLiteral("{90000000-0000-0000-0000-000000000100}"),
        QStringLiteral("{90000000-0000-0000-00FF-000000000000}"), QStringLiteral("{90000000-0000-0000-0A00-000000000000}"),
        QStringLiteral("{90000000-0000-0000-0900-000000000000}"), QStringLiteral("{90000000-0000-A000-0000-000000000000}"),
        QStringLiteral("{90000000-0000-0B00-0000-000000000000}"), QStringLiteral("{8FFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
    };
    // Each category gets its place while it already is in the index, so the index has to move an
    // entry whenever its id changes.
    for (const QString& text : texts)
        cats.Root()->AddChild()->SetIdText(text);
    QStringList sorted = texts;
    // The root has a random id of its own and takes part in the order like the others.
    sorted << cats.Root()->GetIdText();
    std::sort(sorted.begin(), sorted.end());
    QStringList indexed;
    for (int i = 0; i < cats.Count(); ++i)
        indexed << cats.ByIndex(i)->GetIdText();
    EXPECT_EQ(indexed, sorted);
}

TEST_F(CategoryTreeTest, ChangingAnIdKeepsTheIndexCurrentAndIdsUnique)
{
    Build("A,B");
    const QString oldA = Id("A");
    const QString wanted = QStringLiteral("{0f0e0d0c-0b0a-0908-0706-050403020100}");
    C("A")->SetIdText(wanted);
    // Given in lower case, kept in upper case, and found below by the text as it was given.
    EXPECT_EQ(Id("A"), wanted.toUpper());
    EXPECT_EQ(cats.FindById(oldA), nullptr);
    EXPECT_EQ(cats.FindById(wanted), C("A"));
    EXPECT_EQ(cats.Count(), 3);

    // A file that gives two categories one id must not hide either of them.
    C("B")->SetIdText(wanted);
    EXPECT_NE(Id("B"), Id("A"));
    EXPECT_EQ(cats.FindById(Id("A")), C("A"));
    EXPECT_EQ(cats.FindById(Id("B")), C("B"));
    EXPECT_EQ(cats.Count(), 3);

    // Deleting a category takes exactly its own id out of the index.
    cats.Root()->DeleteChild(1);
    EXPECT_EQ(cats.Count(), 2);
    EXPECT_EQ(cats.FindById(wanted), C("A"));
}

TEST_F(CategoryTreeTest, DeletingASubtreeCascadesDepthFirstIntoTasksAndTheFilter)
{
    Build("A(B(B1),C),D");
    for (const char* name : {"A", "B", "B1", "C", "D"}) {
        std::string task = name;
        // Each task has the name of its category in lower case, which lets the log tell the two
        // apart.
        std::transform(task.begin(), task.end(), task.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
        AddTask(task, C(name));
        categoryField->AddValue(Id(name), QString::fromLatin1(name));
    }
    const QString idOfD = Id("D");
    log.Lines.clear();
    const int batchesBefore = kernel.OutermostBatches;

    cats.Root()->DeleteChild(0);

    // A category is announced as going before its tasks and children, and as gone after them. So
    // the closing lines come from the inside out: B1, B, later C, and A last.
    EXPECT_EQ(log.Lines, (Texts{"deleting A@0", "task-deleting a",                     //
                                "deleting B@0", "task-deleting b",                     //
                                "deleting B1@0", "task-deleting b1", "deleted @0",     // B1
                                "deleted @0",                                          // B
                                "deleting C@0", "task-deleting c", "deleted @0",       // C, now first
                                "deleted @0"}));                                       // A
    EXPECT_EQ(TaskNames(), "d");
    EXPECT_EQ(categoryField->Values().keys(), QStringList{idOfD});
    EXPECT_EQ(cats.Count(), 2);
    EXPECT_EQ(Shape(), "D");
    // The deletions below A open no further outermost batch, so listeners to batches see one
    // change for the whole subtree.
    EXPECT_EQ(kernel.OutermostBatches, batchesBefore + 1);
    EXPECT_EQ(kernel.Depth, 0);

    log.Lines.clear();
    // Only D is left, at position 0. Positions 1 and -1 are ignored without an announcement.
    cats.Root()->DeleteChild(1);
    cats.Root()->DeleteChild(-1);
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(CategoryTreeTest, DeletingWorksWithoutTaskOrFilterManager)
{
    Build("A(B)");
    AddTask("a", C("A"));
    // Only the kernel's pointers are cleared. The managers themselves live on in the fixture, so
    // their contents can still be checked.
    kernel.Tasks = nullptr;
    kernel.Filters = nullptr;
    cats.Root()->DeleteChild(0);
    EXPECT_EQ(Shape(), "");
    EXPECT_EQ(tasks.Count(), 1);  // nobody asked the task manager
    EXPECT_EQ(categoryField->Values().size(), 0);
}

TEST_F(CategoryTreeTest, ClearEmptiesTheTreeInOneBatch)
{
    Build("A(B),C,D(E(F))");
    AddTask("f", C("F"));
    // Filed under no category, so clearing the tree must leave it alone.
    AddTask("loose", nullptr);
    const int batchesBefore = kernel.OutermostBatches;
    log.Lines.clear();

    cats.Clear();

    EXPECT_EQ(Shape(), "");
    EXPECT_EQ(cats.Count(), 1);
    EXPECT_EQ(cats.ByIndex(0), cats.Root());
    EXPECT_EQ(TaskNames(), "loose");
    EXPECT_EQ(kernel.OutermostBatches, batchesBefore + 1);
    // All six categories go at position 0: A, C and D because each becomes the first child in
    // turn, and B, E and F because they are only children.
    EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), "deleted @0"), 6);
}

TEST(CategoryTreeTable, MovesAmongSiblingsTakeTheLaterChildToTheEarlierPlace)
{
    // Captures by copy, because from and to are gone by the time a row runs. MoveChild takes its
    // two positions in either order: 0 and 2 on A,B,C,D brings C in front of A, just as 2 and 0
    // does, but the log keeps the order given. A position outside the children changes nothing and
    // is not announced.
    auto move = [](int from, int to) { return [=](TreeFixture& t) { t.cats.Root()->MoveChild(from, to); }; };
    RunTable({
        {"first to third", "A,B,C,D", move(0, 2), "C,A,B,D", {"moved Root 0>2"}},
        {"third to first", "A,B,C,D", move(2, 0), "C,A,B,D", {"moved Root 2>0"}},
        {"neighbours swap", "A,B,C,D", move(0, 1), "B,A,C,D", {"moved Root 0>1"}},
        {"beyond the end", "A,B,C,D", move(0, 4), "A,B,C,D", {}},
        {"before the start", "A,B,C,D", move(-1, 0), "A,B,C,D", {}},
        {"first up", "A,B,C,D", [](auto& t) { t.cats.Root()->MoveChildUp(0); }, "A,B,C,D", {}},
        {"last down", "A,B,C,D", [](auto& t) { t.cats.Root()->MoveChildDown(3); }, "A,B,C,D", {}},
        {"up", "A,B,C,D", [](auto& t) { t.C("C")->MoveUp(); }, "A,C,B,D", {"moved Root 2>1"}},
        {"down", "A,B,C,D", [](auto& t) { t.C("C")->MoveDown(); }, "A,B,D,C", {"moved Root 2>3"}},
        {"in a subtree", "A(A1,A2)", [](auto& t) { t.C("A2")->MoveUp(); }, "A(A2,A1)", {"moved A 1>0"}},
        {"the root", "A,B", [](auto& t) { t.cats.Root()->MoveDown(); }, "A,B", {}},
    });
}

TEST(CategoryTreeTable, IndentAndOutdentMoveWholeSubtrees)
{
    // Indenting makes a category the last child of the sibling before it, so a first child can't
    // be indented. Outdenting puts it directly behind its former parent: Q1 lands between Q and R
    // and takes Q11 along. A top-level category stays, since nothing may stand beside the root.
    const char* tree = "P(P1,P2,P3),Q(Q1(Q11),Q2),R";
    RunTable({
        {"indent the third child", tree, [](auto& t) { t.C("P3")->Indent(); }, "P(P1,P2(P3)),Q(Q1(Q11),Q2),R",
         {"moved-in P3"}},
        {"indent onto a sibling with children", tree, [](auto& t) { t.C("Q2")->Indent(); },
         "P(P1,P2,P3),Q(Q1(Q11,Q2)),R", {"moved-in Q2"}},
        {"indent a first child", tree, [](auto& t) { t.C("P1")->Indent(); }, tree, {}},
        {"outdent a top-level category", tree, [](auto& t) { t.C("Q")->Outdent(); }, tree, {}},
        {"outdent the first child of the second top-level", tree, [](auto& t) { t.C("Q1")->Outdent(); },
         "P(P1,P2,P3),Q(Q2),Q1(Q11),R", {"outdented Q1"}},
        {"outdent a grandchild", tree, [](auto& t) { t.C("Q11")->Outdent(); }, "P(P1,P2,P3),Q(Q1,Q11,Q2),R",
         {"outdented Q11"}},
        {"the root", tree,
         [](auto& t) {
             // Neither call has a place to move the root to, so the shape and the log stay as they
             // were.
             t.cats.Root()->Indent();
             t.cats.Root()->Outdent();
         },
         tree, {}},
    });
}

TEST(CategoryTreeTable, MoveIntoNeverMakesACategoryItsOwnDescendant)
{
    auto into = [](std::vector<const char*> names, const char* target) {
        return [=](TreeFixture& t) {
            QStringList ids;
            // "?" stands for a well-formed id that no category has. The others are passed in lower
            // case to show that MoveInto accepts that too.
            for (const char* n : names)
                ids << (std::string(n) == "?" ? TTMBaseItem::IdToText(TTMBaseItem::NewId()) : t.Id(n).toLower());
            // An unknown target is a text that isn't an id at all.
            t.cats.MoveInto(ids, std::string(target) == "?" ? QStringLiteral("{nonsense}") : t.Id(target));
        };
    };
    const char* tree = "A(A1(A11)),B,C";
    // Entries that can't move are skipped and the rest still goes: with A and B into A11, only B
    // moves, because A11 lies below A. The announcement nevertheless names the whole list as it
    // was passed. An unknown target or an empty list is not announced.
    RunTable({
        {"two into a child", tree, into({"B", "C"}, "A1"), "A(A1(A11,B,C))", {"moved-in B,C"}},
        {"into its own descendant", tree, into({"A", "B"}, "A11"), "A(A1(A11(B))),C", {"moved-in A,B"}},
        {"into itself", tree, into({"A1", "C"}, "A1"), "A(A1(A11,C)),B", {"moved-in A1,C"}},
        {"into its parent", tree, into({"A1"}, "A"), tree, {"moved-in A1"}},
        {"the root", tree, into({"Root", "C"}, "B"), "A(A1(A11)),B(C)", {"moved-in Root,C"}},
        {"an unknown category", tree, into({"?", "B"}, "A11"), "A(A1(A11(B))),C", {"moved-in ?,B"}},
        {"an unknown target", tree, into({"B", "C"}, "?"), tree, {}},
        {"nothing listed", tree, into({}, "A"), tree, {}},
    });
}

TEST_F(CategoryTreeTest, SortingChildrenIgnoresLetterCase)
{
    Build("beta,Alpha(z,Y,x),gamma,Delta");
    cats.Root()->SortChildren();
    // Sorting covers direct children only, so the children of Alpha need a call of their own.
    C("Alpha")->SortChildren();
    C("z")->SortChildren();  // no children: nothing to announce
    // With letter case counted, Delta would come before beta and Y before x.
    EXPECT_EQ(Shape(), "Alpha(x,Y,z),beta,Delta,gamma");
    EXPECT_EQ(log.Lines, (Texts{"sorted Root", "sorted Alpha"}));
}

TEST_F(CategoryTreeTest, PathTextNamesTheAncestorsAndKeepsTheEndOfLongPaths)
{
    // The lengths are chosen around a limit of 35 UTF-16 units for the ancestors, with "->" taking
    // two: 16 + 2 + 17 just fits, and 17 + 2 + 18 = 37 is cut.
    const std::string a(20, 'a'), b(20, 'b'), c(20, 'c');
    const std::string p16(16, 'p'), q17(17, 'q'), q18(18, 'q');
    const std::string smile = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    Build("Top(Mid(Leaf))," + a + "(" + b + "(" + c + "(Deep)))," + p16 + "(" + q17 + "(Fits))," + p16 + "x(" +
          q18 + "(Over))," + smile + std::string(22, 's') + "(" + std::string(10, 't') + "(Pair))");

    // A longer path loses its beginning and gets "..." in front. For Deep, 20 units of c and two
    // for the arrow leave room for 13 of the b's. For Pair the path has 2 + 22 + 2 + 10 = 36
    // units, so one would have to go; it is half of the first character, and so both halves are
    // dropped and 34 remain.
    struct Row {
        const char* category;
        std::string expected;
    } rows[] = {
        {"Top", "Top"},
        {"Mid", "Mid    [ Top ]"},
        {"Leaf", "Leaf    [ Top->Mid ]"},
        {"Deep", "Deep    [ ..." + std::string(13, 'b') + "->" + c + " ]"},
        {"Fits", "Fits    [ " + p16 + "->" + q17 + " ]"},  // exactly 35 characters
        {"Over", "Over    [ ..." + p16.substr(2) + "x->" + q18 + " ]"},
        // The cut would fall inside the first character: it goes whole.
        {"Pair", "Pair    [ ..." + std::string(22, 's') + "->" + std::string(10, 't') + " ]"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Str(C(row.category)->PathText()), row.expected) << row.category;
}

TEST_F(CategoryTreeTest, TreeOrderPutsParentsBeforeChildrenAndSiblingsByPosition)
{
    Build("A(A1(A11),A2),B(B1),C");
    EXPECT_EQ(C("A2")->IndexInParent(), 1);
    auto key = [&](const char* name) { return Str(dynamic_cast<TTMCategory*>(C(name))->TreeOrderKey()); };
    // Five digits for each level below the root, counted from 1: A2 is the second child of the
    // first category, hence 00001 and 00002. The fixed width makes a comparison of keys as texts
    // follow the positions.
    EXPECT_EQ(key("A2"), "0000100002");
    EXPECT_EQ(key("B"), "00002");
    EXPECT_EQ(key("A11"), "000010000100001");
    EXPECT_EQ(Str(cats.RootCategory()->TreeOrderKey()), "");

    struct Row {
        const char* a;
        const char* b;
    } before[] = {{"A", "A1"}, {"A1", "A11"}, {"A1", "A2"}, {"A11", "A2"}, {"A2", "B"}, {"A11", "B"}, {"B1", "C"}};
    // Each pair is compared both ways, since a sort needs the opposite sign when its arguments are
    // swapped.
    for (const Row& row : before) {
        EXPECT_LT(cats.CompareTreeOrder(C(row.a), C(row.b)), 0) << row.a << " " << row.b;
        EXPECT_GT(cats.CompareTreeOrder(C(row.b), C(row.a)), 0) << row.b << " " << row.a;
    }
    EXPECT_EQ(cats.CompareTreeOrder(C("A1"), C("A1")), 0);
    // No category (a task filed nowhere) sorts with the root, before every category.
    EXPECT_EQ(cats.CompareTreeOrder(nullptr, cats.Root()), 0);
    EXPECT_LT(cats.CompareTreeOrder(nullptr, C("A")), 0);

    // Sorting by it gives the tree's own depth-first order.
    std::vector<ITMCategory*> all;
    // Collected in the order of the random ids, so the tree order below has to come from the
    // comparison.
    for (int i = 0; i < cats.Count(); ++i)
        all.push_back(cats.ByIndex(i));
    std::sort(all.begin(), all.end(),
              [&](const ITMCategory* x, const ITMCategory* y) { return cats.CompareTreeOrder(x, y) < 0; });
    std::string order;
    for (const ITMCategory* c : all)
        order += Str(c->GetName()) + " ";
    EXPECT_EQ(order, "Root A A1 A11 A2 B B1 C ");
}

TEST_F(CategoryTreeTest, FindOrCreateByNameMatchesExactlyAndCreatesOnce)
{
    // Starts as true, so that the false expected below shows that the call has written to it.
    bool created = true;
    EXPECT_EQ(cats.FindOrCreateByName(QStringLiteral("Root"), &created), cats.Root());
    EXPECT_FALSE(created);

    Build("Home(Work)");
    EXPECT_EQ(cats.FindOrCreateByName(QStringLiteral("Work"), &created), C("Work"));
    EXPECT_FALSE(created);

    // Differs from Work only in letter case and so counts as a new name. It is added below the
    // root even though Work lies deeper.
    ITMCategory* made = cats.FindOrCreateByName(QStringLiteral("work"), &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(cats.FindOrCreateByName(QStringLiteral("work"), &created), made);
    EXPECT_FALSE(created);
    EXPECT_EQ(made->GetParent(), cats.Root());
    EXPECT_EQ(made->GetImageIndex(), 0);
    EXPECT_EQ(Shape(), "Home(Work),work");
    EXPECT_EQ(cats.Count(), 4);
    // Neither finding nor creating a category announces anything; that is left to the caller.
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(CategoryTreeTest, DescendantIdsComeDepthFirstParentsFirst)
{
    Build("A(B(C),D(E)),F");
    // The old entry must be gone afterwards: the list is replaced, not added to, and a category
    // without children empties it.
    QStringList ids{QStringLiteral("left over")};
    cats.CollectDescendantIds(C("A"), &ids);
    EXPECT_EQ(ids, (QStringList{Id("B"), Id("C"), Id("D"), Id("E")}));
    cats.CollectDescendantIds(C("F"), &ids);
    EXPECT_TRUE(ids.isEmpty());
    cats.CollectDescendantIds(cats.Root(), &ids);
    EXPECT_EQ(ids, (QStringList{Id("A"), Id("B"), Id("C"), Id("D"), Id("E"), Id("F")}));
}

TEST_F(CategoryTreeTest, CountTasksCoversTheSubtreeAndRemembersTheNotDone)
{
    Build("A(B(C)),D");
    AddTask("a", C("A"));
    AddTask("b-done", C("B"), true);
    AddTask("c", C("C"));
    AddTask("d", C("D"));
    AddTask("nowhere", nullptr);

    struct Row {
        const char* category;
        int total;
        int notDone;
    } rows[] = {{"A", 3, 2}, {"B", 2, 1}, {"C", 1, 1}, {"D", 1, 1}};
    for (const Row& row : rows) {
        // CountTasks includes done tasks and stores the number of those not done, which the next
        // line reads, so the order of the two lines matters. A has a, b-done and c below it: three
        // in all, two not done.
        EXPECT_EQ(C(row.category)->CountTasks(), row.total) << row.category;
        EXPECT_EQ(C(row.category)->NotDoneCount(), row.notDone) << row.category;
    }
    // Four of the five tasks: one without a category isn't counted even at the root.
    EXPECT_EQ(cats.Root()->CountTasks(), 4);
    EXPECT_EQ(cats.Root()->NotDoneCount(), 3);
}

TEST_F(CategoryTreeTest, RefreshingAllCountsAtOnceAgreesWithCountingEachCategory)
{
    // The seed is fixed, but the library distributions may draw differently elsewhere. That does
    // no harm, since the test compares two ways of counting on the same tree and expects no
    // particular numbers.
    std::mt19937 random(20240515);
    std::vector<ITMCategory*> all{cats.Root()};
    for (int i = 0; i < 200; ++i) {
        // The parent is any category made so far, the root included, which gives a tree of uneven
        // depth.
        ITMCategory* parent = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
        all.push_back(parent->AddChild());
    }
    for (int i = 0; i < 2500; ++i) {
        // The upper bound is included on purpose: the value all.size() stands for a task without a
        // category.
        const size_t pick = std::uniform_int_distribution<size_t>(0, all.size())(random);
        AddTask("t", pick < all.size() ? all[pick] : nullptr, random() % 3 == 0);
    }

    cats.RefreshAllCounts();
    std::vector<std::pair<int, int>> refreshed;
    // All results are copied before the loop below, because CountTasks stores its own results in
    // the same categories.
    for (ITMCategory* c : all)
        refreshed.emplace_back(dynamic_cast<TTMCategory*>(c)->TotalCount(), c->NotDoneCount());

    for (size_t i = 0; i < all.size(); ++i) {
        const int total = all[i]->CountTasks();
        EXPECT_EQ(refreshed[i].first, total) << i;
        EXPECT_EQ(refreshed[i].second, all[i]->NotDoneCount()) << i;
        EXPECT_EQ(dynamic_cast<TTMCategory*>(all[i])->TotalCount(), total) << i;
    }
    EXPECT_GT(refreshed.front().first, 0);
    EXPECT_LT(refreshed.front().first, tasks.Count());  // tasks filed nowhere count nowhere
}

TEST_F(CategoryTreeTest, ACategoryOfAnotherTreeCountsUnderTheNodeOfItsId)
{
    Build("A(B),C");
    TTMCategoryManager other(nullptr);
    ITMCategory* twinOfB = other.Root()->AddChild();
    // Ids are unique within one manager only, so a category in another tree can have the id of B.
    twinOfB->SetIdText(Id("B"));
    ITMCategory* stranger = other.Root()->AddChild();
    AddTask("b", C("B"));
    AddTask("twin", twinOfB, true);
    AddTask("stranger", stranger);

    cats.RefreshAllCounts();
    // The twin's task is done, so B has two tasks with one not done, and both A and the root above
    // it show the same. The id of stranger is unknown in this tree, so its task counts nowhere,
    // not even at the root.
    struct Row {
        const char* category;
        int total;
        int notDone;
    } rows[] = {{"A", 2, 1}, {"B", 2, 1}, {"C", 0, 0}, {"Root", 2, 1}};
    for (const Row& row : rows) {
        const auto* node = dynamic_cast<TTMCategory*>(C(row.category));
        EXPECT_EQ(node->TotalCount(), row.total) << row.category;
        EXPECT_EQ(node->NotDoneCount(), row.notDone) << row.category;
        EXPECT_EQ(C(row.category)->CountTasks(), row.total) << row.category;
    }
}

TEST_F(CategoryTreeTest, ExpandedStatesAreKeptPerView)
{
    Build("A");
    ITMCategory* a = C("A");
    // A view without a stored state reads as collapsed.
    EXPECT_FALSE(a->GetExpanded(0));
    a->SetExpanded(1, true);
    EXPECT_FALSE(a->GetExpanded(0));
    EXPECT_TRUE(a->GetExpanded(1));
    a->SetExpanded(1, false);
    EXPECT_FALSE(a->GetExpanded(1));
    auto* stored = dynamic_cast<TTMCategory*>(a);
    // Collapsing view 1 keeps its entry as false, and reading view 0 has not added one.
    EXPECT_EQ(stored->ExpandedStates().size(), 1);
    // Replaces all stored states, so view 1 has no entry any more.
    stored->SetExpandedStates({{0, true}, {7, true}});
    EXPECT_TRUE(a->GetExpanded(0));
    EXPECT_FALSE(a->GetExpanded(1));
    EXPECT_TRUE(a->GetExpanded(7));
}

TEST_F(CategoryTreeTest, AListenerHearsEachNewsOnceAndNothingAfterLeaving)
{
    Build("A");
    // The fixture has added this listener already. Adding it again must not double the news, and
    // the single removal below must be enough.
    cats.AddListener(&log);
    cats.NotifyChanged(C("A"));
    EXPECT_EQ(log.Lines, (Texts{"changed A@0"}));
    cats.RemoveListener(&log);
    cats.NotifyChanged(C("A"));
    C("A")->AddChild();
    C("A")->SortChildren();
    EXPECT_EQ(log.Lines.size(), 1u);
}

TEST(CategoryTreeDepth, AVeryDeepTreeIsWalkedDeletedAndFreedWithoutRecursion)
{
    FakeKernel kernel;
    TTMTaskManager tasks(&kernel);
    kernel.Tasks = &tasks;
    // Deep enough that one nested call for each level would be likely to overflow an ordinary
    // stack.
    constexpr int Depth = 100000;
    // Held by pointer so that the test decides when the manager is destroyed and can see that step
    // succeed.
    auto cats = std::make_unique<TTMCategoryManager>(&kernel);
    kernel.Categories = cats.get();

    auto grow = [&] {
        ITMCategory* c = cats->Root();
        for (int i = 0; i < Depth; ++i)
            c = c->AddChild();
        return c;
    };
    ITMCategory* deepest = grow();
    EXPECT_EQ(deepest->Level(), Depth);
    QStringList ids;
    cats->CollectDescendantIds(cats->Root(), &ids);
    EXPECT_EQ(ids.size(), Depth);
    // The first child is an ancestor of the deepest category and so comes before it, although the
    // two are almost the whole depth apart.
    EXPECT_LT(cats->CompareTreeOrder(cats->Root()->Child(0), deepest), 0);
    cats->RefreshAllCounts();

    cats->Clear();
    EXPECT_EQ(cats->Count(), 1);

    // Clear has freed the first chain, so a second one is needed to try the destructor on a deep
    // tree. The pointer to the old deepest category is invalid from Clear on.
    grow();
    cats.reset();  // frees the whole chain
    // The kernel and the task manager outlive the category manager here and must not be left with
    // a pointer to it.
    kernel.Categories = nullptr;
}
