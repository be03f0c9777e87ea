/*
 * Checks the Alipay and WeChat payment dialogs: the amount shown, the QR picture, the window
 * setup, closing, dragging and placement. Inputs travel through process-wide state, the AsynMgr
 * singleton and the globals for the amount and the two links, so a test sets these first and then
 * builds a dialog, whose labels are read straight after construction. Where both dialogs are
 * tested, the string "alipay" or "wechat" picks one and twin() supplies its object names. Expected
 * QR symbols come from a direct call to libqrencode, and the drawn pictures are compared with them
 * module by module.
 */
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/payment/PayInfo.h"
#include "dialogs/payment/QrPicture.h"
#include "dialogs/payment/TaobaoDialog.h"
#include "dialogs/payment/WeixinDialog.h"
#include "platform/Fonts.h"
#include "platform/FramelessHitTest.h"

#include <qrencode.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The names that differ between the twins; everything else is shared.
struct Twin
{
    // Object names handed to findChild, so they must match the widgets exactly. One name can play
    // different roles: "widget_3" is the white box in the WeChat dialog but the lower panel in the
    // Alipay one.
    QString amountLabel;
    QString qrLabel;
    QString closeButton;
    QString clickButton;
    QString box;
};

Twin twin(const QString& kind)
{
    // The values fill Twin by position, so its field order and both lists must change together. A
    // kind other than "alipay" means WeChat, the same split makeDialog uses.
    if (kind == "alipay")
        return {"label_8", "label_3", "btnMenu_Close_2", "btnMenu_Close3", "widget_4"};
    return {"label_5", "label", "btnMenu_Close", "btnMenu_Close2", "widget_3"};
}

// Each dialog reads its own link; the other one holds something else so
// that a dialog reading the wrong string is caught.
std::unique_ptr<CFramelessDialog> makeDialog(const QString& kind, const QString& link = QString())
{
    // Both links are written on each call and before construction: init() does not reset them, and
    // the tests look at the labels as soon as the dialog exists.
    if (kind == "alipay") {
        g_aliPayCode = link;
        g_wxPayCode = "https://wrong.example/wechat";
        return std::make_unique<TaobaoDialog>();
    }
    g_wxPayCode = link;
    g_aliPayCode = "https://wrong.example/alipay";
    return std::make_unique<WeixinDialog>();
}

