// Translucent pop-ups on displays with and without a compositing manager (the
// run tells which: LUMORA_TEST_COMPOSITOR). What the screen shows is read
// from a grab of the whole screen, over a backdrop window of a plain colour.
#include "framework/MessageDialog.h"
#include "framework/MessageYesNoTooDialog.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/TranslucentWindows.h"
#include "platform/Compositing.h"
#include "platform/Fonts.h"

#include "RealPointer.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QColor kBackdrop(40, 170, 210);

using Factory = std::function<QWidget*()>;

// A pop-up with a wide clear margin around a half-clear panel.
QWidget* marginPopup()
{
    auto* popup = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(40, 40, 40, 40);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("panel"));
    panel->setStyleSheet(
        QStringLiteral("#panel { background-color: rgba(120, 60, 30, 0.5); border-radius: 6px; }"));
    layout->addWidget(panel);
    popup->resize(300, 200);
    return popup;
}

QImage grabScreen(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool near(const QColor& a, const QColor& b, int slack)
{
    return qAbs(a.red() - b.red()) <= slack && qAbs(a.green() - b.green()) <= slack
           && qAbs(a.blue() - b.blue()) <= slack;
}

// The share of the area's pixels within `slack` of `colour`.
double shareNear(const QImage& image, const QRect& area, const QColor& colour, int slack = 3)
{
    int matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            matching += near(image.pixel(x, y), colour, slack);
    return double(matching) / (area.width() * area.height());
}

// A colour at `alpha` over the backdrop, as a compositing manager blends it.
QColor over(const QColor& colour, double alpha)
{
    auto mix = [alpha](int top, int under) { return qRound(alpha * top + (1 - alpha) * under); };
    return QColor(mix(colour.red(), kBackdrop.red()), mix(colour.green(), kBackdrop.green()),
                  mix(colour.blue(), kBackdrop.blue()));
}

} // namespace

Q_DECLARE_METATYPE(Factory)

class TranslucentWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void paintedRegion_data();
    void paintedRegion();
    void panelColour_data();
    void panelColour();

    void popupShowsItsPanelOverThePage_data();
    void popupShowsItsPanelOverThePage();
    void shapeFollowsAResize();
    void shapeFollowsWhatItPaintsLater_data();
    void shapeFollowsWhatItPaintsLater();

private:
    bool composited = false;
    std::unique_ptr<QWidget> backdrop;
};

void TranslucentWindowsTest::initTestCase()
{
    platform::installFontSubstitutions();
    shapeTranslucentWindows();
    composited = qgetenv("LUMORA_TEST_COMPOSITOR") == "1";
    // The manager may still be taking its selection when the test starts.
    QTRY_COMPARE_WITH_TIMEOUT(platform::compositingManagerRuns(), composited, 30000);

    backdrop = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    QPalette palette;
    palette.setColor(QPalette::Window, kBackdrop);
    backdrop->setPalette(palette);
    backdrop->setAutoFillBackground(true);
    backdrop->setGeometry(0, 0, 1000, 800);
    backdrop->show();
    QVERIFY(QTest::qWaitForWindowExposed(backdrop.get()));
}

void TranslucentWindowsTest::paintedRegion_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRegion>("expected");

    QImage clear(60, 40, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QTest::newRow("nothing painted") << clear << QRegion();

    // The faintest pixel counts: without a compositor it shows at all or not.
    QImage faint = clear;
    QPainter(&faint).fillRect(10, 5, 30, 20, QColor(255, 255, 255, 1));
    QTest::newRow("faint panel") << faint << QRegion(10, 5, 30, 20);

    QImage two = clear;
    {
        QPainter painter(&two);
        painter.fillRect(0, 0, 10, 10, Qt::black);
        painter.fillRect(50, 30, 10, 10, QColor(0, 0, 0, 128));
    }
    QTest::newRow("two parts") << two << (QRegion(0, 0, 10, 10) | QRegion(50, 30, 10, 10));

    QImage straight(60, 40, QImage::Format_ARGB32);
    straight.fill(Qt::transparent);
    QPainter(&straight).fillRect(20, 10, 5, 5, QColor(200, 0, 0, 40));
    QTest::newRow("not premultiplied") << straight << QRegion(20, 10, 5, 5);
}

void TranslucentWindowsTest::paintedRegion()
{
    QFETCH(QImage, image);
    QFETCH(QRegion, expected);
    QCOMPARE(::paintedRegion(image), expected);
}

