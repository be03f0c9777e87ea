// The main window as the entry function builds and shows it: the window, its
// start state, its first requests to the service, its inputs and timers.
#include "app/Entry.h"
#include "core/MyGlobalShortCut.h"
#include "dialogs/vip/viprules.h"
#include "framework/WebEngine.h"
#include "framework/mylineedit.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"

#include "ClientWatch.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

// The agent file the start-up reads; its second line carries the agent's
// proxy code and customize id. No line break at the end: an empty last line
// would count as a third record.
void writeAgentFile()
{
    // Truncate drops whatever an earlier run left, so the file holds exactly the header and one
    // agent record. The QFile closes when the function returns, and the text is on disk before the
    // window is built.
    QFile file(QDir::tempPath() + QStringLiteral("/options.iex"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The second and third fields of the second record come back out in the version request:
    // firstRequestsAfterTheFirstFrame expects proxyCode PX01 and customizeId CZ02. Change the two
    // places together.
    file.write("agent proxyCode customizeId spare\nA7 PX01 CZ02 none");
}

// How many web API requests had been sent when the watched window painted its
// first frame.
class FirstFrameWatch : public QObject
{
public:
    // Only a reference is kept, so the SentRequests passed in must outlive the watch.
    explicit FirstFrameWatch(const testsupport::SentRequests& sent)
        : sent(sent)
    {
    }
    // -1 means no paint has been seen, which differs from 0, a first frame painted before any
    // request. firstRequestsWithoutAFrame relies on that difference.
    int requestsAtFirstFrame = -1;

protected:
    // Runs before the watched window handles the event, so the count is taken just ahead of the
    // first painting. Once the count is 0 or more, later paints leave it alone.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && requestsAtFirstFrame < 0)
            requestsAtFirstFrame = sent.categories().size();
        // False passes the event on; returning true would swallow the paint and the window would
        // stay undrawn.
        return false;
    }

private:
    const testsupport::SentRequests& sent;
};

// Processes started by this process whose command is the web engine's helper.
int webEngineChildren()
{
    // Walks /proc and reads each stat line, which has the form "pid (name) state parent ...". A
    // line such as "812 (QtWebEngineProc) S 640 ..." gives the name QtWebEngineProc and the parent
    // 640, and counts if 640 is this process.
    int count = 0;
    const QString self = QString::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process can end between the listing and the open, and some directories in /proc hold
        // no readable stat file; both are passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLocal8Bit(stat.readAll());
        // The last closing bracket ends the name, because a process name may itself contain
        // brackets or spaces. Splitting the whole line at spaces would then pick the wrong field.
        const int close = text.lastIndexOf(QLatin1Char(')'));
        const QString name =
            text.mid(text.indexOf(QLatin1Char('(')) + 1, close - text.indexOf(QLatin1Char('(')) - 1);
        // Skipping the bracket and the space after it leaves "S 640 ...", where field 0 is the
        // state and field 1 the parent's id.
        const QString parent = text.mid(close + 2).section(QLatin1Char(' '), 1, 1);
        // Linux cuts the name in stat to 15 characters, so the helper is matched by its beginning
        // and not by its full name.
        if (parent == self && name.startsWith(QLatin1String("QtWebEngine")))
            ++count;
    }
    return count;
}

