// The view of a tree list: a QTreeView that reports the keys and clicks the
// controllers act on (Enter, Delete, F2, Insert, double-click, click with its
// modifiers) by node id, and lets a key hook take any key first.
#pragma once

#include <QTreeView>

#include <functional>

class TreeListModel;

enum class TreeListKey { Enter, Delete, Rename, Insert };

class TreeListView : public QTreeView {
    Q_OBJECT
public:
    // Returns true when it handled the key (then the view does nothing more with it).
    using KeyHook = std::function<bool(const QKeyEvent& event, const QString& focusedId)>;

    explicit TreeListView(QWidget* parent = nullptr);

    void setKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
    QString focusedNodeId() const;

signals:
    void keyActivated(TreeListKey key, const QString& nodeId);
    // Not sent for a double-click on a node's expand button.
    void nodeDoubleClicked(const QString& nodeId);
    void nodeClicked(const QString& nodeId, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString idAt(const QModelIndex& index) const;
    bool onExpandButton(const QPoint& position, const QModelIndex& index) const;
    static void copyRecords(QDropEvent* event);

    KeyHook keyHook_;
    Qt::KeyboardModifiers clickModifiers_;
};
