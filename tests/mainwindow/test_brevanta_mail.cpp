// The mail box against the stand-in: what opening it asks for, the notice
// rows and their read marks, paging to the last page and no further, the
// activity rows and their clicks, a notice's text, the unread icon and
// marking everything read.
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/activities/mailDialog.h"
#include "dialogs/activities/mailbtui.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"
#include "ui_mailDialog.h"
#include "ui_mailbtui.h"

#include "MailRows.h"
#include "RecordingWindow.h"
#include "StandIn.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QtTest>

using standin::Reply;

namespace {

const QString kSession = QStringLiteral("sess-mail-3");
const QString kLogin = QStringLiteral("login-mail-3");
const QByteArray kActivities = "/orvessa/index/activitys";
const QByteArray kNotices = "/orvessa/index/notices";
const QByteArray kDetail = "/orvessa/index/notice_detail";
const QByteArray kUnread = "/orvessa/index/unread_count";
const QByteArray kReadAll = "/orvessa/index/one_button_read";
const QByteArray kNowInfo = "/orvessa/user/user/nowinfo";
const QByteArray kCycleCard = "/orvessa/recharge/cycle_card";
const QString kUnreadMark = QStringLiteral("background-image: url(:/ui/icon_news_n.png);");
const QString kNewMail = QStringLiteral("border-image: url(:/ui/new_email.png);");
const QString kNoMail = QStringLiteral("border-image: url(:/ui/icon_home_message.png);");

QJsonObject notice(int id, const QString& title, const QJsonValue& readFlag = 0)
{
    QJsonObject row{{"noticeId", id},
                    {"title", title},
                    {"createTime", "2026-12-0" + QString::number(id % 9 + 1) + " 10:00:00"},
                    {"content", title + "的内容"},
                    {"adminUserId", 1},
                    {"status", true}};
    if (!readFlag.isUndefined())
        row.insert("readFlag", readFlag);
    return row;
}

// Rows titled prefix-1 .. prefix-count, unread.
QJsonArray notices(const QString& prefix, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(notice(i, prefix + "-" + QString::number(i)));
    return list;
}

Reply page(int pageNum, int pages, const QJsonArray& list)
{
    return Reply::success(QJsonObject{{"pageNum", pageNum},
                                      {"pageSize", 10},
                                      {"pages", pages},
                                      {"size", list.size()},
                                      {"isLastPage", pageNum >= pages},
                                      {"list", list}});
}

QJsonObject activity(const QString& code, const QString& floating, const QString& img, const QString& summary,
                     const QString& link)
{
    return QJsonObject{{"id", 1},       {"uniqueCode", code}, {"floatingWindowUrl", floating},
                       {"imgUrl", img}, {"summary", summary}, {"activityUrl", link},
                       {"endFlag", 0}};
}

QStringList titles(const QString& prefix, int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << prefix + "-" + QString::number(i) + " unread";
    return list;
}

void pointAt(QWidget* row)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(row, &enter);
}

using MailWindow = testsupport::RecordingWindow;

} // namespace

class TestBrevantaMail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingAsksForBothLists_data();
    void openingAsksForBothLists();
    void noticeRowsAndReadMarks_data();
    void noticeRowsAndReadMarks();
    void pagingCheck_data();
    void pagingCheck();
    void pagesFollowEachOtherToTheLast();
    void activityRows_data();
    void activityRows();
    void activityClicks_data();
    void activityClicks();
    void noticeText_data();
    void noticeText();
    void unreadIcon_data();
    void unreadIcon();
    void markAllRead();
    void failedReplies_data();
    void failedReplies();

private:
    bool marker() { return fixture.marker(); }
    QList<standin::Request> sent(const QByteArray& path) { return fixture.service().requestsFor(path); }
    mailDialog* box() { return window->mailBox; }
    // The box open on the system-notices tab, its first page in.
    void openNotices(const Reply& firstPage);
    QScrollBar* noticeBar() { return box()->ui->scrollArea->verticalScrollBar(); }

    testsupport::ServiceFixture fixture;
    std::unique_ptr<MailWindow> window;
    testsupport::UrlCatcher catcher{{"http", "https", "file"}};
};

void TestBrevantaMail::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<MailWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(marker());
    // The paging check runs every second from construction; the tests tick it
    // themselves, so that no page is asked for behind their back.
    QVERIFY(window->mailListPageTimer->isActive());
    QCOMPARE(window->mailListPageTimer->interval(), 1000);
    window->mailListPageTimer->stop();
}