QString mappedLibraries()
{
    // The kernel lists the path of each file mapped into this process here, loaded shared
    // libraries included, so a library can be looked for by name. If the list can't be opened, the
    // result is a null string.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one window and one
// service. The order matters: firstRequestsAfterTheFirstFrame expects an exact number of requests,
// so it must come before firstRequestsWithoutAFrame, which shows a second window and adds more.
// Each slot ending in _data only fills the table for the test of the same name.
class TestBrevantaStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void shownCentredOnTheHomePage();
    void sizeIsFixed();
    void firstRequestsAfterTheFirstFrame();
    void stacksStartOnTheirPages_data();
    void stacksStartOnTheirPages();
    void signedOutHomeHidesMemberButtons();
    void topUpPageExtras();
    void inputsAcceptOnly_data();
    void inputsAcceptOnly();
    void timers_data();
    void timers();
    void scaleSteps_data();
    void scaleSteps();
    void dpiChangeRescalesChildren();
    void everyConnectionIsMade();
    void styleSheetApplied();
    void webViewCostsNothingAtStart();
    void vipRulesDialogMadeOnFirstUse();
    void vipRulesDialogSizedAsIfMadeAtStart_data();
    void vipRulesDialogSizedAsIfMadeAtStart();
    void firstRequestsWithoutAFrame();

private:
    // Declared first and so destroyed last: the service is still there while the window and the
    // watches are torn down.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
    app::MainWindowKeys keys;
    // Copied as soon as presentMainWindow returns, before the wait for exposure runs the event
    // loop, so it shows what building and showing alone have sent.
    QList<int> sentAtStart;
    QStringList startMessages;
    // Run from construction to the end of the test case.
    std::unique_ptr<testsupport::MessageCapture> startCapture;
    // Must stay above firstFrame, which holds a reference to it; members are destroyed in reverse
    // order, so the watch goes first.
    std::unique_ptr<testsupport::SentRequests> startSent;
    std::unique_ptr<FirstFrameWatch> firstFrame;
    // Every stack's page right after construction: replies and timers turn
    // some of them as soon as the event loop runs.
    QMap<QString, int> pagesAtStart;
};

