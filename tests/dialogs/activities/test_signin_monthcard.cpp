/*
 * Exercises the month-card dialog and its parts, checking painted output through a paint recorder
 * and network traffic through a local test service. Day data enters as three parallel columns
 * (number, date, state code); the dialog hands them to its thirty cells, and a cell's code decides
 * both its look and whether a press sends a sign-in. The tests share one service fixture and the
 * HttpMgr and AsynMgr singletons, so each starts by waiting for pending traffic, then clearing the
 * request log and restoring the session token. Expected images are loaded from the same resources
 * and compared in one pixel format.
 */
#include "PaintRecorder.h"
#include "TestSupport.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/Qianbtn.h"
#include "dialogs/activities/Qiandao.h"
#include "dialogs/activities/Qianpar.h"
#include "dialogs/activities/SignInReplies.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Qiandao.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// QtTest stores the values of data rows as meta types, so the enum must be declared at global
// scope before it can serve as a column type.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Path that both a press on a waiting cell and the make-up slot post to; the two differ in their
// query values, not in the address.
const QByteArray InsertPath = "/orvessa/SignActivity/insertNowSignData";

// Object names of the cells in day order, so index i belongs to day i + 1. Days 1 to 9 are B101 to
// B109, day 10 is B100, and from day 11 on the number follows the B directly, as in B11 and B30.
// Sorting the names would break this order.
const QStringList CellNames = [] {
    QStringList names;
    for (int day = 1; day <= 9; ++day)
        names << QStringLiteral("B10%1").arg(day);
    names << QStringLiteral("B100");
    for (int day = 11; day <= 30; ++day)
        names << QStringLiteral("B%1").arg(day);
    return names;
}();

// The text a painter drew whose box is centred nearest to the given height.
const PaintedText* textCentredAt(const PaintRecorder& r, double y)
{
    // A tie keeps the text drawn first. The nearest text counts only if it lies less than 3 pixels
    // away; otherwise, or when nothing was drawn, the result is null. The pointer refers into the
    // recorder's list, so the recorder must outlive it.
    const PaintedText* best = nullptr;
    for (const PaintedText& t : r.texts)
        if (!best || qAbs(t.box.center().y() - y) < qAbs(best->box.center().y() - y))
            best = &t;
    return best && qAbs(best->box.center().y() - y) < 3 ? best : nullptr;
}

