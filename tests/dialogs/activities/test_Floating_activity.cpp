// The floating icon: a click hides it and emits once, a drag never emits,
// and a drop outside the window is pulled back by the edge rules.
#include "dialogs/activities/Floating_activity.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// QTest's mouse move carries no buttons: build the events with explicit
// global positions and the held button.
void sendMouse(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button)
{
    // Qt reports a move with no changed button but with the held ones set, and a release with the
    // changed button but nothing held any more. A press has the same button in both.
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The local position stays at (10, 10) throughout; only the global one follows the gesture, so
    // the expected positions in the tests come from global distances.
    QMouseEvent event(type, QPointF(10, 10), QPointF(global), changed, held, Qt::NoModifier);
    // sendEvent() returns after the widget has handled the event, so callers can check the result
    // at once.
    QApplication::sendEvent(w, &event);
}

// Press at `from`, move through `via`, release at the last point.
void gesture(QWidget* w, QPoint from, const QList<QPoint>& via, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, from, button);
    QPoint last = from;
    for (const QPoint& p : via) {
        sendMouse(w, QEvent::MouseMove, p, button);
        last = p;
    }
    // With an empty path, the release lands on the press point, which makes a plain click.
    sendMouse(w, QEvent::MouseButtonRelease, last, button);
}

} // namespace

class TestFloatingActivity : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void builtAsAFloatingPicture();
    void clickHidesAndEmitsOnce_data();
    void clickHidesAndEmitsOnce();
    void dragMovesWithoutEmitting();
    void dropsArePulledBack_data();
    void dropsArePulledBack();

private:
    QWidget* m_host = nullptr;
    Floating_activity* m_icon = nullptr;
};

// Each test gets a new host and icon. The size of 1280 by 800 and the start at (500, 300) are the
// base for the positions expected below.
void TestFloatingActivity::init()
{
    m_host = new QWidget;
    m_host->resize(1280, 800);
    m_icon = new Floating_activity(m_host);
    m_icon->move(500, 300);
    m_host->show();
}

void TestFloatingActivity::cleanup()
{
    // The icon is a child of the host and is deleted with it.
    delete m_host;
}

