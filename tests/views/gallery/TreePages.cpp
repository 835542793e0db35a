// Gallery pages of the tree list and the property grid: a category-like tree of
// a few hundred nodes with images, state images, styles and footer sums, and a
// filter-like property grid with each kind of editor, one drop-down page shown.
#include "views/gallery/GalleryPages.h"
#include "views/grid/PopupEdit.h"
#include "views/grid/PopupEditFrame.h"
#include "views/grid/PopupEditPage.h"
#include "views/grid/PropertyGrid.h"
#include "views/grid/TreeList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

// A tree, a property grid and a single open drop-down are built here from made-up data. The tree's
// model is filled between beginRefill() and endRefill(), with the enumerators below as column
// numbers, so their order has to match setColumns() and the values given to addNode(). In the
// property grid, each drop-down page holds a reference to a field of the FilterData in Data():
// loadControls() brings the field to the controls, saveControls() writes it back, and the row's
// lambda reads it as text. The open editor works on the same status list as the grid's status row.
enum Column { Name, Order, Open, Total };

// MakeTree() loops over these arrays with the literal bounds 12, 5 and 5, so a shorter array needs
// a smaller bound there.
const char* const Areas[] = {"Home", "Work", "Garden", "Car", "Health", "Finance", "Travel", "Books",
                             "Music", "Friends", "Projects", "Errands"};
const char* const Parts[] = {"Planning", "Shopping", "Repairs", "Calls", "Paperwork"};
const char* const Details[] = {"Urgent", "This week", "Later", "Waiting", "Ideas"};

// A small round swatch per category colour, drawn at the screen's pixel ratio.
QIcon Swatch(const QColor& colour)
{
    const qreal ratio = qApp->devicePixelRatio();
    const int side = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    // The size is in device pixels: a side of 16 at ratio 2 makes a 32 x 32 pixmap. Setting the
    // ratio before the painter starts lets the drawing below keep to logical units.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and the corners outside the swatch are not painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    // The half pixels put the one pixel wide outline on whole pixels: with a side of 16 it runs
    // from 2.5 to 13.5 and covers pixels 2 and 13 at ratio 1.
    painter.drawRoundedRect(QRectF(2.5, 2.5, side - 5, side - 5), 3, 3);
    return QIcon(pixmap);
}