QImage resource(const QString& name)
{
    // QImage comparison takes the pixel format into account, so the expected image gets the same
    // format that asPremultiplied gives the painted one.
    return QImage(QStringLiteral(":/ui/%1").arg(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage asPremultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Qiandao::DayColumn column(const std::function<QString(int)>& valueOfDay)
{
    Qiandao::DayColumn values;
    // The callback receives the day counted from 1, while the column is indexed from 0: the value
    // for day 7 lands at index 6.
    for (int i = 0; i < Qiandao::DayCount; ++i)
        values[i] = valueOfDay(i + 1);
    return values;
}

} // namespace

// The month-card sign-in: its form, its day cells with their looks and the
// sign-in a waiting cell sends, its progress bar, and the sign-panel days.
class TestSignInMonthCard : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before the first test and init before each test function, and
    // again for each data row of a function that has them.
    void initTestCase();
    void init();

    void formPlacesCellsInTheGrid();
    void dialogWindowSetup();
    void setDaysFillsCellsInDayOrder();
    void escapeHides();

    // QtTest pairs a slot with its data by name: the slot ending in _data fills the table, and its
    // partner then runs once per row.
    void cellLooks_data();
    void cellLooks();
    void unknownCodeKeepsLastLook();
    void freshCellWithUnknownCode();

    void pressOnWaitingCellSignsIn_data();
    void pressOnWaitingCellSignsIn();
    void makeUpSlotSendsTheMakeUp();
    void pressElsewhereSendsNothing_data();
    void pressElsewhereSendsNothing();

    void progressBar_data();
    void progressBar();
    void progressRefusesOutOfRange();

    void monthCardDaysOfReplies();

private:
    // Lives as long as the test object, so one running service and its request log are shared by
    // the tests; init empties the log between them.
    testsupport::ServiceFixture fixture;
};

void TestSignInMonthCard::initTestCase()
{
    // Comes before any widget is created, so that the texts painted later already use the
    // substituted fonts. If the service fails to start, QtTest runs none of the test functions.
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

void TestSignInMonthCard::init()
{
    // Waiting has to come before clearing: a request still under way from the previous test could
    // otherwise arrive after the log was emptied and be counted in the next one.
    QTRY_VERIFY(qob::HttpMgr::instance()->hasNoPending());
    fixture.service().clearRequests();
    // Undoes the token that a row of pressOnWaitingCellSignsIn may have left in the singleton.
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("tok-card"));
}

void TestSignInMonthCard::formPlacesCellsInTheGrid()
{
    Qiandao dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("Qiandao"));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), QSize(581, 575));
    QCOMPARE(dialog.maximumSize(), QSize(581, 575));
    QCOMPARE(dialog.ui->B_jilu->geometry(), QRect(460, 535, 120, 31));
    QCOMPARE(dialog.ui->widget_2->geometry(), QRect(0, 0, 581, 525));

    QGridLayout* grid = dialog.ui->gridLayout;
    QCOMPARE(grid->horizontalSpacing(), 4);
    QCOMPARE(grid->verticalSpacing(), 3);
    for (int i = 0; i < CellNames.size(); ++i) {
        auto* cell = dialog.findChild<Qianbtn*>(CellNames[i]);
        QVERIFY2(cell, qPrintable(CellNames[i]));
        QCOMPARE(cell->parentWidget(), dialog.ui->widget_2);
        QCOMPARE(cell->size(), QSize(70, 75));
        int row, col, rowSpan, colSpan;
        grid->getItemPosition(grid->indexOf(cell), &row, &col, &rowSpan, &colSpan);
        // Seven cells to a row, filled left to right. B30 has index 29, which gives column 29 % 7
        // = 1 and row 29 / 7 = 4.
        QCOMPARE(QPoint(col, row), QPoint(i % 7, i / 7));
        QCOMPARE(colSpan, 1);
    }
    int row, col, rowSpan, colSpan;
    grid->getItemPosition(grid->indexOf(dialog.ui->widget), &row, &col, &rowSpan, &colSpan);
    // The thirty cells leave columns 2 to 6 of row 4 free, and this widget spans exactly those
    // five.
    QCOMPARE(QList<int>({row, col, rowSpan, colSpan}), QList<int>({4, 2, 1, 5}));
    // The recursive search also counts cells that the name list would miss, so a surplus one fails
    // here.
    QCOMPARE(dialog.findChildren<Qianbtn*>().size(), 30);

    auto* bar = dialog.findChild<Qianpar*>(QStringLiteral("progressBar"));
    QVERIFY(bar);
    // Nothing has been set on the dialog yet, so 24 is the value the bar has right after
    // construction. A Qianpar created on its own starts at 0, as progressBar checks.
    QCOMPARE(bar->value(), 24);
    QCOMPARE(bar->size(), QSize(160, 20));
}

void TestSignInMonthCard::dialogWindowSetup()
{
    // Declared before the dialog so that it is destroyed after it. In the reverse order the parent
    // would try to delete a child that lives on the stack.
    QWidget owner;
    Qiandao dialog(&owner);
    QCOMPARE(dialog.parentWidget(), &owner);
    // Compares the complete set of flags, so an additional flag fails as well as a lacking one.
    QCOMPARE(dialog.windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint | Qt::Tool));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    for (QWidget* button :
         {static_cast<QWidget*>(dialog.ui->pushButton_8), static_cast<QWidget*>(dialog.ui->Blingqu),
          static_cast<QWidget*>(dialog.ui->Bbuqian), static_cast<QWidget*>(dialog.ui->Bshuoming),
          static_cast<QWidget*>(dialog.ui->B_jilu), static_cast<QWidget*>(dialog.ui->B17)})
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
}

