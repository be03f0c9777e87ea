/*
 * Grabs keys on the X server's root window and turns their presses into messages for the
 * application's native event filters. A single object holds a separate X connection, the keyboard
 * table and the active grabs; the first registration that passes the duplicate checks opens the
 * connection. A socket notifier then drains its events on the event loop, and a press that matches
 * a grab is sent through the dispatcher under the hot-key event type. Registering, removing and
 * draining share this state without a lock, so they belong on one thread.
 */
#include "platform/HotKeyGrab.h"

#include "platform/XcbConnection.h"

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace platform {

QByteArray hotKeyEventType()
{
    return QByteArrayLiteral("hotkey_generic_MSG");
}

quint32 x11KeysymForVirtualKey(quint32 vk)
{
    if (vk >= '0' && vk <= '9')
        return vk;
    // Letters map to the lowercase symbols: 65 ('A') becomes 97 ('a').
    if (vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 'a';
    // 112 gives 0xffbe for F1 and 135 gives 0xffd5 for F24.
    if (vk >= 112 && vk <= 135)
        return 0xffbe + (vk - 112); // F1..F24
    switch (vk) {
    case 8:
        return 0xff08; // BackSpace
    case 9:
        return 0xff09; // Tab
    case 12:
        return 0xff0b; // Clear
    case 13:
        return 0xff0d; // Return
    case 19:
        return 0xff13; // Pause
    case 27:
        return 0xff1b; // Escape
    case 32:
        return 0x0020; // space
    case 33:
        return 0xff55; // Prior
    case 34:
        return 0xff56; // Next
    case 35:
        return 0xff57; // End
    case 36:
        return 0xff50; // Home
    case 37:
        return 0xff51; // Left
    case 38:
        return 0xff52; // Up
    case 39:
        return 0xff53; // Right
    case 40:
        return 0xff54; // Down
    case 42:
        return 0xff61; // Print
    case 45:
        return 0xff63; // Insert
    case 46:
        return 0xffff; // Delete
    case 106:
        return 0xffaa; // KP_Multiply
    case 107:
        return 0xffab; // KP_Add
    case 108:
        return 0xffac; // KP_Separator
    case 109:
        return 0xffad; // KP_Subtract
    case 111:
        return 0xffaf; // KP_Divide
    // With 0, keycodeFor finds no key and the registration fails.
    default:
        return 0;
    }
}

namespace {

// NumLock (Mod2) and CapsLock must not stop a hot key, so each grab is
// repeated with them.
const quint16 kIgnoredMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers that tell hot keys apart. Lock keys and mouse buttons also show up in an event's
// state and are masked off with this.
const quint16 kRelevantMasks = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

quint16 x11Mask(quint32 mods)
{
    quint16 mask = 0;
    if (mods & HotKeyShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (mods & HotKeyControl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (mods & HotKeyAlt)
        mask |= XCB_MOD_MASK_1;
    if (mods & HotKeyWin)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// One registered hot key: vk and mods as the caller gave them, for the message, and keycode and
// mask as X11 uses them, for matching and ungrabbing. The mask is kept without the lock bits.
struct Grab
{
    quint32 vk;
    quint32 mods;
    xcb_keycode_t keycode;
    quint16 mask;
};

class X11HotKeys
{
public:
    static X11HotKeys& instance()
    {
        static X11HotKeys keys;
        return keys;
    }

    bool add(int id, quint32 mods, quint32 vk)
    {
        // Both duplicate checks come before any X request, so a refused call changes nothing on
        // the server.
        if (grabs.contains(id))
            return false;
        for (const Grab& g : qAsConst(grabs)) {
            if (g.vk == vk && g.mods == mods)
                return false;
        }
        if (!open())
            return false;
        const xcb_keycode_t keycode = keycodeFor(x11KeysymForVirtualKey(vk));
        if (keycode == 0)
            return false;
        const quint16 mask = x11Mask(mods);
        int done = 0;
        for (quint16 extra : kIgnoredMasks) {
            auto cookie = xcb_grab_key_checked(conn, 1, root, mask | extra, keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC);
            // Waits for the server's answer, which is how a combination already grabbed by another
            // client is noticed.
            if (xcb_generic_error_t* err = xcb_request_check(conn, cookie)) {
                std::free(err);
                break;
            }
            ++done;
        }
        // All four lock variants or none: if the third is refused, the two already granted are
        // released, so no half-working hot key stays behind.
        if (done != int(std::size(kIgnoredMasks))) {
            for (int i = 0; i < done; ++i)
                ungrab(keycode, mask | kIgnoredMasks[i]);
            xcb_flush(conn);
            return false;
        }
        grabs.insert(id, Grab{vk, mods, keycode, mask});
        drainSoon();
        return true;
    }

    bool remove(int id)
    {
        auto it = grabs.find(id);
        if (it == grabs.end() || !conn)
            return false;
        bool ok = true;
        // The ungrab stands before "&& ok" so that all four variants are tried after a failure.
        // The entry is then dropped whatever the result, which frees the id and the combination
        // for a new registration.
        for (quint16 extra : kIgnoredMasks)
            ok = ungrab(it->keycode, it->mask | extra) && ok;
        grabs.erase(it);
        drainSoon();
        return ok;
    }

private:
    X11HotKeys() = default;
    ~X11HotKeys()
    {
        // Leave the connection to process exit: the event loop that owns the
        // notifier may already be gone here.
    }

    bool open()
    {
        if (conn)
            return true;
        const OwnXcbConnection own = connectOwnXcbOnce(triedOpen);
        if (!own.conn)
            return false;
        conn = own.conn;
        root = own.root;
        loadKeymap(xcb_get_setup(conn));
        notifier = new QSocketNotifier(xcb_get_file_descriptor(conn), QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { drain(); });
        return true;
    }

    void loadKeymap(const xcb_setup_t* setup)
    {
        minKeycode = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto cookie = xcb_get_keyboard_mapping(conn, setup->min_keycode, quint8(count));
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(conn, cookie, nullptr);
        // Without a reply perKeycode stays 0, and keycodeFor then finds no key for any symbol.
        if (!reply)
            return;
        // The symbols follow the fixed reply header directly, as one row of perKeycode entries for
        // each keycode. They are copied because the reply is freed.
        const auto* syms = reinterpret_cast<const xcb_keysym_t*>(reply + 1);
        perKeycode = reply->keysyms_per_keycode;
        keysyms.assign(syms, syms + size_t(count) * size_t(perKeycode));
        std::free(reply);
    }

    xcb_keycode_t keycodeFor(quint32 keysym) const
    {
        if (keysym == 0 || perKeycode == 0)
            return 0;
        // The row number gives the keycode: with minKeycode 8 and 7 symbols per key, index 212
        // lies in row 30, so the keycode is 38. A symbol in any column counts, and the lowest
        // keycode wins.
        for (size_t i = 0; i < keysyms.size(); ++i) {
            if (keysyms[i] == keysym)
                return xcb_keycode_t(minKeycode + int(i) / perKeycode);
        }
        return 0;
    }

    bool ungrab(xcb_keycode_t keycode, quint16 mask)
    {
        auto cookie = xcb_ungrab_key_checked(conn, keycode, root, mask);
        if (xcb_generic_error_t* err = xcb_request_check(conn, cookie)) {
            std::free(err);
            return false;
        }
        return true;
    }

    // Waiting for a request's answer can queue events without waking the
    // notifier; read them on the next turn of the event loop.
    void drainSoon()
    {
        // The notifier is the context object, so this must run only after open() has succeeded.
        QTimer::singleShot(0, notifier, [this] { drain(); });
    }

    void drain()
    {
        // Empties the whole queue, since events already read from the socket would not wake the
        // notifier again.
        while (xcb_generic_event_t* ev = xcb_poll_for_event(conn)) {
            // The mask drops the top bit, which marks events made by SendEvent.
            if ((ev->response_type & 0x7f) == XCB_KEY_PRESS)
                deliver(*reinterpret_cast<xcb_key_press_event_t*>(ev));
            std::free(ev);
        }
    }

    void deliver(const xcb_key_press_event_t& press)
    {
        // Control with NumLock on arrives as 4 | 16 = 20 and is reduced to 4, the mask stored for
        // Control alone.
        const quint16 mask = press.state & kRelevantMasks;
        for (auto it = grabs.cbegin(); it != grabs.cend(); ++it) {
            if (it->keycode != press.detail || it->mask != mask)
                continue;
            HotKeyMessage msg;
            msg.message = HotKeyMessageNumber;
            msg.wParam = quintptr(it.key());
            // Virtual key 65 with HotKeyControl (2) gives 0x00410002.
            msg.lParam = qintptr((it->vk << 16) | (it->mods & 0xffff));
            long result = 0;
            if (auto* dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->filterNativeEvent(hotKeyEventType(), &msg, &result);
            // Leave the loop at once: a filter may have registered or removed a hot key, which
            // changes grabs and makes the iterator invalid. It also keeps one press to one
            // message.
            return;
        }
    }

    bool triedOpen = false;
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;
    QSocketNotifier* notifier = nullptr;
    int minKeycode = 0;
    int perKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;
    QHash<int, Grab> grabs;
};

} // namespace

bool registerHotKey(int id, quint32 mods, quint32 vk)
{
    return X11HotKeys::instance().add(id, mods, vk);
}

bool unregisterHotKey(int id)
{
    return X11HotKeys::instance().remove(id);
}

} // namespace platform