QWidget* MakeTree()
{
    auto* tree = new TreeList;
    tree->setWindowTitle(QStringLiteral("Categories"));
    tree->setColumns({
        {QStringLiteral("CategoryTreeColumn_Name"), QObject::tr("Category")},
        {QStringLiteral("CategoryTreeColumn_Follow"), QString(), Qt::AlignLeft | Qt::AlignVCenter, false},
        {QStringLiteral("CategoryTreeColumn_UnDoneCount"), QObject::tr("UnDone"), Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("CategoryTreeColumn_ItemCount"), QObject::tr("Total"), Qt::AlignRight | Qt::AlignVCenter},
    });
    TreeListModel& model = *tree->model();
    // Sorting goes by the caption-less second column, so siblings follow the order number given to
    // add() and not their names.
    model.setSortColumn(Order);
    QList<QIcon> images;
    for (const QColor& c : {QColor(0x3b, 0x82, 0xc4), QColor(0x4c, 0xa2, 0x4c), QColor(0xd9, 0x8b, 0x2b),
                            QColor(0xb8, 0x4c, 0xa8), QColor(0xc8, 0x3e, 0x3e)})
        images.push_back(Swatch(c));
    model.setImages(images);
    const QStyle* style = QApplication::style();
    model.setStateImages(style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_DirOpenIcon));
    // An empty QVariant leaves the cell blank, while the node keeps its 0 for reading and summing.
    // The name and order columns pass through unchanged.
    model.setDisplayTextHook([](const TreeNode& node, int column) -> QVariant {
        const QVariant value = node.value(column);
        // Counts show empty, not 0.
        return (column == Open || column == Total) && value.toInt() == 0 ? QVariant() : value;
    });

    model.beginRefill();
    int serial = 0;
    // Ids count up in the order of the calls, parent before child: Home is "1", Planning "2", its
    // details "3" to "7" and Shopping "8". The ids used further down depend on this. An area takes
    // 1 + 5 * 6 = 31 ids, so the tree has 372 nodes.
    const auto add = [&](const QString& parent, const QString& name, int order, int open, int total) {
        const QString id = QString::number(++serial);
        model.addNode(parent, id, {name, order, open, total});
        // The remainder must stay below the number of swatches set above, which is 5.
        model.setImage(id, serial % 5);
        return id;
    };
    // Parents count their subtree, like a category counts its subcategories' tasks.
    for (int a = 0; a < 12; ++a) {
        // An empty parent id makes a top-level node. Its counts start at 0 because its children
        // are not known yet.
        const QString area = add({}, QString::fromLatin1(Areas[a]), a, 0, 0);
        int areaOpen = 0, areaTotal = 0;
        for (int p = 0; p < 5; ++p) {
            // The order runs against the insertion: Planning gets 4 and Paperwork 0, so the page
            // shows whether sorting takes place.
            const QString part = add(area, QString::fromLatin1(Parts[p]), 4 - p, 0, 0);
            int partOpen = 0, partTotal = 0;
            for (int d = 0; d < 5; ++d) {
                // Spreads counts from 0 to 8 without chance: a = 0, p = 1, d = 1 gives 8 in total
                // and 4 open, while all zeros gives 0 and so a blank cell.
                const int total = (a * 7 + p * 3 + d * 5) % 9;
                const int open = total / 2;
                add(part, QString::fromLatin1(Details[d]), d, open, total);
                partOpen += open;
                partTotal += total;
            }
            // The part's sums are complete only after its five details, and the area's only after
            // its five parts.
            model.setValue(part, Open, partOpen);
            model.setValue(part, Total, partTotal);
            areaOpen += partOpen;
            areaTotal += partTotal;
        }
        model.setValue(area, Open, areaOpen);
        model.setValue(area, Total, areaTotal);
    }
    model.endRefill();
    // A filtered category stands out in the palette's own link colour.
    model.setStyle(QStringLiteral("2"), {true, tree->palette().color(QPalette::Link), QColor()});
    tree->footer()->setSum(Open, {});
    tree->footer()->setSum(Total, {});
    tree->setExpanded(QStringLiteral("1"), true);
    tree->setExpanded(QStringLiteral("2"), true);
    // Id "4" is "This week" under Planning; both nodes above it have just been opened, so the
    // focused row can be seen.
    tree->focusNode(QStringLiteral("4"));
    // Follows the focus call, so that any scrolling done by it does not decide what the page
    // shows.
    tree->view()->scrollToTop();
    QHeaderView* header = tree->view()->header();
    // Otherwise the Total column would take the spare width too, which is meant for the name
    // column.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Name, QHeaderView::Stretch);
    header->setSectionResizeMode(Open, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(Total, QHeaderView::ResizeToContents);
    tree->resize(360, 420);
    return tree;
}