void TranslucentWindowsTest::panelColour_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QColor>("expected");

    QImage clear(80, 60, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QTest::newRow("nothing painted") << clear << QColor();

    // Text, a button and a soft rim over a panel at 70 %: the panel's own
    // colour, not its darkened stored form.
    QImage panel = clear;
    {
        QPainter painter(&panel);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(61, 58, 52, 178), 1));
        painter.setBrush(QColor(46, 44, 39, 178));
        painter.drawRoundedRect(QRectF(panel.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.fillRect(10, 35, 30, 15, QColor(255, 207, 45));
        painter.setPen(Qt::white);
        painter.drawText(QRect(5, 5, 70, 20), Qt::AlignCenter, QStringLiteral("确定退出登录吗"));
    }
    QTest::newRow("half-clear panel") << panel << QColor(46, 44, 39);

    // A picture of its own with a soft edge: its body colour.
    QImage disc = clear;
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(168, 122, 12));
        painter.drawEllipse(QRectF(10, 5, 50, 50));
    }
    QTest::newRow("picture") << disc << QColor(168, 122, 12);
}

void TranslucentWindowsTest::panelColour()
{
    QFETCH(QImage, image);
    QFETCH(QColor, expected);
    const QColor found = ::panelColour(image);
    QCOMPARE(found.isValid(), expected.isValid());
    if (expected.isValid())
        QVERIFY2(near(found, expected, 1), qPrintable(found.name()));
}

void TranslucentWindowsTest::popupShowsItsPanelOverThePage_data()
{
    QTest::addColumn<Factory>("make");
    // In window coordinates: a clear part, and plain panel.
    QTest::addColumn<QRect>("clearPart");
    QTest::addColumn<QRect>("panelPart");
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<double>("alpha");

    QTest::newRow("wide margin") << Factory(marginPopup) << QRect(0, 0, 300, 30) << QRect(60, 60, 180, 80)
                                 << QColor(120, 60, 30) << 0.5;
    QTest::newRow("yes/no box") << Factory([] {
        auto* box = new MessageYesNoTooDialog;
        box->setContent(QStringLiteral("很抱歉,您的余额不足,"), QStringLiteral("请充值后使用该服务"),
                        QStringLiteral("充值"));
        return box;
    }) << QRect() << QRect(8, 8, 100, 30)
                                << QColor(46, 44, 39) << 0.7;
    // Rounder corners: their outermost pixels are clear.
    QTest::newRow("membership box") << Factory([] { return new MessageYesNoVipDialog; }) << QRect(0, 0, 1, 1)
                                    << QRect(330, 100, 60, 30) << QColor(46, 44, 39) << 0.9;
    // Paints nothing at all: an empty shape would be no shape, all black.
    QTest::newRow("nothing painted") << Factory([] {
        auto* blank = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool);
        blank->setAttribute(Qt::WA_TranslucentBackground);
        blank->resize(220, 110);
        return blank;
    }) << QRect(0, 0, 220, 110) << QRect()
                                     << QColor() << 0.0;
    QTest::newRow("opaque panel") << Factory([] { return new MessageDialog; }) << QRect()
                                  << QRect(60, 100, 120, 10) << QColor(0xf7, 0xf3, 0xea) << 1.0;
}

// Without a compositor the panel shows in its own colour, opaque, and
// nothing around it: not the black the X server would show. With one, the
// window is left as it is: the page shows through as the panel lets it.
void TranslucentWindowsTest::popupShowsItsPanelOverThePage()
{
    QFETCH(Factory, make);
    QFETCH(QRect, clearPart);
    QFETCH(QRect, panelPart);
    QFETCH(QColor, panel);
    QFETCH(double, alpha);

    std::unique_ptr<QWidget> popup(make());
    popup->move(200, 150);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup.get()));
    const QRect area(testsupport::realpointer::serverPos(popup.get()), popup->size());
    // The manager applies the window's opacity as well; a bare server neither.
    const QColor inside = composited ? over(panel, alpha * popup->windowOpacity()) : panel;

    QImage shown;
    if (!panelPart.isEmpty())
        QTRY_VERIFY2_WITH_TIMEOUT(
            shareNear(shown = grabScreen(area), panelPart, inside) > 0.95,
            qPrintable(QStringLiteral("%1 of the panel %2, at its middle %3")
                           .arg(shareNear(shown, panelPart, inside))
                           .arg(inside.name(), QColor(shown.pixel(panelPart.center())).name())),
            30000);
    if (!clearPart.isEmpty())
        QTRY_VERIFY2_WITH_TIMEOUT(
            shareNear(shown = grabScreen(area), clearPart, kBackdrop) == 1.0,
            qPrintable(QStringLiteral("%1 of the clear part shows the page, at its corner %2")
                           .arg(shareNear(shown, clearPart, kBackdrop))
                           .arg(QColor(shown.pixel(clearPart.topLeft())).name())),
            30000);
    QCOMPARE(popup->mask().isEmpty(), composited);
}

