// The VIP rules dialog and the upgrade progress against the stand-in: the
// level table by position, the discounts, the progress in the dialog and on
// the main window's VIP panel, the one-off amounts, the replies that change
// nothing, and the dialog's opening, pages and buttons.
#include "core/AsynMgr.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/vip/viprules.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/VIPpar.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_vip_rules.h"
#include "ui_vip_rules_info.h"

#include "StandIn.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using standin::Reply;

namespace {

// The same token goes into the shared state and the window's userInfo in init(), and fetch() sends
// it with both requests, so a change here reaches all three uses.
const QString kToken = QStringLiteral("vip-session-token-3");
const QByteArray kRules = "/orvessa/user/get_viprules";
const QByteArray kUpgrade = "/orvessa/user/upgrade_info";

// Builds one element of the level table with every number as a JSON number. Callers pass 0 or an
// empty text to get the "无" cells, while singleRecharge stays the text "0" because the table tests
// do not look at it.
QJsonObject level(int vip, double discount, int draws, int points, const QString& reward)
{
    return QJsonObject{{"vip", vip},
                       {"discount", discount},
                       {"luckyDraw", draws},
                       {"presentIntegral", points},
                       {"commodityName", reward},
                       {"singleRecharge", "0"}};
}

// Levels from..to in order, with texts that tell them apart.
QJsonArray levels(int from, int to)
{
    // Both ends are included in either direction, because the loop stops one step past to.
    // levels(1, 12) gives 12 elements, levels(0, 12) gives 13, and levels(12, 1) counts down and
    // stops when v reaches 0.
    const int step = from <= to ? 1 : -1;
    QJsonArray list;
    for (int v = from; v != to + step; v += step)
        list.append(level(v, 9.5, v, v * 100, QStringLiteral("奖品%1").arg(v)));
    return list;
}

// The five cells of table row r (0: level 0, the form's own row).
QStringList row(viprules* dialog, int r)
{
    // Labels are looked up by object name, so renaming one in the form compiles but fails here. A
    // label that is not found yields a "<missing name>" text instead of a null dereference, and
    // the failed comparison then names the label.
    auto cell = [dialog](const QString& name) {
        QLabel* label = dialog->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
    };
    // The level column has no regular naming: the numbers jump from label_61 to label_67, so the
    // names are listed in row order. The other four columns follow the row number. The list has 13
    // entries, so r must stay within 0 to 12.
    const QString levelLabels[] = {"label_51", "label_52", "label_53", "label_54", "label_55",
                                   "label_56", "label_57", "label_58", "label_59", "label_60",
                                   "label_61", "label_67", "label_68"};
    return {cell(levelLabels[r]), cell(QStringLiteral("discount%1").arg(r)),
            cell(QStringLiteral("smoke%1").arg(r)), cell(QStringLiteral("integral%1").arg(r)),
            cell(QStringLiteral("reward%1").arg(r))};
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// QtTest runs the private slots in the order declared, feeds each test from the function of the
// same name ending in _data, and calls init() and cleanup() around every data row. One main window
// serves the whole run, so label texts and dialogs survive from one test to the next. Tests
// therefore set or read their own starting values before they compare.
class TestBrevantaVipRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultLevelsFillTheTable();
    void levelTableByPosition_data();
    void levelTableByPosition();
    void levelCells_data();
    void levelCells();
    void upgradeProgress_data();
    void upgradeProgress();
    void oneOffAmounts_data();
    void oneOffAmounts();
    void repliesThatChangeNothing_data();
    void repliesThatChangeNothing();
    void upgradeDataOfTheWrongType();
    void repliesBeforeTheDialogIsMade();
    void failedRepliesGoToTheReplyCodes_data();
    void failedRepliesGoToTheReplyCodes();
    void openingPagesAndClosing();
    void topUpButtonWiredOnce();

private:
    // Asks for path's reply through the client and waits until it is in;
    // the stand-in gives its own answer unless one is scripted.
    void fetch(const QByteArray& path, const Reply& reply);
    // This overload sends the request and waits; the scripted one only queues the reply first and
    // then calls it. Both use QtTest macros, which on failure return from fetch() alone, so the
    // calling test goes on to its own comparisons with the failure already recorded.
    void fetch(const QByteArray& path);

    // Members are destroyed in reverse order of declaration, so the window goes before the fixture
    // it was used with. Keep the fixture declared first.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaVipRules::initTestCase()
{
    platform::installFontSubstitutions();
    // On failure this returns before the window is made. QtTest then runs no test function, so the
    // tests can use window without checking it for null.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// The state object is a singleton and outlives each test, so everything a test may have switched
// is set again here. failedRepliesGoToTheReplyCodes, for one, leaves the real-name flag false, and
// without this reset the next test would start with it.
void TestBrevantaVipRules::init()
{
    auto* state = qob::AsynMgr::instance();
    state->setNetworkOnline(true);
    state->setLoggedIn(true);
    state->setRealNameVerified(true);
    state->setSessionToken(kToken);
    window->userInfo[QStringLiteral("token")] = kToken;
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

void TestBrevantaVipRules::cleanup()
{
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
    // The dialogs are made on first use and their pointers are null until then, so a test that
    // opened neither must still pass through here. They are hidden rather than deleted, and the
    // next test gets the same objects with their old contents.
    if (window->vipRulesDialog)
        window->vipRulesDialog->hide();
    if (window->profileDialog)
        window->profileDialog->hide();
    // The top-up test leaves this stack on page 1. Going back to page 0 lets its check for page 1
    // prove that the click changed the page.
    window->ui.stackedWidget_4->setCurrentIndex(0);
    window->hideMask();
}

void TestBrevantaVipRules::fetch(const QByteArray& path, const Reply& reply)
{
    fixture.service().script(path, reply);
    fetch(path);
}

void TestBrevantaVipRules::fetch(const QByteArray& path)
{
    auto* http = qob::HttpMgr::instance();
    // Any path other than kRules is taken as the upgrade request, here and in the choice of call
    // below. A third path would need its own category and its own call.
    const int category = path == kRules ? qob::MsgUserViprules : qob::MsgUserUpgradeInfo;
    bool arrived = false;
    // The connection is made before the request goes out, so the reply cannot slip past it. Since
    // |= keeps a true value, a later message of another category does not clear arrived.
    auto connection =
        QObject::connect(http, &qob::HttpMgr::handleMessage, window.get(),
                         [&](qob::MessageCatetory c, const QByteArray&) { arrived |= c == category; });
    if (path == kRules)
        http->getUserViprules(kToken);
    else
        http->getUserUpgradeInfo(kToken);
    QTRY_VERIFY(arrived);
    // The lambda holds arrived and category by reference, and both are locals of this call.
    // Disconnecting ends its use of them before they go out of scope.
    QVERIFY(QObject::disconnect(connection));
}

void TestBrevantaVipRules::defaultLevelsFillTheTable()
{
    viprules* dialog = window->vipRules();
    // Row 0 belongs to the form and no reply may write it. Its texts are read before the request
    // and compared afterwards, so the test does not depend on what the form says.
    const QStringList levelZero = row(dialog, 0);
    fetch(kRules);
    QCOMPARE(row(dialog, 1), QStringList({"1", "9.8折", "无", "100", "无"}));
    QCOMPARE(row(dialog, 4), QStringList({"4", "9.0折", "2", "400", "无"}));
    QCOMPARE(row(dialog, 12), QStringList({"12", "7.0折", "6", "1200", "定制鼠标垫"}));
    QCOMPARE(row(dialog, 0), levelZero);
}

void TestBrevantaVipRules::levelTableByPosition_data()
{
    QTest::addColumn<QJsonArray>("list");
    QTest::addColumn<QList<int>>("shownLevels"); // rows 1 to 12
    QList<int> ascending;
    for (int v = 1; v <= 12; ++v)
        ascending << v;
    // Reversing the list changes which level each row shows: row 1 gets level 12 and row 12 gets
    // level 1. A table that placed elements by their vip value would show the ascending order
    // instead and fail.
    QList<int> descending;
    for (int v = 12; v >= 1; --v)
        descending << v;
    QTest::newRow("levels 1 to 12") << levels(1, 12) << ascending;
    QTest::newRow("a thirteenth element is ignored") << levels(1, 13) << ascending;
    // Thirteen elements meet twelve rows. Element 0, level 0, lands in row 1 and element 11, level
    // 11, in row 12, while level 12 has no row left.
    QTest::newRow("levels 0 to 12: shifted by one, 12 left out")
        << levels(0, 12) << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    QTest::newRow("reversed: by position, not by level") << levels(12, 1) << descending;
}

void TestBrevantaVipRules::levelTableByPosition()
{
    QFETCH(QJsonArray, list);
    QFETCH(QList<int>, shownLevels);
    viprules* dialog = window->vipRules();
    const QStringList levelZero = row(dialog, 0);
    fetch(kRules, Reply::success(list));
    for (int r = 1; r <= 12; ++r) {
        // Row r shows element r - 1. For level 0 the level, draws and points are all 0 and each
        // reads "无", but the discount is still "9.5折" and the reward "奖品0", as those two were not
        // empty.
        const int v = shownLevels.at(r - 1);
        const QString number = v == 0 ? QStringLiteral("无") : QString::number(v);
        QCOMPARE(row(dialog, r), QStringList({number, "9.5折", number,
                                              v == 0 ? QStringLiteral("无") : QString::number(v * 100),
                                              QStringLiteral("奖品%1").arg(v)}));
    }
    QCOMPARE(row(dialog, 0), levelZero);
}

void TestBrevantaVipRules::levelCells_data()
{
    QTest::addColumn<QJsonObject>("element");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("discount 9.5") << level(3, 9.5, 1, 300, "鼠标")
                                  << QStringList{"3", "9.5折", "1", "300", "鼠标"};
    QTest::newRow("discount 8 keeps one decimal")
        << level(3, 8, 1, 300, "鼠标") << QStringList{"3", "8.0折", "1", "300", "鼠标"};
    QTest::newRow("discount 0") << level(3, 0, 1, 300, "鼠标")
                                << QStringList{"3", "0.0折", "1", "300", "鼠标"};
    QTest::newRow("discount 8.26 to one decimal")
        << level(3, 8.26, 1, 300, "鼠标") << QStringList{"3", "8.3折", "1", "300", "鼠标"};
    QTest::newRow("no draws, no points, no reward")
        << level(3, 9, 0, 0, "") << QStringList{"3", "9.0折", "无", "无", "无"};
    // Missing keys and values of the wrong JSON type give the same cells. A text "3" is not
    // converted to a number and counts as 0, hence "无"; a number sent as the reward counts as an
    // empty text. The discount has no "无" form in this table, so 0 shows as "0.0折".
    QTest::newRow("keys missing") << QJsonObject{} << QStringList{"无", "0.0折", "无", "无", "无"};
    QTest::newRow("numbers sent as texts")
        << QJsonObject{{"vip", "3"}, {"discount", "9.5"}, {"luckyDraw", "2"}, {"commodityName", 5}}
        << QStringList{"无", "0.0折", "无", "无", "无"};
}

void TestBrevantaVipRules::levelCells()
{
    QFETCH(QJsonObject, element);
    QFETCH(QStringList, cells);
    // The empty object takes row 1 and pushes the element under test to row 2. Its level is 3 in
    // most cases, so the row is again shown to come from the position and not from vip.
    fetch(kRules, Reply::success(QJsonArray{QJsonObject{}, element}));
    QCOMPARE(row(window->vipRules(), 2), cells);
}

void TestBrevantaVipRules::upgradeProgress_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<int>("bar"); // -1: as it was
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("needed");
    QTest::addColumn<QString>("discount");
    auto data = [](QJsonValue percentage, QJsonValue discount) {
        return QJsonObject{{"nowVipLevel", "4"},
                           {"distanceAmount", 350},
                           {"percentage", percentage},
                           {"discount", discount}};
    };
    QTest::newRow("0.456") << data(0.456, 9.5) << 46 << "46%"
                           << "4"
                           << "350元"
                           << "9.5折";
    // In binary floating point 0.29 * 100 comes out just under 29, so cutting off the fraction
    // would show 28. The value has to be rounded; 0.57 tests the same trap and 0.456 gives 46.
    QTest::newRow("0.29 rounds up, not down") << data(0.29, 9.5) << 29 << "29%"
                                              << "4"
                                              << "350元"
                                              << "9.5折";
    QTest::newRow("0.57") << data(0.57, 9.5) << 57 << "57%"
                          << "4"
                          << "350元"
                          << "9.5折";
    QTest::newRow("0.004") << data(0.004, 9.5) << 0 << "0%"
                           << "4"
                           << "350元"
                           << "9.5折";
    QTest::newRow("complete") << data(1, 8) << 100 << "100%"
                              << "4"
                              << "350元"
                              << "8折";
    // The percentage text has no limits, but QProgressBar ignores a setValue outside its range. So
    // 150 and -20 appear in the text while both bars keep their former value. A share of -0.001
    // rounds to 0, which is in range, and shows as "0%" without a sign.
    QTest::newRow("1.5: bars as they were") << data(1.5, 9.5) << -1 << "150%"
                                            << "4"
                                            << "350元"
                                            << "9.5折";
    QTest::newRow("negative: bars as they were") << data(-0.2, 9.5) << -1 << "-20%"
                                                 << "4"
                                                 << "350元"
                                                 << "9.5折";
    QTest::newRow("tiny negative is 0") << data(-0.001, 9.5) << 0 << "0%"
                                        << "4"
                                        << "350元"
                                        << "9.5折";
    // The panel's discount has its own format: 0 reads "无", 8 reads "8折" and 7.25 keeps both
    // decimals. The level table would show "0.0折", "8.0折" and a single decimal, so the two formats
    // cannot be merged without changing one of them.
    QTest::newRow("discount 0: none") << data(0.5, 0) << 50 << "50%"
                                      << "4"
                                      << "350元"
                                      << "无";
    QTest::newRow("discount 7.25") << data(0.5, 7.25) << 50 << "50%"
                                   << "4"
                                   << "350元"
                                   << "7.25折";
    // nowVipLevel is read as a text, so the number 4 leaves the label empty, while "V5" below is
    // shown unchanged. distanceAmount is read as a whole number: QJsonValue::toInt falls back to 0
    // for 35.5, which gives "0元" and not a rounded amount.
    QTest::newRow("level sent as a number")
        << QJsonObject{{"nowVipLevel", 4}, {"distanceAmount", 350}, {"percentage", 0.5}, {"discount", 9.5}}
        << 50 << "50%"
        << ""
        << "350元"
        << "9.5折";
    QTest::newRow("amount with a fraction") << QJsonObject{{"nowVipLevel", "V5"},
                                                           {"distanceAmount", 35.5},
                                                           {"percentage", 0.5},
                                                           {"discount", 9.5}}
                                            << 50 << "50%"
                                            << "V5"
                                            << "0元"
                                            << "9.5折";
}

void TestBrevantaVipRules::upgradeProgress()
{
    QFETCH(QJsonObject, data);
    QFETCH(int, bar);
    QFETCH(QString, percent);
    QFETCH(QString, level);
    QFETCH(QString, needed);
    QFETCH(QString, discount);
    Ui_vip_rules* rules = window->vipRules()->ui;
    // No data row expects 13, so a bar that still shows it was left alone, and a bar that shows
    // anything else was written by this reply. Cases with bar -1 rely on this.
    rules->progressBar->setValue(13);
    window->ui.progressBar->setValue(13);
    fetch(kUpgrade, Reply::success(data));
    const int shownBar = bar < 0 ? 13 : bar;
    QCOMPARE(rules->progressBar->value(), shownBar);
    QCOMPARE(window->ui.progressBar->value(), shownBar);
    QCOMPARE(rules->parVIPlabel->text(), percent);
    QCOMPARE(window->ui.parVIPlabel->text(), percent);
    QCOMPARE(rules->label_7->text(), level);
    QCOMPARE(window->ui.label_87->text(), level);
    QCOMPARE(rules->label_10->text(), needed);
    QCOMPARE(window->ui.label_86->text(), needed);
    QCOMPARE(window->ui.label_89->text(), discount);
}

void TestBrevantaVipRules::oneOffAmounts_data()
{
    QTest::addColumn<QStringList>("singleRecharge"); // one per element
    QTest::addColumn<QStringList>("shown");          // V1, V3, V5, V9
    // Only elements 0, 2, 4 and 8 have a label, for V1, V3, V5 and V9. The "x" entries fill the
    // other positions, so an index that is off by one shows up as "x元".
    const QStringList nine{"68", "x", "128", "x", "298", "x", "x", "x", "998"};
    QTest::newRow("nine tiers") << nine << QStringList{"68元", "128元", "298元", "998元"};
    // Only the part before the first comma is shown. "900,1000,1100" gives "900元", "300," gives
    // "300元", and ",500" has nothing before its comma, so the unit stands alone.
    QTest::newRow("two amounts: the first")
        << QStringList{"100,200", "x", "300,", "x", ",500", "x", "x", "x", "900,1000,1100"}
        << QStringList{"100元", "300元", "元", "900元"};
    QTest::newRow("empty: the unit alone")
        << QStringList{"", "x", "", "x", "", "x", "x", "x", ""} << QStringList{"元", "元", "元", "元"};
    // With five elements there is no element 8, so the V9 label is not written at all and keeps
    // its text. An element that is present but empty does write its label, with "元" alone.
    QTest::newRow("fewer than nine keep V9")
        << QStringList{"1", "x", "3", "x", "5"} << QStringList{"1元", "3元", "5元", "kept"};
    QTest::newRow("twelve tiers: the rest ignored")
        << QStringList{"1", "x", "3", "x", "5", "x", "x", "x", "9", "10", "11", "12"}
        << QStringList{"1元", "3元", "5元", "9元"};
}

void TestBrevantaVipRules::oneOffAmounts()
{
    QFETCH(QStringList, singleRecharge);
    QFETCH(QStringList, shown);
    Ui_vip_rules* rules = window->vipRules()->ui;
    for (QLabel* label : {rules->label_16, rules->label_18, rules->label_19, rules->label_20})
        label->setText(QStringLiteral("kept"));
    QJsonArray tiers;
    // tiers.size() is taken before the element is appended, so vip counts from 1. The labels still
    // follow the position in the list.
    for (const QString& amount : singleRecharge)
        tiers.append(QJsonObject{{"vip", tiers.size() + 1}, {"singleRecharge", amount}});
    fetch(kUpgrade,
          Reply::success(QJsonObject{{"nowVipLevel", "1"}, {"percentage", 0.1}, {"vipRules", tiers}}));
    QCOMPARE(QStringList({rules->label_16->text(), rules->label_18->text(), rules->label_19->text(),
                          rules->label_20->text()}),
             shown);
}

// The dialog is made when first needed; whatever replies came before show in
// it as in one made from the start, later replies over earlier ones.
void TestBrevantaVipRules::repliesBeforeTheDialogIsMade()
{
    window->vipRules();
    // A second window receives the same replies through the shared HttpMgr but has no dialog yet.
    // The first window's dialog, made just above, writes each reply as it comes and serves as the
    // model to compare with.
    Brevanta late;
    QVERIFY(!late.vipRulesDialog);
    const auto tiers = [](const QStringList& amounts) {
        QJsonArray list;
        for (const QString& amount : amounts)
            list.append(QJsonObject{{"singleRecharge", amount}});
        return list;
    };
    fetch(kRules, Reply::success(levels(1, 12)));
    // A shorter list overwrites only the rows it reaches. Rows 1 to 3 now show levels 7 to 9,
    // while rows 4 to 12 keep the first reply's levels. Holding on to the latest reply alone would
    // therefore not rebuild the table.
    fetch(kRules, Reply::success(levels(7, 9)));
    fetch(kUpgrade, Reply::success(
                        QJsonObject{{"nowVipLevel", "3"},
                                    {"distanceAmount", 20},
                                    {"percentage", 0.4},
                                    {"vipRules", tiers({"10", "x", "30", "x", "50", "x", "x", "x", "90"})}}));
    // This reply mixes with the one before it. Level, amount and percentage text are replaced, and
    // the missing distanceAmount gives "0元". The bar refuses 150 and stays at 40. The tiers change
    // V1 and V3 to 11 and 31, while V5 and V9 keep 50 and 90.
    fetch(kUpgrade, Reply::success(QJsonObject{
                        {"nowVipLevel", "4"}, {"percentage", 1.5}, {"vipRules", tiers({"11", "x", "31"})}}));
    QVERIFY(fixture.settle());
    QVERIFY(!late.vipRulesDialog);

    viprules* early = window->vipRules();
    viprules* made = late.vipRules();
    for (int r = 1; r <= 12; ++r)
        QCOMPARE(row(made, r), row(early, r));
    QCOMPARE(row(made, 1), QStringList({"7", "9.5折", "7", "700", "奖品7"}));
    QCOMPARE(row(made, 4), QStringList({"4", "9.5折", "4", "400", "奖品4"}));
    const auto shown = [](viprules* dialog) {
        Ui_vip_rules* ui = dialog->ui;
        return QStringList{ui->label_7->text(),     ui->label_10->text(),
                           ui->parVIPlabel->text(), QString::number(ui->progressBar->value()),
                           ui->label_16->text(),    ui->label_18->text(),
                           ui->label_19->text(),    ui->label_20->text()};
    };
    QCOMPARE(shown(made), shown(early));
    QCOMPARE(shown(made), QStringList({"4", "0元", "150%", "40", "11元", "31元", "50元", "90元"}));
}

void TestBrevantaVipRules::repliesThatChangeNothing_data()
{
    QTest::addColumn<QByteArray>("upgradeBody");
    QTest::addColumn<QByteArray>("rulesBody");
    // The refused replies carry complete data that differs from what the test loads first, such as
    // level 9 against 2 and 0.9 against 0.5. If one were accepted, the labels would show it.
    const QJsonObject data{{"nowVipLevel", "9"},
                           {"distanceAmount", 1},
                           {"percentage", 0.9},
                           {"discount", 7},
                           {"vipRules", QJsonArray{QJsonObject{{"singleRecharge", "1"}}}}};
    const QJsonArray list{level(9, 7, 9, 9, "x")};
    QTest::newRow("another status") << json({{"status", "ok"}, {"data", data}})
                                    << json({{"status", "ok"}, {"data", list}});
    QTest::newRow("no status") << json({{"data", data}}) << json({{"data", list}});
    QTest::newRow("not JSON") << QByteArray("{\"status\":\"success\",")
                              << QByteArray("{\"status\":\"success\",\"data\":[");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestBrevantaVipRules::repliesThatChangeNothing()
{
    QFETCH(QByteArray, upgradeBody);
    QFETCH(QByteArray, rulesBody);
    viprules* dialog = window->vipRules();
    fetch(kRules, Reply::success(levels(1, 12)));
    fetch(kUpgrade,
          Reply::success(QJsonObject{
              {"nowVipLevel", "2"}, {"distanceAmount", 100}, {"percentage", 0.5}, {"discount", 9.5}}));
    // These texts are read after the two good replies and before the refused ones. The good
    // upgrade reply has no vipRules, so the one-off amount is whatever was there before and can
    // only be compared with itself.
    const QStringList first = row(dialog, 1);
    const QString percent = window->ui.parVIPlabel->text();
    const QString tier = dialog->ui->label_16->text();
    fetch(kUpgrade, Reply::raw(upgradeBody, "application/json"));
    fetch(kRules, Reply::raw(rulesBody, "application/json"));
    QCOMPARE(row(dialog, 1), first);
    QCOMPARE(window->ui.parVIPlabel->text(), percent);
    QCOMPARE(window->ui.label_87->text(), QStringLiteral("2"));
    QCOMPARE(window->ui.label_89->text(), QStringLiteral("9.5折"));
    QCOMPARE(window->ui.progressBar->value(), 50);
    QCOMPARE(dialog->ui->label_16->text(), tier);
}

void TestBrevantaVipRules::upgradeDataOfTheWrongType()
{
    viprules* dialog = window->vipRules();
    fetch(kUpgrade, Reply::success(QJsonObject{
                        {"nowVipLevel", "3"}, {"distanceAmount", 20}, {"percentage", 0.7}, {"discount", 9}}));
    // The status is success, so the reply is applied even though its data is an array. It counts
    // as an object without keys, and each value falls to its default: no level, "0元", "无" and 0%.
    // The earlier reply filled the labels first, so that this reset can be seen.
    fetch(kUpgrade, Reply::success(QJsonArray{1, 2}));
    QCOMPARE(dialog->ui->label_7->text(), QString());
    QCOMPARE(window->ui.label_87->text(), QString());
    QCOMPARE(dialog->ui->label_10->text(), QStringLiteral("0元"));
    QCOMPARE(window->ui.label_86->text(), QStringLiteral("0元"));
    QCOMPARE(window->ui.label_89->text(), QStringLiteral("无"));
    QCOMPARE(window->ui.progressBar->value(), 0);
    QCOMPARE(dialog->ui->progressBar->value(), 0);
    QCOMPARE(window->ui.parVIPlabel->text(), QStringLiteral("0%"));
    // The level table: an object where the list belongs writes no row.
    const QStringList first = row(dialog, 1);
    fetch(kRules, Reply::success(QJsonObject{{"vip", 5}}));
    QCOMPARE(row(dialog, 1), first);
}

void TestBrevantaVipRules::failedRepliesGoToTheReplyCodes_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("level table") << kRules;
    QTest::newRow("upgrade information") << kUpgrade;
}

void TestBrevantaVipRules::failedRepliesGoToTheReplyCodes()
{
    QFETCH(QByteArray, path);
    // The shared reply codes show 40038 on an open profile dialog.
    qob::AsynMgr::instance()->setLoginType(0);
    // With the real-name flag off, the call below brings up the profile dialog, whose error label
    // is where this reply code is shown. The pointer is used straight after, so the dialog has to
    // exist before the failed reply arrives.
    qob::AsynMgr::instance()->setRealNameVerified(false);
    window->show_on_viprulesbt2();
    Ui_vip_rules_info* profile = window->profileDialog->ui;
    // Cleared first so that the message found later can only come from this reply. The level label
    // is compared as well, because a failed reply must not reach the upgrade labels.
    profile->label_error->clear();
    const QString level = window->ui.label_87->text();
    fetch(path, Reply::fail(40038, QStringLiteral("身份证号有误")));
    QCOMPARE(profile->label_error->text(), QStringLiteral("身份证号有误"));
    QCOMPARE(window->ui.label_87->text(), level);
}

void TestBrevantaVipRules::openingPagesAndClosing()
{
    window->show_on_vipinit();
    QVERIFY(window->accountInfoDialog->isVisible());
    viprules* dialog = window->vipRules();
    // The dialog is put on its second page, with the second radio button set, before it is opened.
    // Opening has to bring back both the page and the button; resetting only one would leave them
    // out of step.
    dialog->ui->stackedWidget->setCurrentIndex(1);
    dialog->ui->radioButton_2->setChecked(true);
    window->ui.VIP_therules->click();
    QVERIFY(dialog->isVisible());
    QVERIFY(!window->accountInfoDialog->isVisible());
    QVERIFY(window->windowMask->isVisible());
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 0);
    QVERIFY(dialog->ui->radioButton->isChecked());
    // The expected place comes from the same static function, with the sizes the window holds, so
    // this checks that opening uses it and not the coordinates themselves.
    QCOMPARE(dialog->pos(), Brevanta::popupPosition(window->geometry(), dialog->size(), window->desktopWidth,
                                                    window->desktopHeight, true));

    dialog->ui->radioButton_2->click();
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 1);
    dialog->ui->radioButton->click();
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 0);
    dialog->ui->pushButton_2->click();
    QVERIFY(!dialog->isVisible());

