// Game actions that no control of the main window starts, their replies
// through the dispatcher from the stand-in: the game's desktop shortcut, the
// unlock that goes on with the connect, the look-up of a shown game and the
// window's own confirmation box. Last, the dialogs the window holds without
// a parent end with it.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/MessageYesNoDialog.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <utility>

using testsupport::DispatchedReplies;
using testsupport::ModalDriver;

namespace {

// The code is fixed at 200 in every reply built here, so rows differ by status and data alone. A
// default QJsonValue is written out as "data":null.
QByteArray envelope(const char* status, const QJsonValue& data)
{
    return QJsonDocument(QJsonObject{{"status", status}, {"code", 200}, {"message", "m"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// Makes the missing folders above the file first, because QFile creates a file but no folder.
// False from any step, a write of no bytes included, fails the caller's QVERIFY. The file is
// closed when it goes out of scope.
bool touch(const QString& path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write("[Desktop Entry]\nType=Application\n") > 0;
}

} // namespace

// All cases share one window and one service, and Qt Test runs the slots in the order they are
// declared. A new case therefore belongs above the one that resets the window. Whatever a case
// changes on the window or the shared state has to be put back by the case itself or by init().
class TestBrevantaGameActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shortcutReply_data();
    void shortcutReply();
    void unlockReply_data();
    void unlockReply();
    void shownGameLookUp();
    void ownConfirmationBox_data();
    void ownConfirmationBox();

    // Takes the window down: the last case.
    void parentlessDialogsEndWithTheWindow();

private:
    // Gives the path only and creates nothing. The same text goes into user-dirs.dirs, so the test
    // and the window mean the same folder.
    QString desktop() const { return home.filePath(QStringLiteral("Desktop")); }

    // The folders of this test: the configuration, the desktop and beside it.
    QTemporaryDir home;
    // Members are destroyed in reverse order: the window goes before the service it talks to, and
    // the temporary folder goes last.
    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
};

void TestBrevantaGameActions::initTestCase()
{
    QVERIFY(home.isValid());
    // The desktop folder comes from the configuration folder; neither is the
    // real home's, whoever runs the test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config"))));
    QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // With a home of /tmp/x the line reads XDG_DESKTOP_DIR="/tmp/x/Desktop".
    dirs.write("XDG_DESKTOP_DIR=\"" + QFile::encodeName(desktop()) + "\"\n");
    // Closing flushes the buffered line, which QStandardPaths reads from disk just below.
    dirs.close();
    // Checked before the window exists, since the replies under test delete files from the
    // desktop. A failure here makes Qt Test skip all the cases.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), desktop());

    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    // A price reply goes on to the billing check; a clock that never moves
    // holds it at the double-click guard, before any box.
    window->tickCount = [] { return quint32(0); };
    // disconnect() returns false when there was nothing to cut, so this also checks that the
    // window had made the connection.
    QVERIFY(QObject::disconnect(qob::HttpMgr::instance(), &qob::HttpMgr::restartnet, window.get(),
                                &Brevanta::on_restartNetWork));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The start-up replies are in before the cases count requests.
    QVERIFY(fixture.marker());
    QTRY_VERIFY_WITH_TIMEOUT(qob::HttpMgr::instance()->hasNoPending(), 60000);
}

void TestBrevantaGameActions::init()
{
    QVERIFY(fixture.settle());
    fixture.service().clearScripts();
    auto* state = qob::AsynMgr::instance();
    // Runs before every data row. The unlock rows log out or begin another sign-in, and the next
    // row must not start from that.
    state->setLoggedIn(true);
    state->setSessionToken(QStringLiteral("tok-actions-1"));
    window->cardYearConfirm = true;
}

void TestBrevantaGameActions::shortcutReply_data()
{
    QTest::addColumn<QByteArray>("body");
    // Files under the test's home before the reply, and those gone after it.
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<QStringList>("gone");

    // Takes a QJsonValue rather than a string so that a row can also send a number as the name.
    const auto named = [](const QJsonValue& name) {
        return envelope("success", QJsonObject{{"gameName", name}});
    };
    // Two shortcuts are there and only the one named in the reply may go.
    QTest::newRow("the game's own") << named("原神")
                                    << QStringList{"Desktop/原神.desktop", "Desktop/星穹.desktop"}
                                    << QStringList{"Desktop/原神.desktop"};
    // A file with the game's name but another ending must stay, as must another game's shortcut.
    QTest::newRow("none there") << named("原神") << QStringList{"Desktop/星穹.desktop", "Desktop/原神.txt"}
                                << QStringList{};
    // Joined to the desktop path, this name would give Desktop/../escape.desktop, which is
    // escape.desktop beside the desktop. That file is planted and has to survive.
    QTest::newRow("up and out") << named("../escape") << QStringList{"escape.desktop"} << QStringList{};
    QTest::newRow("failed reply") << envelope("fail", QJsonObject{{"gameName", "原神"}})
                                  << QStringList{"Desktop/原神.desktop"} << QStringList{};
    QTest::newRow("no status") << QByteArray(R"({"data":{"gameName":"原神"}})")
                               << QStringList{"Desktop/原神.desktop"} << QStringList{};
    // Were the number turned into text, 12.desktop would be the file to go, so it is planted to
    // show that it is not.
    QTest::newRow("name not a text") << named(12) << QStringList{"Desktop/12.desktop"} << QStringList{};
    // A missing name read as empty text would lead to a file called just ".desktop".
    QTest::newRow("no name") << envelope("success", QJsonObject{}) << QStringList{"Desktop/.desktop"}
                             << QStringList{};
    QTest::newRow("not JSON") << QByteArray("<html>") << QStringList{"Desktop/原神.desktop"} << QStringList{};
}

void TestBrevantaGameActions::shortcutReply()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, planted);
    QFETCH(QStringList, gone);
    // Clears what the row before left behind. On the first row the folder does not exist yet,
    // which removeRecursively() also counts as success.
    QVERIFY(QDir(desktop()).removeRecursively());
    QVERIFY(QDir().mkpath(desktop()));
    for (const QString& path : planted)
        QVERIFY(touch(home.filePath(path)));

    fixture.service().script("/orvessa/game_library/game_detail",
                             standin::Reply::raw(body, "application/json"));
    // Set up before the request goes out, so that its reply cannot be missed.
    const DispatchedReplies dispatched(window.get());
    QCOMPARE(qob::HttpMgr::instance()->getGameLibraryGameDetailNoToken(QStringLiteral("9")), 0);
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGameDetailNoToken));
    // The handler has to run once even for replies it turns down. A file that survives is then the
    // handler's decision and not a reply that never came.
    QCOMPARE(dispatched.count(qob::MsgGameLibraryGameDetailNoToken, "handleGameShortcutReply"), 1);

    // The two sides must differ: a path listed in gone must not exist, and a path not listed must
    // still exist.
    for (const QString& path : planted)
        QVERIFY2(QFileInfo::exists(home.filePath(path)) != gone.contains(path), qPrintable(path));
}

