/*
 * Renders the pages of LoginUseDialog into images and checks geometry and pixel colours, so that a
 * missing font, style or misplaced widget makes a test fail. page() covers pages 0 to 19,
 * laterPage() covers 20 and 22 to 33, activityPicturePage() covers 21, and
 * signResultTextClearOfTheRim() looks at page 24 again with four sets of texts. Each test builds a
 * new dialog, selects and fills a page, shows it, and waits until it is exposed before shoot()
 * draws it. The picture is saved before the pixel checks. Widgets are found by object name, so
 * renaming one in the dialog breaks its row here.
 */
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "platform/Fonts.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>
#include <utility>

namespace {

// The dialog is translucent around its panel; it is seen over the dimmed
// main window, so it is looked at over a dark backdrop.
QImage shoot(LoginUseDialog& dialog)
{
    // RGB32 has no alpha channel, so translucent parts are blended with the backdrop and each
    // pixel read later is the final colour.
    QImage image(dialog.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill must come before the render.
    image.fill(QColor(18, 17, 15));
    // DrawChildren without DrawWindowBackground keeps the dialog's own background from being
    // painted over the backdrop.
    dialog.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Gives the widget's rectangle in dialog coordinates. These are also pixel positions in the image,
// because shoot() makes the image exactly as large as the dialog. The widget must be a descendant
// of the dialog, as mapTo() requires.
QRect rectIn(LoginUseDialog& dialog, QWidget* widget)
{
    return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
}

// Counts the pixels of the area that pass the test. QRect::bottom() and right() are the last row
// and column inside the rectangle, hence the <= in both loops; an empty rectangle gives 0. The
// area must lie inside the image, since pixelColor() has no valid colour outside it.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++n;
    return n;
}

// Asks for strong red, fair green and little blue. The poster's (255, 207, 45) passes, while white
// fails on its blue.
bool isGold(const QColor& c)
{
    return c.red() > 180 && c.green() > 130 && c.blue() < 120 && c.red() > c.blue() + 100;
}

// The lower limit for blue lets warm whites such as (255, 244, 208) through. Gold cannot pass,
// because isGold() wants blue below 120 and this wants it above 150.
bool isLightText(const QColor& c)
{
    return c.red() > 170 && c.green() > 170 && c.blue() > 150;
}

// The upper limit for green keeps yellow out: (255, 160, 40) passes and (255, 230, 40) does not.
// The range overlaps with isGold(), so one pixel can count as both.
bool isOrange(const QColor& c)
{
    return c.red() > 200 && c.green() > 110 && c.green() < 210 && c.blue() < 90;
}

// Compares channel by channel, limits included, and ignores alpha. With tolerance 10, (43, 41, 36)
// matches (53, 31, 36) but not (54, 41, 36).
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Turns the accent word of a laterPage() row into a pixel test. A word other than "gold" or
// "orange" falls through to the light text test, which is how "light" is handled.
std::function<bool(QColor)> accentTest(const QString& kind)
{
    if (kind == "gold")
        return isGold;
    if (kind == "orange")
        return isOrange;
    return isLightText;
}

// An activity poster as the service might send one.
QByteArray posterPng()
{
    // The size equals the button size that activityPicturePage() expects, so a poster point and a
    // button point have the same offset.
    QImage poster(502, 510, QImage::Format_RGB32);
    QPainter painter(&poster);
    // The ground runs from top to bottom only. Red falls from 179 to 92 over 510 rows, so 4 rows
    // in from either end it has moved by less than 1, well inside the tolerance of 12 used later.
    QLinearGradient ground(0, 0, 0, 510);
    ground.setColorAt(0, QColor(0xb3, 0x1b, 0x1b));
    ground.setColorAt(1, QColor(0x5c, 0x0e, 0x0e));
    painter.fillRect(poster.rect(), ground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xff, 0xcf, 0x2d));
    painter.setPen(Qt::NoPen);
    // The circle covers rows 70 to 290. That keeps it clear of the texts, which start at row 330,
    // and of the corners, so its centre and the corners are plain colour for the later checks.
    painter.drawEllipse(QPoint(251, 180), 110, 110);
    painter.setPen(QColor(0xff, 0xf4, 0xd0));
    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), 34, QFont::Bold));
    painter.drawText(QRect(0, 330, 502, 60), Qt::AlignCenter, QStringLiteral("元旦狂欢 充值有礼"));
    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), 16));
    painter.drawText(QRect(0, 400, 502, 40), Qt::AlignCenter, QStringLiteral("活动期间充值云币 最高加赠50%"));
    // Painting ends before the image is encoded, so the whole drawing is in the saved bytes.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the test can compare against the very colours painted above.
    poster.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// QtTest pairs each test with the slot of the same name plus _data and runs it once per row. A
