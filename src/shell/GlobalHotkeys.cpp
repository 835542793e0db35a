/*
 * Turns a key sequence into an X11 keycode and modifier mask, grabs it on the root window and runs
 * the stored handler when the press arrives as a native event. Register adds an entry to m_keys
 * once the server has accepted its four grabs, and installs the event filter with the first entry.
 * nativeEventFilter looks presses up in that list. Clear, which the destructor also runs, releases
 * the grabs, empties the list and removes the filter.
 */
#include "shell/GlobalHotkeys.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

// Xlib's macros clash with Qt's names; only the key symbol lookup is needed from it.
#undef KeyPress
#undef None

namespace {

// Grabs hold for one exact modifier set, so each key is also grabbed with Caps
// Lock and Num Lock on; the events are matched without them.
constexpr quint32 LockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Taken out of an event's state before comparing: Ctrl with Num Lock on arrives as 0x14 and is
// matched as 0x04.
constexpr quint32 IgnoredMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

// Null means that no grab is possible here: Register then returns false and Grab does nothing.
QNativeInterface::QX11Application* X11()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers with an X11 interface that has no display behind it.
    return x11 && x11->display() && x11->connection() ? x11 : nullptr;
}

// Alt counts as Mod1 and Meta as Mod4, so Ctrl+Alt gives 0x04 | 0x08 = 0x0c. Other Qt modifiers,
// such as the keypad flag, are dropped.
quint32 ModifierMask(Qt::KeyboardModifiers modifiers)
{
    quint32 mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The root of the first screen. Grabbing and releasing must name the same window, so both come
// here for it.
xcb_window_t ScreenRoot(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace

TGlobalHotkeys::TGlobalHotkeys(QObject* parent)
    : QObject(parent)
{
}

TGlobalHotkeys::~TGlobalHotkeys()
{
    Clear();
}

bool TGlobalHotkeys::Register(const QKeySequence& key, std::function<void()> handler)
{
    QNativeInterface::QX11Application* x11 = X11();
    if (!x11 || key.isEmpty())
        return false;
    // Just the first combination of a sequence counts: "Ctrl+K, Ctrl+C" registers Ctrl+K.
    const QKeyCombination combination = key[0];
    // The key's name without its modifiers, such as "F5", serves as the X key symbol name; a name
    // X does not know ends in NoSymbol.
    const QString text = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    const KeySym symbol = XStringToKeysym(text.toLatin1().constData());
    if (symbol == NoSymbol)
        return false;
    // Zero means that no key of the current keyboard mapping gives this symbol.
    const quint32 keycode = XKeysymToKeycode(x11->display(), symbol);
    if (keycode == 0)
        return false;
    THotkey hotkey{keycode, ModifierMask(combination.keyboardModifiers()), std::move(handler)};

    // A key another program holds is refused: ask the server and check each grab.
    xcb_connection_t* connection = x11->connection();
    bool refused = false;
    for (quint32 locks : LockMasks) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, ScreenRoot(connection),
            static_cast<uint16_t>(hotkey.modifiers | locks), static_cast<xcb_keycode_t>(keycode),
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // xcb_request_check waits for the server's answer; the error it returns belongs to the
        // caller and is freed.
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            refused = true;
            free(error);
        }
    }
    // Some of the four lock variants may have been granted before another was refused, so all are
    // released again.
    if (refused) {
        Grab(hotkey, false);
        return false;
    }
    m_keys.push_back(std::move(hotkey));
    if (!m_filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    return true;
}

void TGlobalHotkeys::Clear()
{
    for (const THotkey& key : m_keys)
        Grab(key, false);
    m_keys.clear();
    // The application object may already be gone when the destructor gets here.
    if (m_filtering && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        m_filtering = false;
    }
}

void TGlobalHotkeys::Grab(const THotkey& key, bool grab)
{
    QNativeInterface::QX11Application* x11 = X11();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    for (quint32 locks : LockMasks) {
        const auto modifiers = static_cast<uint16_t>(key.modifiers | locks);
        if (grab)
            xcb_grab_key(connection, 1, ScreenRoot(connection), modifiers, static_cast<xcb_keycode_t>(key.keycode),
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        else
            xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(key.keycode), ScreenRoot(connection), modifiers);
    }
    // xcb buffers its requests; without the flush a release could stay unsent.
    xcb_flush(connection);
}

bool TGlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off before the type is
    // compared.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    const quint32 state = press->state & ~IgnoredMasks;
    for (const THotkey& key : m_keys) {
        // The low eight bits hold the modifiers; mouse buttons held down sit above them and do not
        // matter.
        if (key.keycode == press->detail && key.modifiers == (state & 0xff)) {
            // The handler may clear the keys; run a copy after the lookup.
            const std::function<void()> handler = key.handler;
            handler();
            return true;
        }
    }
    return false;
}