// A date condition like the filter panel's: none, relative, one date or a range.
class DatePage : public PopupEditPage {
public:
    // The page keeps a reference to the caller's string, not a copy, so the string has to outlive
    // the page.
    explicit DatePage(QString& summary) : summary_(summary)
    {
        setAccessibleName(tr("Date condition"));
        auto* grid = new QGridLayout(this);
        const QString captions[] = {tr("None"), tr("Relative"), tr("Date"), tr("Range")};
        for (int i = 0; i < 4; ++i) {
            auto* radio = new QRadioButton(captions[i], this);
            // The index serves as button id, grid row and mode number. saveControls() and
            // enableBoxes() test for these numbers, so a new caption in the middle would shift
            // their meaning.
            modes_.addButton(radio, i);
            grid->addWidget(radio, i, 0);
        }
        relative_ = new QComboBox(this);
        relative_->addItems({tr("Today"), tr("Tomorrow"), tr("This Week"), tr("Next Week"), tr("This Month")});
        relative_->setAccessibleName(tr("Relative range"));
        grid->addWidget(relative_, 1, 1, 1, 3);
        op_ = new QComboBox(this);
        op_->addItems({tr("equal"), tr("before"), tr("after")});
        op_->setAccessibleName(tr("Comparison"));
        grid->addWidget(op_, 2, 1);
        // Start values are given before the signals are connected, so building the page does not
        // emit edited().
        date_ = new QDateEdit(QDate(2026, 12, 16), this);
        date_->setAccessibleName(tr("Date"));
        grid->addWidget(date_, 2, 2, 1, 2);
        from_ = new QDateEdit(QDate(2026, 12, 1), this);
        from_->setAccessibleName(tr("From"));
        to_ = new QDateEdit(QDate(2026, 12, 31), this);
        to_->setAccessibleName(tr("To"));
        grid->addWidget(from_, 3, 1);
        grid->addWidget(new QLabel(tr("to"), this), 3, 2, Qt::AlignCenter);
        grid->addWidget(to_, 3, 3);
        empty_ = new QCheckBox(tr("Show task without date"), this);
        grid->addWidget(empty_, 4, 0, 1, 4);
        // The signal comes for the button that goes off as well as for the one that goes on, so
        // one click can emit edited() twice. enableBoxes() only sets states and may run
        // repeatedly.
        connect(&modes_, &QButtonGroup::idToggled, this, [this] { enableBoxes(); emit edited(); });
        for (QComboBox* box : {relative_, op_})
            connect(box, &QComboBox::currentIndexChanged, this, &PopupEditPage::edited);
        for (QDateEdit* box : {date_, from_, to_})
            connect(box, &QDateEdit::dateChanged, this, &PopupEditPage::edited);
        connect(empty_, &QCheckBox::toggled, this, &PopupEditPage::edited);
    }
    void loadControls() override
    {
        // The text is not parsed: an empty one selects mode 0, any other mode 1.
        modes_.button(summary_.isEmpty() ? 0 : 1)->setChecked(true);
        // Called directly too, because checking a button that is already checked sends no signal.
        enableBoxes();
    }
    void saveControls() override
    {
        // Mode 2 joins the comparison and the date, as in "before 12/16/26" under a US locale;
        // mode 3 joins both dates with a dash. The default branch covers None and also the -1 that
        // checkedId() returns when nothing is checked.
        switch (modes_.checkedId()) {
        case 1: summary_ = relative_->currentText(); break;
        case 2: summary_ = op_->currentText() + QLatin1Char(' ') + QLocale().toString(date_->date(), QLocale::ShortFormat); break;
        case 3: summary_ = QLocale().toString(from_->date(), QLocale::ShortFormat) + QStringLiteral(" - ") + QLocale().toString(to_->date(), QLocale::ShortFormat); break;
        default: summary_.clear();
        }
        // With mode None the text stays empty even if the box is ticked, so an empty summary still
        // means no condition.
        if (empty_->isChecked() && !summary_.isEmpty())
            summary_ += tr("+Empty date");
    }

private:
    void enableBoxes()
    {
        // Only the boxes in the row of the chosen mode can be used; with mode 0 all five are
        // disabled.
        const int mode = modes_.checkedId();
        relative_->setEnabled(mode == 1);
        op_->setEnabled(mode == 2);
        date_->setEnabled(mode == 2);
        from_->setEnabled(mode == 3);
        to_->setEnabled(mode == 3);
    }

    QString& summary_;
    QButtonGroup modes_;
    QComboBox* relative_;
    QComboBox* op_;
    QDateEdit* date_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* empty_;
};

