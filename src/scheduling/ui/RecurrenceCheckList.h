// A check list of the recurrence wizard (days of the week, weeks of the month,
// months): its state as a text of '0'/'1', one character per item in item
// order, and as the rule's set, where bit n stands for item n (bit 0 unused).
// A set with no member shows every item checked, and a list with nothing
// checked reads back as every member: "none" never means "never".
#pragma once

#include <QListWidget>
#include <QStringList>

class TRecurrenceCheckList : public QListWidget {
    Q_OBJECT
public:
    // The items laid out in `columns` columns, top to bottom.
    TRecurrenceCheckList(const QStringList& items, int columns, QWidget* parent = nullptr);

    QString CheckText() const;
    // Characters past the items are ignored; missing ones leave items unchecked.
    void SetCheckText(const QString& text);

    // The checked items as a set; every member when none is checked.
    quint32 Members() const;
    // Checks the members of a set; every item when the set is empty.
    void SetMembers(quint32 set);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize CellSize() const;

    int m_columns;
};