void TestBrevantaMail::init()
{
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setSessionToken(kSession);
    window->userInfo["token"] = kLogin;
    window->ui.pushButton_2->show();
    // The box is a pop-up: the application closes it whenever it stops being
    // the active one, as it does a moment after an earlier box went away.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    window->messages.clear();
    catcher.opened.clear();
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

void TestBrevantaMail::cleanup()
{
    QVERIFY(marker());
    if (box())
        box()->hide();
}

void TestBrevantaMail::openNotices(const Reply& firstPage)
{
    fixture.service().script(kNotices, firstPage);
    window->ui.pushButton_2->click();
    QVERIFY(box() && box()->isVisible());
    box()->ui->radioButton_2->click();
    QVERIFY(marker());
    QVERIFY(marker()); // the unread count the notices reply asks for
    QCOMPARE(box()->ui->stackedWidget->currentIndex(), 0);
    QVERIFY(box()->ui->widget_3->isVisible());
}

void TestBrevantaMail::openingAsksForBothLists_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("signed in") << kSession << kSession.toUtf8();
    QTest::newRow("nobody signed in: the placeholder token") << QString() << QByteArray("0000");
}

void TestBrevantaMail::openingAsksForBothLists()
{
    QFETCH(QString, session);
    QFETCH(QByteArray, token);
    qob::AsynMgr::instance()->setSessionToken(session);
    // A page asked for earlier does not carry over into the next opening.
    window->noticePage = 4;

    window->ui.pushButton_2->click();
    QVERIFY(box() && box()->isVisible());
    QVERIFY(marker());

    const QList<standin::Request> activities = sent(kActivities);
    QCOMPARE(activities.size(), 1);
    QCOMPARE(activities.first().rawQuery, QByteArray("pageNum=&pageSize="));
    QCOMPARE(activities.first().header("token"), token);
    const QList<standin::Request> pages = sent(kNotices);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().rawQuery, QByteArray("pageNum=1&pageSize=10"));
    QCOMPARE(pages.first().header("token"), token);

    QVERIFY(box()->ui->radioButton->isChecked());
    QCOMPARE(box()->ui->stackedWidget->currentIndex(), 1);
    QVERIFY(box()->ui->widget_3->isHidden());
    QCOMPARE(box()->pos(), window->mapToGlobal(window->ui.pushButton_2->pos() + QPoint(-130, 50)));

    // The same box opens again.
    mailDialog* first = box();
    box()->hide();
    window->ui.pushButton_2->click();
    QCOMPARE(box(), first);
    QVERIFY(box()->isVisible());
}

void TestBrevantaMail::noticeRowsAndReadMarks_data()
{
    QTest::addColumn<QJsonValue>("readFlag");
    QTest::addColumn<QString>("mark");
    QTest::newRow("0: unread") << QJsonValue(0) << kUnreadMark;
    QTest::newRow("1: read") << QJsonValue(1) << testsupport::kMailReadMark;
    QTest::newRow("7: read") << QJsonValue(7) << testsupport::kMailReadMark;
    QTest::newRow("absent: unread") << QJsonValue(QJsonValue::Undefined) << kUnreadMark;
    QTest::newRow("a text is no number: unread") << QJsonValue("1") << kUnreadMark;
    QTest::newRow("a fraction is no integer: unread") << QJsonValue(1.5) << kUnreadMark;
}

void TestBrevantaMail::noticeRowsAndReadMarks()
{
    QFETCH(QJsonValue, readFlag);
    QFETCH(QString, mark);
    openNotices(page(1, 1, {notice(31, "维护公告", readFlag), notice(30, "新游上线", 1)}));

    // The system tab asks for page 1 and the unread count.
    QVERIFY(!sent(kUnread).isEmpty());
    const QList<mailbtui*> rows = testsupport::mailRows(window->noticeListLayout);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->parentWidget(), box()->ui->widget_4);
    QCOMPARE(rows.at(0)->ui->label->styleSheet(), mark);
    QCOMPARE(rows.at(0)->noticeId(), QStringLiteral("31"));
    QCOMPARE(rows.at(0)->ui->label_2->text(), QStringLiteral("维护公告"));
    QCOMPARE(rows.at(0)->ui->label_3->text(), QStringLiteral("2026-12-05 10:00:00"));
    QCOMPARE(rows.at(0)->ui->label_4->text(), QStringLiteral("<p style = line-height:20px > 维护公告的内容"));
    QCOMPARE(rows.at(1)->noticeId(), QStringLiteral("30"));
    QCOMPARE(rows.at(1)->ui->label->styleSheet(), testsupport::kMailReadMark);
    // Rows sit at the top, a stretch after them, without spacing.
    QCOMPARE(window->noticeListLayout->spacing(), 0);
    QVERIFY(window->noticeListLayout->itemAt(2)->spacerItem());
}