void TestFloatingActivity::builtAsAFloatingPicture()
{
    QCOMPARE(m_icon->size(), QSize(104, 103));
    // Equal minimum and maximum sizes mean a layout or a resize call cannot stretch the icon.
    QCOMPARE(m_icon->minimumSize(), QSize(104, 103));
    QCOMPARE(m_icon->maximumSize(), QSize(104, 103));
    QVERIFY(!m_icon->isWindow());
    QVERIFY(m_icon->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(m_icon->styleSheet().isEmpty());
    // Looked up by object name, so renaming this child breaks the test.
    auto* child = m_icon->findChild<QWidget*>(QStringLiteral("widget"));
    QVERIFY(child);
    QCOMPARE(child->geometry(), QRect(0, 0, 104, 103));

    // The sign-in icon: its picture comes from the icon's own style sheet
    // through the covering child.
    m_icon->setStyleSheet(QStringLiteral("border-image: url(:/ui/qdxuanfu.png);"));
    QImage drawn(m_icon->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Drawing only the children, without the window background, on a transparent image leaves just
    // the picture, which can then be compared pixel by pixel.
    m_icon->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(drawn, QImage(":/ui/qdxuanfu.png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestFloatingActivity::clickHidesAndEmitsOnce_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<QPoint>>("via");
    QTest::newRow("left, no move") << int(Qt::LeftButton) << QList<QPoint>();
    // The handling does not depend on the left button: a right click counts as well.
    QTest::newRow("right, no move") << int(Qt::RightButton) << QList<QPoint>();
    // The pointer goes far away but ends where it was pressed. What counts is the distance between
    // press and release, not the path.
    QTest::newRow("dragged back to the press position")
        << int(Qt::LeftButton) << QList<QPoint>{{760, 420}, {650, 380}, {700, 400}};
}

void TestFloatingActivity::clickHidesAndEmitsOnce()
{
    QFETCH(int, button);
    QFETCH(QList<QPoint>, via);
    QSignalSpy clicked(m_icon, &Floating_activity::show_fuchuang);
    bool hiddenBeforeSignal = false;
    // The spy only counts signals. This slot runs during the emission and records whether the icon
    // was already hidden by then.
    connect(m_icon, &Floating_activity::show_fuchuang, this,
            [this, &hiddenBeforeSignal] { hiddenBeforeSignal = !m_icon->isVisible(); });
    gesture(m_icon, {700, 400}, via, Qt::MouseButton(button));
    QCOMPARE(clicked.count(), 1);
    QVERIFY(hiddenBeforeSignal);
    QVERIFY(!m_icon->isVisible());
    // A click leaves the icon where it was, even after the detour in the third row.
    QCOMPARE(m_icon->pos(), QPoint(500, 300));
}

void TestFloatingActivity::dragMovesWithoutEmitting()
{
    QSignalSpy clicked(m_icon, &Floating_activity::show_fuchuang);
    gesture(m_icon, {700, 400}, {{710, 405}, {900, 500}, {880, 460}});
    // From press to release the pointer goes (180, 60), so the icon ends at (500 + 180, 300 + 60).
    // The farther point (900, 500) on the way leaves no trace.
    QCOMPARE(m_icon->pos(), QPoint(680, 360));
    QVERIFY(m_icon->isVisible());

    // Every press starts afresh: the next plain click counts.
    gesture(m_icon, {880, 460}, {});
    // The spy has been listening since before the drag, so a count of 1 also shows that the drag
    // emitted nothing.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_icon->pos(), QPoint(680, 360));
    QVERIFY(!m_icon->isVisible());
}

void TestFloatingActivity::dropsArePulledBack_data()
{
    QTest::addColumn<QPoint>("dropped");
    QTest::addColumn<QPoint>("ends");
    // The limits are x from 0 to 1125 and y up to 710, each with a row on the limit and one beyond
    // it.
    QTest::newRow("left of the window") << QPoint(-20, 300) << QPoint(0, 300);
    QTest::newRow("at the left edge") << QPoint(0, 300) << QPoint(0, 300);
    QTest::newRow("past the right limit") << QPoint(1126, 300) << QPoint(1125, 300);
    QTest::newRow("at the right limit") << QPoint(1125, 300) << QPoint(1125, 300);
    // A negative y is not clamped to 0: the icon goes to one fixed spot and its x is dropped too.
    QTest::newRow("above the top: parked") << QPoint(40, -1) << QPoint(1100, 550);
    QTest::newRow("below the limit") << QPoint(300, 711) << QPoint(300, 710);
    QTest::newRow("at the lower limit") << QPoint(300, 710) << QPoint(300, 710);
    // The parking rule wins over the right limit: x becomes 1100, not 1125.
    QTest::newRow("right and above") << QPoint(1300, -40) << QPoint(1100, 550);
    // Here both axes are corrected in the same drop.
    QTest::newRow("left and below") << QPoint(-50, 900) << QPoint(0, 710);
}

void TestFloatingActivity::dropsArePulledBack()
{
    QFETCH(QPoint, dropped);
    QFETCH(QPoint, ends);
    QSignalSpy clicked(m_icon, &Floating_activity::show_fuchuang);
    const QPoint press(700, 400);
    // Works back from the wanted drop to a pointer position. For (-20, 300) the icon must move by
    // (-520, 0), so the release is at (180, 400).
    const QPoint release = press + (dropped - m_icon->pos());
    gesture(m_icon, press, {press + QPoint(5, 5), release});
    QCOMPARE(m_icon->pos(), ends);
    // Being pulled back does not turn a drag into a click.
    QCOMPARE(clicked.count(), 0);
    QVERIFY(m_icon->isVisible());
}

QTEST_MAIN(TestFloatingActivity)
#include "test_Floating_activity.moc"
