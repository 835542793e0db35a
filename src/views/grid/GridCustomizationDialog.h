// The Field Chooser: the grid's columns in display order, each with a check
// box that shows or hides it, and buttons that move the chosen column. Changes
// take effect at once; the keyboard reaches everything.
#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class TableGrid;

class GridCustomizationDialog : public QDialog {
    Q_OBJECT
public:
    GridCustomizationDialog(TableGrid* grid, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    void moveCurrent(int step);  // -1 up, +1 down

private:
    void refill();
    void onItemChanged(QListWidgetItem* item);
    void updateButtons();

    TableGrid* m_grid;
    QListWidget* m_list;
    QPushButton* m_up;
    QPushButton* m_down;
    bool m_filling = false;
};