// The order of steps carries the later tests: agent file and service come before the window that
// uses them, the message capture and request record before the constructor so nothing from it is
// missed, and the event filter before the window is shown so the first paint can't slip by.
void TestBrevantaStart::initTestCase()
{
    platform::installFontSubstitutions();
    writeAgentFile();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    startCapture = std::make_unique<testsupport::MessageCapture>();
    startSent = std::make_unique<testsupport::SentRequests>();
    firstFrame = std::make_unique<FirstFrameWatch>(*startSent);
    window = std::make_unique<Brevanta>();
    // Read before any step that could run the event loop; stacksStartOnTheirPages checks these
    // stored indexes and not the live ones.
    for (const QStackedWidget* stack : window->findChildren<QStackedWidget*>())
        pagesAtStart.insert(stack->objectName(), stack->currentIndex());
    window->installEventFilter(firstFrame.get());
    // The first frame, however slow the machine, comes before the bound.
    window->initialRequestsLatestMs = 600000;
    keys = app::presentMainWindow(*window, QByteArray("/opt/lumora/bin/lumora"));
    sentAtStart = startSent->categories();
    startMessages = startCapture->messages();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Runs after each test function and after each data row, and turns the main stack back to page_8,
// so a test that changes the page doesn't affect the visibility checks of the next.
void TestBrevantaStart::cleanup()
{
    window->ui.stackedWidget_3->setCurrentIndex(0);
}

void TestBrevantaStart::shownCentredOnTheHomePage()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Lumora"));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(window->size(), QSize(1280, 830));
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    // The expected place comes from the same centredPosition function, so this pins the inputs:
    // the whole virtual desktop, which can span several screens, and the window's fixed size.
    QCOMPARE(window->pos(), app::centredPosition(desktop, QSize(1280, 830)));
    QCOMPARE(window->ui.stackedWidget_3->currentWidget(), window->ui.page_8);
    QVERIFY(window->ui.page_8->isVisible());
    // A failed QVERIFY leaves the function, so the two pointers are known to be set before the
    // lines below follow them.
    QVERIFY(keys.restoreKey && keys.leaveKey);
    QCOMPARE(keys.restoreKey->registeredModifiers(), Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(keys.leaveKey->registeredKey(), Qt::Key_Slash);
}

void TestBrevantaStart::sizeIsFixed()
{
    // One attempt above and one below the fixed size: a window with only a maximum or only a
    // minimum size would fail one of the two.
    window->resize(1400, 900);
    QCOMPARE(window->size(), QSize(1280, 830));
    window->resize(800, 600);
    QCOMPARE(window->size(), QSize(1280, 830));
    QCOMPARE(window->ui.centralWidget->size(), QSize(1280, 830));
}

void TestBrevantaStart::firstRequestsAfterTheFirstFrame()
{
    // Neither construction nor showing sends anything: the first frame comes first.
    QCOMPARE(sentAtStart, QList<int>());
    // Checked first so that an offline state fails here at once and not as a 30 second timeout
    // below.
    QVERIFY(qob::HttpMgr::instance()->isNetWorkOnline());
    // The 30 seconds are far below the 600000 ms bound set in initTestCase, so requests that
    // arrive in time were set off by the frame and not by the bound running out.
    QTRY_VERIFY_WITH_TIMEOUT(startSent->categories().size() >= 4, 30000);
    QCOMPARE(firstFrame->requestsAtFirstFrame, 0);
    // Only the first four are compared, in order, since replies may already have led to further
    // requests by the time the wait ends.
    QCOMPARE(startSent->categories().mid(0, 4),
             QList<int>({qob::MsgProductProducts, qob::MsgIndexVersion, qob::MsgGameLibraryFirstDirectory,
                         qob::MsgIndexBanner}));
    // The web API requests only: the banner reply goes on to fetch its pictures.
    const auto apiRequests = [this] {
        // Counts by path prefix on the service side, so picture downloads, which lie outside
        // /orvessa/, don't disturb the total.
        int count = 0;
        for (const standin::Request& request : fixture.service().requests())
            count += request.path.startsWith("/orvessa/") ? 1 : 0;
        return count;
    };
    // The first-level game directories go on to the second level and its first page.
    QTRY_COMPARE_WITH_TIMEOUT(apiRequests(), 6, 30000);
    // These two make up the total of six: four first requests, one for the second-level
    // directories and one for the games.
    QCOMPARE(fixture.service().requestsFor("/orvessa/game_library/second_directory").size(), 1);
    QCOMPARE(fixture.service().requestsFor("/orvessa/game_library/games").size(), 1);

    // value(0) gives a default-built request if none arrived, so a missing request fails the
    // comparisons below instead of reading past the end of the list.
    const standin::Request products = fixture.service().requestsFor("/orvessa/product/products").value(0);
    QCOMPARE(products.verb, QByteArray("POST"));
    QVERIFY(products.hasQuery);
    // While signed out the token key is still sent, with nothing as its value, and it travels in
    // the query and not as a header.
    QCOMPARE(products.queryKeys(), QStringList{"token"});
    QVERIFY(products.queryValue("token").isEmpty());
    QVERIFY(!products.hasHeader("token"));

    const standin::Request version = fixture.service().requestsFor("/orvessa/index/version").value(0);
    QCOMPARE(version.verb, QByteArray("GET"));
    // The key order is part of the check, because the two lists are compared element by element.
    QCOMPARE(version.queryKeys(), QStringList({"type", "proxyCode", "customizeId"}));
    QCOMPARE(version.queryValue("type"), QStringLiteral("1"));
    QCOMPARE(version.queryValue("proxyCode"), QStringLiteral("PX01"));
    QCOMPARE(version.queryValue("customizeId"), QStringLiteral("CZ02"));

    QCOMPARE(fixture.service().requestsFor("/orvessa/game_library/first_directory").size(), 1);
    const standin::Request banner = fixture.service().requestsFor("/orvessa/index/index/banner").value(0);
    QCOMPARE(banner.queryValue("portType"), QStringLiteral("1"));
}

void TestBrevantaStart::stacksStartOnTheirPages_data()
{
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QStringList>("pages");
    // The index counts from 0 within the row's own page list: 1 in the "invitation" row means
    // page_40, and 6 in the "titles" row means page_45.
    QTest::addColumn<int>("current");
    // The form's first pages, except the band beside the game library, which
    // the set-up turns to its signed-out picture.
    QTest::newRow("main") << "stackedWidget_3" << QStringList{"page_8", "page_12"} << 0;
    QTest::newRow("band") << "stackedWidget_9" << QStringList{"page_23", "page_24"} << 0;
    QTest::newRow("clock-in") << "stackedWidget_10" << QStringList{"page_25", "page_26"} << 0;
    QTest::newRow("invitation") << "stackedWidget_11" << QStringList{"page_27", "page_40", "page_28"} << 1;
    QTest::newRow("invitation rewards") << "stackedWidget_12" << QStringList{"page_29", "page_30"} << 0;
    QTest::newRow("last used") << "stackedWidget_2" << QStringList{"page", "page_2"} << 1;
    QTest::newRow("titles") << "stackedWidget_6" << QStringList{"page_9",  "page_14", "page_13", "page_11",
                                                                "page_15", "page_34", "page_45"}
                            << 6;
    QTest::newRow("inner pages") << "stackedWidget_4"
                                 << QStringList{"page_3",  "page_4",  "page_5", "page_19",
                                                "page_37", "page_43", "page_33"}
                                 << 2;
    QTest::newRow("price") << "stackedWidget_13" << QStringList{"page_31", "page_32"} << 0;
    QTest::newRow("period") << "stackedWidget_7" << QStringList{"page_17", "page_18"} << 0;
    QTest::newRow("session buttons") << "stackedWidget_5" << QStringList{"page_6", "page_7", "page_16"} << 0;
    QTest::newRow("points") << "stackedWidget" << QStringList{"page_10", "page_20"} << 0;
    QTest::newRow("game lists") << "stackedWidget_8" << QStringList{"page_21", "page_22", "page_41"} << 1;
    QTest::newRow("search result") << "stackedWidget_16" << QStringList{"stackedWidget_14Page1", "page_46"}
                                   << 0;
    QTest::newRow("period cards") << "stackedWidget_14" << QStringList{"page_35", "page_36"} << 1;
    QTest::newRow("game price") << "stackedWidget_15" << QStringList{"page_38", "page_39"} << 1;
    QTest::newRow("game start") << "stackedWidget_17" << QStringList{"page_42", "page_44"} << 0;
    QTest::newRow("favourite") << "stackedWidget_18" << QStringList{"page_48", "page_49"} << 1;
}

// Checks two things for each stack: the names and order of its pages, read from the live widget,
// and the page it stood on right after construction, read from pagesAtStart. Page order matters
// because pages are turned by index.
void TestBrevantaStart::stacksStartOnTheirPages()
{
    QFETCH(QString, stack);
    QFETCH(QStringList, pages);
    QFETCH(int, current);
    const Ui_BrevantaClass& ui = window->ui;
    const QMap<QString, QStackedWidget*> stacks{
        {"stackedWidget_3", ui.stackedWidget_3},   {"stackedWidget_9", ui.stackedWidget_9},
        {"stackedWidget_10", ui.stackedWidget_10}, {"stackedWidget_11", ui.stackedWidget_11},
        {"stackedWidget_12", ui.stackedWidget_12}, {"stackedWidget_2", ui.stackedWidget_2},
        {"stackedWidget_6", ui.stackedWidget_6},   {"stackedWidget_4", ui.stackedWidget_4},
        {"stackedWidget_13", ui.stackedWidget_13}, {"stackedWidget_7", ui.stackedWidget_7},
        {"stackedWidget_5", ui.stackedWidget_5},   {"stackedWidget", ui.stackedWidget},
        {"stackedWidget_8", ui.stackedWidget_8},   {"stackedWidget_16", ui.stackedWidget_16},
        {"stackedWidget_14", ui.stackedWidget_14}, {"stackedWidget_15", ui.stackedWidget_15},
        {"stackedWidget_17", ui.stackedWidget_17}, {"stackedWidget_18", ui.stackedWidget_18}};
    // A name in the data table without an entry in this map gives a null pointer, which the next
    // line reports.
    QStackedWidget* widget = stacks.value(stack);
    QVERIFY(widget);
    // Ties the form's member to its object name, since pagesAtStart is keyed by object name.
    QCOMPARE(widget->objectName(), stack);
    QStringList found;
    for (int i = 0; i < widget->count(); ++i)
        found << widget->widget(i)->objectName();
    QCOMPARE(found, pages);
    // Needed because value() returns 0 for an absent key, which would pass in the rows that expect
    // page 0.
    QVERIFY(pagesAtStart.contains(stack));
    QCOMPARE(pagesAtStart.value(stack), current);
}

void TestBrevantaStart::signedOutHomeHidesMemberButtons()
{
    Ui_BrevantaClass& ui = window->ui;
    // The casts give the list one element type, without which the compiler can't deduce it from
    // the mixed widget classes. isHidden looks at the widget's own state, so a member button
    // doesn't pass merely because its parent isn't on screen.
    for (QWidget* member : {static_cast<QWidget*>(ui.pushButton_2), static_cast<QWidget*>(ui.pushButton_13),
                            static_cast<QWidget*>(ui.DuiHuanbt), static_cast<QWidget*>(ui.RW_bt),
                            static_cast<QWidget*>(ui.SC_bt), static_cast<QWidget*>(ui.QianDaobt),
                            static_cast<QWidget*>(ui.ZhouKabt), static_cast<QWidget*>(ui.zhece_error_label),
                            static_cast<QWidget*>(ui.free_time_label), ui.widget_20})
        QVERIFY2(member->isHidden(), qPrintable(member->objectName()));
    // isVisible, unlike isHidden, also needs each parent up to the window to be shown.
    QVERIFY(ui.widget_15->isVisible());
    QVERIFY(ui.pushButton_3->isVisible());
    QVERIFY(ui.pushButton_4->isVisible());
    QVERIFY(ui.btnMenu_Min->isVisible() && ui.btnMenu_Close->isVisible());
    QCOMPARE(ui.label_15->text(), QStringLiteral("我就是个用户昵称000"));
    QCOMPARE(ui.Free_time->text(), QStringLiteral("免费时长"));
    QCOMPARE(ui.Free_time_2->text(), QStringLiteral("周卡时长"));
    QCOMPARE(ui.my_game->text(), QStringLiteral("收藏游戏"));
    QCOMPARE(ui.delete_my_game->text(), QStringLiteral("已收藏"));
    QCOMPARE(ui.lineEdit->placeholderText(), QStringLiteral("搜索您喜欢的游戏"));
    QVERIFY(ui.radioButton_weixin->isChecked());
    QVERIFY(ui.radioButton_8->isChecked());
    QVERIFY(!ui.radioButton_zhifubao->isChecked());
    QVERIFY(ui.label_50->movie() && ui.label_134->movie());
    // Thirteen ideographic spaces, each as wide as a Chinese character, come before the ticker's
    // text.
    QCOMPARE(window->tickerText, QString(13, QChar(0x3000)) + QStringLiteral("温馨提示，您当前正在包时上机"));
    QCOMPARE(window->desktopWidth, QGuiApplication::primaryScreen()->virtualGeometry().width());
}

void TestBrevantaStart::topUpPageExtras()
{
    // Two rows of three, indexed by badge key: 216 pixels from column to column and 110 from row
    // to row. Key 4 is the middle of the second row, at (341, 384).
    const QPoint places[] = {{125, 274}, {341, 274}, {557, 274}, {125, 384}, {341, 384}, {557, 384}};
    // Fixes the keys to 0 to 5 before the loop looks each one up and follows the pointer it gets.
    QCOMPARE(window->firstTopupBadges.keys(), QList<int>({0, 1, 2, 3, 4, 5}));
    for (int key = 0; key < 6; ++key) {
        QLabel* badge = window->firstTopupBadges.value(key);
        QCOMPARE(badge->parentWidget(), window->ui.page_4);
        QCOMPARE(badge->geometry(), QRect(places[key], QSize(69, 15)));
    }
    QCOMPARE(window->hotBadgeLeft->geometry(), QRect(125, 168, 43, 15));
    QCOMPARE(window->hotBadgeRight->geometry(), QRect(255, 168, 43, 15));
    QCOMPARE(window->customAmountEdit->parentWidget(), window->ui.page_4);
    QCOMPARE(window->customAmountEdit->pos(), QPoint(125, 507));
    QCOMPARE(window->customAmountEdit->placeholderText(), QStringLiteral("其他金额"));
    QCOMPARE(window->customAmountUnitLabel->text(), QStringLiteral("元"));
    QCOMPARE(window->customAmountUnitLabel->geometry(), QRect(219, 510, 140, 25));
    QCOMPARE(window->ui.textEdit->placeholderText(), QStringLiteral("请输入邀请码"));
    QVERIFY(!window->ui.m_Video);
}

void TestBrevantaStart::inputsAcceptOnly_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("invite code, six digits") << "textEdit"
                                             << "123456"
                                             << "123456";
    QTest::newRow("invite code, a seventh digit") << "textEdit"
                                                  << "1234567"
                                                  << "123456";
    QTest::newRow("invite code, letters") << "textEdit"
                                          << "12ab34"
                                          << "1234";
    // Full-width digits count as digits in Unicode but aren't ASCII 0 to 9. The row fails if the
    // field's rule is loosened to accept any digit character.
    QTest::newRow("invite code, wide digits") << "textEdit"
                                              << "１２"
                                              << "";
    QTest::newRow("amount, digits") << "amount"
                                    << "9001"
                                    << "9001";
    // The refused characters are dropped one by one and typing goes on, so "-5.5" leaves "55": the
    // field holds whole amounts without a sign.
    QTest::newRow("amount, sign and point") << "amount"
                                            << "-5.5"
                                            << "55";
    QTest::newRow("amount, letters") << "amount"
                                     << "9a0"
                                     << "90";
}

