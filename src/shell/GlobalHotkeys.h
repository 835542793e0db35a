// Keys that reach the program while another program has the focus, on X11
// (a grab on the root window). Elsewhere (Wayland, offscreen) registering
// reports failure and the keys simply do nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>

#include <functional>
#include <vector>

class TGlobalHotkeys : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TGlobalHotkeys(QObject* parent = nullptr);
    ~TGlobalHotkeys() override;

    // One key with Ctrl, Alt and/or Shift; false where the desktop offers no grabs
    // or another program holds the key.
    bool Register(const QKeySequence& key, std::function<void()> handler);
    void Clear();

private:
    struct THotkey {
        quint32 keycode;
        quint32 modifiers;
        std::function<void()> handler;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void Grab(const THotkey& key, bool grab);

    std::vector<THotkey> m_keys;
    bool m_filtering = false;
};