void TestBrevantaGameActions::unlockReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("signedInSince"); // a sign-in between the request and its reply
    QTest::addColumn<bool>("goesOn");

    const QByteArray success = envelope("success", QJsonValue());
    QTest::newRow("success") << success << true << false << true;
    QTest::newRow("fail") << envelope("fail", QJsonValue()) << true << false << false;
    QTest::newRow("no status") << QByteArray(R"({"data":{}})") << true << false << false;
    QTest::newRow("not JSON") << QByteArray("<html>") << true << false << false;
    // Being logged out does not stop the unlock by itself; only a new sign-in, as in the next row,
    // does.
    QTest::newRow("success after a log-out") << success << false << false << false;
    QTest::newRow("success after another sign-in") << success << true << true << false;
}

void TestBrevantaGameActions::unlockReply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, loggedIn);
    QFETCH(bool, signedInSince);
    QFETCH(bool, goesOn);
    auto* state = qob::AsynMgr::instance();
    // These two values come back in the price query checked at the end, as productId=31&type=1.
    state->setProductId(31);
    state->setUseType(1);
    state->setCloudGameConnect(true);

    fixture.service().script("/orvessa/game_library/unlock_game",
                             standin::Reply::raw(body, "application/json"));
    const DispatchedReplies dispatched(window.get());
    // The spy sees the reply as HttpMgr emits it, even when the window then drops it and no
    // handler is called.
    QSignalSpy delivered(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    QCOMPARE(qob::HttpMgr::instance()->postGameLibraryUnlockGame(state->sessionToken(), R"({"gameId":9})"),
             0);
    // Changed after the request is sent and before the wait below lets its reply in, so the reply
    // meets a state other than the one it was asked in.
    state->setLoggedIn(loggedIn);
    if (signedInSince)
        window->beginSignIn();
    // Waits on the spy because in the sign-in row no handler call ever comes. Other requests may
    // be answered meanwhile, so each emission is checked for its category.
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const QList<QVariant>& reply : qAsConst(delivered))
                if (reply.at(0).value<qob::MessageCatetory>() == qob::MsgGameLibraryUnlockGame)
                    return true;
            return false;
        },
        30000));
    // A reply of the sign-in that has gone is dropped before its handler.
    QCOMPARE(dispatched.count(qob::MsgGameLibraryUnlockGame, "handleUnlockGameReply"), signedInSince ? 0 : 1);
    QVERIFY(fixture.marker());

    // Going on is the desktop connect's road: its price request.
    const QList<standin::Request> price = fixture.service().requestsFor("/orvessa/machine/price");
    // Exactly one request: a second one would fail as much as none.
    QCOMPARE(price.size(), goesOn ? 1 : 0);
    if (goesOn) {
        QCOMPARE(price.first().rawQuery, QByteArray("productId=31&type=1"));
        // It was set to true above, so going on is what cleared it.
        QVERIFY(!state->isCloudGameConnect());
    }
}