void TestBrevantaStart::inputsAcceptOnly()
{
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // Any input name other than "amount" means the invite code field.
    QLineEdit* edit = input == QLatin1String("amount") ? window->customAmountEdit : window->ui.textEdit;
    // The fields belong to the shared window, so text left from an earlier row would be counted
    // towards the length limit.
    edit->clear();
    // Typed as a keyboard delivers text, wide characters included.
    for (const QChar c : typed) {
        // The key code is 0 and only the text is filled in, because a line edit inserts an event's
        // text. One event for each character lets a refused one fail alone, and sendEvent returns
        // only after it is handled, so the result can be read straight away.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    QCOMPARE(edit->text(), kept);
    edit->clear();
}

void TestBrevantaStart::timers_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");
    QTest::newRow("ticker") << "tickerTimer" << 500 << false;
    QTest::newRow("product refresh") << "productRefreshTimer" << 60000 << false;
    QTest::newRow("top-up label") << "topupLabelTimer" << 500 << false;
    QTest::newRow("invitation label") << "inviteLabelTimer" << 4000 << true;
    // An interval of 0 in this table means the interval isn't checked for this timer, not that it
    // should be 0.
    QTest::newRow("queue poll") << "queuePollTimer" << 0 << false;
    QTest::newRow("restart poll") << "restartPollTimer" << 0 << false;
    QTest::newRow("balance") << "balanceTimer" << 0 << false;
    QTest::newRow("mask check") << "maskCheckTimer" << 11 << true;
    QTest::newRow("game table check") << "gameTableCheckTimer" << 11 << true;
    QTest::newRow("game list paging") << "gameListPageTimer" << 1000 << true;
    QTest::newRow("mail list paging") << "mailListPageTimer" << 1000 << true;
    QTest::newRow("error labels") << "errorLabelTimer" << 1000 << true;
}