void TestSignInMonthCard::setDaysFillsCellsInDayOrder()
{
    Qiandao dialog;
    // The three columns hold different values for the same day, so swapped arguments would show.
    // The code day % 6 + 1 runs through 1 to 6: day 1 gets 2, day 5 gets 6 and day 6 gets 1. Dates
    // are padded to two digits, so day 7 becomes 2024-06-07.
    dialog.setDays(column([](int day) { return QString::number(day); }), column([](int day) {
                       return QStringLiteral("2024-06-%1").arg(day, 2, 10, QLatin1Char('0'));
                   }),
                   column([](int day) { return QString::number(day % 6 + 1); }));
    for (int i = 0; i < CellNames.size(); ++i) {
        const int day = i + 1;
        auto* cell = dialog.findChild<Qianbtn*>(CellNames[i]);
        QCOMPARE(cell->dayNumber(), QString::number(day));
        QCOMPARE(cell->signDate(), QStringLiteral("2024-06-%1").arg(day, 2, 10, QLatin1Char('0')));
        QCOMPARE(cell->stateCode(), QString::number(day % 6 + 1));
    }
    // Day 10 is "B100", drawn as such.
    QVERIFY(PaintRecorder::of(dialog.ui->B100)->find(QStringLiteral("第10天")));
}

void TestSignInMonthCard::escapeHides()
{
    Qiandao dialog;
    // The spy is connected before the key press, so it sees the signal that QDialog emits when
    // Escape rejects it. Rejecting hides the dialog without deleting it, which is why its
    // visibility can still be read.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(rejected.size(), 1);
    QVERIFY(!dialog.isVisible());
}

void TestSignInMonthCard::cellLooks_data()
{
    // Each row has to stream its values in the order of these columns, because QtTest matches them
    // by position and type. The three colours belong to the day line, the reward line and the
    // state label.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("dayColour");
    QTest::addColumn<QString>("rewardColour");
    QTest::addColumn<QString>("labelColour");

    QTest::newRow("1 signed") << "1"
                              << "beij1.png"
                              << "已签"
                              << "#717D99"
                              << "#8E96AA"
                              << "#8E96AA";
    QTest::newRow("2 missed") << "2"
                              << "beij2.png"
                              << "漏签"
                              << "#717D99"
                              << "#8E96AA"
                              << "#8E96AA";
    QTest::newRow("3 can be made up") << "3"
                                      << "beij3.png"
                                      << "补签"
                                      << "#FFFFFF"
                                      << "#B57400"
                                      << "#EE8600";
    // Shares its picture with code 1, so only the label text and the label colour tell the two
    // states apart.
    QTest::newRow("4 made up: signed picture") << "4"
                                               << "beij1.png"
                                               << "已补签"
                                               << "#717D99"
                                               << "#8E96AA"
                                               << "#FFA800";
    QTest::newRow("5 waiting") << "5"
                               << "beij5.png"
                               << "待签"
                               << "#FEFEFF"
                               << "#333333"
                               << "#333333";
    QTest::newRow("6 question") << "6"
                                << "beij6.png"
                                << "?"
                                << "#FFFFFF"
                                << "#FFA800"
                                << "#FEFEFF";
}