template <class T>
T* child(QWidget* dialog, const QString& name)
{
    // The search covers nested children and needs name and type to match. A miss ends the whole
    // run through qFatal, so callers use the result unchecked.
    T* w = dialog->findChild<T*>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

// libqrencode's own symbol for text, as the dialogs must draw it.
struct Symbol
{
    // Modules per side; 0 marks a text that could not be encoded. The colours are stored row by
    // row, so module (x, y) is entry y * width + x: with 25 per side, (3, 2) is entry 53.
    int width = 0;
    QVector<bool> dark;
};

Symbol referenceSymbol(const QString& text)
{
    Symbol s;
    // The 2 is the smallest version to use; the library moves to a larger one when the text does
    // not fit. The final 1 keeps upper and lower case apart.
    QRcode* code = QRcode_encodeString(text.toLocal8Bit().constData(), 2, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!code)
        return s;
    s.width = code->width;
    // The lowest bit of a data byte is the colour; the higher bits describe the module's role and
    // must be masked off.
    for (int i = 0; i < s.width * s.width; ++i)
        s.dark.append(code->data[i] & 1);
    QRcode_free(code);
    return s;
}

// Together with isWhite this leaves a gap: a channel between 64 and 240 is neither black nor
// white, so a grey pixel fails in compareScaled whichever colour is expected.
bool isBlack(QRgb c)
{
    return qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64;
}

bool isWhite(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

// Every module of the picture, sampled at its centre, has the symbol's colour.
void compareScaled(const QImage& picture, const Symbol& symbol)
{
    // The cell need not be a whole number of pixels: 136 over 25 modules is 5.44. Module 0 is then
    // read at 2.72, pixel 2, and module 24 at 133.28, pixel 133, so the samples stay inside the
    // picture.
    const double cell = double(picture.width()) / symbol.width;
    for (int y = 0; y < symbol.width; ++y)
        for (int x = 0; x < symbol.width; ++x) {
            const QRgb c = picture.pixel(int((x + 0.5) * cell), int((y + 0.5) * cell));
            const bool dark = symbol.dark[y * symbol.width + x];
            // QFAIL returns from this helper alone. The test is marked as failed, but the caller
            // goes on with its next line.
            if (dark ? !isBlack(c) : !isWhite(c))
                QFAIL(qPrintable(
                    QString("module (%1, %2) should be %3").arg(x).arg(y).arg(dark ? "black" : "white")));
        }
}

// Version 2 at level L holds 32 bytes in byte mode. This link has 34 and LongLink 156, so both
// need a larger symbol.
const QString ShortLink = "https://qr.alipay.example/bax08123";
const QString LongLink =
    "https://pay.example/qr?order=20240501123456789&amount=128.50&sign=" + QString(90, QChar('Z'));

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills the table for
// the test of the same name, while initTestCase and init are hooks, so a new test has to be
// declared among these slots to run.
class TestPayDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void amountRule_data();
    void amountRule();
    void moduleImage_data();
    void moduleImage();
    void moduleImageKeepsCase();
    void unencodableLink();
    void dialogDrawsItsLink_data();
    void dialogDrawsItsLink();
    void emptyLinkStillOpens_data();
    void emptyLinkStillOpens();
    void windowKind_data();
    void windowKind();
    void closeHidesAndSignalsOnce_data();
    void closeHidesAndSignalsOnce();
    void dragAreas_data();
    void dragAreas();
    void placement_data();
    void placement();
    void placementMovesTheDialog();
};

void TestPayDialogs::initTestCase()
{
    platform::installFontSubstitutions();
}

void TestPayDialogs::init()
{
    // Runs before each test and again before each data row. With "0" stored and no month card, a
    // test that sets nothing more gets its amount from g_payMoney.
    qob::AsynMgr::instance()->setPayAmount("0");
    qob::AsynMgr::instance()->setMonthCardPay(0);
    g_payMoney.clear();
}

void TestPayDialogs::amountRule_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("monthCard");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownNext"); // by a dialog made right afterwards

    // The rows follow one rule: a month card flag of exactly 1 shows "30"; otherwise a stored
    // amount other than the text "0" is shown, with ".00" added if it has no decimals; otherwise
    // g_payMoney is shown untouched. So a stored "45" gives "45.00", but a selected "68" stays
    // "68".
    for (const QString kind : {"alipay", "wechat"}) {
        const QByteArray k = kind.toLatin1() + ": ";
        QTest::newRow(k + "whole number") << kind << "30" << 0 << "68"
                                          << "30.00"
                                          << "30.00";
        QTest::newRow(k + "decimal kept") << kind << "100.5" << 0 << "68"
                                          << "100.5"
                                          << "100.5";
        QTest::newRow(k + "0.00 is not 0") << kind << "0.00" << 0 << "68"
                                           << "0.00"
                                           << "0.00";
        QTest::newRow(k + "nothing stored") << kind << "0" << 0 << "68"
                                            << "68"
                                            << "68";
        QTest::newRow(k + "selected as is") << kind << "0" << 0 << "12.5"
                                            << "12.5"
                                            << "12.5";
        // The flag serves one dialog. The first shows "30" and clears it, so the second falls back
        // to the stored "100.5".
        QTest::newRow(k + "month card") << kind << "100.5" << 1 << "68"
                                        << "30"
                                        << "100.5";
        QTest::newRow(k + "month card, nothing stored") << kind << "0" << 1 << "68"
                                                        << "30"
                                                        << "68";
        QTest::newRow(k + "only 1 is the month card") << kind << "45" << 2 << "68"
                                                      << "45.00"
                                                      << "45.00";
    }
}

void TestPayDialogs::amountRule()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(int, monthCard);
    QFETCH(QString, selected);
    QFETCH(QString, shown);
    QFETCH(QString, shownNext);

    qob::AsynMgr::instance()->setPayAmount(stored);
    qob::AsynMgr::instance()->setMonthCardPay(monthCard);
    g_payMoney = selected;

    const auto dialog = makeDialog(kind, ShortLink);
    QCOMPARE(child<QLabel>(dialog.get(), twin(kind).amountLabel)->text(), shown);
    QCOMPARE(qob::AsynMgr::instance()->monthCardPay(), 0);
    QCOMPARE(qob::AsynMgr::instance()->payAmount(), stored);

    // The first dialog is still alive, which shows that building it used up the flag, not closing
    // or destroying it.
    const auto next = makeDialog(kind, ShortLink);
    QCOMPARE(child<QLabel>(next.get(), twin(kind).amountLabel)->text(), shownNext);
}

