#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Modifier flags and the hot-key message, in the values the key tables use
// (those of the Windows interface the client was designed for).
enum HotKeyModifier : quint32
{
    HotKeyAlt = 1,
    HotKeyControl = 2,
    HotKeyShift = 4,
    HotKeyWin = 8,
};

constexpr quint32 HotKeyMessageNumber = 0x312;

// What a grabbed key press becomes before it goes through the application's
// native event filters: lParam carries the virtual key in its high 16 bits
// and the modifier flags in its low 16 bits.
struct HotKeyMessage
{
    quint32 message = 0;
    quintptr wParam = 0;
    qintptr lParam = 0;
};

// The event type under which hot-key messages reach the native filters.
QByteArray hotKeyEventType();

// Grabs virtual key vk with modifier flags mods system-wide under id.
// Works where the GUI runs on X11 (xcb); elsewhere it returns false.
// Fails when the id or the combination is taken, or the X server refuses.
bool registerHotKey(int id, quint32 mods, quint32 vk);
bool unregisterHotKey(int id);

// The X11 key symbol of a virtual key of the key table; 0 when none.
quint32 x11KeysymForVirtualKey(quint32 vk);

} // namespace platform
