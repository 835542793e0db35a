// The tree list's model: its nodes kept by id and ordered by a hidden column,
// images, styles and sums, and what it accepts from drags — all through the
// model's own interface, with Qt's model tester watching every change.
#include "support/ModelTesterComplaints.h"
#include "views/grid/GridMime.h"
#include "views/grid/TreeListModel.h"
#include "views/grid/TreeNodeMime.h"
#include "views/grid/TreeTestSupport.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tree_test;

namespace {

// One flat colour lets a test recognise the icon by a single pixel. The size equals the one the
// image test asks for, so no scaling is involved.
QIcon Swatch(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

}  // namespace

// The steps build on each other in one model, so each outline is the state the next step starts
// from. A step that is changed or moved alters the expectations of those after it.
TEST(TreeListModel, PassesTheModelTesterThroughEveryKindOfChange)
{
    struct Step {
        const char* what;
        std::function<void(TreeListModel&)> run;
        // Siblings are separated by commas and the children of a node stand in brackets after it.
        const char* outline;
    };
    // Equal sort values keep their order: Roses joins the top level behind Home and stays behind
    // it when the order is reversed, while Hobby with -1 goes last. In the move within the parent,
    // index 3 counts without the moved node: Front is taken out, leaving Home, Roses, Hobby,
    // First, and goes in before First.
    const Step steps[] = {
        {"add under a leaf", [](TreeListModel& m) { Add(m, QStringLiteral("Hobby"), QStringLiteral("Chess"), 0); },
         "Home(Kitchen,Garden(Roses)),Work,Hobby(Chess)"},
        {"sort value moves a node up", [](TreeListModel& m) { m.setValue(QStringLiteral("Hobby"), Order, -1); },
         "Hobby(Chess),Home(Kitchen,Garden(Roses)),Work"},
        {"sort value moves a node down", [](TreeListModel& m) { m.setValue(QStringLiteral("Kitchen"), Order, 5); },
         "Hobby(Chess),Home(Garden(Roses),Kitchen),Work"},
        {"move to another parent", [](TreeListModel& m) { m.moveNode(QStringLiteral("Garden"), QStringLiteral("Work")); },
         "Hobby(Chess),Home(Kitchen),Work(Garden(Roses))"},
        {"move to the top level, after its equal", [](TreeListModel& m) { m.moveNode(QStringLiteral("Roses"), {}); },
         "Hobby(Chess),Home(Kitchen),Roses,Work(Garden)"},
        {"remove a subtree", [](TreeListModel& m) { m.removeNode(QStringLiteral("Work")); },
         "Hobby(Chess),Home(Kitchen),Roses"},
        {"descending order", [](TreeListModel& m) { m.setSortColumn(Order, Qt::DescendingOrder); },
         "Home(Kitchen),Roses,Hobby(Chess)"},
        {"no sort column: insertion order from now on",
         [](TreeListModel& m) {
             // Switching the sort column off leaves the nodes as they are. From here on the value
             // 9 has no influence: First goes to the end because no index is given, and Front to
             // the start because of index 0.
             m.setSortColumn(-1);
             Add(m, {}, QStringLiteral("First"), 9);
             m.addNode({}, QStringLiteral("Front"), {QStringLiteral("Front"), 0}, 0);
         },
         "Front,Home(Kitchen),Roses,Hobby(Chess),First"},
        {"move within the parent", [](TreeListModel& m) { m.moveNode(QStringLiteral("Front"), {}, 3); },
         "Home(Kitchen),Roses,Hobby(Chess),Front,First"},
        {"refill", [](TreeListModel& m) {
             // Nothing of the old tree survives the refill. Inside it a parent still has to be
             // added before its child.
             m.beginRefill();
             Add(m, {}, QStringLiteral("Only"), 0);
             Add(m, QStringLiteral("Only"), QStringLiteral("Child"), 0);
             m.endRefill();
         },
         "Only(Child)"},
        {"clear", [](TreeListModel& m) { m.clear(); }, ""},
    };
    // Set up before the tester, so that its warnings are collected from the first one on.
    TesterComplaints complaints;
    TreeListModel model;
    FillSample(model);
    // In Warning mode the tester writes a message and lets the test go on, so a complaint can be
    // matched to its step. It is declared after the model and is therefore destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(model);
        EXPECT_EQ(Outline(model).toStdString(), step.outline);
        // Taken after each step, while the trace still names the step that caused the complaint.
        EXPECT_EQ(TesterComplaints::Take(), QStringList());
    }
}

