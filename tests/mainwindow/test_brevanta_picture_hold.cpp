// Every widget that shows a downloaded picture, each fed the largest picture
// the bounds allow by its own road (its own download, the web API client's
// picture delivery, the captcha reply): the picture shows once stored, and
// neither its arrival nor the paints after it hold the GUI thread long.
#include "ClientWatch.h"
#include "DecodeWatch.h"
#include "GuiHold.h"
#include "PictureSamples.h"
#include "Sanitizers.h"
#include "TestSupport.h"

#include "core/CDatabind.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/RW_Dialog.h"
#include "dialogs/activities/mailbtui.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/CarouselImageWindow.h"
#include "framework/DynamicLabel.h"
#include "framework/GameButton.h"
#include "framework/GameButtontwo.h"
#include "framework/GameLabel.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_LoginPhoneDialog.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPixmapCache>
#include <QtTest>

#include <functional>

namespace {

const QByteArray kCaptcha = "/orvessa/user/user/verification-code";

// Four quarters of clearly different colours, each with a fine ramp in it,
// so that PNG cannot squeeze the pixels to nothing: where a face shows which
// part of the picture is plain.
QImage quarters(int side, QImage::Format format)
{
    QImage image(side, side, format);
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200),
                              QColor(200, 200, 40)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QColor base = colours[(y * 2 / side) * 2 + x * 2 / side];
            const int fine = (x + y) % 16;
            image.setPixelColor(x, y, QColor(base.red() + fine, base.green() + fine, base.blue() + fine));
        }
    return image;
}

// The colours of the picture at the middle of each quarter, as a face that
// stretches the whole picture over itself shows them.
bool showsQuarters(const QImage& face)
{
    const QColor expected[] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200),
                               QColor(200, 200, 40)};
    if (face.isNull() || face.width() < 8 || face.height() < 8)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QColor seen =
            face.pixelColor(face.width() * (1 + 2 * (i % 2)) / 4, face.height() * (1 + 2 * (i / 2)) / 4);
        const QColor want = expected[i];
        if (qAbs(seen.red() - want.red()) > 24 || qAbs(seen.green() - want.green()) > 24
            || qAbs(seen.blue() - want.blue()) > 24)
            return false;
    }
    return true;
}

// A face drawn as the screen shows it.
QImage grabbed(QWidget* face)
{
    return face->grab().toImage();
}

} // namespace

class TestBrevantaPictureHold : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void largestPictureOnEveryRoad_data();
    void largestPictureOnEveryRoad();
    void staleCaptchaIsDropped_data();
    void staleCaptchaIsDropped();

private:
    QString url(const QByteArray& path) { return fixture.service().origin() + path; }
    // A picture the web API client downloads for a binding, as the status
    // holder asks for banners and tiles.
    void deliverTo(CPictureUpdata* receiver, int tag, const QByteArray& path);

    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaPictureHold::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    const testsupport::DispatchedReplies startUp(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(startUp.wait(qob::MsgIndexBanner));
    QVERIFY(
        QTest::qWaitFor([this] { return window->findChildren<QNetworkAccessManager*>().isEmpty(); }, 30000));
}

void TestBrevantaPictureHold::deliverTo(CPictureUpdata* receiver, int tag, const QByteArray& path)
{
    auto* binding = new CDatabind();
    binding->init(receiver, tag);
    if (qob::HttpMgr::instance()->downloadPicture(url(path), binding) != 0)
        delete binding;
}

void TestBrevantaPictureHold::largestPictureOnEveryRoad_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray wide = testsupport::encodedImage(quarters(4096, QImage::Format_RGB32), "PNG");
    const QByteArray deep = testsupport::encodedImage(quarters(2896, QImage::Format_RGBA64), "PNG");
    // Style sheets ("border-image: url(...)"), read when the sheet is applied.
    // Paint-time readers, which load the file at each paint.
    // The captcha, set as the labels' pixmap.
    const char* roads[] = {"tile cover",         "activity float", "task row",     "mail row",
                           "notice picture",     "picture label",  "picture tile", "delivered label",
                           "delivered carousel", "delivered tile", "captcha"};
    for (const char* road : roads) {
        QTest::newRow(qPrintable(QStringLiteral("%1, 4096 a side").arg(road))) << road << wide;
        QTest::newRow(qPrintable(QStringLiteral("%1, 2896 a side, 16 bits").arg(road))) << road << deep;
    }
}

