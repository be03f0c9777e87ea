/*
 * Checks a toast window from construction to its own removal: place, size, window flags, painted
 * label and the timer that closes it. Most tests build the toast on the stack beside an owner
 * widget and read its state directly. The last one creates two parentless toasts on the heap and
 * lets the event loop run until both are gone. The countdown starts in the constructor, not at the
 * first show, so the timing checks count from construction.
 */
#include "framework/Lackofbalance.h"
#include "platform/Compositing.h"

#include "TestSupport.h"

#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>

class ToastTest : public QObject
{
    Q_OBJECT

private slots:
    void sitsCentredAtTheTop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("余额不足");
        QTest::newRow("long") << QStringLiteral(
            "您的余额不足十分钟，请及时充值，以免影响您的游戏体验，谢谢！！！");
    }
    void sitsCentredAtTheTop()
    {
        QFETCH(QString, text);
        QWidget owner;
        Lackofbalance toast(text, &owner);
        // The width is that of the whole virtual desktop, so with several screens side by side the
        // toast is centred over all of them together. At 1920 pixels that gives (1920 - 850) / 2 =
        // 535.
        const int desktop = QGuiApplication::primaryScreen()->virtualGeometry().width();
        QCOMPARE(toast.pos(), QPoint((desktop - 850) / 2, 10));
        if (desktop == 1920)
            QCOMPARE(toast.pos(), QPoint(535, 10));
        toast.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toast));
        QCOMPARE(toast.size(), QSize(850, 120));
        QCOMPARE(toast.ui.label->geometry(), QRect(30, 10, 811, 100));
        QCOMPARE(toast.ui.label->text(), text);
        QCOMPARE(toast.ui.label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void windowIsFramelessAndOnTop()
    {
        QWidget owner;
        Lackofbalance toast(QStringLiteral("t"), &owner);
        const Qt::WindowFlags flags = toast.windowFlags();
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        // The mask keeps only the window type bits, so the two hints checked above cannot disturb
        // this comparison.
        QCOMPARE(int(flags & Qt::WindowType_Mask), 0x43);
        // Translucent only where a compositing manager shows it so.
        QCOMPARE(toast.testAttribute(Qt::WA_TranslucentBackground), platform::compositingManagerRuns());
    }

    void timerRunsFromConstruction()
    {
        QWidget owner;
        Lackofbalance toast(QStringLiteral("t"), &owner);
        // Read before any show(): the countdown must already be running, with 10000 ms unless the
        // constructor is given another interval.
        QVERIFY(toast.timer()->isActive());
        QCOMPARE(toast.timer()->interval(), 10000);
        Lackofbalance shorter(QStringLiteral("t"), 3000, &owner);
        QCOMPARE(shorter.timer()->interval(), 3000);
    }

    void timeoutClosesAndStops()
    {
        QWidget owner;
        Lackofbalance toast(QStringLiteral("t"), &owner);
        toast.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toast));
        // Called directly, to spare the test a wait of ten seconds.
        toast.myclose(); // what the timer runs
        QVERIFY(!toast.isVisible());
        QVERIFY(!toast.timer()->isActive());
        toast.restartCloseTimer();
        QVERIFY(toast.timer()->isActive());
        QCOMPARE(toast.timer()->interval(), 10000);
    }

    void creatorCanChangeTheLabel()
    {
        QWidget owner;
        Lackofbalance toast(QStringLiteral("旧"), &owner);
        toast.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toast));
        // Pictures are compared as well as the text property, to prove that a later setText()
        // reaches what is painted.
        const QImage before = toast.grab().toImage();
        toast.ui.label->setText(QStringLiteral("您的时长包即将到期"));
        QCOMPARE(toast.ui.label->text(), QStringLiteral("您的时长包即将到期"));
        QVERIFY(toast.grab().toImage() != before);
    }

    void closesItselfOnTime()
    {
        // Parentless, as the callers create it: gone once its time is up.
        // Qt lets a coarse timer fire up to 5 % early; a loaded machine may
        // let it fire late, so only the lower bounds and the order are fixed.
        QElapsedTimer clock;
        // Started before either toast exists, so the measured times cannot come out shorter than
        // the time since construction.
        clock.start();
        QPointer<Lackofbalance> first = new Lackofbalance(QStringLiteral("一"), 300);
        QPointer<Lackofbalance> second = new Lackofbalance(QStringLiteral("二"), 1200);
        // Stays -1 until the toast is destroyed, a value that would fail the lower bound below.
        qint64 firstGone = -1;
        qint64 secondGone = -1;
        connect(first, &QObject::destroyed, this, [&] { firstGone = clock.elapsed(); });
        connect(second, &QObject::destroyed, this, [&] { secondGone = clock.elapsed(); });
        first->show();
        second->show();
        // Toasts shown together are not stacked; the second covers the first.
        QCOMPARE(first->pos(), second->pos());
        // The QPointers turn null on destruction, so this waits for deletion and not just for
        // hiding.
        QTRY_VERIFY_WITH_TIMEOUT(!first && !second, 5000);
        QVERIFY2(firstGone >= testsupport::coarseTimerEarliest(300), QByteArray::number(firstGone));
        QVERIFY2(secondGone >= testsupport::coarseTimerEarliest(1200), QByteArray::number(secondGone));
        QVERIFY(secondGone >= firstGone);
    }
};

QTEST_MAIN(ToastTest)
#include "test_toast.moc"