void TestSignInMonthCard::cellLooks()
{
    QFETCH(QString, code);
    QFETCH(QString, picture);
    QFETCH(QString, label);
    QFETCH(QString, dayColour);
    QFETCH(QString, rewardColour);
    QFETCH(QString, labelColour);

    Qianbtn cell;
    cell.setDay(QStringLiteral("7"), QStringLiteral("2024-06-07"), code);
    const auto r = PaintRecorder::of(&cell);

    // One picture covers the whole cell, so the background is drawn once and at the full 70 by 75
    // pixels.
    QCOMPARE(r->pictures.size(), 1);
    QCOMPARE(r->pictures.first().target, QRectF(0, 0, 70, 75));
    QCOMPARE(asPremultiplied(r->pictures.first().image), resource(picture));

    // The texts are told apart by height, not by drawing order. The two lower lines are 15 pixels
    // apart and the search accepts less than 3, so one cannot be taken for the other.
    const PaintedText* day = textCentredAt(*r, 12);
    const PaintedText* reward = textCentredAt(*r, 47.5);
    const PaintedText* state = textCentredAt(*r, 62.5);
    QVERIFY(day && reward && state);
    QCOMPARE(day->text, QStringLiteral("第7天"));
    // The reward text is the same for all six codes; only its colour changes with the state.
    QCOMPARE(reward->text, QStringLiteral("180"));
    QCOMPARE(state->text, label);
    QCOMPARE(day->colour, QColor(dayColour));
    QCOMPARE(reward->colour, QColor(rewardColour));
    QCOMPARE(state->colour, QColor(labelColour));
    QCOMPARE(day->font.pixelSize(), 12);
    QCOMPARE(reward->font.pixelSize(), 14);
    QCOMPARE(state->font.pixelSize(), 12);
    // Together with the three lookups above, this rules out a further text drawn at some other
    // height.
    QCOMPARE(r->texts.size(), 3);
}

void TestSignInMonthCard::unknownCodeKeepsLastLook()
{
    Qianbtn cell;
    cell.setDay(QStringLiteral("3"), QString(), QStringLiteral("3"));
    // The result is dropped on purpose: the call makes the cell paint itself once with code 3, so
    // there is an earlier look to keep when the code changes to one without a look of its own.
    PaintRecorder::of(&cell);
    cell.setDay(QStringLiteral("4"), QString(), QStringLiteral("7"));
    const auto r = PaintRecorder::of(&cell);
    // No picture for the code; the label and colours of "3" stay.
    QVERIFY(r->pictures.isEmpty());
    const PaintedText* state = textCentredAt(*r, 62.5);
    QVERIFY(state);
    QCOMPARE(state->text, QStringLiteral("补签"));
    QCOMPARE(state->colour, QColor("#EE8600"));
    // The day text follows the new data even though the label and colours do not, so only the look
    // is carried over.
    QCOMPARE(textCentredAt(*r, 12)->text, QStringLiteral("第4天"));
}

void TestSignInMonthCard::freshCellWithUnknownCode()
{
    Qianbtn cell;
    // Size and cursor come from the cell itself, since no layout or dialog is involved here.
    QCOMPARE(cell.size(), QSize(70, 75));
    QCOMPARE(cell.cursor().shape(), Qt::PointingHandCursor);
    cell.setDay(QString(), QString(), QStringLiteral("0"));
    const auto r = PaintRecorder::of(&cell);
    QVERIFY(r->pictures.isEmpty());
    // Nothing matched yet: no label, texts in black.
    QCOMPARE(r->textStrings(), QStringList({"第天", "180"}));
    for (const PaintedText& t : r->texts)
        QCOMPARE(t.colour, QColor(Qt::black));
}

void TestSignInMonthCard::pressOnWaitingCellSignsIn_data()
{
    // The rows vary the button because a press signs in with left, right and middle alike. The
    // dates vary in form because the cell is expected to pass its text on unchanged. The sent
    // token has a column of its own, since the header may differ from the session token: the
    // logged-out row expects 0000.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("signDate");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("sentToken");

    QTest::newRow("left") << Qt::LeftButton << "2024-06-07"
                          << "tok-card" << QByteArray("tok-card");
    QTest::newRow("right") << Qt::RightButton << "2024-06-07 00:00:00"
                           << "tok-card" << QByteArray("tok-card");
    // The date contains an ampersand and an equals sign. Unless they are escaped, x would turn up
    // as a further query key and the date would be cut short.
    QTest::newRow("middle") << Qt::MiddleButton << "2024/6/7&x=1"
                            << "tok-card" << QByteArray("tok-card");
    QTest::newRow("empty date, logged out") << Qt::LeftButton << ""
                                            << "" << QByteArray("0000");
}