void TestBrevantaPictureHold::largestPictureOnEveryRoad()
{
    QFETCH(QString, road);
    QFETCH(QByteArray, bytes);
    QVERIFY(!qob::pictureTooLarge(bytes));
    static int served = 0;
    const QByteArray path = "/pictures/largest-" + QByteArray::number(++served) + ".png";
    fixture.service().script(path, standin::Reply::raw(bytes, "image/png"));
    // Every row decodes afresh.
    QPixmapCache::clear();
    const QSet<QString> filesBefore = QDir(QDir::tempPath()).entryList(QDir::Files).toSet();

    std::unique_ptr<QWidget> owner;
    std::function<QImage()> face;
    std::function<void()> start;
    const QString address = url(path);
    // Making and showing the widget is not the picture's hold.
    testsupport::GuiHold hold(QStringLiteral("widget made"));
    if (road == "tile cover") {
        auto* tile = new GameButton;
        owner.reset(tile);
        start = [=] { tile->setCoverUrl(address, "g", "1"); };
        face = [tile] { return grabbed(tile->findChild<QLabel*>()); };
    } else if (road == "activity float") {
        auto* floating = new Floating_activity;
        owner.reset(floating);
        start = [=] { floating->setImageUrl(address); };
        face = [floating] { return grabbed(floating); };
    } else if (road == "task row") {
        auto* row = new RW_Dialog;
        owner.reset(row);
        start = [=] { row->setTask("任务", 10, 0, 1, 0, 0, address); };
        face = [row] { return grabbed(row->findChild<QLabel*>("rw_label")); };
    } else if (road == "mail row") {
        auto* row = new mailbtui;
        owner.reset(row);
        start = [=] { row->setActivity("code", address, "summary", "https://127.0.0.1/activity"); };
        face = [row] { return grabbed(row->findChild<QWidget*>("pushButton_2")); };
    } else if (road == "notice picture") {
        auto* notice = new LoginUseDialog;
        owner.reset(notice);
        start = [=] { notice->loadImage(address); };
        face = [notice] { return grabbed(notice->findChild<QWidget*>("pushButton_30")); };
    } else if (road == "picture label") {
        auto* label = new GameLabel;
        owner.reset(label);
        start = [=] { label->setImageUrl(address); };
        face = [label] { return grabbed(label); };
    } else if (road == "picture tile") {
        auto* tile = new GameButtontwo;
        owner.reset(tile);
        tile->resize(200, 260);
        start = [=] { tile->setImageUrl(address, QString(), QString()); };
        // The caption strip below the picture is left out.
        face = [tile] { return grabbed(tile).copy(0, 0, tile->width(), tile->height() / 2); };
    } else if (road == "delivered label") {
        auto* label = new DynamicLabel;
        owner.reset(label);
        label->resize(400, 300);
        start = [=] { deliverTo(label, 0, path); };
        face = [label] { return grabbed(label); };
    } else if (road == "delivered carousel") {
        auto* carousel = new CarouselImageWindow;
        owner.reset(carousel);
        carousel->resize(600, 300);
        carousel->setExpectedCount(1);
        start = [=] { deliverTo(carousel, 0, path); };
        face = [carousel] { return grabbed(carousel); };
    } else if (road == "delivered tile") {
        // The highlight a hovered tile draws from the delivered picture.
        auto* tile = new GameButton;
        owner.reset(tile);
        start = [=] {
            deliverTo(tile, 0, path);
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(tile, &enter);
        };
        face = [tile] { return grabbed(tile).copy(0, 0, 150, 120); };
    } else if (road == "captcha") {
        window->showPhoneLoginDialog();
        LoginPhoneDialog* dialog = window->phoneLoginDialog;
        QVERIFY(dialog);
        // The box's own first captcha first, then the largest one.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->ui->verification->pixmap(Qt::ReturnByValue).isNull(), 30000);
        const qint64 before = dialog->ui->verification->pixmap(Qt::ReturnByValue).cacheKey();
        fixture.service().script(kCaptcha, standin::Reply::raw(bytes, "image/png"));
        start = [] { qob::HttpMgr::instance()->getUserVerificationCode(); };
        // The labels show the picture at its own size: the whole of it, as
        // the widgets that stretch it show it, is the pixmap.
        face = [dialog, before]() -> QImage {
            if (!dialog)
                return QImage();
            const QPixmap shown = dialog->ui->verification_2->pixmap(Qt::ReturnByValue);
            return shown.cacheKey() == before ? QImage() : shown.toImage();
        };
    } else {
        QFAIL(qPrintable("no such road: " + road));
    }
    if (owner)
        owner->show();
    QTest::qWait(50);
    hold.step(QStringLiteral("arrival"));
    start();
    QTRY_VERIFY_WITH_TIMEOUT(showsQuarters(face()), 60000);
    // Paints of the same picture later: the hovered and the plain state, and
    // again.
    for (int paint = 1; paint <= 3; ++paint) {
        hold.step(QStringLiteral("paint %1").arg(paint));
        QVERIFY(showsQuarters(face()));
        if (owner)
            owner->repaint();
        QTest::qWait(20);
    }
    hold.step(QStringLiteral("end"));
    qInfo("%s: longest GUI hold %lld ms\n%s", qPrintable(road), hold.longestMs(), qPrintable(hold.report()));
    // What keeps the holds short, whatever the machine's load: each picture
    // the road stored is at most kMaxStoredPictureSide a side at 8 bits a
    // channel, so decoding it is short and its pixels fit the picture cache
    // that later paints draw from.
    const QStringList stored =
        QDir(QDir::tempPath()).entryList(QDir::Files).toSet().subtract(filesBefore).values();
    QVERIFY(!stored.isEmpty());
    for (const QString& name : stored) {
        QImageReader reader(QDir(QDir::tempPath()).filePath(name));
        const QSize size = reader.size();
        QVERIFY2(size.isValid(), qPrintable(name));
        QVERIFY2(size.width() <= qob::kMaxStoredPictureSide && size.height() <= qob::kMaxStoredPictureSide,
                 qPrintable(QStringLiteral("%1: %2 x %3").arg(name).arg(size.width()).arg(size.height())));
        const QImage::Format format = reader.imageFormat();
        QVERIFY2(QImage::toPixelFormat(format).bitsPerPixel() <= 32, qPrintable(name));
        QVERIFY(qint64(size.width()) * size.height() * 4 <= qint64(QPixmapCache::cacheLimit()) * 1024);
    }
#if !LUMORA_TEST_ASAN
    // The holds themselves, bounded loosely so that a loaded machine passes
    // while a GUI thread that decodes the picture as it came (seconds at
    // arrival) fails. Under AddressSanitizer every pixel the decoder writes
    // is checked, and the figure says nothing.
    qint64 longest = 0;
    for (const auto& step : hold.holds())
        if (step.first != QLatin1String("widget made"))
            longest = std::max(longest, step.second);
    QVERIFY2(longest < 1000, qPrintable(hold.report()));
#endif
}