void TestBrevantaGameActions::shownGameLookUp()
{
    QJsonArray list;
    for (const auto& [id, name] : {std::pair{9007, "七"}, std::pair{9012, "十二"}, std::pair{9007, "又七"}})
        list.append(QJsonObject{{"id", id}, {"gameName", name}, {"iconImg", ""}, {"productId", 30}});
    // Handed straight to the window's reply entry, without a request to the service. Two entries
    // share the id 9007 under different names, so the name shows which one was found.
    window->on_receiveUrlData(qob::MsgGameLibraryGames, envelope("success", QJsonObject{{"list", list}}));

    const std::optional<GameButtonInfo> twelve = window->on_gamebtnClicked(QStringLiteral("9012"));
    QVERIFY(twelve);
    QCOMPARE(twelve->gameName, QStringLiteral("十二"));
    // The product id was sent as the number 30 and is held as text.
    QCOMPARE(twelve->productId, QStringLiteral("30"));
    // The first of two with one id.
    QCOMPARE(window->on_gamebtnClicked(QStringLiteral("9007"))->gameName, QStringLiteral("七"));
    // An id that is not in the list gives an empty optional, and so does an empty id.
    QVERIFY(!window->on_gamebtnClicked(QStringLiteral("9008")));
    QVERIFY(!window->on_gamebtnClicked(QString()));
}

void TestBrevantaGameActions::ownConfirmationBox_data()
{
    QTest::addColumn<QString>("button");
    // The values are the names by which the driver finds the button to press. Each of the three
    // ways out must leave the window unmasked.
    QTest::newRow("confirm") << "pushButton_ok2";
    QTest::newRow("cancel") << "pushButton_cancel";
    QTest::newRow("close") << "btnMenu_Close";
}

void TestBrevantaGameActions::ownConfirmationBox()
{
    QFETCH(QString, button);
    // The mask check would take the mask away on its own.
    window->maskCheckTimer->stop();
    window->showMask();
    QVERIFY(window->windowMask->isVisible());

    ModalDriver driver;
    bool seen = false;
    // Registered beforehand, because the call that opens the box returns only once it is answered.
    // A QVERIFY that fails in here leaves just the lambda, which is why seen and allHandled() are
    // checked after it.
    driver.onNextModal([&](QWidget* box) {
        seen = qobject_cast<MessageYesNoDialog*>(box) != nullptr;
        // Over the window, which stays masked while it asks.
        QVERIFY(window->frameGeometry().contains(box->frameGeometry().center()));
        QVERIFY(window->windowMask->isVisible());
        QVERIFY(ModalDriver::press(box, button));
    });
    window->show_messagebox_for_yesno();
    QVERIFY(driver.allHandled());
    QVERIFY(seen);
    QVERIFY(!window->windowMask->isVisible());
    QVERIFY(!ModalDriver::activeModal());
    // The window is shared, so the timer stopped above has to run again for the case that follows.
    window->maskCheckTimer->start(11);
}

void TestBrevantaGameActions::parentlessDialogsEndWithTheWindow()
{
    window->showPhoneLoginDialog();
    window->show_new_wait_dialog();
    window->closeOptions();
    window->on_BillLackBalance();
    // A QPointer turns null when its object is destroyed. The copies are taken now because the
    // window's own members cannot be read once it is gone.
    const QPointer<LoginPhoneDialog> phone = window->phoneLoginDialog;
    const QPointer<LoginUseDialog> queue = window->queueDialog;
    const QPointer<MessageYesNoVipDialog> options = window->closeOptionsDialog;
    const QPointer<LoginUseDialog> lowBalance = window->lowBalanceDialog;
    for (QWidget* dialog : std::initializer_list<QWidget*>{phone, queue, options, lowBalance}) {
        QVERIFY(dialog);
        // Without a parent, Qt's own clean-up of children does not reach these dialogs, so the
        // window has to delete them itself.
        QVERIFY(!dialog->parent());
    }
    QVERIFY(fixture.marker());
    qob::AsynMgr::instance()->setQueueMachineId(QString());

    // No event loop runs between this and the checks, so the dialogs must be gone by the time the
    // window's destructor returns; a deletion still pending would fail.
    window.reset();
    QVERIFY(!phone);
    QVERIFY(!queue);
    QVERIFY(!options);
    QVERIFY(!lowBalance);
}

// The moc include after this is needed because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_MAIN(TestBrevantaGameActions)
#include "test_brevanta_game_actions.moc"
