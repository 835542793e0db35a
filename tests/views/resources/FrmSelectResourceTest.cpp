// The resource picker: its rows, a click on a check box telling the editor at
// once, and columns the user cannot sort or move.
#include "views/resources/FrmSelectResource.h"
#include "views/resources/ResourceCheckModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>

TEST(FrmSelectResource, ClickOnACheckBoxTellsAtOnce)
{
    TFrmSelectResource form;
    TResourceCheckModel* model = form.Model();
    // Checks the model's signals and indexes at every change and aborts on a violation. It is
    // attached before SetRows(), so the loading of the rows is checked as well.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Ann starts unchecked and Bo checked: the first is for the click that changes something, the
    // second for the call that changes nothing.
    model->SetRows({
        {QStringLiteral("{A}"), QStringLiteral("Ann"), QStringLiteral("ann@example.org"), QStringLiteral("Clerk"), false},
        {QStringLiteral("{B}"), QStringLiteral("Bo"), QStringLiteral("bo@example.org"), QString(), true},
    });
    form.resize(400, 200);
    form.show();
    QTableView* grid = form.Grid();
    EXPECT_EQ(form.MainPanel()->objectName(), QStringLiteral("pMain"));
    EXPECT_EQ(model->headerData(TResourceCheckModel::JobTitleColumn, Qt::Horizontal).toString(),
        QStringLiteral("Job Tiltle"));
    EXPECT_EQ(model->index(1, TResourceCheckModel::EMailColumn).data().toString(), QStringLiteral("bo@example.org"));

    // Created after the rows are loaded, so only later changes are counted.
    QSignalSpy checks(model, &TResourceCheckModel::CheckChanged);
    const QModelIndex annCheck = model->index(0, TResourceCheckModel::CheckColumn);
    const QRect cell = grid->visualRect(annCheck);
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // grid. A single click must be enough to switch the box.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_EQ(checks.count(), 1);
    // The signal carries the row and the new state, here 0 and true.
    EXPECT_EQ(checks.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(checks.at(0).at(1).toBool());
    EXPECT_TRUE(model->Rows().at(0).Checked);

    model->SetChecked(1, true);
    EXPECT_EQ(checks.count(), 1) << "no change, nothing said";
    EXPECT_FALSE(model->flags(model->index(0, TResourceCheckModel::NameColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(0, TResourceCheckModel::NameColumn), QStringLiteral("X")));

    QHeaderView* header = grid->horizontalHeader();
    EXPECT_FALSE(grid->isSortingEnabled());
    EXPECT_FALSE(header->sectionsMovable());
    EXPECT_FALSE(grid->showGrid());
    // The indicator's width depends on the style. With one of 13 pixels the column needs at least
    // 15, with one of 20 it needs 20.
    const int indicator = grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid);
    EXPECT_GE(header->sectionSize(TResourceCheckModel::CheckColumn), std::max(15, indicator))
        << "the check box is never cut";
}