void TestBrevantaPictureHold::staleCaptchaIsDropped_data()
{
    QTest::addColumn<QString>("after"); // what happens while the first is stored
    QTest::newRow("a later captcha") << "later";
    QTest::newRow("the box closed") << "closed";
}

// A captcha still being stored when a later one arrives, or when its box is
// gone, is never shown: the box the user sees shows the later one only.
void TestBrevantaPictureHold::staleCaptchaIsDropped()
{
    QFETCH(QString, after);
    // The box's own captchas are plain.
    const QByteArray ownCaptcha = testsupport::encodedPicture("PNG", QSize(90, 40), Qt::white);
    fixture.service().script(kCaptcha, standin::Reply::raw(ownCaptcha, "image/png"));
    window->showPhoneLoginDialog();
    QPointer<LoginPhoneDialog> first = window->phoneLoginDialog.data();
    QVERIFY(first);
    QTRY_VERIFY_WITH_TIMEOUT(!first->ui->verification->pixmap(Qt::ReturnByValue).isNull(), 30000);
    QVERIFY(fixture.settle());
    const QColor freshColour(10, 120, 230);
    const QByteArray stale = testsupport::encodedImage(quarters(1024, QImage::Format_RGB32), "PNG");
    const QByteArray fresh = testsupport::encodedPicture("PNG", QSize(90, 40), freshColour);

    // Whatever box is up, looked at between any two events.
    bool staleShown = false;
    QTimer look;
    look.setInterval(0);
    connect(&look, &QTimer::timeout, this, [this, &staleShown] {
        if (LoginPhoneDialog* box = window->phoneLoginDialog)
            for (QLabel* label : {box->ui->verification, box->ui->verification_2})
                staleShown = staleShown || showsQuarters(label->pixmap(Qt::ReturnByValue).toImage());
    });
    look.start();

    testsupport::DecodeWatch watch;
    watch.holdNext();
    window->dispatchReply(qob::MsgUserVerificationCode, stale);
    QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
    if (after == "closed") {
        window->showPhoneLoginDialog(); // the box goes, a new one asks for its own
        QVERIFY(first.isNull());
        LoginPhoneDialog* box = window->phoneLoginDialog;
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kCaptcha).size(), 1, 30000);
        watch.release();
        QTRY_VERIFY_WITH_TIMEOUT(!box->ui->verification->pixmap(Qt::ReturnByValue).isNull(), 60000);
    } else {
        window->dispatchReply(qob::MsgUserVerificationCode, fresh);
        watch.release();
        QTRY_COMPARE_WITH_TIMEOUT(
            first->ui->verification->pixmap(Qt::ReturnByValue).toImage().pixelColor(45, 20), freshColour,
            60000);
        QCOMPARE(first->ui->verification_2->pixmap(Qt::ReturnByValue).toImage().pixelColor(45, 20),
                 freshColour);
    }
    QVERIFY(fixture.marker());
    QTest::qWait(100);
    QVERIFY(!staleShown);
}

QTEST_MAIN(TestBrevantaPictureHold)
#include "test_brevanta_picture_hold.moc"