void TestSignInMonthCard::pressOnWaitingCellSignsIn()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, signDate);
    QFETCH(QString, token);
    QFETCH(QByteArray, sentToken);

    // Must precede the press, as the request header is checked against this token rather than the
    // one set by init.
    qob::AsynMgr::instance()->setSessionToken(token);
    Qiandao dialog;
    Qiandao::DayColumn codes;
    codes.fill(QStringLiteral("1"));
    // Index 6 is day 7, which is cell B107. The other cells carry code 1, so this is the only one
    // waiting.
    codes[6] = QStringLiteral("5");
    Qiandao::DayColumn dates;
    dates[6] = signDate;
    dialog.setDays(column([](int day) { return QString::number(day); }), dates, codes);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy clicked(dialog.ui->B107, &QPushButton::clicked);
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);

    QTest::mouseClick(dialog.ui->B107, button);
    // The request travels asynchronously, so the log is polled until it arrives instead of being
    // read straight after the click.
    QTRY_COMPARE(fixture.service().requestsFor(InsertPath).size(), 1);
    const standin::Request request = fixture.service().requestsFor(InsertPath).first();
    QCOMPARE(request.verb, QByteArray("POST"));
    // The values travel in the query although the verb is POST; the body is checked to be empty
    // further down. Comparing the whole key list also catches added or reordered keys.
    QCOMPARE(request.queryKeys(), QStringList({"signDate", "signType", "repairType"}));
    QCOMPARE(request.queryValue("signDate"), signDate);
    QCOMPARE(request.queryValue("signType"), QStringLiteral("1"));
    QCOMPARE(request.queryValue("repairType"), QStringLiteral("0"));
    QCOMPARE(request.header("token"), sentToken);
    QVERIFY(request.body.isEmpty());
    QTRY_COMPARE(replies.size(), 1);
    QCOMPARE(replies.first().first().value<qob::MessageCatetory>(), qob::MsgSignActivityInsertNowSignData);
    // The request went out, yet clicked was not emitted and the button is not left pressed, even
    // for the left button. Code that connects to clicked on a waiting cell would therefore not be
    // told of the sign-in.
    QCOMPARE(clicked.size(), 0);
    QVERIFY(!dialog.ui->B107->isDown());

    // The cell keeps waiting until the main window fills the days again.
    QTest::mouseClick(dialog.ui->B107, button);
    QTRY_COMPARE(fixture.service().requestsFor(InsertPath).size(), 2);
    // Counts requests to all paths, so the two sign-ins are the only traffic. The second reply is
    // not awaited here; the wait in init takes care of it before the next test.
    QCOMPARE(fixture.service().requests().size(), 2);
}

void TestSignInMonthCard::makeUpSlotSendsTheMakeUp()
{
    qob::AsynMgr::instance()->setSessionToken(QStringLiteral("tok-card"));
    Qianbtn cell;
    cell.setDay(QStringLiteral("12"), QStringLiteral("2024-06-12 &+#"), QStringLiteral("3"));
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);

    // Called directly on a cell that is not shown, since a press on code 3 sends nothing. The slot
    // sends signType 4 and repairType 1, where a press on a waiting cell sends 1 and 0.
    cell.Qdao_buqian();
    QTRY_COMPARE(fixture.service().requestsFor(InsertPath).size(), 1);
    const standin::Request request = fixture.service().requestsFor(InsertPath).first();
    QCOMPARE(request.verb, QByteArray("POST"));
    // The space, ampersand, plus and hash each have a special role or need escaping in a URL, so
    // getting the same text back shows that the date was encoded properly.
    QCOMPARE(request.queryValue("signDate"), QStringLiteral("2024-06-12 &+#"));
    QCOMPARE(request.queryValue("signType"), QStringLiteral("4"));
    QCOMPARE(request.queryValue("repairType"), QStringLiteral("1"));
    QCOMPARE(request.header("token"), QByteArray("tok-card"));
    QTRY_COMPARE(replies.size(), 1);
    QCOMPARE(replies.first().first().value<qob::MessageCatetory>(), qob::MsgSignActivityInsertNowSignData);
}