void TestBrevantaMail::pagingCheck_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<QList<int>>("asked"); // pages requested by three ticks
    QTest::newRow("held at the end: page 2, page 3, no further") << 10 << 3 << true << QList<int>{2, 3};
    QTest::newRow("not at the end") << 10 << 3 << false << QList<int>{};
    QTest::newRow("a single page") << 10 << 1 << true << QList<int>{};
    QTest::newRow("shorter than its view") << 2 << 3 << true << QList<int>{};
    QTest::newRow("no page count in the reply") << 10 << 0 << true << QList<int>{};
}

void TestBrevantaMail::pagingCheck()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(bool, atEnd);
    QFETCH(QList<int>, asked);
    openNotices(page(1, pages, notices("p1", rows)));
    QTRY_COMPARE(noticeBar()->maximum() > 0, rows == 10);
    fixture.service().clearRequests();

    // No reply comes between the ticks: each asks for the next page while
    // the list stays where it is.
    for (int tick = 0; tick < 3; ++tick) {
        noticeBar()->setValue(atEnd ? noticeBar()->maximum() : noticeBar()->maximum() / 2);
        window->m_Email_Mix();
    }
    QVERIFY(marker());
    QList<int> requested;
    for (const standin::Request& request : sent(kNotices)) {
        QCOMPARE(request.queryValue("pageSize"), QStringLiteral("10"));
        requested << request.queryValue("pageNum").toInt();
    }
    // Sent one after the other, they may come in over two links in either order.
    std::sort(requested.begin(), requested.end());
    QCOMPARE(requested, asked);
}

void TestBrevantaMail::pagesFollowEachOtherToTheLast()
{
    openNotices(page(1, 3, notices("p1", 10)));
    fixture.service().scriptOnce(kNotices, page(2, 3, notices("p2", 10)));
    fixture.service().scriptOnce(kNotices, page(3, 3, notices("p3", 4)));
    fixture.service().clearRequests();
    // Each page in before the next tick, the list scrolled to its end each time.
    for (int tick = 0; tick < 3; ++tick) {
        QTRY_VERIFY(noticeBar()->maximum() > 0);
        noticeBar()->setValue(noticeBar()->maximum());
        window->m_Email_Mix();
        QVERIFY(marker());
    }
    QList<int> requested;
    for (const standin::Request& request : sent(kNotices))
        requested << request.queryValue("pageNum").toInt();
    QCOMPARE(requested, (QList<int>{2, 3}));
    QCOMPARE(testsupport::noticeRowsRead(window->noticeListLayout),
             titles("p1", 1, 10) + titles("p2", 1, 10) + titles("p3", 1, 4));

    // Back on the system tab, page 1 replaces the list.
    fixture.service().script(kNotices, page(1, 3, notices("new", 2)));
    box()->ui->radioButton_2->click();
    QVERIFY(marker());
    QCOMPARE(testsupport::noticeRowsRead(window->noticeListLayout), titles("new", 1, 2));
    QCOMPARE(window->noticePage, 1);
}

void TestBrevantaMail::activityRows_data()
{
    QTest::addColumn<QJsonArray>("list");
    QTest::addColumn<QStringList>("summaries");
    QTest::addColumn<QByteArrayList>("pictures"); // paths fetched from the stand-in

    QTest::newRow("floating picture first, else the image")
        << QJsonArray{activity("winter", "@/banners/float.png", "@/banners/img.png", "冬日活动",
                               "https://a.example/w"),
                      activity("spring", "", "@/banners/only-img.png", "春季活动", "https://a.example/s")}
        << QStringList{"冬日活动", "春季活动"}
        << QByteArrayList{"/banners/float.png", "/banners/only-img.png"};
    QTest::newRow("the register activity gets no row")
        << QJsonArray{activity("activityRegister", "", "@/banners/reg.png", "邀请注册",
                               "https://a.example/r"),
                      activity("周期卡", "", "@/banners/card.png", "周卡特惠", "https://a.example/c")}
        << QStringList{"周卡特惠"} << QByteArrayList{"/banners/card.png"};
    QTest::newRow("an empty list") << QJsonArray{} << QStringList{} << QByteArrayList{};
}