void TestBrevantaStart::timers()
{
    QFETCH(QString, timer);
    QFETCH(int, interval);
    QFETCH(bool, running);
    const QMap<QString, QTimer*> timers{{"tickerTimer", window->tickerTimer},
                                        {"productRefreshTimer", window->productRefreshTimer},
                                        {"topupLabelTimer", window->topupLabelTimer},
                                        {"inviteLabelTimer", window->inviteLabelTimer},
                                        {"queuePollTimer", window->queuePollTimer},
                                        {"restartPollTimer", window->restartPollTimer},
                                        {"balanceTimer", window->balanceTimer},
                                        {"maskCheckTimer", window->maskCheckTimer},
                                        {"gameTableCheckTimer", window->gameTableCheckTimer},
                                        {"gameListPageTimer", window->gameListPageTimer},
                                        {"mailListPageTimer", window->mailListPageTimer},
                                        {"errorLabelTimer", window->errorLabelTimer}};
    QTimer* found = timers.value(timer);
    QVERIFY(found);
    // Having the window as parent means the timer is deleted with it.
    QCOMPARE(found->parent(), window.get());
    QVERIFY(!found->isSingleShot());
    if (interval > 0)
        QCOMPARE(found->interval(), interval);
    QCOMPARE(found->isActive(), running);
}