TEST(TreeListModel, ChildrenFollowTheHiddenSortColumnWithNullsLastAndTiesInInsertionOrder)
{
    struct Case {
        const char* what;
        // An invalid QVariant stands for a node without a sort value.
        QVariantList keys;  // of nodes a, b, c, d added in that order
        Qt::SortOrder order;
        const char* outline;
    };
    // In the first case a has 3, b has 1, c has 2 and d has 0, which gives d, b, c, a. For the
    // nulls, reversing the direction swaps b and d, but a and c stay at the end and in the order
    // they were added.
    const Case cases[] = {
        {"ascending", {3, 1, 2, 0}, Qt::AscendingOrder, "d,b,c,a"},
        {"descending", {3, 1, 2, 0}, Qt::DescendingOrder, "a,c,b,d"},
        {"ties keep insertion order", {1, 0, 1, 0}, Qt::AscendingOrder, "b,d,a,c"},
        {"nulls last ascending", {QVariant(), 2, QVariant(), 1}, Qt::AscendingOrder, "d,b,a,c"},
        {"nulls last descending", {QVariant(), 2, QVariant(), 1}, Qt::DescendingOrder, "b,d,a,c"},
        {"texts", {QStringLiteral("pear"), QStringLiteral("apple"), QStringLiteral("fig"), QStringLiteral("date")},
         Qt::AscendingOrder, "b,d,c,a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeListModel model;
        model.setColumns(Columns());
        // With the sort column set first, each new node has to be put in its place among those
        // already there.
        model.setSortColumn(Order, c.order);
        const QStringList ids{"a", "b", "c", "d"};
        for (int i = 0; i < ids.size(); ++i)
            ASSERT_TRUE(model.addNode({}, ids[i], {ids[i], c.keys[i]}));
        EXPECT_EQ(Outline(model).toStdString(), c.outline);
        // The same order comes from sorting nodes that were added unsorted.
        TreeListModel later;
        // The second way to the same order: four nodes in insertion order, then one sort of them
        // all. Both ways must treat ties and nulls alike.
        later.setColumns(Columns());
        for (int i = 0; i < ids.size(); ++i)
            later.addNode({}, ids[i], {ids[i], c.keys[i]});
        later.setSortColumn(Order, c.order);
        EXPECT_EQ(Outline(later).toStdString(), c.outline);
    }
}

TEST(TreeListModel, KeepsIdsUniqueAndRefusesImpossibleChanges)
{
    TreeListModel model;
    FillSample(model);
    // The root has an id but no place in the outline. It is set so that the checks below can show
    // its id is taken and can't be removed.
    ASSERT_TRUE(model.setRoot(QStringLiteral("root"), {QStringLiteral("root")}));
    EXPECT_FALSE(Add(model, {}, QStringLiteral("Roses"), 0)) << "a taken id";
    EXPECT_FALSE(Add(model, {}, QStringLiteral("root"), 0)) << "the root's id";
    EXPECT_FALSE(Add(model, QStringLiteral("Nowhere"), QStringLiteral("New"), 0)) << "an unknown parent";
    EXPECT_FALSE(Add(model, {}, QString(), 0)) << "no id";
    // Roses lies in Garden and Garden in Home, so this move would make a ring that no longer hangs
    // on the root.
    EXPECT_FALSE(model.moveNode(QStringLiteral("Home"), QStringLiteral("Roses"))) << "into its own descendant";
    EXPECT_FALSE(model.moveNode(QStringLiteral("Home"), QStringLiteral("Home"))) << "into itself";
    EXPECT_FALSE(model.removeNode(QStringLiteral("root"))) << "the root";
    // The sample is unchanged, so none of the refused calls did part of its work before giving up.
    EXPECT_EQ(Outline(model), QStringLiteral("Home(Kitchen,Garden(Roses)),Work,Hobby"));

    // The root is a parent by its id; removing a subtree frees all its ids.
    EXPECT_TRUE(Add(model, QStringLiteral("root"), QStringLiteral("Top"), 5));
    EXPECT_TRUE(model.removeNode(QStringLiteral("Home")));
    EXPECT_EQ(model.node(QStringLiteral("Roses")), nullptr);
    // Six nodes and Top make seven. Removing Home takes Kitchen, Garden and Roses with it, which
    // leaves Work, Hobby and Top; the root is not counted.
    EXPECT_EQ(model.nodeCount(), 3u);
    // The id was freed along with the subtree, even though Roses lay two levels below the node
    // that was removed.
    EXPECT_TRUE(Add(model, QStringLiteral("Work"), QStringLiteral("Roses"), 0));
    EXPECT_EQ(Outline(model), QStringLiteral("Work(Roses),Hobby,Top"));
}

TEST(TreeListModel, SumsAColumnOverTheTopLevelOrOverEveryNode)
{
    TreeListModel model;
    FillSample(model);
    model.setValue(QStringLiteral("Hobby"), Total, QStringLiteral("n/a"));  // not a number: adds nothing
    // At the top level Home has 4 open and Work 2, while Hobby has no value and adds nothing. The
    // sum over all nodes is larger by the 4 from the nodes below Home, so the values of a parent
    // do not include those of its children.
    EXPECT_EQ(model.sum(Open, TreeSumScope::TopLevel), 6);
    EXPECT_EQ(model.sum(Total, TreeSumScope::TopLevel), 11);
    EXPECT_EQ(model.sum(Open, TreeSumScope::AllNodes), 10);
    EXPECT_EQ(model.sum(Total, TreeSumScope::AllNodes), 17);
    // Work goes from 2 to 2.5 and the sum from 6 to 6.5, which shows that fractions are kept.
    model.setValue(QStringLiteral("Work"), Open, 2.5);
    EXPECT_EQ(model.sum(Open, TreeSumScope::TopLevel), 6.5);
}

TEST(TreeListModel, ShowsNodeImagesAStateImageForParentsAndTheNodeStyle)
{
    TreeListModel model;
    FillSample(model);
    const QIcon closed = Swatch(Qt::red);
    const QIcon open = Swatch(Qt::green);
    // Nodes refer to these by position: 0 is blue and 1 is yellow.
    model.setImages({Swatch(Qt::blue), Swatch(Qt::yellow)});
    model.setStateImages(closed, open);
    model.setImage(QStringLiteral("Home"), 1);
    model.setImage(QStringLiteral("Work"), 7);  // outside the list: no image

    // Reads the top left pixel of the icon a role returns, which is enough to tell the
    // one-coloured swatches apart.
    const auto icon = [&model](const QString& id, int role) {
        return model.data(model.indexOf(id), role).value<QIcon>().pixmap(16).toImage().pixel(0, 0);
    };
    EXPECT_EQ(icon(QStringLiteral("Home"), Qt::DecorationRole), QColor(Qt::yellow).rgb());
    EXPECT_FALSE(model.data(model.indexOf(QStringLiteral("Work")), Qt::DecorationRole).isValid());
    EXPECT_EQ(icon(QStringLiteral("Home"), TreeListModel::StateImageRole), QColor(Qt::red).rgb());

    // Watching starts after the images are set, so just the change made by expanding is counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setExpanded(QStringLiteral("Home"), true);
    ASSERT_EQ(changed.size(), 1);
    // The first argument of the signal is the top left index. The state image depends on whether
    // the node is expanded, so the view must be told to repaint that node.
    EXPECT_EQ(changed[0][0].toModelIndex(), model.indexOf(QStringLiteral("Home")));
    EXPECT_EQ(icon(QStringLiteral("Home"), TreeListModel::StateImageRole), QColor(Qt::green).rgb());

    // A leaf has an empty state image (its text lines up with its siblings'); its first child changes that.
    const QVariant leaf = model.data(model.indexOf(QStringLiteral("Hobby")), TreeListModel::StateImageRole);
    // A valid variant with a null icon differs from no value at all: a view can then keep the
    // space free for the image.
    ASSERT_TRUE(leaf.isValid());
    EXPECT_TRUE(leaf.value<QIcon>().isNull());
    changed.clear();
    Add(model, QStringLiteral("Hobby"), QStringLiteral("Chess"), 0);
    // Adding the child makes Hobby a parent, so its state image turns from empty to closed. The
    // row insertion alone doesn't tell the view to repaint Hobby, hence one dataChanged for it.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.indexOf(QStringLiteral("Hobby")));
    EXPECT_EQ(icon(QStringLiteral("Hobby"), TreeListModel::StateImageRole), QColor(Qt::red).rgb());

    model.setStyle(QStringLiteral("Work"), {true, QColor(Qt::darkRed), QColor()});
    // Another column than the first, to show that the style covers the node's whole row.
    const QModelIndex work = model.indexOf(QStringLiteral("Work"), Total);
    EXPECT_TRUE(model.data(work, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model.data(work, Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkRed));
    // The style was given an invalid colour for the background. That comes out as no value, so the
    // view keeps its own background.
    EXPECT_FALSE(model.data(work, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.data(model.indexOf(QStringLiteral("Home")), Qt::FontRole).isValid());
}

TEST(TreeListModel, ShowsCellsThroughTheDisplayHook)
{
    TreeListModel model;
    FillSample(model);
    EXPECT_FALSE(model.data(model.indexOf(QStringLiteral("Hobby"), Open)).isValid()) << "a null value shows empty";
    // The hook is asked for every column, so it has to hand back the stored value for those it
    // leaves alone. Without that the Total checked below would not come out as 5.
    model.setDisplayTextHook([](const TreeNode& node, int column) -> QVariant {
        return column == Name ? node.id.toUpper() : node.value(column);
    });
    EXPECT_EQ(model.data(model.indexOf(QStringLiteral("Work"))).toString(), QStringLiteral("WORK"));
    EXPECT_EQ(model.data(model.indexOf(QStringLiteral("Work"), Total)).toInt(), 5);
}

namespace {

// Makes the data a drag of grid records carries, without needing a grid. An empty list still sets
// the format, which the case without ids relies on.
std::unique_ptr<QMimeData> RecordDrag(const QStringList& ids)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(GridMime::RecordIdsType, GridMime::EncodeRecordIds(ids));
    return data;
}

// A drop at (row, parent) in the terms of QAbstractItemView: row -1 is onto the parent.
struct DropAt {
    // Empty stands for the top level.
    QString parent;
    int row;
};

}  // namespace

TEST(TreeListModel, ReportsNodeMovesAndRefusesThoseOntoTheirOwnSubtree)
{
    struct Case {
        const char* what;
        QStringList dragged;
        DropAt at;
        bool accepted;
        QStringList moved;
        // The signal describes the place by a neighbouring node and a side, not by a row. Refused
        // cases leave this and the list of moved ids empty.
        QString target;
        TreeDropPosition position;
    };
    using P = TreeDropPosition;
    // Row 1 of the top level is where Work stands, so the drop is before Work. Home has two
    // children, so row 2 is past the end and becomes after Garden. Row 0 of the childless Roses
    // has no neighbour to name and becomes onto Roses. When Garden and its child Roses are dragged
    // together, Roses moves along inside Garden and is not reported.
    const Case cases[] = {
        {"onto a node", {"Kitchen"}, {"Work", -1}, true, {"Kitchen"}, "Work", P::Onto},
        {"before a top-level node", {"Roses"}, {{}, 1}, true, {"Roses"}, "Work", P::Before},
        {"after the last child", {"Work"}, {"Home", 2}, true, {"Work"}, "Garden", P::After},
        {"onto a leaf's empty list", {"Work"}, {"Roses", 0}, true, {"Work"}, "Roses", P::Onto},
        {"a parent and its child move as the parent", {"Garden", "Roses"}, {"Work", -1}, true, {"Garden"}, "Work", P::Onto},
        {"onto itself", {"Home"}, {"Home", -1}, false, {}, {}, P::Onto},
        {"onto its own descendant", {"Home"}, {"Roses", -1}, false, {}, {}, P::Onto},
        {"between its own children", {"Home"}, {"Home", 1}, false, {}, {}, P::Onto},
        {"onto the empty area of the view", {"Roses"}, {{}, -1}, false, {}, {}, P::Onto},
        {"an unknown id", {"Gone"}, {"Work", -1}, false, {}, {}, P::Onto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeListModel model;
        FillSample(model);
        QModelIndexList dragged;
        // Two cells for each node, as in a drag of a whole row. The id must nevertheless be
        // reported once.
        for (const QString& id : c.dragged)
            dragged << model.indexOf(id, Name) << model.indexOf(id, Total);
        // Ids the model does not know cannot be picked from it; build their drag by hand.
        std::unique_ptr<QMimeData> data(model.mimeData(dragged));
        // No data comes back when none of the indexes is valid, which happens here for the unknown
        // id.
        if (!data) {
            const QMimeData* real = model.mimeData({model.indexOf(QStringLiteral("Work"))});
            // The token identifies the model a drag came from. Borrowing it from a real drag makes
            // the model accept the origin, so the refusal can be put down to the unknown id.
            const QString token = TreeNodeMime::Decode(real->data(TreeNodeMime::NodeIdsType)).sourceToken;
            delete real;
            data = std::make_unique<QMimeData>();
            data->setData(TreeNodeMime::NodeIdsType, TreeNodeMime::Encode({token, c.dragged}));
        }
        QSignalSpy moves(&model, &TreeListModel::nodesMoveRequested);
        const QModelIndex parent = model.indexOf(c.at.parent);
        // The view asks the first function while the pointer moves and calls the second at the
        // drop. The two must agree, or a place shown as allowed would refuse the nodes.
        EXPECT_EQ(model.canDropMimeData(data.get(), Qt::MoveAction, c.at.row, 0, parent), c.accepted);
        EXPECT_EQ(model.dropMimeData(data.get(), Qt::MoveAction, c.at.row, 0, parent), c.accepted);
        if (!c.accepted) {
            // A refused drop must not send the signal, because its receiver would carry out the
            // move.
            EXPECT_EQ(moves.size(), 0);
            continue;
        }
        ASSERT_EQ(moves.size(), 1);
        EXPECT_EQ(moves[0][0].toStringList(), c.moved);
        EXPECT_EQ(moves[0][1].toString(), c.target);
        EXPECT_EQ(moves[0][2].value<TreeDropPosition>(), c.position);
        // The model only reports: the caller moves the nodes.
        EXPECT_EQ(Outline(model), QStringLiteral("Home(Kitchen,Garden(Roses)),Work,Hobby"));
    }
}

TEST(TreeListModel, TakesNoMoveFromAnotherTreeNorWhileNodeDragIsOff)
{
    TreeListModel mine;
    TreeListModel other;
    FillSample(mine);
    FillSample(other);  // the same ids: only the token tells them apart
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.indexOf(QStringLiteral("Roses"))}));
    EXPECT_FALSE(mine.canDropMimeData(foreign.get(), Qt::MoveAction, -1, 0, mine.indexOf(QStringLiteral("Work"))));

    // The same node dropped at the same place, but from this tree, is accepted. So the refusal
    // above was due to the origin and not to the place.
    std::unique_ptr<QMimeData> own(mine.mimeData({mine.indexOf(QStringLiteral("Roses"))}));
    EXPECT_TRUE(mine.canDropMimeData(own.get(), Qt::MoveAction, -1, 0, mine.indexOf(QStringLiteral("Work"))));
    mine.setNodeDragEnabled(false);
    EXPECT_FALSE(mine.flags(mine.indexOf(QStringLiteral("Roses"))).testFlag(Qt::ItemIsDragEnabled));
    // The data was made while dragging was still on. Switching it off therefore also has to refuse
    // a drag that is already under way.
    EXPECT_FALSE(mine.canDropMimeData(own.get(), Qt::MoveAction, -1, 0, mine.indexOf(QStringLiteral("Work"))));
}

