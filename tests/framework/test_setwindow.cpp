/*
 * Tests the setwindow popup over a host window: how it is built, what closes it and what it keeps
 * while hidden. Shown places both windows so that host and popup clicks land where a test means
 * them to. The tests tell apart two ways of closing, since a press outside emits hide_login_btn
 * and Escape does not.
 */
#include "framework/setwindow.h"

#include <QtTest>

class SetwindowTest : public QObject
{
    Q_OBJECT

private:
    struct Shown
    {
        QWidget host;
        // Must stay declared after host. Members are destroyed in reverse order, so the popup
        // leaves its parent first; the other way round, host would delete a child that is not on
        // the heap.
        setwindow popup{&host};
        bool show()
        {
            host.setGeometry(100, 100, 800, 600);
            host.show();
            if (!QTest::qWaitForWindowExposed(&host))
                return false;
            // A popup is a window of its own, so this position is in screen coordinates, not
            // relative to host.
            popup.move(300, 200);
            popup.show();
            return QTest::qWaitForWindowExposed(&popup);
        }
    };

private slots:
    void buildsHiddenOnTheAccountMenu()
    {
        setwindow popup(nullptr);
        QVERIFY(!popup.isVisible());
        QCOMPARE(popup.windowFlags(), Qt::FramelessWindowHint | Qt::Popup);
        QCOMPARE(popup.size(), QSize(337, 246));
        QCOMPARE(popup.ui.stackedWidget->currentIndex(), 0);
        QCOMPARE(popup.ui.pushButton->text(), QStringLiteral("切换账号"));
        QCOMPARE(popup.ui.pushButton_2->text(), QStringLiteral("退出登录"));
        QCOMPARE(popup.ui.pushButton->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(popup.ui.label_6->text(), QStringLiteral("5.累签满28天：赠送180分钟7折特价时长。"));
    }

    void pressOutsideClosesAndSignals()
    {
        Shown s;
        QVERIFY(s.show());
        QSignalSpy hidden(&s.popup, &setwindow::hide_login_btn);
        // A press on the host window while the popup is open goes to the popup.
        QTest::mouseClick(s.host.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_COMPARE(hidden.count(), 1);
        QVERIFY(!s.popup.isVisible());
    }

    void pressInsideKeepsItOpen_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("on the panel") << QPoint(90, 25);
        QTest::newRow("transparent part of the rectangle") << QPoint(300, 200);
        // The last pixel inside 337 x 246. With the transparent point above it shows that the full
        // rectangle counts as inside, not just the painted panel.
        QTest::newRow("bottom-right corner") << QPoint(336, 245);
    }
    void pressInsideKeepsItOpen()
    {
        QFETCH(QPoint, at);
        Shown s;
        QVERIFY(s.show());
        QSignalSpy hidden(&s.popup, &setwindow::hide_login_btn);
        QTest::mouseClick(s.popup.windowHandle(), Qt::LeftButton, {}, at);
        // Gives a late hide or signal the chance to arrive before the checks that nothing
        // happened.
        QCoreApplication::processEvents();
        QCOMPARE(hidden.count(), 0);
        QVERIFY(s.popup.isVisible());
    }

    void buttonsRunTheCreatorsSlotAndStayOpen()
    {
        Shown s;
        int switched = 0;
        QObject::connect(s.popup.ui.pushButton, &QPushButton::clicked, [&] { ++switched; });
        QVERIFY(s.show());
        QSignalSpy hidden(&s.popup, &setwindow::hide_login_btn);
        // Sent straight to the widget, so the slot has run when mouseClick returns and no waiting
        // compare is needed.
        QTest::mouseClick(s.popup.ui.pushButton, Qt::LeftButton);
        QCOMPARE(switched, 1);
        QVERIFY(s.popup.isVisible());
        QCOMPARE(hidden.count(), 0);
    }

    void escapeHidesWithoutSignal()
    {
        Shown s;
        QVERIFY(s.show());
        QSignalSpy hidden(&s.popup, &setwindow::hide_login_btn);
        QTest::keyClick(&s.popup, Qt::Key_Escape);
        QTRY_VERIFY(!s.popup.isVisible());
        // An owner that listens to hide_login_btn alone is not told of this way of closing.
        QCOMPARE(hidden.count(), 0);
    }

    void noteShowsTheLatestText()
    {
        Shown s;
        s.popup.ui.stackedWidget->setCurrentIndex(2);
        s.popup.ui.label_8->setText(QStringLiteral("云豆可用于兑换时长"));
        QVERIFY(s.show());
        // Closing must merely hide the popup, as it is a member of Shown and is used again below.
        // The page index set before the first show has to survive this.
        s.popup.close();
        s.popup.ui.label_8->setText(QStringLiteral("云豆有效期一年"));
        s.popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.popup));
        QCOMPARE(s.popup.ui.stackedWidget->currentIndex(), 2);
        QCOMPARE(s.popup.ui.label_8->text(), QStringLiteral("云豆有效期一年"));
        QCOMPARE(s.popup.ui.label_7->text(), QStringLiteral("云豆说明"));
    }
};

QTEST_MAIN(SetwindowTest)
#include "test_setwindow.moc"