// A list of values to check, like the status and priority conditions.
class CheckListPage : public PopupEditPage {
public:
    // The list of checked texts is kept by reference and has to outlive the page. The items are
    // copied into rows.
    CheckListPage(QStringList& checked, const QStringList& items) : checked_(checked), list_(new QListWidget(this))
    {
        setAccessibleName(tr("Values"));
        list_->setAccessibleName(tr("Values"));
        for (const QString& item : items) {
            auto* row = new QListWidgetItem(item, list_);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // A row shows no check box until it has a check state; the flag alone is not enough.
            // This runs before the connect below, so it does not count as an edit.
            row->setCheckState(Qt::Unchecked);
        }
        auto* all = new QPushButton(tr("Check All"), this);
        auto* none = new QPushButton(tr("Uncheck All"), this);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(list_, 0, 0, 1, 2);
        grid->addWidget(all, 1, 0);
        grid->addWidget(none, 1, 1);
        connect(all, &QPushButton::clicked, this, [this] { checkAll(Qt::Checked); });
        connect(none, &QPushButton::clicked, this, [this] { checkAll(Qt::Unchecked); });
        connect(list_, &QListWidget::itemChanged, this, &PopupEditPage::edited);
    }
    void loadControls() override
    {
        // Each changed row would otherwise emit itemChanged and so report loading as an edit. Only
        // the list widget's own signals are held back, so its model can still tell the view to
        // repaint.
        QSignalBlocker quiet(list_);
        // Rows are matched by their translated text. A stored text without a row checks nothing
        // and is dropped at the next save.
        for (int i = 0; i < list_->count(); ++i)
            list_->item(i)->setCheckState(checked_.contains(list_->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
    void saveControls() override
    {
        // Rebuilt from the top, so the stored texts end up in row order, whatever order they had
        // before.
        checked_.clear();
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->checkState() == Qt::Checked)
                checked_.push_back(list_->item(i)->text());
    }

private:
    // Signals are not blocked here, so edited() comes once for each row whose state changes.
    void checkAll(Qt::CheckState state)
    {
        for (int i = 0; i < list_->count(); ++i)
            list_->item(i)->setCheckState(state);
    }

    QStringList& checked_;
    QListWidget* list_;
};

// The page's data lives as long as the program: the gallery makes each page once.
struct FilterData {
    QString dueDate = QObject::tr("This Week");
    QString created;
    // These have to be spelled as in StatusNames(), since CheckListPage compares texts.
    QStringList statuses{QObject::tr("Open"), QObject::tr("Waiting")};
    QStringList priorities;
};

FilterData& Data()
{
    // Built at the first call and kept until the program ends, which is what makes the references
    // in the pages and lambdas below valid.
    static FilterData data;
    return data;
}

// Both the grid and the open editor take their rows from here, so they offer the same values in
// the same order.
const QStringList& StatusNames()
{
    static const QStringList names{QObject::tr("Created"), QObject::tr("Open"), QObject::tr("Waiting"),
                                   QObject::tr("Put On Hold"), QObject::tr("Cancelled"), QObject::tr("Ok")};
    return names;
}

QWidget* MakeGrid()
{
    FilterData& data = Data();
    auto* grid = new PropertyGrid;
    grid->setWindowTitle(QObject::tr("Filter"));
    grid->addListRow(QStringLiteral("FDone"), QObject::tr("Completion"),
                     {{QString(), 0}, {QObject::tr("Completed"), 1}, {QObject::tr("Uncompleted"), 2}});
    // Capturing the reference refers to the object in Data() itself, so the lambda stays valid
    // after this function returns.
    grid->addPopupRow(QStringLiteral("FDueDate"), QObject::tr("Due Date"), new DatePage(data.dueDate),
                      [&data] { return data.dueDate; });
    grid->addPopupRow(QStringLiteral("FStatus"), QObject::tr("Status"), new CheckListPage(data.statuses, StatusNames()),
                      [&data] { return data.statuses.join(QLatin1Char(',')); });
    grid->addPopupRow(QStringLiteral("FPriority"), QObject::tr("Priority"),
                      new CheckListPage(data.priorities, {QObject::tr("Lowest"), QObject::tr("Low"), QObject::tr("Normal"),
                                                          QObject::tr("High"), QObject::tr("Highest"), QObject::tr("Urgent")}),
                      [&data] { return data.priorities.join(QLatin1Char(',')); });
    grid->addTextRow(QStringLiteral("FTaskName"), QObject::tr("Task Name"));
    grid->addPopupRow(QStringLiteral("FDateCreated"), QObject::tr("Date Created"), new DatePage(data.created),
                      [&data] { return data.created; });
    // Picks the entry by its value, not its position: 2 is Uncompleted.
    grid->setValue(QStringLiteral("FDone"), 2);
    grid->setValue(QStringLiteral("FDueDate"), data.dueDate);
    // The same join as in the row's lambda, so the first text, "Open,Waiting", has the form that
    // the row shows after an edit.
    grid->setValue(QStringLiteral("FStatus"), data.statuses.join(QLatin1Char(',')));
    grid->setValue(QStringLiteral("FTaskName"), QObject::tr("report"));
    // These are the rows given a value above; priority and creation date stay empty and plain.
    for (const char* used : {"FDone", "FDueDate", "FStatus", "FTaskName"})
        grid->setHighlighted(QString::fromLatin1(used), true);
    grid->resize(320, 260);
    return grid;
}

// The status row's drop-down as it shows under its row.
QWidget* MakeOpenEditor()
{
    auto* frame = new PopupEditFrame(new CheckListPage(Data().statuses, StatusNames()));
    // No grid opens this frame, so the page has to be loaded by hand, or every row would show
    // unchecked.
    frame->page()->loadControls();
    // The height of 0 leaves the hint's height alone; only the width has a lower bound.
    frame->resize(frame->sizeHint().expandedTo(QSize(240, 0)));
    return frame;
}

const GalleryRegistration treePage{QStringLiteral("tree-list"), MakeTree};
const GalleryRegistration gridPage{QStringLiteral("property-grid"), MakeGrid};
const GalleryRegistration editorPage{QStringLiteral("property-grid-editor"), MakeOpenEditor};

}  // namespace