// data slot that is renamed without its test no longer feeds it.
class TestNoticeScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void page_data();
    void page();
    void laterPage_data();
    void laterPage();
    void activityPicturePage();
    void signResultTextClearOfTheRim_data();
    void signResultTextClearOfTheRim();
};

void TestNoticeScreens::initTestCase()
{
    // Done before a dialog is built, because the tests count drawn text pixels and so depend on
    // the fonts in use.
    platform::installFontSubstitutions();
    qob::AsynMgr::instance()->setGameMode(false);
    // The restart count holds at 99 while this flag is set. Case 5 of page() needs it cleared, or
    // its 100 ticks would not reach the finished page.
    qob::AsynMgr::instance()->setRestarting(false);
}

void TestNoticeScreens::page_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("panel");      // the inner panel
    QTest::addColumn<QString>("textLabel");  // a light body text on it
    // An empty name means that the page has no gold; page() then skips the gold count.
    QTest::addColumn<QString>("goldWidget"); // something drawn in gold, if the page has gold
    // Each row gives the index, panel, text label and gold widget as strings. The index is also
    // the row name, so "12" becomes the number 12 and the tag "page 12".
    for (const auto& row : QList<QStringList>{
             {"0", "widget_2", "label_11", "pushButton_3"},
             {"1", "widget_3", "label_17", "pushButton_4"},
             {"2", "widget", "label_96", "pushButton"},
             {"3", "widget_4", "label_19", "pushButton_6"},
             {"4", "widget_5", "label_20", "progressBar"},
             {"5", "widget_7", "label_22", "label_24"},
             {"6", "widget_8", "label_25", "pushButton_8"},
             {"7", "widget_11", "label_28", "label_29"},
             {"8", "widget_12", "label_35", "pushButton_12"},
             {"9", "widget_13", "label_46", ""},
             {"10", "widget_15", "label_60", "pushButton_14"},
             {"11", "widget_17", "label_78", "pushButton_22"},
             {"12", "widget_31", "label_64", "pushButton_18"},
             {"13", "widget_34", "label_69", ""},
             {"14", "widget_37", "label_73", ""},
             {"15", "widget_40", "label_81", "btnPhoneLogin"},
             {"16", "widget_44", "label_86", "pushButton_16"},
             {"17", "widget_48", "label_97", "pushButton_26"},
             {"18", "widget_50", "label_95", "pushButton_24"},
             {"19", "widget_54", "label_102", "label_94"},
         })
        QTest::addRow("page %s", qPrintable(row[0])) << row[0].toInt() << row[1] << row[2] << row[3];
}