void TranslucentWindowsTest::shapeFollowsAResize()
{
    std::unique_ptr<QWidget> popup(marginPopup());
    popup->move(200, 150);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup.get()));
    popup->resize(420, 300);
    const QColor inside = composited ? over(QColor(120, 60, 30), 0.5) : QColor(120, 60, 30);
    const QRect grown(300, 180, 60, 60); // outside the panel before, inside after
    const QRect margin(0, 262, 420, 38);
    QImage shown;
    QTRY_VERIFY2_WITH_TIMEOUT(
        shareNear(shown = grabScreen(QRect(testsupport::realpointer::serverPos(popup.get()), popup->size())),
                  grown, inside)
            == 1.0,
        qPrintable(QStringLiteral("%1 of the grown panel %2, at its middle %3")
                       .arg(shareNear(shown, grown, inside))
                       .arg(inside.name(), QColor(shown.pixel(grown.center())).name())),
        30000);
    QCOMPARE(shareNear(shown, margin, kBackdrop), 1.0);
    QCOMPARE(popup->mask().isEmpty(), composited);
}

using Change = std::function<void(QWidget* late)>;
Q_DECLARE_METATYPE(Change)

void TranslucentWindowsTest::shapeFollowsWhatItPaintsLater_data()
{
    const QString solid = QStringLiteral("background-color: rgb(30, 120, 60);");
    QTest::addColumn<bool>("startsHidden");
    QTest::addColumn<Change>("change");
    // A picture that arrives after the window is shown, as the activity's.
    QTest::newRow("a style sheet set later")
        << false << Change([solid](QWidget* late) { late->setStyleSheet(solid); });
    // Another page of a stack, a part shown on a reply.
    QTest::newRow("a child shown later") << true << Change([solid](QWidget* late) {
        late->setStyleSheet(solid);
        late->show();
    });
    QTest::newRow("a painted child moved into the clear") << false << Change([solid](QWidget* late) {
        late->setStyleSheet(solid);
        late->move(late->pos() + QPoint(0, 1));
    });
}

// Cut to what it painted at its show, a window without a compositing manager
// would keep an empty place where a part that paints later lies: an update
// there never reaches the screen. The cut follows.
void TranslucentWindowsTest::shapeFollowsWhatItPaintsLater()
{
    QFETCH(bool, startsHidden);
    QFETCH(Change, change);
    std::unique_ptr<QWidget> popup(marginPopup());
    // In the clear margin, painting nothing yet.
    auto* late = new QWidget(popup.get());
    late->setObjectName(QStringLiteral("late"));
    late->setGeometry(4, 4, 30, 30);
    late->setAttribute(Qt::WA_StyledBackground);
    late->setVisible(!startsHidden);
    popup->move(200, 150);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup.get()));
    if (!composited)
        QTRY_VERIFY_WITH_TIMEOUT(!popup->mask().isEmpty() && !popup->mask().contains(QPoint(10, 10)), 30000);

    change(late);
    const QColor solid(30, 120, 60);
    const QRect part(late->geometry().adjusted(2, 2, -2, -2));
    QImage shown;
    QTRY_VERIFY2_WITH_TIMEOUT(
        shareNear(shown = grabScreen(QRect(testsupport::realpointer::serverPos(popup.get()), popup->size())),
                  part, solid)
            == 1.0,
        qPrintable(QStringLiteral("%1 of the part shows it, at its middle %2")
                       .arg(shareNear(shown, part, solid))
                       .arg(QColor(shown.pixel(part.center())).name())),
        30000);
    // The rest of the margin stays clear.
    QCOMPARE(shareNear(shown, QRect(0, 180, 300, 20), kBackdrop), 1.0);
}

QTEST_MAIN(TranslucentWindowsTest)
#include "test_translucent_windows.moc"