void TestBrevantaStart::scaleSteps_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("scaled");
    // The factor moves in quarter steps from 1 to 2, measured against 96 dpi, and the scaled
    // length is cut to a whole number: 62 at 120 dpi is 77.5 and becomes 77. The rows with odd
    // values sit beside the limits: 105.5 / 96 is just under 1.1 and stays at 1, 105.7 / 96 is
    // just over and gives 1.25.
    QTest::newRow("96: 62") << 96.0 << 62 << 62;
    QTest::newRow("96: 26") << 96.0 << 26 << 26;
    QTest::newRow("105.5 stays at 1") << 105.5 << 62 << 62;
    QTest::newRow("105.7 is 1.25") << 105.7 << 62 << 77;
    QTest::newRow("120: 62") << 120.0 << 62 << 77;
    QTest::newRow("120: 26") << 120.0 << 26 << 32;
    QTest::newRow("134.3 is 1.25") << 134.3 << 62 << 77;
    QTest::newRow("144: 62") << 144.0 << 62 << 93;
    QTest::newRow("144: 26") << 144.0 << 26 << 39;
    QTest::newRow("168: 62") << 168.0 << 62 << 108;
    QTest::newRow("168: 26") << 168.0 << 26 << 45;
    QTest::newRow("172.7 is 1.75") << 172.7 << 62 << 108;
    QTest::newRow("192: 62") << 192.0 << 62 << 124;
    QTest::newRow("192: 26") << 192.0 << 26 << 52;
    // 288 / 96 would be 3, but the factor stops at 2, so 26 becomes 52 and not 78.
    QTest::newRow("288 is still 2") << 288.0 << 26 << 52;
}