void TestBrevantaMail::activityRows()
{
    QFETCH(QJsonArray, list);
    QFETCH(QStringList, summaries);
    QFETCH(QByteArrayList, pictures);
    const QString origin = fixture.service().origin();
    QJsonArray withOrigin;
    for (const QJsonValue value : list) {
        QJsonObject entry = value.toObject();
        for (const char* key : {"floatingWindowUrl", "imgUrl"})
            entry.insert(key, entry.value(key).toString().replace("@", origin));
        withOrigin.append(entry);
    }
    // Rows of an earlier reply go when the next one comes.
    fixture.service().scriptOnce(kActivities,
                                 page(1, 1, {activity("old", "", "", "旧活动", "https://a.example/o")}));
    window->ui.pushButton_2->click();
    QVERIFY(marker());
    QCOMPARE(testsupport::mailRows(window->activityListLayout).size(), 1);

    fixture.service().script(kActivities, page(1, 1, withOrigin));
    box()->ui->radioButton->click();
    QVERIFY(marker());
    QStringList seen;
    for (mailbtui* row : testsupport::mailRows(window->activityListLayout)) {
        QCOMPARE(row->parentWidget(), box()->ui->widget_6);
        QCOMPARE(row->ui->stackedWidget->currentIndex(), 1);
        seen << QTextDocumentFragment::fromHtml(row->ui->label_5->text()).toPlainText().trimmed();
    }
    QCOMPARE(seen, summaries);
    // Each row fetches its own picture; the home page's banners are not ours.
    std::sort(pictures.begin(), pictures.end());
    const QRegularExpression homeBanner(QStringLiteral("^/banners/\\d\\.png$"));
    auto fetched = [&] {
        QByteArrayList paths;
        for (const standin::Request& request : fixture.service().requests())
            if (request.path.startsWith("/banners/")
                && !homeBanner.match(QString::fromLatin1(request.path)).hasMatch())
                paths << request.path;
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    QTRY_COMPARE_WITH_TIMEOUT(fetched(), pictures, 30000);
}

void TestBrevantaMail::activityClicks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened"); // empty: no page opened
    QTest::addColumn<bool>("cardPage");

    QTest::newRow("an activity opens its link")
        << "winter"
        << "https://www.lumora.example/activity/winter?from=mail"
        << "https://www.lumora.example/activity/winter?from=mail" << false;
    QTest::newRow("the period card opens its page") << "周期卡"
                                                    << "https://www.lumora.example/activity/card"
                                                    << "" << true;
    QTest::newRow("a file link is not opened") << "evil"
                                               << "file:///etc/passwd"
                                               << "" << false;
    QTest::newRow("a link without a host is not opened") << "odd"
                                                         << "https:///nowhere"
                                                         << "" << false;
    QTest::newRow("no link at all") << "bare"
                                    << ""
                                    << "" << false;
}

void TestBrevantaMail::activityClicks()
{
    QFETCH(QString, code);
    QFETCH(QString, link);
    QFETCH(QString, opened);
    QFETCH(bool, cardPage);
    window->ui.stackedWidget_4->setCurrentIndex(0);
    fixture.service().script(kActivities, page(1, 1, {activity(code, "", "", "活动", link)}));
    window->ui.pushButton_2->click();
    QVERIFY(marker());
    const QList<mailbtui*> rows = testsupport::mailRows(window->activityListLayout);
    QCOMPARE(rows.size(), 1);
    fixture.service().clearRequests();

    pointAt(rows.first());
    QTest::mouseClick(rows.first()->ui->pushButton, Qt::LeftButton);
    QVERIFY(marker());

    QCOMPARE(catcher.opened.isEmpty(), opened.isEmpty());
    if (!opened.isEmpty())
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(opened)});
    QCOMPARE(window->ui.stackedWidget_4->currentIndex() == 3, cardPage);
    QCOMPARE(sent(kCycleCard).size(), cardPage ? 1 : 0);
    if (cardPage)
        QVERIFY(!box()->isVisible());
}