// Checks one page for a painted panel, for a label and a gold widget inside it, and for enough
// pixels of their colours. Each QVERIFY returns from the test when it fails, so later lines may
// rely on the earlier checks.
void TestNoticeScreens::page()
{
    QFETCH(int, index);
    QFETCH(QString, panel);
    QFETCH(QString, textLabel);
    QFETCH(QString, goldWidget);

    LoginUseDialog dialog;
    // Pages with a method of their own are opened through it, so the texts it fills in are drawn
    // and measured too.
    switch (index) {
    case 0:
        dialog.showCostPage(QStringLiteral("12.5"), QStringLiteral("1小时52分钟36秒"));
        break;
    case 1:
        dialog.setGameReminder(QStringLiteral("标准配置区"), QStringLiteral("云币"));
        break;
    case 2:
        dialog.showGoOnlinePage(QStringLiteral("专业配置区"), QStringLiteral("30"),
                                QStringLiteral("12:00-15:00"));
        break;
    case 3:
        dialog.showMessagePage(QStringLiteral("重启云电脑？"));
        break;
    case 4:
        dialog.showRestartPage();
        // Each tick adds one to the progress, so the bar is drawn at 62 of 100 and has a filled
        // part in which to find the gold. The slot is called by name, so a rename shows only at
        // run time.
        for (int i = 0; i < 62; ++i)
            QMetaObject::invokeMethod(&dialog, "on_time_update");
        break;
    case 5:
        dialog.showRestartPage();
        // The 100th tick finishes the progress and moves the dialog from page 4 to page 5, which
        // is the page this case looks at.
        for (int i = 0; i < 100; ++i)
            QMetaObject::invokeMethod(&dialog, "on_time_update");
        break;
    case 6:
        dialog.showQueuePage(QStringLiteral("13"));
        dialog.setScrollTexts({QStringLiteral("尊贵的VIP用户已为您优先排队")});
        break;
    case 7:
        dialog.showQueueReadyPage();
        break;
    case 8:
        dialog.showBillingModePage();
        break;
    case 12:
        dialog.setGameReminderMinutes(QStringLiteral("标准配置区"), QStringLiteral("30"));
        break;
    case 17:
        dialog.showResumePackagePage();
        break;
    case 18:
        dialog.setExitTexts(36, 52, 1);
        break;
    default:
        // Pages 9, 10, 11, 13 to 16 and 19 come this way. They are selected by index and show the
        // texts the dialog already holds.
        dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->setCurrentIndex(index);
    }
    dialog.show();
    // Exposure is awaited before anything is measured, because positions and sizes are settled
    // only once the dialog has been shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The scrolling line is started by hand, so the picture does not depend on when the notice's
    // own timer would next move it.
    if (index == 6) {
        QWidget* notice = dialog.findChild<QWidget*>(QStringLiteral("widget_52"));
        QMetaObject::invokeMethod(notice, "scrollPre");
        QTest::qWait(1100); // let the line finish sliding in
    }

    const QImage image = shoot(dialog);
    // Saved before the checks below, so a failing page still leaves a picture to look at.
    QVERIFY(image.save(QDir::current().filePath(QStringLiteral("notice_page_%1.png").arg(index))));

    QWidget* inner = dialog.findChild<QWidget*>(panel);
    QWidget* text = dialog.findChild<QWidget*>(textLabel);
    // Without a gold widget the text label takes its place, so the pointer, visibility and
    // containment checks need no special case.
    QWidget* gold = goldWidget.isEmpty() ? text : dialog.findChild<QWidget*>(goldWidget);
    QVERIFY(inner && text && gold);
    // A child of a stacked page is visible only while that page is current, so this also proves
    // that the right page was opened.
    QVERIFY(inner->isVisible() && text->isVisible() && gold->isVisible());

    // The panel is painted in its dark warm grey, not left transparent.
    const QColor middle = image.pixelColor(rectIn(dialog, inner).topLeft() + QPoint(3, inner->height() / 2));
    // The sample is taken 3 px in from the panel's left edge at half its height. Red may lie
    // between 34 and 52; an unpainted panel would show the backdrop's 18 and fail.
    QVERIFY2(qAbs(middle.red() - 43) < 10 && qAbs(middle.green() - 41) < 10 && qAbs(middle.blue() - 36) < 10,
             qPrintable(middle.name()));
    // Labels stay inside the panel.
    QVERIFY(rectIn(dialog, inner).contains(rectIn(dialog, text)));
    QVERIFY(rectIn(dialog, inner).contains(rectIn(dialog, gold)));
    // The text is drawn (the Chinese font was found) and so is the gold.
    QVERIFY2(countPixels(image, rectIn(dialog, text), isLightText) > 20, qPrintable(textLabel));
    // The gold count must be skipped when no widget is named, because gold then points to the text
    // label, whose light pixels can never pass isGold().
    if (!goldWidget.isEmpty())
        QVERIFY2(countPixels(image, rectIn(dialog, gold), isGold) > 40, qPrintable(goldWidget));
}

