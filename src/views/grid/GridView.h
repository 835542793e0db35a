// The tree view under the table grid: draws group rows across the whole width
// and preview rows under data rows, searches as the user types, shows cell
// hints and gives keys to the owner's hook first.
#pragma once

#include <QElapsedTimer>
#include <QTreeView>

#include <functional>
#include <vector>

class GridModel;
class GridCellDelegate;
class GridPreviewDelegate;

enum class GridPreviewMode { Off, Automatic, FixedLines };

class GridView : public QTreeView {
    Q_OBJECT
public:
    using KeyHook = std::function<bool(QKeyEvent*)>;
    // A hint for a data cell; an empty text falls back to the clipped text.
    using HintHook = std::function<QString(int record, int columnId)>;

    explicit GridView(QWidget* parent = nullptr);

    void setGridModel(GridModel* model);
    GridModel* gridModel() const { return m_model; }

    // 0: each row as high as its content.
    void setFixedRowHeight(int height);
    int fixedRowHeight() const { return m_rowHeight; }
    void setPreviewMode(GridPreviewMode mode, int lines = 0);
    GridPreviewMode previewMode() const { return m_previewMode; }
    // Group rows have no preview: with previews, rows are then of two heights.
    void setGrouped(bool grouped);
    int previewHeight(const QModelIndex& index) const;
    // Row heights depend on the preview: asks them again.
    void relayoutRows();
    // The height of a data cell without the preview. Measured once a column:
    // the view measures every cell of every row above the ones it shows, and
    // data cells of a column are one line of the same font.
    int cellHeight(int logicalColumn, const std::function<int()>& measure) const;
    // Whether the view is finding column widths (cells are measured in full)
    // rather than row heights.
    bool measuringWidths() const { return m_measuringWidths; }

    int sizeHintForColumn(int column) const override;
    void reset() override;

    void setKeyHook(KeyHook hook) { m_keyHook = std::move(hook); }
    void setHintHook(HintHook hook) { m_hintHook = std::move(hook); }

    // Set by the cell delegate when a click toggles a check box: that click is
    // no cell click of its own (the owner would act on it a second time).
    void noteCheckToggled() { m_checkToggled = true; }
    bool clickToggledCheck() const { return m_checkToggled; }

    void keyboardSearch(const QString& search) override;
    // Makes a record's row visible, current and (optionally) the only selection.
    void focusRecord(int record, bool select);

signals:
    void emptySpaceDoubleClicked();

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {}) override;

private:
    void drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    int rowLeft() const;
    int rowWidth() const;
    int depthOf(const QModelIndex& index) const;
    bool toggleCheck(const QModelIndex& index);
    QString hintFor(const QModelIndex& index) const;
    void updateUniformHeights();
    void forgetMeasures();

    GridModel* m_model = nullptr;
    GridCellDelegate* m_cellDelegate;
    GridPreviewDelegate* m_previewDelegate;
    int m_rowHeight = 0;
    GridPreviewMode m_previewMode = GridPreviewMode::Off;
    int m_previewLines = 0;
    bool m_grouped = false;
    KeyHook m_keyHook;
    HintHook m_hintHook;
    mutable std::vector<int> m_cellHeights;     // by logical column, 0 until measured
    mutable std::vector<int> m_previewHeights;  // by record, height + 1, 0 until measured
    mutable int m_previewWidth = -1;            // the width m_previewHeights were measured at
    mutable bool m_measuringWidths = false;
    bool m_checkToggled = false;
    QString m_search;
    QElapsedTimer m_searchTimer;
};