void TestPayDialogs::moduleImage_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("modules"); // 0: any; -1: more than version 2 holds

    // A version 2 symbol has 17 + 4 * 2 = 25 modules per side.
    QTest::newRow("few characters: version 2") << "https://a.b/c" << 25;
    QTest::newRow("payment link") << ShortLink << 0;
    QTest::newRow("too long for version 2") << LongLink << -1;
    // Twenty ASCII bytes plus two characters of three bytes each in UTF-8 make 26, which still
    // fits version 2.
    QTest::newRow("non-ASCII text") << QString("https://pay.example/订单") << 25;
}

void TestPayDialogs::moduleImage()
{
    QFETCH(QString, link);
    QFETCH(int, modules);

    const Symbol symbol = referenceSymbol(link);
    // Without this a failed reference of width 0 would leave the loops below with nothing to
    // compare.
    QVERIFY(symbol.width > 0);
    if (modules > 0)
        QCOMPARE(symbol.width, modules);
    else if (modules < 0)
        QVERIFY(symbol.width > 25);

    // Exactly one pixel per module, black for a set module, white otherwise.
    const QImage image = qrModuleImage(link);
    // Has to come before the pixel loop: QCOMPARE leaves the test on a mismatch, so the loop reads
    // inside both the image and the reference.
    QCOMPARE(image.size(), QSize(symbol.width, symbol.width));
    for (int y = 0; y < symbol.width; ++y)
        for (int x = 0; x < symbol.width; ++x)
            QCOMPARE(isBlack(image.pixel(x, y)), bool(symbol.dark[y * symbol.width + x]));

    // Scaled to 136 px whatever the version, every module still in place.
    const QPixmap picture = TaobaoDialog::makeQrPixmap(link);
    QCOMPARE(picture.size(), QSize(136, 136));
    compareScaled(picture.toImage(), symbol);
    // Identical pixels extend the module check above to WeixinDialog's picture.
    QCOMPARE(WeixinDialog::makeQrPixmap(link).toImage(), picture.toImage());
}

void TestPayDialogs::moduleImageKeepsCase()
{
    // A case-insensitive encoder would fold both to the same symbol.
    const QString lower = "https://pay.example/order/abcdef";
    const QImage lowerImage = qrModuleImage(lower);
    QVERIFY(!lowerImage.isNull());
    QVERIFY(lowerImage != qrModuleImage(lower.toUpper()));

    // Differing from the upper-case picture is not enough; matching the reference shows that the
    // lower-case text itself was encoded.
    const Symbol symbol = referenceSymbol(lower);
    for (int y = 0; y < symbol.width; ++y)
        for (int x = 0; x < symbol.width; ++x)
            QCOMPARE(isBlack(lowerImage.pixel(x, y)), bool(symbol.dark[y * symbol.width + x]));
}

void TestPayDialogs::unencodableLink()
{
    // Above what the largest symbol holds at level L.
    const QString huge = "https://pay.example/" + QString(4000, QChar('x'));
    // The text has 4020 bytes, while version 40 at level L ends at 2953. Failure comes back as a
    // null image and then a null pixmap, and an empty link ends the same way.
    QVERIFY(qrModuleImage(huge).isNull());
    QVERIFY(TaobaoDialog::makeQrPixmap(huge).isNull());
    QVERIFY(qrModuleImage(QString()).isNull());
    QVERIFY(WeixinDialog::makeQrPixmap(QString()).isNull());

    g_payMoney = "10";
    const auto dialog = makeDialog("wechat", huge);
    // pixmap() returns a pointer that is null when the label has none, so both forms of "no
    // picture" are accepted. The amount must still appear.
    QVERIFY(!child<QLabel>(dialog.get(), "label")->pixmap()
            || child<QLabel>(dialog.get(), "label")->pixmap()->isNull());
    QCOMPARE(child<QLabel>(dialog.get(), "label_5")->text(), QString("10"));
}

void TestPayDialogs::dialogDrawsItsLink_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("link");
    QTest::newRow("alipay") << "alipay" << ShortLink;
    QTest::newRow("alipay, long link") << "alipay" << LongLink;
    QTest::newRow("wechat") << "wechat" << QString("weixin://wxpay/bizpayurl?pr=Xq7LmN2aB");
    QTest::newRow("wechat, long link") << "wechat" << LongLink;
}

void TestPayDialogs::dialogDrawsItsLink()
{
    QFETCH(QString, kind);
    QFETCH(QString, link);

    const auto dialog = makeDialog(kind, link);
    const QLabel* qr = child<QLabel>(dialog.get(), twin(kind).qrLabel);
    // Checked before the pointer is followed. compareScaled works from the picture's own width and
    // would accept another size, hence the separate check for 136.
    QVERIFY(qr->pixmap() && !qr->pixmap()->isNull());
    QCOMPARE(qr->pixmap()->width(), 136);
    compareScaled(qr->pixmap()->toImage(), referenceSymbol(link));
}