void TestSignInMonthCard::pressElsewhereSendsNothing_data()
{
    // The codes with a look other than 5, plus two that have none. Code 3 belongs here too: its
    // make-up goes through the slot, not through a press.
    QTest::addColumn<QString>("code");
    QTest::newRow("signed") << "1";
    QTest::newRow("missed") << "2";
    QTest::newRow("can be made up") << "3";
    QTest::newRow("made up") << "4";
    QTest::newRow("question") << "6";
    QTest::newRow("unknown") << "55";
    QTest::newRow("empty") << "";
}

void TestSignInMonthCard::pressElsewhereSendsNothing()
{
    QFETCH(QString, code);
    Qianbtn cell;
    cell.setDay(QStringLiteral("2"), QStringLiteral("2024-06-02"), code);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    QSignalSpy clicked(&cell, &QPushButton::clicked);
    QTest::mouseClick(&cell, Qt::LeftButton);
    QCOMPARE(clicked.size(), 0);
    // A marker request proves that nothing was sent before it.
    qob::HttpMgr::instance()->getSignTodayStatus(QStringLiteral("marker"));
    QTRY_COMPARE(fixture.service().requests().size(), 1);
    // The count alone could be met by a stray sign-in that arrived ahead of the marker, so the
    // path settles which request came first.
    QCOMPARE(fixture.service().requests().first().path, QByteArray("/orvessa/sign/today-status"));
}

void TestSignInMonthCard::progressBar_data()
{
    // The fill is the bar's width times the value over 100, with the fraction dropped: 160 * 33 /
    // 100 = 52.8 gives 52, and 95 gives 152. Value and text are set separately, and neither is
    // worked out from the other.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fillWidth");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << 0 << "0" << 0 << "0/30";
    QTest::newRow("a third, 10 days") << 33 << "10" << 52 << "10/30";
    QTest::newRow("29 days") << 95 << "29" << 152 << "29/30";
    QTest::newRow("full") << 100 << "30" << 160 << "30/30";
    QTest::newRow("empty text") << 50 << "" << 80 << "/30";
}

void TestSignInMonthCard::progressBar()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(int, fillWidth);
    QFETCH(QString, shown);

    Qianpar bar;
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 100);
    QCOMPARE(bar.value(), 0);
    bar.resize(160, 20);
    bar.setValue(value);
    bar.setText(text);
    const auto r = PaintRecorder::of(&bar);

    // At value 0 the fill picture is left out altogether rather than drawn with no width, so only
    // the background remains.
    QCOMPARE(r->pictures.size(), fillWidth > 0 ? 2 : 1);
    QCOMPARE(r->pictures.at(0).target, QRectF(0, 0, 160, 20));
    QCOMPARE(asPremultiplied(r->pictures.at(0).image), resource("bjt.2.png"));
    if (fillWidth > 0) {
        const QRectF fill(0, 0, fillWidth, 20);
        QCOMPARE(r->pictures.at(1).target, fill);
        // Source and target are the same rectangle, so the fill picture is cropped to the progress
        // and not squeezed into it.
        QCOMPARE(r->pictures.at(1).source, fill);
        QCOMPARE(asPremultiplied(r->pictures.at(1).image), resource("bjt.3.png"));
    }
    QCOMPARE(r->textStrings(), QStringList({shown}));
    const PaintedText& drawn = r->texts.first();
    QCOMPARE(drawn.colour, QColor("#FFFFFF"));
    QCOMPARE(drawn.font.pointSize(), 12);
    QCOMPARE(drawn.font.weight(), int(QFont::Thin));
    // Centred in (0, 2, 160, 15).
    QVERIFY2(qAbs(drawn.box.center().x() - 80) < 2, qPrintable(QString::number(drawn.box.center().x())));
    // The text box starts at 2 and is 15 high, so its middle is 2 + 15 / 2 = 9.5. The tolerance
    // leaves room for differences in font metrics.
    QVERIFY2(qAbs(drawn.box.center().y() - 9.5) < 3, qPrintable(QString::number(drawn.box.center().y())));
}

