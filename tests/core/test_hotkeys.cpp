/*
 * Checks how MyGlobalShortCut turns key text into a native key code, modifier bits and an id, and
 * how a hot-key message reaches the shortcut that owns it. The deliver helper passes a hand-made
 * message to the application's native event filters, so routing can be tested without a grab, with
 * a QSignalSpy counting activated. Cases with real grabs need an X11 session and are skipped
 * elsewhere; the one for failing registration is skipped on X11.
 */
#include "core/MyGlobalShortCut.h"
#include "platform/HotKeyGrab.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// What the platform layer hands the native filters for a grabbed press.
bool deliver(const QByteArray& type, quint32 number, quint32 vk, quint32 mods)
{
    platform::HotKeyMessage msg;
    msg.message = number;
    msg.wParam = quintptr(MyGlobalShortCut::hotKeyId(vk, mods));
    // The key goes in the upper half and the modifiers in the low 16 bits: Ctrl+Alt+R gives (82 <<
    // 16) | 3 = 5373955.
    msg.lParam = qintptr((vk << 16) | mods);
    long result = 0;
    // The filters run inside this call, so the spies can be read as soon as it returns. True means
    // that one of them consumed the message.
    return QAbstractEventDispatcher::instance()->filterNativeEvent(type, &msg, &result);
}

// Waits for xdotool to exit, and is false if it could not start or reported an error. The key
// itself arrives later through the event loop, hence the QTRY checks in the caller.
bool press(const QString& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

} // namespace