void TestBrevantaMail::noticeText_data()
{
    QTest::addColumn<QString>("loginToken");
    QTest::addColumn<bool>("asked");
    QTest::newRow("signed in") << kLogin << true;
    QTest::newRow("no log-in token: nothing asked") << QString() << false;
}

void TestBrevantaMail::noticeText()
{
    QFETCH(QString, loginToken);
    QFETCH(bool, asked);
    fixture.service().script(kUnread, Reply::success(2));
    openNotices(page(1, 1, {notice(41, "停机维护", 0), notice(40, "新游上线", 0)}));
    QVERIFY(box()->ui->pushTopupx->isVisible());
    window->userInfo["token"] = loginToken;
    fixture.service().script(kDetail, Reply::success(QJsonObject{{"noticeId", 40},
                                                                 {"title", "新游上线"},
                                                                 {"content", "永劫无间已上架，满100送%1"},
                                                                 {"readFlag", 1}}));
    fixture.service().clearRequests();

    mailbtui* second = testsupport::mailRows(window->noticeListLayout).at(1);
    pointAt(second);
    QTest::mouseClick(second->ui->pushButton, Qt::LeftButton);
    QCOMPARE(second->ui->label->styleSheet(), testsupport::kMailReadMark);
    QVERIFY(!box()->ui->pushTopupx->isVisible());
    QVERIFY(marker());
    QVERIFY(marker());

    const QList<standin::Request> details = sent(kDetail);
    if (!asked) {
        QVERIFY(details.isEmpty());
        QCOMPARE(box()->ui->stackedWidget->currentIndex(), 0);
        return;
    }
    QCOMPARE(details.size(), 1);
    QCOMPARE(details.first().queryValue("noticeId"), QStringLiteral("40"));
    QCOMPARE(details.first().header("token"), kLogin.toUtf8());
    QCOMPARE(box()->ui->stackedWidget->currentIndex(), 2);
    QCOMPARE(box()->ui->label->text(), QStringLiteral("新游上线"));
    QCOMPARE(box()->ui->label_2->text(),
             QStringLiteral("<p style = line-height:25px > 永劫无间已上架，满100送%1"));
    QCOMPARE(sent(kNowInfo).size(), 1);
    QCOMPARE(sent(kNowInfo).first().header("token"), kLogin.toUtf8());
    QCOMPARE(sent(kUnread).size(), 1);
    QCOMPARE(sent(kUnread).first().header("token"), kSession.toUtf8());
}

void TestBrevantaMail::unreadIcon_data()
{
    QTest::addColumn<Reply>("count");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("readAllShown");
    QTest::newRow("five unread") << Reply::success(5) << kNewMail << true;
    QTest::newRow("one unread") << Reply::success(1) << kNewMail << true;
    QTest::newRow("none unread") << Reply::success(0) << kNoMail << false;
    QTest::newRow("a count as text is 0") << Reply::success("5") << kNoMail << false;
    QTest::newRow("no count") << Reply::success() << kNoMail << false;
    QTest::newRow("a body that is no JSON") << Reply::raw("<html>busy</html>") << kNoMail << false;
}

void TestBrevantaMail::unreadIcon()
{
    QFETCH(Reply, count);
    QFETCH(QString, icon);
    QFETCH(bool, readAllShown);
    // Start from the opposite picture.
    if (icon == kNewMail)
        window->setMailIconNormal();
    else
        window->setMailIconNew();
    fixture.service().script(kUnread, count);
    openNotices(page(1, 1, notices("n", 2)));
    QCOMPARE(window->ui.pushButton_2->styleSheet(), icon);
    QVERIFY(!QPixmap(icon.section("url(", 1).section(")", 0, 0)).isNull());
    QCOMPARE(box()->ui->pushTopupx->isVisible(), readAllShown);
    QVERIFY(window->messages.isEmpty());

    // The count reaches the picture also with the box closed.
    box()->hide();
    window->setMailIconNormal();
    qob::HttpMgr::instance()->getIndexUnreadCount(kSession);
    QVERIFY(marker());
    QCOMPARE(window->ui.pushButton_2->styleSheet(), icon);
}