void TestSignInMonthCard::progressRefusesOutOfRange()
{
    Qianpar bar;
    bar.resize(160, 20);
    bar.setValue(40);
    // QProgressBar ignores a value outside its range instead of clamping it, so 40 stays in place
    // rather than becoming 100 or 0.
    bar.setValue(150);
    bar.setValue(-3);
    QCOMPARE(bar.value(), 40);
    const auto r = PaintRecorder::of(&bar);
    QCOMPARE(r->pictures.size(), 2);
    // 160 * 40 / 100 = 64 pixels, so the painting also follows the value that was kept.
    QCOMPARE(r->pictures.at(1).target, QRectF(0, 0, 64, 20));
    // No text was set, so the bar shows its initial 0 before the slash.
    QCOMPARE(r->textStrings(), QStringList({"0/30"}));
}

void TestSignInMonthCard::monthCardDaysOfReplies()
{
    // Builds a successful reply with the given number of days. Days are not padded here, so day 1
    // reads 2024-07-1. Day 31 gets type 9, which the formula for the other days cannot produce, as
    // that gives 1 to 6.
    auto panel = [](int days) {
        QJsonArray detail;
        for (int day = 1; day <= days; ++day)
            detail.append(QJsonObject{{"number", day},
                                      {"signDayTime", QStringLiteral("2024-07-%1").arg(day)},
                                      {"signType", day == 31 ? 9 : (day % 6) + 1}});
        return QJsonObject{{"status", "success"},
                           {"code", 200},
                           {"data", QJsonObject{{"signDays", days}, {"everyDayDetailed", detail}}}};
    };

    // More than 30 elements: the 31st is never written anywhere.
    signin::MonthCardDays full = signin::monthCardDays(panel(31));
    QCOMPARE(full.dayNumbers[0], QStringLiteral("1"));
    QCOMPARE(full.dayNumbers[29], QStringLiteral("30"));
    QCOMPARE(full.signDates[29], QStringLiteral("2024-07-30"));
    // 30 % 6 + 1 = 1. The number in the reply arrives as text in the column, the form in which
    // cells take their code.
    QCOMPARE(full.stateCodes[29], QString::number(30 % 6 + 1));

    // Fewer: the rest stay empty.
    signin::MonthCardDays some = signin::monthCardDays(panel(2));
    QCOMPARE(some.dayNumbers[1], QStringLiteral("2"));
    // Day 2 gives 2 % 6 + 1 = 3, at index 1.
    QCOMPARE(some.stateCodes[1], QStringLiteral("3"));
    QVERIFY(some.dayNumbers[2].isEmpty() && some.signDates[29].isEmpty() && some.stateCodes[2].isEmpty());

    // A failed reply without a data object still yields a usable result whose first entry is
    // empty, so callers can read the columns without checking the status first.
    signin::MonthCardDays failed = signin::monthCardDays(QJsonObject{{"status", "fail"}, {"code", 500}});
    QVERIFY(failed.dayNumbers[0].isEmpty());

    Qiandao dialog;
    // The converted columns fit setDays as they are. Day 1 carries code 1 % 6 + 1 = 2 and ends up
    // in B101, while day 30 ends up in B30.
    dialog.setDays(full.dayNumbers, full.signDates, full.stateCodes);
    QCOMPARE(dialog.ui->B30->signDate(), QStringLiteral("2024-07-30"));
    QCOMPARE(dialog.ui->B101->stateCode(), QStringLiteral("2"));
}

// Supplies a main function with the application object that widgets need. The moc output is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestSignInMonthCard)
#include "test_signin_monthcard.moc"