void TestPayDialogs::emptyLinkStillOpens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("alipay") << "alipay";
    QTest::newRow("wechat") << "wechat";
}

void TestPayDialogs::emptyLinkStillOpens()
{
    QFETCH(QString, kind);
    qob::AsynMgr::instance()->setPayAmount("30");

    const auto dialog = makeDialog(kind, QString());
    QLabel* qr = child<QLabel>(dialog.get(), twin(kind).qrLabel);
    QVERIFY(!qr->pixmap() || qr->pixmap()->isNull());
    QCOMPARE(child<QLabel>(dialog.get(), twin(kind).amountLabel)->text(), QString("30.00"));

    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(dialog->isVisible());

    // The QR area of the white box is blank white.
    QWidget* box = child<QWidget>(dialog.get(), twin(kind).box);
    const QImage boxImage = box->grab().toImage();
    // The grabbed image starts at the box's top-left corner, so the label's origin is translated
    // into box coordinates. QRect's bottom() and right() are the last pixels inside, which is why
    // the loops use <=.
    const QRect area(qr->mapTo(box, QPoint(0, 0)), qr->size());
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3)
            QVERIFY2(isWhite(boxImage.pixel(x, y)), qPrintable(QString("(%1, %2)").arg(x).arg(y)));
}

void TestPayDialogs::windowKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("titleText");
    QTest::addColumn<bool>("clickHand");
    // The title names are spelled as the widgets' object names are; changing the spelling in this
    // table alone would end the run in child().
    QTest::newRow("alipay") << "alipay"
                            << "mian_label_2"
                            << "支付宝扫码支付" << true;
    QTest::newRow("wechat") << "wechat"
                            << "mian_label"
                            << "微信扫码支付" << false;
}

void TestPayDialogs::windowKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, titleText);
    QFETCH(bool, clickHand);

    const auto dialog = makeDialog(kind, ShortLink);
    // Comparing the whole set of flags also catches an extra one. Equal minimum and maximum sizes
    // pin the dialog to 465 x 506.
    QCOMPARE(dialog->windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint | Qt::ToolTip));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(dialog->minimumSize(), QSize(465, 506));
    QCOMPARE(dialog->maximumSize(), QSize(465, 506));
    QCOMPARE(dialog->titleBarWidget(), child<QWidget>(dialog.get(), "widget"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(child<QLabel>(dialog.get(), title)->text(), titleText);
    QCOMPARE(child<QPushButton>(dialog.get(), twin(kind).closeButton)->cursor().shape(),
             Qt::PointingHandCursor);
    QCOMPARE(child<QPushButton>(dialog.get(), twin(kind).clickButton)->cursor().shape(),
             clickHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TestPayDialogs::closeHidesAndSignalsOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("alipay") << "alipay";
    QTest::newRow("wechat") << "wechat";
}

void TestPayDialogs::closeHidesAndSignalsOnce()
{
    QFETCH(QString, kind);
    const auto dialog = makeDialog(kind, ShortLink);
    auto* close = child<QPushButton>(dialog.get(), twin(kind).closeButton);
    auto* click = child<QPushButton>(dialog.get(), twin(kind).clickButton);

    // Stands for the main window's slot, connected after construction.
    int runs = 0;
    bool visibleWhenRun = true;
    auto mainWindowSlot = [&] {
        ++runs;
        visibleWhenRun = dialog->isVisible();
    };
    // Slots on one signal run in the order they were connected. The dialog connects its own close
    // while being built, so this slot runs second and finds the dialog already hidden.
    connect(close, &QPushButton::clicked, dialog.get(), mainWindowSlot);
    connect(click, &QPushButton::clicked, dialog.get(), mainWindowSlot);
    // Becomes null if the dialog is deleted, so deletion on close would be noticed without
    // touching freed memory.
    QPointer<QWidget> guard(dialog.get());

    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(!visibleWhenRun); // the dialog's own close ran first
    QVERIFY(dialog->isHidden());
    QVERIFY(guard); // hidden, not destroyed

    // "请点击" leaves closing to the main window's slot.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(click, Qt::LeftButton);
    QCOMPARE(runs, 2);
    QVERIFY(visibleWhenRun);
    QVERIFY(dialog->isVisible());
}

void TestPayDialogs::dragAreas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("offset"); // inside target; (-1, -1): its centre
    QTest::addColumn<bool>("drags");

    const QPoint centre(-1, -1);
    QTest::newRow("alipay: bare panel") << "alipay"
                                        << "widget" << QPoint(8, 8) << true;
    QTest::newRow("alipay: lower panel") << "alipay"
                                         << "widget_3" << QPoint(8, 8) << true;
    QTest::newRow("alipay: 支付 label") << "alipay"
                                        << "label_10" << centre << true;
    QTest::newRow("alipay: QR picture") << "alipay"
                                        << "label_3" << centre << false;
    QTest::newRow("alipay: close button") << "alipay"
                                          << "btnMenu_Close_2" << centre << false;
    QTest::newRow("alipay: amount") << "alipay"
                                    << "label_8" << centre << false;
    QTest::newRow("wechat: bare panel") << "wechat"
                                        << "widget" << QPoint(8, 8) << true;
    // The twins disagree on purpose-built areas: the picture drags the window here but not in the
    // Alipay dialog, while the lower panel and the 支付 label do the reverse.
    QTest::newRow("wechat: QR picture") << "wechat"
                                        << "label" << centre << true;
    QTest::newRow("wechat: lower panel") << "wechat"
                                         << "widget_2" << QPoint(8, 8) << false;
    QTest::newRow("wechat: 支付 label") << "wechat"
                                        << "label_9" << centre << false;
    QTest::newRow("wechat: close button") << "wechat"
                                          << "btnMenu_Close" << centre << false;
}

void TestPayDialogs::dragAreas()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(QPoint, offset);
    QFETCH(bool, drags);

    const auto dialog = makeDialog(kind, ShortLink);
    // hitTest takes global coordinates, so the window is moved and shown before the point is
    // mapped.
    dialog->move(100, 100);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QWidget* w = child<QWidget>(dialog.get(), target);
    const QPoint local = offset == QPoint(-1, -1) ? w->rect().center() : offset;
    const platform::HitCode code = dialog->hitTest(w->mapToGlobal(local));
    QCOMPARE(code, drags ? platform::HitCaption : platform::HitNone);
}