// Pages with their own looks: the panel's colour where it shows bare, a text
// that must be drawn on it, and an accent in its colour.
void TestNoticeScreens::laterPage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QPoint>("bare");   // a point of the panel with nothing on it
    QTest::addColumn<QColor>("colour"); // its colour over the dark backdrop
    QTest::addColumn<QString>("textLabel");
    QTest::addColumn<QString>("accentWidget");
    QTest::addColumn<QString>("accent"); // gold, orange or light

    // These are the colours seen after blending with the backdrop of shoot(), so changing that
    // backdrop can shift them. laterPage() allows 10 per channel; warmGrey and blueGrey are 15
    // apart in blue and are therefore told apart.
    const QColor warmGrey(43, 41, 36);
    const QColor blueGrey(35, 40, 51);
    const QColor rulesGrey(32, 37, 48);
    // Page 21 has no row because its picture is loaded from the service; activityPicturePage()
    // tests it.
    QTest::newRow("page 20") << 20 << "widget_58" << QPoint(3, 140) << warmGrey << "label_108"
                             << "pushButton_32"
                             << "gold";
    QTest::newRow("page 22") << 22 << "widget_61" << QPoint(3, 180) << warmGrey << "radioButton_4"
                             << "label_110"
                             << "gold";
    // The ground is white here, so light text would not show. This is why laterPage() measures
    // text by its distance from the ground.
    QTest::newRow("page 23") << 23 << "widget_63" << QPoint(8, 300) << QColor(255, 255, 255) << "label_112"
                             << "pushButton_37"
                             << "orange";
    // The accent widget is the panel itself, so gold is counted over the whole plate and not on a
    // single button.
    QTest::newRow("page 24") << 24 << "widget_65" << QPoint(8, 200) << QColor(42, 36, 23) << "Qdao_tishi"
                             << "widget_65"
                             << "gold";
    QTest::newRow("page 25") << 25 << "widget_67" << QPoint(8, 200) << rulesGrey << "label_125"
                             << "label_131"
                             << "light";
    QTest::newRow("page 26") << 26 << "widget_64" << QPoint(6, 110) << rulesGrey << "label_116"
                             << "Qdaobu_ture"
                             << "orange";
    QTest::newRow("page 27") << 27 << "widget_68" << QPoint(3, 145) << warmGrey << "label_136"
                             << "pushButton_36"
                             << "gold";
    QTest::newRow("page 28") << 28 << "widget_71" << QPoint(6, 110) << blueGrey << "label_139"
                             << "pushButton_38"
                             << "orange";
    QTest::newRow("page 29") << 29 << "widget_73" << QPoint(6, 140) << blueGrey << "label_146"
                             << "pushButton_42"
                             << "orange";
    QTest::newRow("page 30") << 30 << "widget_77" << QPoint(6, 175) << blueGrey << "label_149"
                             << "pushButton_44"
                             << "orange";
    QTest::newRow("page 31") << 31 << "widget_79" << QPoint(6, 200) << blueGrey << "label_123"
                             << "RW_yundou"
                             << "orange";
    QTest::newRow("page 32") << 32 << "widget_80" << QPoint(10, 140) << QColor(255, 255, 255) << "label_152"
                             << "pushButton_46"
                             << "orange";
    QTest::newRow("page 33") << 33 << "widget_82" << QPoint(10, 260) << blueGrey << "label_122"
                             << "pushButton_43"
                             << "orange";
}

