// The property grid offscreen, driven by keys: a row's drop-down page opened,
// confirmed, refused and cancelled, the drop-down list, the text box that
// applies on Enter, highlighted captions and rows that come and go.
#include "views/grid/PopupEdit.h"
#include "views/grid/PopupEditFrame.h"
#include "views/grid/PopupEditPage.h"
#include "views/grid/PropertyCaption.h"
#include "views/grid/PropertyGrid.h"
#include "views/grid/PropertyTextBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A page editing one text; "bad" is refused.
class NamePage : public PopupEditPage {
public:
    // The page keeps a reference to the caller's string, so that string has to outlive the page.
    explicit NamePage(QString& data) : data_(data), box_(new QLineEdit(this))
    {
        box_->setAccessibleName(QStringLiteral("Name"));
        (new QVBoxLayout(this))->addWidget(box_);
        // textEdited fires for typing but not for setText(), so loadControls() does not count as
        // an edit. The tests rely on this when they expect a disabled OK button right after
        // opening.
        connect(box_, &QLineEdit::textEdited, this, &PopupEditPage::edited);
    }
    void loadControls() override { box_->setText(data_); }
    // The message is written only on refusal. The whole text is compared, so "ba" passes.
    bool validateInput(QString& message) override
    {
        if (box_->text() != QLatin1String("bad"))
            return true;
        message = QStringLiteral("Not that one.");
        return false;
    }
    void saveControls() override { data_ = box_->text(); }

    QLineEdit* box() const { return box_; }

private:
    QString& data_;
    QLineEdit* box_;
};

// Members are destroyed in reverse order, so data, declared first, outlives the grid whose page
// and summary function refer to it. The pointers lead to controls in the grid's rows; list must
// not be used once the "done" row is removed.
struct ShownGrid {
    QString data = QStringLiteral("old");
    PropertyGrid grid;
    PopupEdit* popup = nullptr;
    NamePage* page = nullptr;
    QComboBox* list = nullptr;
    PropertyTextBox* text = nullptr;

    ShownGrid()
    {
        page = new NamePage(data);
        // The summary function reads data when it is called, not now, so after the page has saved
        // "new" it gives "is new".
        popup = grid.addPopupRow(QStringLiteral("name"), QStringLiteral("Name"), page,
                                 [this] { return QStringLiteral("is ") + data; });
        list = grid.addListRow(QStringLiteral("done"), QStringLiteral("Completion"),
                               {{QString(), 0}, {QStringLiteral("Completed"), 1}, {QStringLiteral("Uncompleted"), 2}});
        text = grid.addTextRow(QStringLiteral("task"), QStringLiteral("Task Name"));
        grid.resize(300, 200);
        grid.show();
        // EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor. The wait matters because the tests go on to check focus and screen
        // positions.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // The summary box gets the focus first, as the tests expect to find it there again after
    // closing. A failed ASSERT leaves only this function; the calling test goes on.
    void open()
    {
        popup->summaryBox()->setFocus();
        QTest::keyClick(popup->summaryBox(), Qt::Key_F4);
        ASSERT_TRUE(popup->isPopupVisible());
    }
};

}  // namespace

