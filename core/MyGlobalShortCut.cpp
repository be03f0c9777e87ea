/*
 * Ties a key combination to a Qt signal through the platform's hot-key calls. The constructor
 * parses the text, installs a native event filter and registers the key; a matching message then
 * goes from the filter through owns to activateShortcut, which emits the signal. Qt keys and
 * modifiers are translated to native numbers for registering and again for unregistering, so key
 * and mods must stay as registration left them.
 */
#include "core/MyGlobalShortCut.h"
#include "platform/HotKeyGrab.h"
#include <QCoreApplication>

MyWinEventFilter::MyWinEventFilter(MyGlobalShortCut* owner)
    : owner(owner)
{
}

MyWinEventFilter::~MyWinEventFilter() = default;

bool MyWinEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    // The type is checked before the cast below, since other events carry messages of another
    // layout.
    if (eventType != platform::hotKeyEventType() || !message)
        return false;
    const auto* msg = static_cast<const platform::HotKeyMessage*>(message);
    if (msg->message != platform::HotKeyMessageNumber)
        return false;
    // The key is in the upper 16 bits of lParam and the modifiers in the lower: 0x00700002 gives
    // key 0x70 (112, F1) and flags 2.
    const quint32 vk = (quint32(msg->lParam) >> 16) & 0xffff;
    const quint32 flags = quint32(msg->lParam) & 0xffff;
    if (!owner->owns(vk, flags))
        return false; // another hot key's message: the next filter gets it
    owner->activateShortcut();
    return true;
}

MyGlobalShortCut::MyGlobalShortCut(const QString& keyText, QWidget*)
    : QObject(nullptr)
    , keySeq(QKeySequence::fromString(keyText, QKeySequence::NativeText))
{
    nativeFilter = new MyWinEventFilter(this);
    // Installed before the key is registered, so the first press already finds the filter.
    QCoreApplication::instance()->installNativeEventFilter(nativeFilter);
    registerHotKey();
}

MyGlobalShortCut::~MyGlobalShortCut()
{
    unregisterHotKey();
    // The application object may be gone before the shortcut, and instance() is then null.
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(nativeFilter);
    delete nativeFilter;
}

bool MyGlobalShortCut::registerHotKey()
{
    const int allMods = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (keySeq.isEmpty()) {
        key = Qt::Key(0);
        mods = Qt::NoModifier;
    } else {
        // Only the first combination of a sequence counts: "Ctrl+K, Ctrl+S" registers Ctrl+K.
        const int combination = keySeq[0];
        key = Qt::Key(combination & ~allMods);
        mods = Qt::KeyboardModifiers(combination & allMods);
    }
    const quint32 nativeKey = nativeKeycode(key);
    const quint32 nativeMods = nativeModifiers(int(mods));
    // Stored as native numbers, the form in which messages name the key, so owns can look them up
    // directly.
    hotKeys.insert(qMakePair(nativeKey, nativeMods), this);
    return platform::registerHotKey(hotKeyId(nativeKey, nativeMods), nativeMods, nativeKey);
}

bool MyGlobalShortCut::unregisterHotKey()
{
    // Translating the same key and mods again yields the id used at registration.
    const quint32 nativeKey = nativeKeycode(key);
    const quint32 nativeMods = nativeModifiers(int(mods));
    return platform::unregisterHotKey(hotKeyId(nativeKey, nativeMods));
}

void MyGlobalShortCut::activateShortcut()
{
    emit activated();
}

bool MyGlobalShortCut::owns(quint32 nativeKey, quint32 nativeMods) const
{
    return hotKeys.contains(qMakePair(nativeKey, nativeMods));
}

quint32 MyGlobalShortCut::nativeModifiers(int qtModifiers)
{
    quint32 native = 0;
    if (qtModifiers & Qt::ShiftModifier)
        native |= platform::HotKeyShift;
    if (qtModifiers & Qt::ControlModifier)
        native |= platform::HotKeyControl;
    if (qtModifiers & Qt::AltModifier)
        native |= platform::HotKeyAlt;
    if (qtModifiers & Qt::MetaModifier)
        native |= platform::HotKeyWin;
    return native;
}

quint32 MyGlobalShortCut::nativeKeycode(int qtKey)
{
    // Qt numbers digits and letters by their ASCII codes, which pass through unchanged: Key_A
    // stays 65.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return quint32(qtKey);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return quint32(qtKey);
    // Counted from F1, so F1 gives 112 and F24 gives 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint32(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; it is the same physical key, and Shift travels in the
    // modifiers.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_Print:
        return 42;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Comma:
        return 108;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Slash:
        return 111;
    default:
        // Stands for a key outside the table; registerHotKey passes it on unchanged, as it does
        // for an empty sequence.
        return 0;
    }
}