// Like page(), but the panel colour, the sample point and the accent come from the row. The pages
// are selected by index, without the dialog's opening methods.
void TestNoticeScreens::laterPage()
{
    QFETCH(int, index);
    QFETCH(QString, panel);
    QFETCH(QPoint, bare);
    QFETCH(QColor, colour);
    QFETCH(QString, textLabel);
    QFETCH(QString, accentWidget);
    QFETCH(QString, accent);

    LoginUseDialog dialog;
    dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->setCurrentIndex(index);
    // Page 22 is drawn with one option ticked, while its row measures the text of the other
    // button, radioButton_4.
    if (index == 22)
        dialog.findChild<QAbstractButton*>(QStringLiteral("radioButton_3"))->setChecked(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = shoot(dialog);
    QVERIFY(image.save(QDir::current().filePath(QStringLiteral("notice_page_%1.png").arg(index))));

    QWidget* inner = dialog.findChild<QWidget*>(panel);
    QWidget* text = dialog.findChild<QWidget*>(textLabel);
    QWidget* accented = dialog.findChild<QWidget*>(accentWidget);
    QVERIFY(inner && text && accented);
    QVERIFY(inner->isVisible() && text->isVisible() && accented->isVisible());
    const QRect panelRect = rectIn(dialog, inner);
    QVERIFY(panelRect.contains(rectIn(dialog, text)));
    // For page 24 both rectangles are the same; contains() accepts equal rectangles.
    QVERIFY(panelRect.contains(rectIn(dialog, accented)));

    // The row's point is an offset from the panel's top left corner, so moving the panel within
    // the dialog does not upset it.
    const QColor seen = image.pixelColor(panelRect.topLeft() + bare);
    QVERIFY2(near(seen, colour, 10), qPrintable(seen.name()));
    // The text is drawn (the Chinese font was found) and stands out of its ground.
    const int drawn =
        countPixels(image, rectIn(dialog, text), [colour](const QColor& c) { return !near(c, colour, 60); });
    // A pixel counts as text when at least one channel is more than 60 away from the ground. On
    // white, a grey of 194 counts and 195 does not, which leaves out the faintest edges of the
    // glyphs.
    QVERIFY2(drawn > 20, qPrintable(textLabel));
    QVERIFY2(countPixels(image, rectIn(dialog, accented), accentTest(accent)) > 40, qPrintable(accentWidget));
}

// Loads a poster over HTTP from the test service and checks that it reaches the button at its full
// size, with its colours in the right places.
void TestNoticeScreens::activityPicturePage()
{
    testsupport::ServiceFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    // The reply must be in place before loadImage() asks for this path.
    fixture.service().script("/activity/newyear.png", standin::Reply::raw(posterPng(), "image/png"));

    LoginUseDialog dialog;
    auto* picture = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_30"));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_31"));
    dialog.loadImage(fixture.service().origin() + "/activity/newyear.png");
    // The picture arrives later, through the event loop. A style sheet appearing on the button is
    // taken as the sign that it has been set, so the button must start without one.
    QTRY_VERIFY_WITH_TIMEOUT(!picture->styleSheet().isEmpty(), 15000);
    dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->setCurrentIndex(21);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = shoot(dialog);
    QVERIFY(image.save(QDir::current().filePath(QStringLiteral("notice_page_21.png"))));

    // The poster fills the whole button, the close button sits under it.
    const QRect shown = rectIn(dialog, picture);
    // Only at this size do the offsets below hit the poster points they are meant for.
    QCOMPARE(shown.size(), QSize(502, 510));
    QVERIFY(near(image.pixelColor(shown.topLeft() + QPoint(4, 4)), QColor(0xb3, 0x1b, 0x1b), 12));
    QVERIFY(near(image.pixelColor(shown.topLeft() + QPoint(251, 180)), QColor(0xff, 0xcf, 0x2d), 12));
    // The grounds at top and bottom differ by 87 in red, so a poster cut to its upper half would
    // fail here even though the two checks above could pass.
    QVERIFY(near(image.pixelColor(shown.bottomRight() - QPoint(4, 4)), QColor(0x5c, 0x0e, 0x0e), 12));
    const QRect closeRect = rectIn(dialog, close);
    // The last poster row is top + 509, so the close button must start on the very next row,
    // without gap or overlap.
    QCOMPARE(closeRect.top(), shown.top() + 510);
    QVERIFY(countPixels(image, closeRect, isLightText) > 30);
}