void TestBrevantaMail::markAllRead()
{
    fixture.service().script(kUnread, Reply::success(12));
    openNotices(page(1, 2, notices("n", 10)));
    QCOMPARE(window->ui.pushButton_2->styleSheet(), kNewMail);
    QVERIFY(box()->ui->pushTopupx->isVisible());
    QTRY_VERIFY(noticeBar()->maximum() > 0);
    noticeBar()->setValue(noticeBar()->maximum());
    window->m_Email_Mix();
    QCOMPARE(window->noticePage, 2);
    QVERIFY(marker());
    QVERIFY(marker());

    // What the window shows the moment the reply is handled, before the
    // unread count it leads to can come back.
    QString iconAtReply;
    int pageAtReply = 0;
    int scrollAtReply = -1;
    auto watch = connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, this,
                         [&](qob::MessageCatetory category, const QByteArray&) {
                             if (category != qob::MsgIndexOneButtonRead)
                                 return;
                             iconAtReply = window->ui.pushButton_2->styleSheet();
                             pageAtReply = window->noticePage;
                             scrollAtReply = noticeBar()->value();
                         });
    fixture.service().script(kUnread, Reply::success(0));
    fixture.service().script(kNotices, page(1, 1, notices("all-read", 3)));
    fixture.service().clearRequests();
    noticeBar()->setValue(noticeBar()->maximum());
    QVERIFY(noticeBar()->value() > 0);
    box()->ui->pushTopupx->click();
    QVERIFY(!box()->ui->pushTopupx->isVisible());
    QVERIFY(marker());
    QVERIFY(marker());
    QVERIFY(disconnect(watch));

    const QList<standin::Request> marked = sent(kReadAll);
    QCOMPARE(marked.size(), 1);
    QCOMPARE(marked.first().verb, QByteArray("PUT"));
    QCOMPARE(marked.first().header("token"), kSession.toUtf8());
    QCOMPARE(iconAtReply, kNoMail);
    QCOMPARE(pageAtReply, 1);
    QCOMPARE(scrollAtReply, 0);
    const QList<standin::Request> reloaded = sent(kNotices);
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(reloaded.first().rawQuery, QByteArray("pageNum=1&pageSize=10"));
    QCOMPARE(testsupport::noticeRowsRead(window->noticeListLayout), titles("all-read", 1, 3));
    QCOMPARE(window->ui.pushButton_2->styleSheet(), kNoMail);
    QVERIFY(!box()->ui->pushTopupx->isVisible());
}

void TestBrevantaMail::failedReplies_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("pageCount");
    QTest::newRow("activities refused: list emptied, the service's text")
        << kActivities << Reply::fail(50099, "活动加载失败") << QStringList{"活动加载失败"} << 2;
    QTest::newRow("notices refused on page 1: list emptied, the service's text")
        << kNotices << Reply::fail(50099, "通知加载失败") << QStringList{"通知加载失败"} << 2;
    QTest::newRow("notices that are no JSON: no rows, paging stops")
        << kNotices << Reply::raw("<html>502</html>") << QStringList{} << 0;
}

void TestBrevantaMail::failedReplies()
{
    QFETCH(QByteArray, path);
    QFETCH(Reply, reply);
    QFETCH(QStringList, told);
    QFETCH(int, pageCount);
    fixture.service().script(kActivities, page(1, 1, {activity("a", "", "", "活动", "https://a.example/")}));
    openNotices(page(1, 2, notices("n", 3)));
    box()->ui->radioButton->click();
    QVERIFY(marker());
    QCOMPARE(testsupport::mailRows(window->noticeListLayout).size(), 3);
    QCOMPARE(testsupport::mailRows(window->activityListLayout).size(), 1);
    window->messages.clear();

    fixture.service().script(path, reply);
    if (path == kActivities)
        box()->ui->radioButton->click();
    else
        box()->ui->radioButton_2->click();
    QVERIFY(marker());

    QCOMPARE(window->messages, told);
    QCOMPARE(
        testsupport::mailRows(path == kActivities ? window->activityListLayout : window->noticeListLayout)
            .size(),
        0);
    QCOMPARE(
        testsupport::mailRows(path == kActivities ? window->noticeListLayout : window->activityListLayout)
            .size(),
        path == kActivities ? 3 : 1);
    QCOMPARE(window->noticePageCount, pageCount);
}

QTEST_MAIN(TestBrevantaMail)
#include "test_brevanta_mail.moc"