    // The other button opens the same dialog, on the table again.
    dialog->ui->radioButton_2->click();
    // The line before switched the hidden dialog to its second page again. This button has to
    // reset it too, and the pointer comparison shows that no second dialog was made.
    window->ui.ChongZhi_vip->click();
    QVERIFY(dialog->isVisible());
    QCOMPARE(window->vipRulesDialog, dialog);
    QCOMPARE(dialog->ui->stackedWidget->currentIndex(), 0);
}

void TestBrevantaVipRules::topUpButtonWiredOnce()
{
    // Four openings in all come before the single click. If each one connected the button anew,
    // that click would run the handler four times. The page would still be 1, so only the count of
    // points requests can tell the difference.
    for (int i = 0; i < 3; ++i) {
        window->show_on_viprulesbt();
        window->on_vip_close();
    }
    window->show_on_viprulesbt();
    QVERIFY(fixture.settle());
    window->vipRules()->ui->pushButton->click();
    // The top-up page opened, once: one points request.
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 1);
    QVERIFY(!window->vipRulesDialog->isVisible());
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor("/orvessa/recharge/user_integral").size(), 1);
}

// QTEST_MAIN supplies main(). The .moc file has to be included after it because the Q_OBJECT class
// is defined in this source file and not in a header; without it the class's meta-object code
// would be missing at link time.
QTEST_MAIN(TestBrevantaVipRules)
#include "test_brevanta_viprules.moc"