void TestBrevantaStart::scaleSteps()
{
    QFETCH(double, dpi);
    QFETCH(int, length);
    QFETCH(int, scaled);
    // The cast cuts the fraction off instead of rounding; 26 at 168 dpi is 45.5 and gives 45.
    QCOMPARE(static_cast<int>(length * Brevanta::scaleStep(dpi)), scaled);
}

// Rescaling works from the current size, not from the designed one, by the ratio of the new factor
// to the old, and drops fractions each time. The 69 by 15 badge goes to 103 by 22 at 144 dpi, and
// back at 96 dpi to 68 by 14, one pixel short in each direction.
void TestBrevantaStart::dpiChangeRescalesChildren()
{
    Brevanta other;
    // Sets the starting factor by hand so the ratios don't depend on the screen the test runs on.
    other.scaleFactor = 1.0;
    QLabel* badge = other.firstTopupBadges.value(0);
    QWidget* vipCard = other.ui.widget_vip;
    const QSize card = vipCard->size();

    other.onLogicalDotsPerInchChanged(144);
    QCOMPARE(badge->size(), QSize(103, 22));
    QCOMPARE(other.scaleFactor, 1.5);
    // Fixed-size widgets keep their size; the resize asks for it all the same.
    QCOMPARE(vipCard->size(), card);

    other.onLogicalDotsPerInchChanged(96);
    // 103 / 1.5 is 68.67 and 22 / 1.5 is 14.67; both are cut down, so the badge doesn't return to
    // 69 by 15.
    QCOMPARE(badge->size(), QSize(68, 14));
    QCOMPARE(other.scaleFactor, 1.0);
    // The window itself keeps its size.
    QCOMPARE(other.size(), QSize(1280, 830));
}

void TestBrevantaStart::everyConnectionIsMade()
{
    // Connections made by signature text fail only at run time, with a warning.
    for (const QString& message : startMessages)
        QVERIFY2(!message.contains(QLatin1String("QObject::connect")), qPrintable(message));
}

