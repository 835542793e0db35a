// A vertical property grid: rows of a caption and an editor, each keyed by a
// name. A row edits through a drop-down page (PopupEdit, showing a read-only
// summary), a plain drop-down list, or a text box that applies on Enter. Rows
// can be highlighted (e.g. while their condition is in use) and come and go at
// run time. Setting values from code never reports them as applied.
#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

class PopupEdit;
class PopupEditPage;
class PropertyCaption;
class PropertyTextBox;
class QComboBox;
class QGridLayout;

struct PropertyChoice {
    QString text;
    QVariant value;
};

class PropertyGrid : public QWidget {
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget* parent = nullptr);

    // Each returns the row's editor, or null when the name is taken. `page` is owned by the row.
    PopupEdit* addPopupRow(const QString& name, const QString& caption, PopupEditPage* page,
                           std::function<QString()> summary);
    QComboBox* addListRow(const QString& name, const QString& caption, const QList<PropertyChoice>& choices);
    PropertyTextBox* addTextRow(const QString& name, const QString& caption);
    bool removeRow(const QString& name);

    QStringList rowNames() const;
    bool hasRow(const QString& name) const { return find(name) != nullptr; }
    QWidget* editor(const QString& name) const;
    PropertyCaption* caption(const QString& name) const;

    void setHighlighted(const QString& name, bool highlighted);
    bool isHighlighted(const QString& name) const;

    // Popup rows: the summary; list rows: the chosen choice's value; text rows: the applied text.
    QVariant value(const QString& name) const;
    bool setValue(const QString& name, const QVariant& value);
    // What the row shows: the summary, the chosen choice's text, or the text box's text.
    QString displayText(const QString& name) const;

signals:
    // The user confirmed a new value in the row.
    void rowApplied(const QString& name);

private:
    // One editor pointer is set, the one of the row's kind.
    struct Row {
        QString name;
        PropertyCaption* caption = nullptr;
        QWidget* editor = nullptr;
        PopupEdit* popup = nullptr;
        QComboBox* list = nullptr;
        PropertyTextBox* text = nullptr;
    };

    const Row* find(const QString& name) const;
    void addRow(Row row, const QString& caption);

    QGridLayout* grid_;
    std::vector<Row> rows_;
    int nextGridRow_ = 0;
};