TEST(TreeListModel, TakesRecordIdsFromTheGridOntoANodeOnly)
{
    struct Case {
        const char* what;
        QStringList records;
        DropAt at;
        Qt::DropAction action;
        bool accepted;
    };
    // Records are given to a node, so the drop needs row -1 and a node as the parent. A place
    // between nodes names no receiver, and neither does the empty area. Move and copy are both
    // taken, a link is not.
    const Case cases[] = {
        {"three records onto a node", {"r1", "r2", "r3"}, {"Garden", -1}, Qt::MoveAction, true},
        {"copied onto a top-level node", {"r1"}, {"Work", -1}, Qt::CopyAction, true},
        {"between two nodes", {"r1"}, {{}, 1}, Qt::MoveAction, false},
        {"onto the empty area", {"r1"}, {{}, -1}, Qt::MoveAction, false},
        {"no ids", {}, {"Work", -1}, Qt::MoveAction, false},
        {"a link action", {"r1"}, {"Work", -1}, Qt::LinkAction, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeListModel model;
        FillSample(model);
        QSignalSpy drops(&model, &TreeListModel::recordsDropped);
        const std::unique_ptr<QMimeData> data = RecordDrag(c.records);
        EXPECT_EQ(model.dropMimeData(data.get(), c.action, c.at.row, 0, model.indexOf(c.at.parent)), c.accepted);
        // One signal for a whole drop, even with three records. The assertion also guards the
        // access to the first signal below.
        ASSERT_EQ(drops.size(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(drops[0][0].toStringList(), c.records);
            EXPECT_EQ(drops[0][1].toString(), c.at.parent);
        }
    }
    TreeListModel off;
    FillSample(off);
    off.setRecordDropsEnabled(false);
    const std::unique_ptr<QMimeData> data = RecordDrag({QStringLiteral("r1")});
    EXPECT_FALSE(off.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, off.indexOf(QStringLiteral("Work"))));
    // The format stays in the list although record drops are off, so the refusal comes from
    // canDropMimeData and not from a missing type.
    EXPECT_TRUE(off.mimeTypes().contains(GridMime::RecordIdsType));
}