TEST(PropertyGrid, OpensTheDropDownPageUnderItsRowFromTheKeyboardOrTheButton)
{
    struct Case {
        const char* what;
        std::function<void(ShownGrid&)> open;
    };
    const Case cases[] = {
        {"F4", [](ShownGrid& g) { QTest::keyClick(g.popup->summaryBox(), Qt::Key_F4); }},
        {"Alt+Down", [](ShownGrid& g) { QTest::keyClick(g.popup->summaryBox(), Qt::Key_Down, Qt::AltModifier); }},
        {"the button", [](ShownGrid& g) {
             QTest::mouseClick(g.popup->findChild<QToolButton*>(), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownGrid g;
        // Made before the opening, so that it catches the signal the opening sends.
        QSignalSpy shown(g.popup, &PopupEdit::popupShown);
        c.open(g);
        ASSERT_TRUE(g.popup->isPopupVisible());
        EXPECT_EQ(shown.size(), 1);
        EXPECT_EQ(g.page->box()->text(), QStringLiteral("old")) << "the page is loaded from its data";
        EXPECT_FALSE(g.popup->popup()->okButton()->isEnabled()) << "nothing to apply yet";
        // The point just below the editor's lower left corner: an editor 20 high at screen y 100
        // gives y 120.
        const QPoint under = g.popup->mapToGlobal(QPoint(0, g.popup->height()));
        EXPECT_EQ(g.popup->popup()->geometry().topLeft(), under);
        EXPECT_GE(g.popup->popup()->width(), g.popup->width());
        g.popup->popup()->cancel();
    }
}

TEST(PropertyGrid, ConfirmsOrCancelsTheDropDownPage)
{
    struct Case {
        const char* what;
        const char* typed;  // null: nothing typed
        std::function<void(PopupEditFrame&)> close;
        bool applied;
    };
    // Makes a closer that sends one key to the focus widget inside the frame, so these cases also
    // depend on the opening having put the focus there. k is captured by value because the
    // returned function outlives this call.
    const auto key = [](Qt::Key k) { return [k](PopupEditFrame& f) { QTest::keyClick(f.focusWidget(), k); }; };
    const Case cases[] = {
        {"Enter after an edit", "new", key(Qt::Key_Return), true},
        {"OK", "new", [](PopupEditFrame& f) { QTest::mouseClick(f.okButton(), Qt::LeftButton); }, true},
        {"Esc", "new", key(Qt::Key_Escape), false},
        {"Cancel", "new", [](PopupEditFrame& f) { f.cancel(); }, false},
        {"a click elsewhere", "new", [](PopupEditFrame& f) { QTest::mousePress(&f, Qt::LeftButton, {}, QPoint(-20, -20)); }, false},
        {"closed by the window system", "new", [](PopupEditFrame& f) { f.hide(); }, false},
        {"Enter without an edit", nullptr, key(Qt::Key_Return), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownGrid g;
        // The cases that apply nothing must leave this "is old" in place; in the applied ones the
        // row's summary function replaces it.
        g.popup->setSummary(QStringLiteral("is old"));
        QSignalSpy applied(&g.grid, &PropertyGrid::rowApplied);
        QSignalSpy closed(g.popup, &PopupEdit::popupClosed);
        g.open();
        if (c.typed) {
            // Typing replaces the selection; without it the letters would be added to the loaded
            // "old".
            g.page->box()->selectAll();
            QTest::keyClicks(g.page->box(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(g.popup->popup()->okButton()->isEnabled());
        }
        c.close(*g.popup->popup());
        EXPECT_FALSE(g.popup->isPopupVisible());
        // ASSERT, because the next line reads closed[0] and must not run on an empty list.
        ASSERT_EQ(closed.size(), 1);
        EXPECT_EQ(closed[0][0].toBool(), c.applied);
        // Closing and applying are separate: Enter without an edit closes the popup, yet
        // popupClosed carries false and no rowApplied is sent.
        EXPECT_EQ(applied.size(), c.applied ? 1 : 0);
        EXPECT_EQ(g.data, c.applied ? QStringLiteral("new") : QStringLiteral("old"));
        EXPECT_EQ(g.grid.value(QStringLiteral("name")).toString(), c.applied ? QStringLiteral("is new") : QStringLiteral("is old"));
        EXPECT_TRUE(g.popup->summaryBox()->hasFocus()) << "focus comes back to the row";
    }
}

TEST(PropertyGrid, KeepsTheDropDownOpenWithTheReasonWhenThePageRefusesTheInput)
{
    ShownGrid g;
    QSignalSpy applied(&g.grid, &PropertyGrid::rowApplied);
    g.open();
    g.page->box()->selectAll();
    QTest::keyClicks(g.page->box(), QStringLiteral("bad"));
    QTest::keyClick(g.page->box(), Qt::Key_Return);
    EXPECT_TRUE(g.popup->isPopupVisible());
    EXPECT_EQ(g.popup->popup()->message(), QStringLiteral("Not that one."));
    EXPECT_EQ(g.data, QStringLiteral("old"));

    // Turns "bad" into "ba", which validateInput() accepts, so the second Enter goes through
    // within the same opening.
    QTest::keyClick(g.page->box(), Qt::Key_Backspace);
    QTest::keyClick(g.page->box(), Qt::Key_Return);
    EXPECT_FALSE(g.popup->isPopupVisible());
    EXPECT_EQ(g.data, QStringLiteral("ba"));
    // One signal over both Enters: the refused one must not have sent any.
    EXPECT_EQ(applied.size(), 1);

    // The next opening starts clean.
    g.open();
    EXPECT_EQ(g.popup->popup()->message(), QString());
    EXPECT_EQ(g.page->box()->text(), QStringLiteral("ba"));
    g.popup->popup()->cancel();
}

TEST(PropertyGrid, ReportsOnlyTheUsersChoiceInTheDropDownList)
{
    ShownGrid g;
    QSignalSpy applied(&g.grid, &PropertyGrid::rowApplied);
    EXPECT_TRUE(g.grid.setValue(QStringLiteral("done"), 2));
    EXPECT_FALSE(g.grid.setValue(QStringLiteral("done"), 7)) << "not a choice";
    EXPECT_EQ(g.grid.displayText(QStringLiteral("done")), QStringLiteral("Uncompleted"));
    EXPECT_EQ(applied.size(), 0) << "set from code";

    g.list->setFocus();
    // Up moves from the entry with value 2 to the one above it, value 1. Unlike setValue(), this
    // is the user's doing and must send rowApplied.
    QTest::keyClick(g.list, Qt::Key_Up);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0][0].toString(), QStringLiteral("done"));
    EXPECT_EQ(g.grid.value(QStringLiteral("done")).toInt(), 1);
}

TEST(PropertyGrid, AppliesTheTextBoxOnEnterAndUndoesTheTypingOnEsc)
{
    ShownGrid g;
    QSignalSpy applied(&g.grid, &PropertyGrid::rowApplied);
    g.grid.setValue(QStringLiteral("task"), QStringLiteral("report"));
    EXPECT_EQ(applied.size(), 0);

    g.text->setFocus();
    // The box now reads "reports" while the grid's value stays at "report".
    QTest::keyClicks(g.text, QStringLiteral("s"));
    EXPECT_EQ(g.grid.value(QStringLiteral("task")).toString(), QStringLiteral("report")) << "not applied before Enter";
    QTest::keyClick(g.text, Qt::Key_Escape);
    EXPECT_EQ(g.text->text(), QStringLiteral("report"));
    EXPECT_EQ(applied.size(), 0);

    QTest::keyClicks(g.text, QStringLiteral(" draft"));
    // The keypad's Enter has its own key code, different from Key_Return, and has to apply as
    // well.
    QTest::keyClick(g.text, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(g.grid.value(QStringLiteral("task")).toString(), QStringLiteral("report draft"));
    // Esc goes back to the last applied text, which the Enter above moved from "report" to "report
    // draft".
    QTest::keyClick(g.text, Qt::Key_Escape);
    EXPECT_EQ(g.text->text(), QStringLiteral("report draft")) << "Esc keeps what was applied";
}

TEST(PropertyGrid, AddsAndRemovesRowsByNameAndNamesEveryControl)
{
    ShownGrid g;
    EXPECT_EQ(g.grid.rowNames(), (QStringList{"name", "done", "task"}));
    QString other;
    // Names are unique across all kinds of row: a second "name" and a text row called "done" are
    // both turned down with null.
    EXPECT_EQ(g.grid.addPopupRow(QStringLiteral("name"), QStringLiteral("Again"), new NamePage(other), {}), nullptr);
    EXPECT_EQ(g.grid.addTextRow(QStringLiteral("done"), QStringLiteral("Again")), nullptr);

    EXPECT_EQ(g.popup->summaryBox()->accessibleName(), QStringLiteral("Name"));
    EXPECT_EQ(g.list->accessibleName(), QStringLiteral("Completion"));
    EXPECT_EQ(g.text->accessibleName(), QStringLiteral("Task Name"));
    EXPECT_EQ(g.grid.caption(QStringLiteral("task"))->buddy(), g.text);
    // Walks the children at every depth, so a visible, focusable control without an accessible
    // name fails here and is reported by its class. Hidden ones are passed over.
    for (QWidget* w : g.grid.findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus && w->isVisible()) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }

    EXPECT_TRUE(g.grid.removeRow(QStringLiteral("done")));
    EXPECT_FALSE(g.grid.removeRow(QStringLiteral("done")));
    EXPECT_EQ(g.grid.rowNames(), (QStringList{"name", "task"}));
    // No event loop turn comes between, so the combo box has to leave the grid at once.
    EXPECT_EQ(g.grid.findChildren<QComboBox*>().size(), 0);
    ASSERT_NE(g.grid.addListRow(QStringLiteral("done"), QStringLiteral("Completion"), {{QStringLiteral("x"), 1}}), nullptr);
    EXPECT_EQ(g.grid.rowNames(), (QStringList{"name", "task", "done"}));
    const QWidget* added = g.grid.editor(QStringLiteral("done"));
    QApplication::processEvents();  // a widget added to a shown window shows itself a moment later
    // Applies a pending layout now; otherwise geometry() could still hold positions from before
    // the new row was placed.
    g.grid.layout()->activate();
    EXPECT_GT(added->geometry().top(), g.text->geometry().top()) << "a new row goes below the others";
}

TEST(PropertyGrid, HighlightsACaptionInThePalettesSelectionColours)
{
    ShownGrid g;
    PropertyCaption* caption = g.grid.caption(QStringLiteral("done"));
    g.grid.setHighlighted(QStringLiteral("done"), true);
    EXPECT_TRUE(g.grid.isHighlighted(QStringLiteral("done")));
    EXPECT_FALSE(g.grid.isHighlighted(QStringLiteral("task")));
    EXPECT_TRUE(caption->font().bold());

    // Drawn in whatever the palette says, also after it changes (a dark theme).
    QPalette dark = caption->palette();
    // Without a colour group, setColor() covers active, inactive and disabled alike, so the result
    // does not hang on the window being active.
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // Set on the grid and not on the caption: the colours have to reach the caption through Qt's
    // palette inheritance.
    g.grid.setPalette(dark);
    const QImage image = caption->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0x2a, 0x82, 0xda));

    g.grid.setHighlighted(QStringLiteral("done"), false);
    EXPECT_FALSE(caption->font().bold());
    // The palette still holds the test colour, so the difference has to come from the highlight
    // being off.
    EXPECT_NE(caption->grab().toImage().pixelColor(1, 1), QColor(0x2a, 0x82, 0xda));
}