class TestHotKeys : public QObject
{
    Q_OBJECT

private slots:
    // Modifier bits are Alt 1, Ctrl 2, Shift 4 and Meta 8. In these rows the id equals key XOR
    // modifiers: 82 ^ 3 = 81 and 123 ^ 4 = 127.
    void keyTextToNativeKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("vk");
        QTest::addColumn<quint32>("mods");
        QTest::addColumn<int>("id");
        QTest::newRow("Ctrl+Alt+R") << "Ctrl+Alt+R" << 82u << 3u << 81;
        QTest::newRow("ctrl+/ (keypad divide)") << "ctrl+/" << 111u << 2u << 109;
        QTest::newRow("lower-case names") << "ctrl+alt+delete" << 46u << 3u << 45;
        QTest::newRow("Shift+F12") << "Shift+F12" << 123u << 4u << 127;
        QTest::newRow("Meta+Space") << "Meta+Space" << 32u << 8u << 40;
        QTest::newRow("first combination only") << "Ctrl+Alt+R, Ctrl+B" << 82u << 3u << 81;
        QTest::newRow("keypad star") << "Ctrl+*" << 106u << 2u << 104;
        QTest::newRow("digit") << "Alt+7" << 55u << 1u << 54;
        // A key without a native code gives 0 but keeps its modifiers; text that does not parse
        // loses both.
        QTest::newRow("key outside the table") << "Ctrl+;" << 0u << 2u << 2;
        QTest::newRow("empty text") << "" << 0u << 0u << 0;
        QTest::newRow("unparsable text") << "Ctrl+NoSuchKey" << 0u << 0u << 0;
    }

    // Nothing here depends on the grab succeeding, so the rows hold with or without X11.
    void keyTextToNativeKey()
    {
        QFETCH(QString, text);
        MyGlobalShortCut shortcut(text, nullptr);
        const quint32 vk = MyGlobalShortCut::nativeKeycode(shortcut.registeredKey());
        const quint32 mods = MyGlobalShortCut::nativeModifiers(int(shortcut.registeredModifiers()));
        QTEST(vk, "vk");
        QTEST(mods, "mods");
        QTEST(MyGlobalShortCut::hotKeyId(vk, mods), "id");
        QVERIFY(shortcut.owns(vk, mods));
    }

    // Function keys run on from F1 = 112 to F24 = 112 + 23 = 135. A key the table does not know
    // gives 0.
    void keyTable_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<quint32>("vk");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 27u;
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << 9u;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 13u;
        QTest::newRow("Print") << int(Qt::Key_Print) << 42u;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 34u;
        QTest::newRow("F1") << int(Qt::Key_F1) << 112u;
        QTest::newRow("F24") << int(Qt::Key_F24) << 135u;
        QTest::newRow("F25") << int(Qt::Key_F25) << 0u;
        QTest::newRow("Comma") << int(Qt::Key_Comma) << 108u;
        QTest::newRow("Minus") << int(Qt::Key_Minus) << 109u;
        QTest::newRow("Z") << int(Qt::Key_Z) << 90u;
        QTest::newRow("Semicolon") << int(Qt::Key_Semicolon) << 0u;
    }

    void keyTable()
    {
        QFETCH(int, qtKey);
        QTEST(MyGlobalShortCut::nativeKeycode(qtKey), "vk");
    }

    // Both shortcuts live at once, so each message passes two filters and only the owner may emit
    // and consume it.
    void messageConsumedOnlyByItsOwnFilter()
    {
        MyGlobalShortCut reveal("Ctrl+Alt+R", nullptr);
        MyGlobalShortCut leave("ctrl+/", nullptr);
        QSignalSpy revealSpy(&reveal, &MyGlobalShortCut::activated);
        QSignalSpy leaveSpy(&leave, &MyGlobalShortCut::activated);
        const QByteArray type = platform::hotKeyEventType();

        QVERIFY(deliver(type, platform::HotKeyMessageNumber, 111, platform::HotKeyControl));
        QCOMPARE(leaveSpy.count(), 1);
        QCOMPARE(revealSpy.count(), 0);

        QVERIFY(
            deliver(type, platform::HotKeyMessageNumber, 82, platform::HotKeyControl | platform::HotKeyAlt));
        QCOMPARE(revealSpy.count(), 1);
        QCOMPARE(leaveSpy.count(), 1);

        // Nobody's key, the wrong message number, another event type.
        QVERIFY(!deliver(type, platform::HotKeyMessageNumber, 82, platform::HotKeyControl));
        QVERIFY(!deliver(type, 0x100, 111, platform::HotKeyControl));
        QVERIFY(!deliver("xcb_generic_event_t", platform::HotKeyMessageNumber, 111, platform::HotKeyControl));
        // Unchanged counts show that the three refused messages emitted nothing either.
        QCOMPARE(revealSpy.count(), 1);
        QCOMPARE(leaveSpy.count(), 1);
    }

    // A filter left installed would be called on a destroyed object at the next native event.
    void destroyedShortcutLeavesNoFilter()
    {
        auto shortcut = std::make_unique<MyGlobalShortCut>("ctrl+/", nullptr);
        shortcut.reset();
        QVERIFY(!deliver(platform::hotKeyEventType(), platform::HotKeyMessageNumber, 111,
                         platform::HotKeyControl));
    }

    void registrationFailsSilentlyWithoutX11()
    {
        if (onX11())
            QSKIP("X11 session: grabs work here");
        // The arguments are id, modifiers, key, whereas hotKeyId takes the key first.
        QVERIFY(!platform::registerHotKey(81, 3, 82));
        MyGlobalShortCut shortcut("Ctrl+Alt+R", nullptr);
        QVERIFY(!shortcut.registerHotKey());
    }

    void grabHeldForTheObjectsLifetime()
    {
        if (!onX11())
            QSKIP("needs an X11 display");
        const int id = MyGlobalShortCut::hotKeyId(82, 3);
        {
            MyGlobalShortCut reveal("Ctrl+Alt+R", nullptr);
            // The same combination cannot be registered twice, so this failure shows that the
            // object holds the grab.
            QVERIFY(!platform::registerHotKey(id, 3, 82));
        }
        // Succeeds only if the destructor let go of the grab; the test then has to release its
        // own.
        QVERIFY(platform::registerHotKey(id, 3, 82));
        QVERIFY(platform::unregisterHotKey(id));
        QVERIFY(!platform::registerHotKey(200, 2, 0)); // no key symbol to grab
    }

    void realKeyPressReachesActivated()
    {
        if (!onX11())
            QSKIP("needs an X11 display");
        // On X11 a missing tool fails the case instead of skipping it, so the check cannot drop
        // out unnoticed.
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QFAIL("xdotool is missing");
        MyGlobalShortCut reveal("Ctrl+Alt+R", nullptr);
        MyGlobalShortCut leave("ctrl+/", nullptr);
        QSignalSpy revealSpy(&reveal, &MyGlobalShortCut::activated);
        QSignalSpy leaveSpy(&leave, &MyGlobalShortCut::activated);

        // The main keyboard's slash goes first; X delivers in order, so once
        // the keypad press has arrived the slash would have too.
        QVERIFY(press("ctrl+slash"));
        QVERIFY(press("ctrl+KP_Divide"));
        QTRY_COMPARE(leaveSpy.count(), 1);
        QCOMPARE(revealSpy.count(), 0);

        QVERIFY(press("ctrl+alt+r"));
        QTRY_COMPARE(revealSpy.count(), 1);
        QCOMPARE(leaveSpy.count(), 1);

        // NumLock on does not hide the hot key.
        QVERIFY(press("Num_Lock"));
        QVERIFY(press("ctrl+KP_Divide"));
        QTRY_COMPARE(leaveSpy.count(), 2);
        // NumLock is a toggle, so a second press puts the keyboard back as it was.
        QVERIFY(press("Num_Lock"));
    }
};

QTEST_MAIN(TestHotKeys)
#include "test_hotkeys.moc"