void TestPayDialogs::placement_data()
{
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QPoint>("expected");
    // Dialog 465 x 506 on a 1920 x 1080 desktop.
    QTest::newRow("centred") << QRect(100, 100, 1200, 800) << QPoint(468, 247);
    // Each size is halved separately: 500 - 232 = 268 and 400 - 253 = 147. This shows in the
    // centred row, where 100 + 600 - 232 is 468, but halving the difference of 735 would give 467.
    QTest::newRow("odd sizes halve toward zero") << QRect(0, 0, 1001, 801) << QPoint(268, 147);
    // Centring gives x = 1500 + 500 - 232 = 1768, so the dialog would end at 2233, past 1920; x
    // becomes 1920 - 465 = 1455.
    QTest::newRow("past the right edge") << QRect(1500, 200, 1000, 700) << QPoint(1455, 297);
    QTest::newRow("past the left edge") << QRect(-600, 100, 800, 600) << QPoint(0, 147);
    QTest::newRow("past the bottom") << QRect(200, 800, 1000, 700) << QPoint(468, 574);
    // Once x has been corrected, y is left alone: it stays at 800 + 350 - 253 = 897 although the
    // dialog then ends at 1403, below the desktop. In the row above, where x fits, y is pulled up
    // to 1080 - 506 = 574.
    QTest::newRow("right and bottom: only the right") << QRect(1500, 800, 1000, 700) << QPoint(1455, 897);
    QTest::newRow("left and bottom: only the left") << QRect(-600, 800, 800, 700) << QPoint(0, 897);
    QTest::newRow("above the top stays") << QRect(200, -400, 1000, 600) << QPoint(468, -353);
    QTest::newRow("flush right is inside") << QRect(1455, 0, 465, 506) << QPoint(1455, 0);
}

void TestPayDialogs::placement()
{
    QFETCH(QRect, mainWindow);
    QFETCH(QPoint, expected);
    QCOMPARE(payDialogPosition(mainWindow, QSize(465, 506), QSize(1920, 1080)), expected);
}

void TestPayDialogs::placementMovesTheDialog()
{
    const auto dialog = makeDialog("alipay", ShortLink);
    // Same numbers as the "past the right edge" row, now checking that the position reaches the
    // window and survives show(). The desktop size is passed in, so the real screen does not
    // affect the calculation.
    placePayDialog(dialog.get(), QRect(1500, 200, 1000, 700), QSize(1920, 1080));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(dialog->pos(), QPoint(1455, 297));
}

// The .moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPayDialogs)
#include "test_pay_dialogs.moc"
