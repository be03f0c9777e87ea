// The spare buttons: the popup with its cross, the press-click picture
// button, the painted picture buttons and the icon-swapping buttons.
#include "Painted.h"
#include "PictureSamples.h"
#include "TestSupport.h"

#include "framework/Deletebtn.h"
#include "framework/MyPushButton.h"
#include "framework/firstbtn.h"
#include "framework/iconbtn.h"
#include "framework/interactionbtn.h"
#include "framework/mpushButton.h"
#include "framework/setpushbottn.h"
#include "framework/setpushbottntwo.h"
#include "framework/twobtn.h"
#include "platform/Fonts.h"
#include "ui_Deletebtn.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

using namespace testsupport;

namespace {

// Counts exact matches only, alpha included, so the blended pixels at the edge of a letter are
// left out.
int countColour(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// Sends an event that needs no data of its own, such as Enter or Leave, straight to the widget, so
// the real pointer's place plays no part.
void sendPlain(QWidget& widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(&widget, &event);
}

// Returns whether the widget accepted the event. A mouse event starts out accepted, so false means
// that a handler turned it down. Passing a release as the type also clears the held buttons, as in
// a real release.
bool sendPress(QWidget& widget, QPoint pos, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent event(type, pos, widget.mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

} // namespace

class TestSpareButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void deletePopupForm();
    void deletePopupPresses();
    void deleteWidgetThatIsNoPopupIgnoresPresses();
    void iconButton();
    void interactionButtonClicks();
    void firstButtonSwapsAtEveryPress();
    void versionButtonAlwaysShowsTheVersion();
    void captionButtonPressedPicture();
    void dippingButton();
    void hoverPictureButton();
    void iconSwapping_data();
    void iconSwapping();
    void twoPictureButtonWithoutPictures();

private:
    QString picture(const QString& name, const QColor& colour, QSize size = QSize(40, 30));
    // Holds the generated pictures for all tests of the class and removes them when the test
    // object goes.
    QTemporaryDir m_dir;
};

void TestSpareButtons::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY(m_dir.isValid());
}

QString TestSpareButtons::picture(const QString& name, const QColor& colour, QSize size)
{
    // The name alone decides the file: a second call with the same name returns the first picture,
    // whatever colour or size it asks for. Keep one colour and size for each name. The file is
    // closed when the function returns, so the caller finds it complete.
    QString path = m_dir.filePath(name + ".png");
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write(encodedPicture("PNG", size, colour));
    return path;
}

void TestSpareButtons::deletePopupForm()
{
    Deletebtn popup;
    QCOMPARE(popup.objectName(), QString("Deletebtn"));
    QCOMPARE(popup.size(), QSize(92, 32));
    QCOMPARE(popup.focusPolicy(), Qt::ClickFocus);
    QCOMPARE(popup.windowType(), Qt::Popup);
    QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(popup.testAttribute(Qt::WA_TranslucentBackground));
    QPushButton* cross = popup.form()->pushButton;
    QCOMPARE(cross->geometry(), QRect(0, 0, 17, 17));
    QCOMPARE(cross->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(cross->styleSheet().contains("border-image: url(:/ui/xxx.png);"));
    // A style sheet naming a picture that does not exist fails without an error here, so the
    // resource is loaded separately.
    QVERIFY(!QPixmap(":/ui/xxx.png").isNull());
}

void TestSpareButtons::deletePopupPresses()
{
    Deletebtn popup;
    QSignalSpy hidden(&popup, &Deletebtn::hide_login_btn);
    popup.move(200, 200);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    // (40, 20) lies inside the 92 x 32 popup: the press is taken and the popup stays.
    QVERIFY(sendPress(popup, QPoint(40, 20)));
    QCOMPARE(hidden.count(), 0);
    QVERIFY(popup.isVisible());
    // (-30, 50) lies outside on both axes. An open popup also receives presses made beside it, in
    // its own coordinates, and such a press hides it and sends the signal once.
    QVERIFY(sendPress(popup, QPoint(-30, 50)));
    QCOMPARE(hidden.count(), 1);
    QVERIFY(!popup.isVisible());
}

void TestSpareButtons::deleteWidgetThatIsNoPopupIgnoresPresses()
{
    QWidget holder;
    Deletebtn panel;
    QSignalSpy hidden(&panel, &Deletebtn::hide_login_btn);
    // setParent with Qt::Widget replaces the popup window type, so the widget becomes an ordinary
    // child. Since panel is declared after holder, it is destroyed first and leaves its parent
    // before the parent deletes its children.
    panel.setParent(&holder, Qt::Widget);
    QVERIFY(!sendPress(panel, QPoint(-30, 50)));
    QCOMPARE(hidden.count(), 0);
}

void TestSpareButtons::iconButton()
{
    iconbtn button;
    QLabel* label = button.iconLabelWidget();
    QCOMPARE(label->geometry(), QRect(0, 0, 80, 80));
    QVERIFY(label->styleSheet().isEmpty()); // blank until a picture is set
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);

    QSignalSpy clicked(&button, &QPushButton::clicked);
    QSignalSpy shown(&button, &iconbtn::show_Delete);
    QSignalSpy hiddenDelete(&button, &iconbtn::hide_Delete);
    QVERIFY(sendPress(button, QPoint(5, 5)));
    QCOMPARE(clicked.count(), 1); // at the press itself
    QCOMPARE(clicked.at(0).at(0).toBool(), false);
    // The press has sent its click without putting the button down, so the release that follows
    // adds no second one.
    QVERIFY(!button.isDown());
    sendPress(button, QPoint(5, 5), QEvent::MouseButtonRelease);
    QCOMPARE(clicked.count(), 1);

    // Both signals write into one list, which shows their order; two separate spies would give
    // only the counts.
    QList<QString> order;
    connect(&button, &iconbtn::show_Delete, [&] { order << "show"; });
    connect(&button, &iconbtn::hide_Delete, [&] { order << "hide"; });
    sendPlain(button, QEvent::Enter);
    sendPlain(button, QEvent::Leave);
    QCOMPARE(order, (QList<QString>{"show", "hide"}));

    // Only the text of the style sheet is compared, so this file does not have to exist.
    button.setIconImage("/pictures/head.png");
    QCOMPARE(label->styleSheet(), QString("border-image:url(/pictures/head.png);border-radius: 16px;"));
    button.resetIconImage();
    QCOMPARE(label->styleSheet(), QString("border-image:url(:/ui/btn_service.png);border-radius: 16px;"));
    QCOMPARE(QPixmap(":/ui/btn_service.png").size(), QSize(428, 427));
}

void TestSpareButtons::interactionButtonClicks()
{
    interactionbtn button;
    QSignalSpy clicked(&button, &QPushButton::clicked);
    // The pointer enters first, to show that hovering does not swallow or double the click.
    sendPlain(button, QEvent::Enter);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestSpareButtons::firstButtonSwapsAtEveryPress()
{
    firstbtn button;
    button.resize(60, 40);
    // The first picture is shown to begin with, and each click changes to the other one: red,
    // green, red.
    button.setImages(picture("red", Qt::red), picture("green", Qt::green));
    QCOMPARE(painted(button).pixelColor(30, 20), QColor(Qt::red));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(painted(button).pixelColor(30, 20), QColor(Qt::green));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(painted(button).pixelColor(30, 20), QColor(Qt::red));

    firstbtn empty;
    empty.resize(60, 40);
    empty.setText("不画");
    // Without pictures nothing is painted, not even the text: all 2400 pixels stay transparent.
    QCOMPARE(countColour(painted(empty), Qt::transparent), 60 * 40);
}

void TestSpareButtons::versionButtonAlwaysShowsTheVersion()
{
    setpushbottn button;
    button.resize(160, 40);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    const QImage plain = painted(button);
    // The exact number of white pixels depends on the font, so a low limit is enough to prove that
    // text was drawn.
    QVERIFY(countColour(plain, Qt::white) > 20);
    button.setText("别的字");
    // The image is the same pixel for pixel after setText, so the painted text does not come from
    // the button's text.
    QCOMPARE(painted(button), plain);

    // Press and release are sent apart so that the state between them can be seen.
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(button.looksPressed());
    QTest::mouseRelease(&button, Qt::LeftButton);
    QVERIFY(!button.looksPressed());
}

void TestSpareButtons::captionButtonPressedPicture()
{
    setpushbottntwo button;
    button.resize(100, 40);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    button.setData(picture("red", Qt::red), picture("blue", Qt::blue), "设置");
    // (95, 3) is near the top right corner, inside the band that the caption leaves free, so it
    // shows the bare picture.
    QCOMPARE(painted(button).pixelColor(95, 3), QColor(Qt::red));
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(painted(button).pixelColor(95, 3), QColor(Qt::blue));
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(painted(button).pixelColor(95, 3), QColor(Qt::red));
    QCOMPARE(clicked.count(), 1);
    // The caption sits left of the 30-pixel band on the right.
    const QImage image = painted(button);
    // Counts pure white in columns 70 to 99 of the 100-pixel button; one such pixel would mean
    // that the caption had run into the band.
    int whiteRight = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 70; x < 100; ++x)
            whiteRight += image.pixelColor(x, y) == QColor(Qt::white);
    QCOMPARE(whiteRight, 0);
    // Needed beside the check above, which would also pass if no caption were painted at all.
    QVERIFY(countColour(image, Qt::white) > 10);
}

void TestSpareButtons::dippingButton()
{
    QWidget holder;
    holder.resize(300, 200);
    auto* button = new mpushButton(&holder);
    button->setGeometry(50, 60, 140, 40);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    const QPoint start = button->pos();
    QTest::mousePress(button, Qt::LeftButton);
    // The dip is animated, so the position is polled until it reaches 3 pixels below the start.
    QTRY_COMPARE(button->pos(), start + QPoint(0, 3));
    QTest::mouseRelease(button, Qt::LeftButton);
    QTRY_COMPARE(button->pos(), start);
    // A quick click, released before the dip has ended, comes back too.
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // Waiting for the position alone could succeed before the dip has even begun. Once no
    // animation is left as a child of the button, the position is final.
    QTRY_VERIFY(button->findChildren<QPropertyAnimation*>().isEmpty());
    QCOMPARE(button->pos(), start);
}

void TestSpareButtons::hoverPictureButton()
{
    mpushButton button;
    button.resize(200, 60);
    // The order here is normal picture, caption, hover picture, unlike setpushbottntwo, which
    // takes the caption last.
    button.setData(picture("red", Qt::red), "开始", picture("green", Qt::green));
    QImage image = painted(button);
    QCOMPARE(image.pixelColor(3, 3), QColor(Qt::red));
    QCOMPARE(image.pixelColor(160, 50).alpha(), 0); // drawn into 140 x 40 only
    sendPlain(button, QEvent::Enter);
    QCOMPARE(painted(button).pixelColor(3, 3), QColor(Qt::green));
    sendPlain(button, QEvent::Leave);
    QCOMPARE(painted(button).pixelColor(3, 3), QColor(Qt::red));
}

void TestSpareButtons::iconSwapping_data()
{
    // Stands for a file name: "PRESS" and "MISSING" are replaced by real paths in the test, since
    // data rows need fixed text. A single space means that no press picture is given.
    QTest::addColumn<QString>("press"); // "MISSING": a file that does not exist
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QSize>("sizeWhilePressed");
    QTest::newRow("own press picture") << "PRESS" << 1 << QSize(50, 20);
    QTest::newRow("no press picture") << " " << 1 << QSize(40, 30);
    // A picture that is named but cannot be loaded stops the press: the button does not go down
    // and sends no click. With a single space the press works as usual.
    QTest::newRow("missing press picture") << "MISSING" << 0 << QSize(40, 30);
}

void TestSpareButtons::iconSwapping()
{
    QFETCH(QString, press);
    QFETCH(int, clicks);
    QFETCH(QSize, sizeWhilePressed);
    // The replacement is case-sensitive, and the row with the single space contains neither word,
    // so it passes through unchanged.
    press.replace("PRESS", picture("press", Qt::blue, QSize(50, 20)));
    press.replace("MISSING", m_dir.filePath("missing.png"));
    // Normal and hover are both 40 x 30 and only the press picture is 50 x 20, so the button's
    // size tells which one is in use.
    const QString normal = picture("normal", Qt::red, QSize(40, 30));
    const QString hover = picture("hover", Qt::green, QSize(40, 30));

    MyPushButton button(normal, press, hover);
    QVERIFY(!button.parent());
    QCOMPARE(button.size(), QSize(40, 30));
    QCOMPARE(button.iconSize(), QSize(40, 30));
    QCOMPARE(button.styleSheet(), QString("QPushButton{border:0px;}"));
    QSignalSpy clicked(&button, &QPushButton::clicked);
    // (5, 5) lies inside both sizes, so the release still falls on the button after the press has
    // resized it.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(button.size(), sizeWhilePressed);
    QCOMPARE(button.isDown(), clicks == 1);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), clicks);

    // The same rows hold for twobtn, which takes no hover picture and returns to the normal size
    // at the release.
    twobtn two;
    QSignalSpy twoClicked(&two, &QPushButton::clicked);
    two.setImages(normal, press);
    QTest::mousePress(&two, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(two.size(), sizeWhilePressed);
    QTest::mouseRelease(&two, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(two.size(), QSize(40, 30));
    QCOMPARE(twoClicked.count(), clicks);
}

void TestSpareButtons::twoPictureButtonWithoutPictures()
{
    // Created before the button, so that messages from its whole life are collected.
    MessageCapture capture;
    twobtn button;
    const QSize before = button.size();
    button.setImages(m_dir.filePath("none.png"), " ");
    QVERIFY(capture.contains("加载图片失败"));
    QVERIFY(button.icon().isNull());
    QVERIFY(button.styleSheet().isEmpty());
    QCOMPARE(button.size(), before);
    // The normal picture is missing: the release is consumed and says so.
    capture.clear();
    // The capture was emptied first, so the message checked below can come only from this click.
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(capture.contains("按钮加载图片失败"));
    QCOMPARE(clicked.count(), 0);
}

QTEST_MAIN(TestSpareButtons)
#include "test_sparebuttons.moc"
