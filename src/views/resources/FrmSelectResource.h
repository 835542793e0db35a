// The resource picker: a panel, pMain, with a grid of every resource and a
// check box for each, which the task editor shows as the drop-down of its
// reminder e-mail box. The form is only the panel's container; the editor
// fills the grid and decides what a check does.
#pragma once

#include <QWidget>

class QTableView;
class TResourceCheckModel;

class TFrmSelectResource : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSelectResource(QWidget* parent = nullptr);

    QWidget* MainPanel() const { return m_main; }
    QTableView* Grid() const { return m_grid; }
    TResourceCheckModel* Model() const { return m_model; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void SizeCheckColumn();

    QWidget* m_main;
    QTableView* m_grid;
    TResourceCheckModel* m_model;
};
