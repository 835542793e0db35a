// The footer row under the grid: one cell per visible column, aligned with the
// header sections (and scrolled with them), showing the footer summaries.
#pragma once

#include <QWidget>

class QHeaderView;
class GridModel;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QHeaderView* header, GridModel* model, QWidget* parent = nullptr);

    // The logical column under a point of this widget, -1 if none.
    int logicalAt(int x) const;
    QRect cellRect(int logical) const;
    QSize sizeHint() const override;
    // Where the view's viewport sits in this widget: its left edge and width.
    void setViewportSpan(int left, int width);

signals:
    void clicked(int logical);
    void menuRequested(int logical, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateAccessibleText();

    QHeaderView* m_header;
    GridModel* m_model;
    int m_offset = 0;
    int m_visibleWidth = 0;
};
