/*
 * Builds rows of a caption and an editor, keeps them in a list and lays them out in a two-column
 * grid. Each add method refuses a name already in use, creates its own kind of editor, ties that
 * editor's signal to rowApplied and passes a partly filled Row to addRow(), which adds the caption
 * and stores it. Reading and writing a value start with a lookup by name and then branch on the
 * typed editor pointer: popup is tested first, then list, and text is taken for the rest.
 */
#include "views/grid/PropertyGrid.h"

#include "views/grid/PopupEdit.h"
#include "views/grid/PopupEditPage.h"
#include "views/grid/PropertyCaption.h"
#include "views/grid/PropertyTextBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int RowSpacing = 2;
constexpr int ColumnSpacing = 4;
}  // namespace

PropertyGrid::PropertyGrid(QWidget* parent) : QWidget(parent), grid_(new QGridLayout)
{
    grid_->setVerticalSpacing(RowSpacing);
    grid_->setHorizontalSpacing(ColumnSpacing);
    grid_->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addStretch(1);  // rows keep their height when the grid is taller than they are
}

// A linear scan that gives null when no row has the name. The pointer leads into rows_, so it
// holds only until a row is added or removed; callers use it at once and do not keep it.
const PropertyGrid::Row* PropertyGrid::find(const QString& name) const
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&name](const Row& row) { return row.name == name; });
    return it == rows_.end() ? nullptr : &*it;
}

// Finishes a row whose name, editor and typed pointer the caller has already set; the editor must
// not be null. The caption becomes the editor's buddy, and its text the accessible name of both.
void PropertyGrid::addRow(Row row, const QString& captionText)
{
    row.caption = new PropertyCaption(captionText, this);
    row.caption->setBuddy(row.editor);
    row.caption->setAccessibleName(captionText);
    row.editor->setAccessibleName(captionText);
    // Rows are appended below every row ever added: a removed row's grid line stays empty and takes no space.
    grid_->addWidget(row.caption, nextGridRow_, 0);
    grid_->addWidget(row.editor, nextGridRow_, 1);
    ++nextGridRow_;
    rows_.push_back(std::move(row));
}

PopupEdit* PropertyGrid::addPopupRow(const QString& name, const QString& captionText, PopupEditPage* page,
                                     std::function<QString()> summary)
{
    // The page is taken over even on failure, so the caller must not use or delete it once null
    // comes back.
    if (hasRow(name)) {
        delete page;  // the row would have owned it
        return nullptr;
    }
    auto* edit = new PopupEdit(page, this);
    edit->setCaption(captionText);
    edit->setSummaryHook(std::move(summary));
    connect(edit, &PopupEdit::applied, this, [this, name] { emit rowApplied(name); });
    addRow({.name = name, .editor = edit, .popup = edit}, captionText);
    return edit;
}

QComboBox* PropertyGrid::addListRow(const QString& name, const QString& captionText,
                                    const QList<PropertyChoice>& choices)
{
    if (hasRow(name))
        return nullptr;
    auto* combo = new QComboBox(this);
    for (const PropertyChoice& choice : choices)
        combo->addItem(choice.text, choice.value);
    // Only the user's choice is reported; setValue() and refreshes stay quiet.
    connect(combo, &QComboBox::activated, this, [this, name] { emit rowApplied(name); });
    addRow({.name = name, .editor = combo, .list = combo}, captionText);
    return combo;
}

PropertyTextBox* PropertyGrid::addTextRow(const QString& name, const QString& captionText)
{
    if (hasRow(name))
        return nullptr;
    auto* box = new PropertyTextBox(this);
    connect(box, &PropertyTextBox::applied, this, [this, name] { emit rowApplied(name); });
    addRow({.name = name, .editor = box, .text = box}, captionText);
    return box;
}

bool PropertyGrid::removeRow(const QString& name)
{
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&name](const Row& row) { return row.name == name; });
    if (it == rows_.end())
        return false;
    // Deleting a widget also takes it out of the grid layout; the rows below stay on their grid
    // lines.
    delete it->caption;
    delete it->editor;
    rows_.erase(it);
    return true;
}

QStringList PropertyGrid::rowNames() const
{
    QStringList names;
    for (const Row& row : rows_)
        names.push_back(row.name);
    return names;
}

QWidget* PropertyGrid::editor(const QString& name) const
{
    const Row* row = find(name);
    return row ? row->editor : nullptr;
}

PropertyCaption* PropertyGrid::caption(const QString& name) const
{
    const Row* row = find(name);
    return row ? row->caption : nullptr;
}

void PropertyGrid::setHighlighted(const QString& name, bool highlighted)
{
    if (const Row* row = find(name))
        row->caption->setHighlighted(highlighted);
}

bool PropertyGrid::isHighlighted(const QString& name) const
{
    const Row* row = find(name);
    return row && row->caption->isHighlighted();
}

// An unknown name gives an invalid QVariant. A text row returns the text last applied, so typing
// that still waits for Enter shows in displayText() but not here.
QVariant PropertyGrid::value(const QString& name) const
{
    const Row* row = find(name);
    if (!row)
        return {};
    if (row->popup)
        return row->popup->summary();
    return row->list ? row->list->currentData() : QVariant(row->text->appliedText());
}

// False means an unknown name or, in a list row, a value that findData() cannot match.
bool PropertyGrid::setValue(const QString& name, const QVariant& value)
{
    const Row* row = find(name);
    if (!row)
        return false;
    if (row->popup) {
        row->popup->setSummary(value.toString());
    } else if (row->list) {
        const int index = row->list->findData(value);
        if (index < 0)
            return false;  // not one of the row's choices: keep what is shown
        row->list->setCurrentIndex(index);
    } else {
        row->text->setAppliedText(value.toString());
    }
    return true;
}

QString PropertyGrid::displayText(const QString& name) const
{
    const Row* row = find(name);
    if (!row)
        return {};
    if (row->popup)
        return row->popup->summary();
    return row->list ? row->list->currentText() : row->text->text();
}