// The result box of the sign-in and month-card roads: the title and the
// message sit on the lower part of the picture and the button follows below
// it, so no rim of the plate may run through the text or between the text
// and the button.
void TestNoticeScreens::signResultTextClearOfTheRim_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // The row names also go into the names of the saved pictures, so they must differ from each
    // other and be usable in a file name.
    QTest::newRow("failed") << "请求失败"
                            << "请重新领取";
    QTest::newRow("signed in") << "签到成功"
                               << "您已成功领取+180云币";
    QTest::newRow("reward") << "领取成功"
                            << "领取成功，奖励已发放至系统通知，请注意查收哦！ ";
    QTest::newRow("month card bought") << "购买成功"
                                       << "月卡购买成功，请记得每日签到哦。";
}

void TestNoticeScreens::signResultTextClearOfTheRim()
{
    QFETCH(QString, title);
    QFETCH(QString, message);

    LoginUseDialog dialog;
    dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->setCurrentIndex(24);
    auto* titleLabel = dialog.findChild<QLabel*>(QStringLiteral("Qdao_labeil"));
    auto* messageLabel = dialog.findChild<QLabel*>(QStringLiteral("Qdao_tishi"));
    QWidget* picture = dialog.findChild<QWidget*>(QStringLiteral("widget_65"));
    QWidget* button = dialog.findChild<QWidget*>(QStringLiteral("Qdao_true"));
    QVERIFY(titleLabel && messageLabel && picture && button);
    // The texts are set before the dialog is shown, so the picture and the rectangles belong to
    // these texts.
    titleLabel->setText(title);
    messageLabel->setText(message);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = shoot(dialog);
    QVERIFY(image.save(
        QDir::current().filePath(QStringLiteral("notice_sign_result_%1.png").arg(QTest::currentDataTag()))));

    const QRect plate = rectIn(dialog, picture);
    QVERIFY(plate.contains(rectIn(dialog, titleLabel)));
    QVERIFY(plate.contains(rectIn(dialog, messageLabel)));
    QVERIFY2(countPixels(image, rectIn(dialog, messageLabel), isLightText) > 20, qPrintable(message));
    // bottom() is the plate's last row, so the button has to start completely below the plate.
    QVERIFY(rectIn(dialog, button).top() > plate.bottom());

    // A rim is a long horizontal run of the plate's gold; glyphs make none.
    const QColor rim(0xc9, 0x9a, 0x2e);
    // The scan runs from the top of the title to the row just above the button, which takes in
    // both texts and any space between plate and button.
    const int from = rectIn(dialog, titleLabel).top();
    const int to = rectIn(dialog, button).top() - 1;
    // The row stays -1 if no pixel comes near the rim colour.
    int longest = 0, longestRow = -1;
    for (int y = from; y <= to; ++y) {
        int run = 0;
        // The 12 px left out on each side keep the plate's own left and right edges out of the
        // count.
        for (int x = plate.left() + 12; x <= plate.right() - 12; ++x) {
            // One pixel of another colour sets the run back to 0, so only unbroken gold adds up:
            // gold, gold, other, gold counts 1, 2, 0, 1.
            run = near(image.pixelColor(x, y), rim, 45) ? run + 1 : 0;
            // Strictly greater, so among equally long runs the topmost row is reported.
            if (run > longest) {
                longest = run;
                // Counted from the top of the plate, so the number in the failure message can be
                // looked up in the picture.
                longestRow = y - plate.top();
            }
        }
    }
    // A run of 39 px still passes, which leaves room for short gold strokes.
    QVERIFY2(
        longest < 40,
        qPrintable(QStringLiteral("a rim of %1 px on row %2 of the picture").arg(longest).arg(longestRow)));
}

// The class is declared in this .cpp, so the moc file has to be included after it for the slots to
// be known.
QTEST_MAIN(TestNoticeScreens)
#include "test_notice_screens.moc"