void TestBrevantaStart::styleSheetApplied()
{
    QFile sheet(QStringLiteral(":/qss/black.css"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so the application's sheet must match the resource
    // byte for byte under that decoding.
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(sheet.readAll()));
    // Looks for one known rule, so that two empty texts can't pass as equal.
    QVERIFY(qApp->styleSheet().contains(QLatin1String("QPushButton#GameButton:hover")));
    QCOMPARE(qApp->palette().color(QPalette::Window), QColor(0x1d, 0x1b, 0x17));
}

void TestBrevantaStart::webViewCostsNothingAtStart()
{
    // The form's video place is gone before the window shows; the web engine
    // was neither loaded nor started for it.
    QVERIFY(!window->ui.m_Video);
    // The container for the video stays in the form, at whatever depth below widget_50; only the
    // view inside it is gone.
    QVERIFY(window->ui.widget_50->findChildren<QWidget*>().contains(window->ui.widget_video));
    // Three separate signs are checked: the loader's own flag, the libraries mapped into this
    // process, and the helper processes it has started. Since they cover the whole process, a test
    // placed earlier that opens a web view would make them fail.
    QVERIFY(!webengine::isLoaded());
    QVERIFY(!mappedLibraries().contains(QLatin1String("libQt5WebEngineCore")));
    QCOMPARE(webEngineChildren(), 0);
}

// Uses a window of its own, so the shared one never gets the dialog. The pointer is null until
// vipRules() is first called; that call makes the dialog, hidden and owned by the window, and the
// second call must hand back the same one.
void TestBrevantaStart::vipRulesDialogMadeOnFirstUse()
{
    Brevanta other;
    QVERIFY(!other.vipRulesDialog);
    QVERIFY(other.findChildren<viprules*>().isEmpty());

    viprules* dialog = other.vipRules();
    QVERIFY(dialog);
    QCOMPARE(other.vipRulesDialog, dialog);
    QCOMPARE(dialog->parentWidget(), &other);
    QVERIFY(dialog->isHidden());
    QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(other.vipRules(), dialog);
    // Counts the children as well, to catch a second dialog that was made but not returned.
    QCOMPARE(other.findChildren<viprules*>().size(), 1);
}

void TestBrevantaStart::vipRulesDialogSizedAsIfMadeAtStart_data()
{
    QTest::addColumn<QList<double>>("dpiChanges");
    QTest::newRow("none") << QList<double>{};
    QTest::newRow("96 to 144") << QList<double>{144};
    // Sequences matter because each step drops fractions. A length of 69 taken to 144 and then 120
    // dpi goes 69, 103, 85, while going straight to 120 dpi gives 86, so applying only the last
    // factor can be a pixel off.
    QTest::newRow("96 to 144 to 120") << QList<double>{144, 120};
    QTest::newRow("96 to 168 to 96") << QList<double>{168, 96};
}

void TestBrevantaStart::vipRulesDialogSizedAsIfMadeAtStart()
{
    QFETCH(QList<double>, dpiChanges);
    // Lists the dialog's size first and then those of its descendants at every depth. Both dialogs
    // have the same class, so the lists line up entry by entry.
    const auto sizes = [](QWidget* dialog) {
        QList<QSize> all{dialog->size()};
        for (const QWidget* child : dialog->findChildren<QWidget*>())
            all << child->size();
        return all;
    };
    // One window has the dialog through every change, the other makes it
    // only afterwards: the user must not see the difference.
    Brevanta early;
    Brevanta late;
    // Both windows start from the same factor, whatever the screen's dpi, so each change gives
    // them the same ratio.
    early.scaleFactor = late.scaleFactor = 1.0;
    early.vipRules();
    for (const double dpi : dpiChanges) {
        early.onLogicalDotsPerInchChanged(dpi);
        late.onLogicalDotsPerInchChanged(dpi);
    }
    // Making the dialog late must leave the window's rescale ratio as it was; it is noted here and
    // compared after the dialog exists.
    const double ratioBefore = late.rescaleRatio;
    QCOMPARE(sizes(late.vipRules()), sizes(early.vipRules()));
    QCOMPARE(late.rescaleRatio, ratioBefore);
    // Equal sizes would also result if neither dialog were scaled, so one is compared with a
    // fresh, unscaled dialog. Without a change, or when the last dpi is 96, the factor is back at
    // 1 and no clear difference can be expected.
    if (!dpiChanges.isEmpty() && dpiChanges.last() != 96)
        QVERIFY(late.vipRules()->size() != viprules().size());
}

// A window that is shown but never painted (as on another desktop) still
// asks for its first data.
void TestBrevantaStart::firstRequestsWithoutAFrame()
{
    const QByteArray products("/orvessa/product/products");
    // The service has already served the shared window, so the test looks for one request more
    // than before and not for a total.
    const int before = fixture.service().requestsFor(products).size();
    Brevanta unseen;
    // With this attribute the window counts as shown without appearing on the screen; switching
    // updates off as well keeps paint events away.
    unseen.setAttribute(Qt::WA_DontShowOnScreen);
    unseen.setUpdatesEnabled(false);
    // Brings the bound down to 200 ms, since with no frame to set off the requests only its expiry
    // can do so.
    unseen.initialRequestsLatestMs = 200;
    FirstFrameWatch frames(*startSent);
    unseen.installEventFilter(&frames);
    unseen.show();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(products).size(), before + 1, 30000);
    // Still -1, which proves that no paint happened and that the request came from the time limit.
    QCOMPARE(frames.requestsAtFirstFrame, -1);
}

// The macro's main makes the application object before the test object, so the window and the
// other members are destroyed while the application still exists. The include below it brings in
// the meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(TestBrevantaStart)
#include "test_brevanta_start.moc"
