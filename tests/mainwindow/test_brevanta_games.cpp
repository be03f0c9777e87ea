// The game library and a game's detail against the stand-in: the start-up
// menus, tiles and paging, favourites, search, the detail page, and the back
// button, account drop-down, ticker and error texts of the main window.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "framework/GameButton.h"
#include "framework/GameLabel.h"
#include "framework/LevelOnemenubt.h"
#include "framework/LevelTwomenubt.h"
#include "framework/WebViewSlot.h"
#include "framework/setwindow.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/WidgetPictureDownload.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"

#include "ClientWatch.h"
#include "RecordingWindow.h"
#include "TestSupport.h"
#include "WebEngineTestMain.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using testsupport::DispatchedReplies;
using testsupport::SentRequests;

namespace {

// Popups are recorded instead of opened.
using GamesWindow = testsupport::RecordingWindow;

// Builds one list record. The product id cycles with the game id: 1, 2 and 3 give 31, 32 and 30.
// The cover field iconImg is empty, so a tile made from the record has no cover to fetch; a case
// about covers overwrites that field.
QJsonObject game(int id)
{
    return QJsonObject{{"id", id},       {"gameName", QStringLiteral("游戏%1").arg(id)},
                       {"iconImg", ""},  {"imageUrl", "https://127.0.0.1:1/i.png"},
                       {"videoUrl", ""}, {"productId", 30 + id % 3}};
}

// Wraps consecutive records in the success envelope. gamesReply(5, 1, 100) holds the games 100 to
// 104. The page count is only what the reply claims and is independent of how many records it
// carries, which lets a case pretend that more pages follow.
QByteArray gamesReply(int count, int pages = 1, int firstId = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(game(firstId + i));
    return QJsonDocument(QJsonObject{{"status", "success"},
                                     {"code", 200},
                                     {"data", QJsonObject{{"list", list}, {"pages", pages}}}})
        .toJson(QJsonDocument::Compact);
}

// The envelope is always a success, so a case varies the data object alone; refusals are written
// out as literal JSON where they are needed.
QByteArray detailReply(const QJsonObject& data)
{
    return QJsonDocument(QJsonObject{{"status", "success"}, {"code", 200}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// Searches the whole subtree below the menu widget, not only its direct children. Cases index the
// result, so they lean on the buttons coming back in menu order.
template <class T>
QList<T*> menuButtons(QWidget* menu)
{
    QList<T*> buttons;
    for (T* button : menu->findChildren<T*>())
        buttons << button;
    return buttons;
}

// The texts of the detail column, pictures as "picture:" with their kind.
QStringList detailLines(Brevanta& window)
{
    QStringList lines;
    // No layout means that no detail is built at the moment, which reads as an empty list and not
    // as a failure.
    if (!window.gameDetailLayout)
        return lines;
    for (int i = 0; i < window.gameDetailLayout->count(); ++i) {
        // An item without a widget, such as a spacer, yields null here; qobject_cast turns null
        // into null, so the item adds no line. The plain QLabel test stands last so that the more
        // special widgets are recognised before it.
        QWidget* widget = window.gameDetailLayout->itemAt(i)->widget();
        if (qobject_cast<GameLabel*>(widget))
            lines << QStringLiteral("picture");
        else if (qobject_cast<WebViewSlot*>(widget))
            lines << QStringLiteral("video");
        else if (auto* label = qobject_cast<QLabel*>(widget))
            lines << label->text();
    }
    return lines;
}

} // namespace

// All cases share one window. init() resets the service, the login state and a few globals, but
// neither the widgets nor g_gameMenuId, so pages, tiles, tabs and that id carry over. The order of
// the slots therefore matters: the start-up case must see the menus as first built, the favourites
// case needs its tab before a search removes the menus, and backFromSearchRebuildsTheMenus() makes
// them again for what follows.
class TestBrevantaGames : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first case, and init() before each case and before each
    // row of a case with data.
    void initTestCase();
    void init();

    void startupBuildsBothMenusAndAsksPageZero();
    void openingTheLibrary();
    void openingTheLibraryLoggedOutAsksToLogIn();
    void firstLevelChoiceReloadsTheSecondLevel();
    void pressingTheCheckedMenuButtonSendsNothing();
    void categoryColumnShowsNoGoldLine();
    void ingotsOnTheLibraryTileAreWhole();

    void tilesEightToARow_data();
    void tilesEightToARow();
    void listChosenWhileTilesAreMadeShowsOnlyItsOwn();
    void loadingShowsUntilEveryCoverEnded();
    void loadingEndsAtThePictureBound();
    void pagingUntilTheLastPage_data();
    void pagingUntilTheLastPage();
    void failedPageStopsPaging();

    void favouritesShowTheCrossAndReloadAfterRemoval();
    void searchWithAMatch();
    void searchWithoutAMatchShowsTheWishPage();
    void searchSourceCodeShowsTheChannel();
    void backFromSearchRebuildsTheMenus();

    void tilePressAsksNodesAndDetailInOrder();
    void detailSections_data();
    void detailSections();
    void detailFavouriteButton_data();
    void detailFavouriteButton();
    void detailVideo_data();
    void detailVideo();
    void failedDetailIsSilent();
    void favouriteAddAndRemove();
    void backFromDetailOnFavouritesReloadsThem();
    void feedbackReply();

    void backToHomeByLoginType_data();
    void backToHomeByLoginType();
    void accountDropDownStaysInPlace();
    void tickerCycles();
    void errorTextsGoAtTheFourthTick();

private:
    // Hands the bytes straight to the window's receiving slot. No request is sent and no event
    // loop runs in between, so a case can check the effect on its next line.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // Every reply of a case is in before the next starts: a late game detail
    // would turn the next case's page.
    void settle() { QVERIFY(fixture.marker()); }
    // Takes the path without its common prefix and returns what the service recorded for it since
    // the last clearRequests(). Counts and indexes in the cases are relative to that point.
    QList<standin::Request> sent(const QByteArray& path)
    {
        return fixture.service().requestsFor("/orvessa/" + path);
    }
    // Counts the tiles that really hang below the grid widget and not the records in shownGames,
    // so a tile left over from an older list shows up as a wrong number.
    int tileCount() { return window->ui.widget_23->findChildren<GameButton*>().size(); }
    void openLibraryWith(const QByteArray& games);

    // Declared before the window because members are destroyed in reverse order: the window goes
    // first, while the service it talks to still exists.
    testsupport::ServiceFixture fixture;
    // Empty until initTestCase() fills it, since the font substitutions and the service have to be
    // in place before a window is made.
    std::unique_ptr<GamesWindow> window;
};

void TestBrevantaGames::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<GamesWindow>();
    // The watcher exists before the waits below run the event loop, so the replies of the start-up
    // cannot be dispatched unseen.
    const DispatchedReplies dispatched(window.get());
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The start-up road ends with the first games page.
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
    // The cases drive paging themselves; the window's own 1 s tick would ask a
    // second page while the first is still on its way on a slow machine.
    window->gameListPageTimer->stop();
}

// Runs before each data row too, so a row cannot inherit scripted replies or recorded requests
// from the row before it. A case that depends on the chosen second-level directory sets
// g_gameMenuId itself.
void TestBrevantaGames::init()
{
    fixture.service().clearScripts();
    fixture.service().clearRequests();
    auto* state = qob::AsynMgr::instance();
    // Opening the library while logged out leads to the login instead, so being logged in is the
    // starting point and the logged-out case undoes it.
    state->setLoggedIn(true);
    state->setSessionToken(QStringLiteral("tok-games-1"));
    // These three flags decide what the back button does. Left set by an earlier case, they would
    // send on_returnmaininterface() down another road.
    state->setGamePageOpen(false);
    state->setGameMode(false);
    state->setReturnToGamePage(false);
    // The start-up's first-level directory, whatever tab an earlier case pressed.
    g_firstDirectoryId = QStringLiteral("1");
    // The token is held both in the shared state and in the window's own user record. Both get the
    // same value, so the header checks do not depend on which one a request reads.
    window->userInfo[QStringLiteral("token")] = QStringLiteral("tok-games-1");
    // The recorded popups are emptied as well, which lets a case compare the whole message list
    // and the login counter with exact values.
    window->messages.clear();
    window->phoneLoginShown = 0;
}

// Looks at what the start-up left behind and triggers nothing itself, so it has to run before any
// case that presses a tab or opens the library.
void TestBrevantaGames::startupBuildsBothMenusAndAsksPageZero()
{
    Ui_BrevantaClass& ui = window->ui;
    const QList<LevelOnemenubt*> first = menuButtons<LevelOnemenubt>(ui.widget_6);
    QCOMPARE(first.size(), 3);
    QCOMPARE(first.at(0)->id(), QStringLiteral("3"));
    QVERIFY(first.at(0)->isChecked());
    QVERIFY(!first.at(1)->isChecked());
    QCOMPARE(window->directoryMenuLayout->indexOf(ui.radioButton_2), 4); // after the spacing and three tabs
    QCOMPARE(g_firstDirectoryId, QStringLiteral("1"));

    const QList<LevelTwomenubt*> second = menuButtons<LevelTwomenubt>(ui.widget_7);
    QCOMPARE(second.size(), 3);
    QCOMPARE(second.at(0)->id(), QStringLiteral("12"));
    QVERIFY(second.at(0)->isChecked());
    // The tab with id 0 is the favourites tab: with that id selected, the list is asked for from
    // game_collect instead of games.
    QCOMPARE(second.at(2)->id(), QStringLiteral("0"));
    QCOMPARE(g_gameMenuId, QStringLiteral("12"));
    QCOMPARE(window->gameMenuLayout->spacing(), 15);
    // The stand-in's page lists its games; the start-up request asked for page 0.
    QVERIFY(tileCount() > 0);
    // Only the start-up asks for page 0. Opening the library or choosing a tab starts at page 1,
    // and paging counts on from there.
    QCOMPARE(window->gameCurrentPage, 0);
}

// Opens the library with a given first page and returns when its tiles are complete. The games
// path is the only one scripted, so g_gameMenuId must name an ordinary directory; with "0" the
// window would ask for the favourites instead.
void TestBrevantaGames::openLibraryWith(const QByteArray& games)
{
    fixture.service().script("/orvessa/game_library/games", standin::Reply::raw(games, "application/json"));
    // Created before the jump, so the reply to the jump is counted and not missed.
    DispatchedReplies dispatched(window.get());
    window->on_jumpgamelibrary();
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
    // The reply being dispatched is not the end: tiles are made in portions over later loop turns,
    // and a tile count taken before the queue is empty could be too low.
    QTRY_VERIFY_WITH_TIMEOUT(window->pendingGameTiles.isEmpty(), 30000);
}

void TestBrevantaGames::openingTheLibrary()
{
    // Set by hand because the query checked below carries this id, and an earlier case may have
    // left another one.
    g_gameMenuId = QStringLiteral("12");
    // Three records with a claimed page count of 2 keep the two numbers apart: the tile count must
    // follow the list and gamePageCount the pages field.
    openLibraryWith(gamesReply(3, 2));
    Ui_BrevantaClass& ui = window->ui;
    QCOMPARE(ui.stackedWidget_3->currentIndex(), 1);
    QCOMPARE(ui.stackedWidget_4->currentIndex(), 2);
    QCOMPARE(ui.stackedWidget_6->currentIndex(), 3);
    const QList<standin::Request> pages = sent("game_library/games");
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.at(0).rawQuery,
             QByteArray("firstDirectoryId=1&secondDirectoryId=12&page=1&pageSize=32&shelfArea="));
    // The directory list goes out without the token even though the user is logged in; the
    // favourites list does carry it.
    QVERIFY(!pages.at(0).hasHeader("token"));
    QCOMPARE(tileCount(), 3);
    QCOMPARE(window->gamePageCount, 2);
    QCOMPARE(qob::AsynMgr::instance()->gameId(), 1);
}

void TestBrevantaGames::openingTheLibraryLoggedOutAsksToLogIn()
{
    qob::AsynMgr::instance()->setLoggedIn(false);
    // Starts from page 0 so that the last check proves the jump did not turn the page.
    window->ui.stackedWidget_3->setCurrentIndex(0);
    window->on_jumpgamelibrary();
    // Asserts an absence, so it is asked of the service and not of the window: the login prompt
    // must replace the request and not merely accompany it.
    QVERIFY(fixture.nothingSentTo("/orvessa/game_library/games"));
    QCOMPARE(window->phoneLoginShown, 1);
    QCOMPARE(window->ui.stackedWidget_3->currentIndex(), 0);
}

// Follows one press through its chain: the tab's id becomes the parent of the second-level
// request, whose reply rebuilds those tabs and leads on to the first games page.
void TestBrevantaGames::firstLevelChoiceReloadsTheSecondLevel()
{
    Ui_BrevantaClass& ui = window->ui;
    // Text is put in beforehand so that the empty field checked later is the work of the tab
    // press.
    ui.lineEdit->setText(QStringLiteral("abc"));
    const QList<LevelOnemenubt*> first = menuButtons<LevelOnemenubt>(ui.widget_6);
    DispatchedReplies dispatched(window.get());
    g_firstDirectoryId = QStringLiteral("1");
    QTest::mouseClick(first.at(1), Qt::LeftButton);
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
    QCOMPARE(sent("game_library/second_directory").size(), 1);
    // The pressed tab's directory is opened, not the first one again.
    QCOMPARE(sent("game_library/second_directory").at(0).rawQuery, "parentId=" + first.at(1)->id().toUtf8());
    QCOMPARE(g_firstDirectoryId, first.at(1)->id());
    // At this point the shared gameId holds the number of the pressed directory and not that of a
    // game.
    QCOMPARE(qob::AsynMgr::instance()->gameId(), first.at(1)->id().toInt());
    const QList<standin::Request> pages = sent("game_library/games");
    // Only the last games request is examined, as the directory chosen by the press must be the
    // one finally asked for.
    QVERIFY(!pages.isEmpty());
    QVERIFY2(pages.last().rawQuery.startsWith("firstDirectoryId=" + first.at(1)->id().toUtf8() + "&"),
             pages.last().rawQuery.constData());
    QVERIFY(ui.lineEdit->text().isEmpty());
    // The old second-level tabs went; the reply built three again.
    QCOMPARE(menuButtons<LevelTwomenubt>(ui.widget_7).size(), 3);
    QCOMPARE(window->gameCurrentPage, 1);
    // Goes back to the first tab, because the checked tab outlives the case. The pointer is still
    // good: the press rebuilt the second level only.
    QTest::mouseClick(first.at(0), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(sent("game_library/second_directory").size() == 2, 30000);
    QCOMPARE(sent("game_library/second_directory").at(1).rawQuery, "parentId=" + first.at(0)->id().toUtf8());
    // The second press has its own games page under way; it must land here and not in the next
    // case.
    settle();
}

// Pressing a tab that is already checked must not reload its list. The case relies on the rebuilt
// second level having a checked tab.
void TestBrevantaGames::pressingTheCheckedMenuButtonSendsNothing()
{
    const QList<LevelTwomenubt*> second = menuButtons<LevelTwomenubt>(window->ui.widget_7);
    LevelTwomenubt* checked = nullptr;
    for (LevelTwomenubt* button : second)
        if (button->isChecked())
            checked = button;
    QVERIFY(checked);
    QTest::mouseClick(checked, Qt::LeftButton);
    // Both list paths are watched, since the checked tab may be a directory or the favourites.
    QVERIFY(fixture.nothingSentToAny({"/orvessa/game_library/games", "/orvessa/game_library/game_collect"}));
}

// The category column is 1 pixel wide: of the chosen tab only its left edge
// shows, and that edge must not run down the library as a gold line.
void TestBrevantaGames::categoryColumnShowsNoGoldLine()
{
    openLibraryWith(gamesReply(3));
    Ui_BrevantaClass& ui = window->ui;
    // Without a chosen tab there could be no gold edge and the pixel count would prove nothing, so
    // a checked tab is required first.
    bool chosen = false;
    for (LevelOnemenubt* tab : menuButtons<LevelOnemenubt>(ui.widget_6))
        chosen = chosen || tab->isChecked();
    QVERIFY(chosen);
    // With a width of 1, the pixels at x = 0 are the entire column and the loop below misses
    // nothing.
    QCOMPARE(ui.widget_6->width(), 1);
    const QImage column = ui.widget_6->grab().toImage();
    // Guards against an empty or collapsed picture, which would also contain no gold.
    QVERIFY(column.height() > 100);
    int gold = 0;
    for (int y = 0; y < column.height(); ++y) {
        const QColor c = column.pixelColor(0, y);
        // Gold means strong red, fair green and little blue. (200, 160, 60) counts, as 200 exceeds
        // 60 + 80; a light grey of (200, 200, 200) fails on blue. The last condition drops dull
        // tones such as (160, 110, 90), where 160 is not above 170.
        if (c.red() > 150 && c.green() > 100 && c.blue() < 100 && c.red() > c.blue() + 80)
            ++gold;
    }
    QCOMPARE(gold, 0);
}

// The ingots in the library tile's top right corner are drawn whole: none
// of them reaches past the tile's edge or onto its rim.
void TestBrevantaGames::ingotsOnTheLibraryTileAreWhole()
{
    QLabel* ingots = window->coinIcon;
    QVERIFY(ingots);
    QWidget* tile = window->ui.game_library_bt;
    // The label's geometry is compared with the tile's rectangle further down, which is only right
    // while the tile is its direct parent.
    QCOMPARE(ingots->parentWidget(), tile);
    // The label's border-image stretches the picture over it.
    const QImage picture = QImage(QStringLiteral(":/ui/pic_ingots_3.png"))
                               .scaled(ingots->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY(!picture.isNull());
    // Takes 2 pixels off each side for the rim. A tile of 100 by 50 would leave x from 2 to 97 and
    // y from 2 to 47.
    const QRect insideRim = tile->rect().adjusted(2, 2, -2, -2);
    int drawn = 0;
    QStringList cut;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Pixels with an alpha of 24 or less out of 255 are taken as not drawn, so the faint
            // fringe left by smooth scaling cannot fail the case.
            if (qAlpha(picture.pixel(x, y)) <= 24)
                continue;
            ++drawn;
            // Moves a picture pixel into tile coordinates: with the label at (80, 5), pixel (3, 4)
            // lies at (83, 9) on the tile.
            const QPoint onTile = ingots->geometry().topLeft() + QPoint(x, y);
            // Five positions are enough for a readable failure text. The cap does not hide
            // anything, since one entry already fails the check.
            if (!insideRim.contains(onTile) && cut.size() < 5)
                cut << QStringLiteral("%1,%2").arg(onTile.x()).arg(onTile.y());
        }
    // Makes sure a real picture was examined; a nearly transparent one would pass the check below
    // without drawing anything.
    QVERIFY(drawn > 300);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(' ')));
}

// Rows are the count divided by 8, rounded up. The heights fit 160 plus 60 for each started group
// of four: 5 tiles make two groups and 280, 9 make three and 340, 64 make sixteen and 1120. The
// counts sit on both sides of the steps at 4 and 8.
void TestBrevantaGames::tilesEightToARow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::newRow("none") << 0 << 0 << 160;
    QTest::newRow("one") << 1 << 1 << 220;
    QTest::newRow("four") << 4 << 1 << 220;
    QTest::newRow("five") << 5 << 1 << 280;
    QTest::newRow("eight") << 8 << 1 << 280;
    QTest::newRow("nine starts row 1") << 9 << 2 << 340;
    QTest::newRow("sixty-four") << 64 << 8 << 1120;
}

void TestBrevantaGames::tilesEightToARow()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    QFETCH(int, height);
    g_gameMenuId = QStringLiteral("12");
    openLibraryWith(gamesReply(count));
    // An empty list builds no tile, so the height is set afresh here.
    window->updateGameListHeight();
    QCOMPARE(tileCount(), count);
    QCOMPARE(window->shownGames.size(), count);
    QCOMPARE(window->gameButtons.size(), rows);
    QCOMPARE(window->ui.widget_23->minimumHeight(), height);
    // One index below and one past the last row must give null and not a neighbouring row. With no
    // games at all, row 0 is already out of range.
    QVERIFY(!window->gameButtonAt(-1));
    QVERIFY(!window->gameButtonAt(rows));
    for (int row = 0; row < rows; ++row) {
        // Every row but the last is full. For 9 games, row 0 holds min(8, 9) = 8 and row 1 holds
        // min(8, 1) = 1.
        QCOMPARE(window->gameButtonAt(row)->count(), qMin(8, count - row * 8));
        // The grid has one cell per row, in column 0, and that cell holds the row's own layout;
        // the tiles are not grid items themselves.
        QCOMPARE(window->gameGridLayout->itemAtPosition(row, 0)->layout(), window->gameButtonAt(row));
    }
    if (count > 0) {
        // Records and tiles correspond in order.
        auto* last =
            qobject_cast<GameButton*>(window->gameButtonAt(rows - 1)->itemAt((count - 1) % 8)->widget());
        QVERIFY(last);
        // The ids start at 1, so the last tile's id equals the count. For 9 games it is item (9 -
        // 1) % 8 = 0 of row 1.
        QCOMPARE(last->gameId(), QString::number(count));
        QCOMPARE(last->text(), QStringLiteral("游戏%1").arg(count));
        QCOMPARE(last->statusText(), QStringLiteral("1"));
        QCOMPARE(last->tag(), QStringLiteral("1"));
        QCOMPARE(window->shownGames.last().gameId, QString::number(count));
        QCOMPARE(window->shownGames.last().marker, QStringLiteral("2"));
    }
}

// A long page's tiles are made over several loop turns; a list chosen
// meanwhile must not receive the rest of the old one.
void TestBrevantaGames::listChosenWhileTilesAreMadeShowsOnlyItsOwn()
{
    g_gameMenuId = QStringLiteral("12");
    openLibraryWith(gamesReply(1));
    // Fed in directly, so no loop turn passes before the next line and the 64 tiles are caught
    // half made.
    window->handleGamesPageReply(gamesReply(64));
    // Proves that the case really is in the middle of the work. Were all tiles made at once, the
    // rest would test nothing.
    QVERIFY(tileCount() > 0 && tileCount() < 64);

    // The new list uses the ids 100 to 104, which do not overlap the old 1 to 64, so a tile from
    // the wrong list can be told by its id.
    fixture.service().script("/orvessa/game_library/games",
                             standin::Reply::raw(gamesReply(5, 1, 100), "application/json"));
    DispatchedReplies dispatched(window.get());
    window->on_game_menu(true);
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
    QTRY_VERIFY_WITH_TIMEOUT(window->pendingGameTiles.isEmpty(), 30000);
    // Gives a leftover portion of the old list further loop turns in which to appear before the
    // tiles are read.
    settle();
    QStringList ids;
    // The bounds in the condition turn a missing row or a short one into a shorter id list, so the
    // comparison fails with a readable difference instead of the test crashing.
    for (int i = 0; i < 5 && window->gameButtonAt(0) && i < window->gameButtonAt(0)->count(); ++i)
        ids << qobject_cast<GameButton*>(window->gameButtonAt(0)->itemAt(i)->widget())->gameId();
    QCOMPARE(ids, (QStringList{"100", "101", "102", "103", "104"}));
    QCOMPARE(tileCount(), 5);
    QCOMPARE(window->shownGames.size(), 5);
}

// The covers of the demo's own games: three without an address, one whose
// bytes are no picture, one fine. Each that ends, well or not, counts.
void TestBrevantaGames::loadingShowsUntilEveryCoverEnded()
{
    standin::StandIn& service = fixture.service();
    const QString origin = service.origin();
    // Both covers are held before the list is opened, so neither can end early and the case
    // decides when each one does.
    service.hold("/covers/broken", standin::Reply::picture("garbage"));
    service.hold("/covers/fine", standin::Reply::picture("png"));
    const QStringList covers = {"", "", "", origin + "/covers/broken", origin + "/covers/fine"};
    QJsonArray list;
    // The ids run from 101 to 105, in the order of the covers list.
    for (int i = 0; i < covers.size(); ++i) {
        QJsonObject record = game(101 + i);
        record["iconImg"] = covers.at(i);
        list.append(record);
    }
    g_gameMenuId = QStringLiteral("12");
    openLibraryWith(QJsonDocument(QJsonObject{{"status", "success"},
                                              {"code", 200},
                                              {"data", QJsonObject{{"list", list}, {"pages", 1}}}})
                        .toJson(QJsonDocument::Compact));
    Ui_BrevantaClass& ui = window->ui;
    QCOMPARE(tileCount(), 5);
    QTRY_VERIFY_WITH_TIMEOUT(service.heldFor("/covers/broken") == 1 && service.heldFor("/covers/fine") == 1,
                             30000);
    // The three empty addresses count as ended at once. Without that, a list with uncovered games
    // would stay behind the loading page for good.
    QTRY_COMPARE(window->finishedGameButtons, 3);
    // Called by hand so that the page is checked at a known count and not at whatever moment a
    // timer fires.
    window->chek_hide_zheZhao_gameTable();
    // Page 1 of stackedWidget_8 covers the grid, and stackedWidget_16 picks what is shown there: 0
    // while loading, 1 for the wish page of a search without a match.
    QCOMPARE(ui.stackedWidget_8->currentIndex(), 1);
    QCOMPARE(ui.stackedWidget_16->currentIndex(), 0);

    // The broken cover raises the count to 4 of 5. It must count as ended, yet the loading page
    // has to stay for the one still held.
    QVERIFY(service.release("/covers/broken"));
    QTRY_COMPARE_WITH_TIMEOUT(window->finishedGameButtons, 4, 30000);
    window->chek_hide_zheZhao_gameTable();
    QCOMPARE(ui.stackedWidget_8->currentIndex(), 1);

    QVERIFY(service.release("/covers/fine"));
    QTRY_COMPARE_WITH_TIMEOUT(window->finishedGameButtons, 5, 30000);
    window->chek_hide_zheZhao_gameTable();
    QCOMPARE(ui.stackedWidget_8->currentIndex(), 0);

    // Every game can be opened from the grid, covered or not.
    const QList<GameButton*> tiles = ui.widget_23->findChildren<GameButton*>();
    int covered = 0;
    for (GameButton* tile : tiles) {
        // A style sheet on the tile's label is taken as the sign of a cover. Only the fine picture
        // may set one, hence the total of 1 below.
        covered += tile->findChild<QLabel*>()->styleSheet().isEmpty() ? 0 : 1;
        // The previous round's press turned to the detail page, so the library page is brought
        // back before the next tile is clicked.
        ui.stackedWidget_4->setCurrentIndex(2);
        QTRY_VERIFY(tile->isVisible());
        // The number of earlier detail requests is the baseline; waiting for one more ties the
        // last request to this tile.
        const int asked = sent("game_library/game_detail").size();
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(75, 75));
        QCOMPARE(g_selectedGameId, tile->gameId());
        QTRY_COMPARE_WITH_TIMEOUT(sent("game_library/game_detail").size(), asked + 1, 30000);
        QCOMPARE(sent("game_library/game_detail").last().rawQuery, "gameId=" + tile->gameId().toUtf8());
    }
    QCOMPARE(covered, 1);
    settle();
}

// A cover server that keeps the link open and sends nothing holds the list
// back no longer than the picture bound.
void TestBrevantaGames::loadingEndsAtThePictureBound()
{
    qob::PictureLimits limits;
    // The idle limit is set far above the 500 ms wait limit, so only the latter can end the silent
    // cover within the 15 seconds allowed below.
    limits.idleTimeoutMs = 60000;
    limits.waitLimitMs = 500;
    // The limits belong to the class and not to one download, so they hold for all pictures until
    // the defaults are put back at the end of the case.
    qob::WidgetPictureDownload::setLimits(limits);
    standin::StandIn& service = fixture.service();
    service.hold("/covers/silent", standin::Reply::picture("png"));
    QJsonObject record = game(201);
    record["iconImg"] = service.origin() + "/covers/silent";
    g_gameMenuId = QStringLiteral("12");
    openLibraryWith(
        QJsonDocument(QJsonObject{{"status", "success"},
                                  {"code", 200},
                                  {"data", QJsonObject{{"list", QJsonArray{record}}, {"pages", 1}}}})
            .toJson(QJsonDocument::Compact));
    QTRY_VERIFY_WITH_TIMEOUT(service.heldFor("/covers/silent") == 1, 30000);
    // QTRY_VERIFY evaluates its expression again on each poll. The comma operator uses that to run
    // the window's check first and then read the page it produced.
    QTRY_VERIFY_WITH_TIMEOUT(
        (window->chek_hide_zheZhao_gameTable(), window->ui.stackedWidget_8->currentIndex() == 0), 15000);
    // The cover counts as ended although the service never sent a byte of it.
    QCOMPARE(window->finishedGameButtons, 1);
    qob::WidgetPictureDownload::setLimits(qob::PictureLimits());
    // Lets go of the held request so that it does not stay open into later cases.
    service.release("/covers/silent");
}

// The two kinds of list differ in path, page size and query: a directory asks for 32 games per
// page, the favourites for 64. The %1 in the query is replaced by the page number when the
// requests are compared.
void TestBrevantaGames::pagingUntilTheLastPage_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("directory")
        << QStringLiteral("12") << QByteArray("game_library/games")
        << QByteArray("firstDirectoryId=1&secondDirectoryId=12&page=%1&pageSize=32&shelfArea=");
    QTest::newRow("favourites") << QStringLiteral("0") << QByteArray("game_library/game_collect")
                                << QByteArray("page=%1&pageSize=64");
}

void TestBrevantaGames::pagingUntilTheLastPage()
{
    QFETCH(QString, menu);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    g_gameMenuId = menu;
    // One script answers every page, each time with 64 games and a claimed total of 3 pages.
    fixture.service().script("/orvessa/" + path, standin::Reply::raw(gamesReply(64, 3), "application/json"));
    DispatchedReplies dispatched(window.get());
    window->on_jumpgamelibrary();
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
    window->showGameGrid();
    QScrollBar* bar = window->ui.scrollArea->verticalScrollBar();
    // The range appears only after the layout has run in the event loop, so it is waited for. At a
    // maximum of 0, the middle and the end would be the same place.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    // Called by hand because initTestCase() stopped the paging timer.
    window->m_ScrollBar_Mix();
    settle();
    QCOMPARE(sent(path).size(), 1); // not at the end: no page

    // Rounds 2 and 3 each fetch a page. Round 4 scrolls to the end once more with page 3 of 3
    // already loaded and must send nothing, so it is not waited for; settle() gives a wrong
    // request time to arrive.
    for (int page = 2; page <= 4; ++page) {
        dispatched.clear();
        // The new tiles lengthen the grid, so the end has to be looked up afresh in each round.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        window->m_ScrollBar_Mix();
        if (page <= 3)
            QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
        settle();
    }
    const QList<standin::Request> pages = sent(path);
    // One request from opening the library and two from scrolling, with the pages 1, 2 and 3 in
    // that order.
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pages.at(i).rawQuery, QString::fromLatin1(query).arg(i + 1).toLatin1());
    if (menu == QLatin1String("0"))
        QCOMPARE(pages.at(2).header("token"), QByteArray("tok-games-1"));
    // Each page appends after the tiles already there.
    QCOMPARE(tileCount(), 192);
}

// Page 1 of 5 would normally be followed by page 2. The failure sets the page count to 0, so the
// current page is no longer below it, and the server's own message is shown.
void TestBrevantaGames::failedPageStopsPaging()
{
    window->gameCurrentPage = 1;
    window->gamePageCount = 5;
    reply(qob::MsgGameLibraryGamesPage, R"({"status":"fail","code":1,"message":"页面错误","data":{}})");
    QCOMPARE(window->gamePageCount, 0);
    QCOMPARE(window->messages, QStringList{QStringLiteral("页面错误")});
}

void TestBrevantaGames::favouritesShowTheCrossAndReloadAfterRemoval()
{
    Ui_BrevantaClass& ui = window->ui;
    LevelTwomenubt* favourites = nullptr;
    for (LevelTwomenubt* button : menuButtons<LevelTwomenubt>(ui.widget_7))
        if (button->id() == QLatin1String("0"))
            favourites = button;
    QVERIFY(favourites);
    // The script names a path and no verb, so the DELETE further down gets this body as well; its
    // success status is what sets off the reload.
    fixture.service().script("/orvessa/game_library/game_collect",
                             standin::Reply::raw(gamesReply(2), "application/json"));
    g_gameMenuId = QStringLiteral("12");
    // Starting from a list of one game makes the later count of 2 proof that the favourites
    // replaced it.
    openLibraryWith(gamesReply(1));
    window->showGameGrid();
    DispatchedReplies dispatched(window.get());
    QTest::mouseClick(favourites, Qt::LeftButton);
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
    QCOMPARE(g_gameMenuId, QStringLiteral("0"));
    QCOMPARE(sent("game_library/game_collect").last().rawQuery, QByteArray("page=1&pageSize=64"));
    QCOMPARE(tileCount(), 2);

    GameButton* tile = ui.widget_23->findChildren<GameButton*>().at(0);
    QPushButton* cross = tile->findChild<QPushButton*>();
    QVERIFY(cross);
    // The cross stays hidden until the pointer enters the tile.
    QVERIFY(cross->isHidden());
    // The enter event is made and sent directly, so the result does not depend on where the real
    // pointer stands.
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(tile->mapToGlobal(QPoint(20, 20))));
    QApplication::sendEvent(tile, &enter);
    QVERIFY(!cross->isHidden());

    // The cross removes the game; the success reloads the favourites from page 1.
    fixture.service().clearRequests();
    dispatched.clear();
    QTest::mouseClick(cross, Qt::LeftButton);
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
    const QList<standin::Request> requests = sent("game_library/game_collect");
    // The order counts: the reload may go out only after the removal, or the list could still
    // contain the removed game.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).verb, QByteArray("DELETE"));
    QCOMPARE(requests.at(0).rawQuery, QByteArray("gameId=1"));
    QCOMPARE(requests.at(1).verb, QByteArray("GET"));
    QCOMPARE(requests.at(1).rawQuery, QByteArray("page=1&pageSize=64"));
    QCOMPARE(ui.stackedWidget_18->currentIndex(), 0);
    // Still two tiles, because the scripted list is the same before and after; the case checks the
    // requests and not a shrinking list.
    QCOMPARE(tileCount(), 2);
}

void TestBrevantaGames::searchWithAMatch()
{
    Ui_BrevantaClass& ui = window->ui;
    g_gameMenuId = QStringLiteral("12");
    // Five tiles stand there before the search, so the single one afterwards shows that the result
    // replaced the list and was not appended.
    openLibraryWith(gamesReply(5));
    fixture.service().script("/orvessa/game_library/games",
                             standin::Reply::raw(gamesReply(1, 1, 40), "application/json"));
    fixture.service().clearRequests();
    // The leading space is deliberate input: the text must reach the service untrimmed.
    ui.lineEdit->setText(QStringLiteral(" 原神"));
    DispatchedReplies dispatched(window.get());
    QTest::mouseClick(ui.radioButton_5, Qt::LeftButton);
    // A search uses the same path as a directory page, but its reply arrives under its own
    // category, so waiting for the page category would not notice it.
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGames));
    QCOMPARE(sent("game_library/games").at(0).queryValue("gameName"), QStringLiteral(" 原神"));
    QCOMPARE(sent("game_library/games").at(0).queryKeys(),
             QStringList({"gameName", "firstDirectoryId", "secondDirectoryId", "shelfArea"}));
    QVERIFY(menuButtons<LevelOnemenubt>(ui.widget_6).isEmpty());
    QVERIFY(menuButtons<LevelTwomenubt>(ui.widget_7).isEmpty());
    QCOMPARE(ui.radioButton_2->parentWidget(), ui.widget_6); // taken out of the menu, kept
    QCOMPARE(tileCount(), 1);
    QCOMPARE(window->shownGames.at(0).gameId, QStringLiteral("40"));
    // Records that the list now comes from a search. The back button reads the difference: after a
    // search it rebuilds the menus and stays in the library.
    QVERIFY(!window->gameListFromMenu);
}

void TestBrevantaGames::searchWithoutAMatchShowsTheWishPage()
{
    Ui_BrevantaClass& ui = window->ui;
    fixture.service().script("/orvessa/game_library/games",
                             standin::Reply::raw(gamesReply(0), "application/json"));
    ui.stackedWidget_4->setCurrentIndex(2);
    ui.lineEdit->setText(QStringLiteral("没有这个游戏"));
    DispatchedReplies dispatched(window.get());
    window->on_game_select();
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGames));
    QCOMPARE(ui.stackedWidget_8->currentIndex(), 1);
    // Page 1 here is the wish page; the loading page would be 0. Both sit behind the same page of
    // stackedWidget_8, so the two indexes have to be read together.
    QCOMPARE(ui.stackedWidget_16->currentIndex(), 1);
    // With the timer stopped, none of its ticks can turn the wish page away again.
    QVERIFY(!window->gameTableCheckTimer->isActive());
    QCOMPARE(ui.stackedWidget_16->currentWidget(), ui.page_46);
    QVERIFY(ui.Fandedbt->isVisibleTo(window.get()));
    QCOMPARE(tileCount(), 0);
    // The window is shared, so the timer is set going again for the cases that follow.
    window->gameTableCheckTimer->start(11);
}

// One particular search text puts up a message of its own. The message comes before any reply, and
// the text is still sent as an ordinary search.
void TestBrevantaGames::searchSourceCodeShowsTheChannel()
{
    window->ui.lineEdit->setText(QStringLiteral("47316925"));
    DispatchedReplies dispatched(window.get());
    window->on_game_select();
    QCOMPARE(window->messages, QStringList{QStringLiteral("ZE6vize")});
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGames));
    QCOMPARE(sent("game_library/games").at(0).queryValue("gameName"), QStringLiteral("47316925"));
}

void TestBrevantaGames::backFromSearchRebuildsTheMenus()
{
    Ui_BrevantaClass& ui = window->ui;
    // A search comes first because only a list that did not come from the menu makes the back
    // button rebuild the menus.
    ui.lineEdit->setText(QStringLiteral("原"));
    window->on_game_select();
    QVERIFY(!window->gameListFromMenu);
    // Filled again so that the empty field checked below is the work of the return and not of the
    // search.
    ui.lineEdit->setText(QStringLiteral("原"));
    fixture.service().clearRequests();
    DispatchedReplies dispatched(window.get());
    window->on_returnmaininterface();
    // The tiles go at once, before any reply to the rebuild can have arrived.
    QCOMPARE(tileCount(), 0);
    QVERIFY(ui.lineEdit->text().isEmpty());
    QVERIFY(window->gameTableCheckTimer->isActive());
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGamesPage));
    QCOMPARE(sent("game_library/first_directory").size(), 1);
    // Rebuilt without the start-up's check: the first level keeps no checked tab,
    // and the selected second-level tab stays unchecked once.
    const QList<LevelOnemenubt*> first = menuButtons<LevelOnemenubt>(ui.widget_6);
    QCOMPARE(first.size(), 3);
    for (LevelOnemenubt* button : first)
        QVERIFY(!button->isChecked());
    const QList<LevelTwomenubt*> second = menuButtons<LevelTwomenubt>(ui.widget_7);
    QCOMPARE(second.size(), 3);
    for (LevelTwomenubt* button : second)
        QVERIFY(!button->isChecked());
    QVERIFY(window->gameListFromMenu);
    QCOMPARE(ui.stackedWidget_3->currentIndex(), 1); // nothing else happened
}

void TestBrevantaGames::tilePressAsksNodesAndDetailInOrder()
{
    g_selectedGameId = QStringLiteral("7");
    // Starts at 7 so that the 6 checked below must have been set by the press.
    window->moduleCode = QStringLiteral("7");
    DispatchedReplies dispatched(window.get());
    SentRequests sentNow;
    window->on_game_bt();
    // This and the two flags are set within the call itself, before any reply, so they are checked
    // without waiting.
    QCOMPARE(window->moduleCode, QStringLiteral("6"));
    QVERIFY(qob::AsynMgr::instance()->isGameMode());
    QVERIFY(qob::AsynMgr::instance()->isGamePageOpen());
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGameDetail));
    settle();
    // Only the first three are compared, since the detail reply sets off further requests of its
    // own, such as the product's deployment detail.
    QCOMPARE(sentNow.categories().mid(0, 3),
             QList<int>({qob::MsgGameLibraryGameNodeIdInfoNames, qob::MsgGameLibraryGameNodeIdInfo,
                         qob::MsgGameLibraryGameDetail}));
    for (const standin::Request& request :
         sent("game_library/game_node_id_info") + sent("game_library/game_detail")) {
        QCOMPARE(request.rawQuery, QByteArray("gameId=7"));
        QCOMPARE(request.header("token"), QByteArray("tok-games-1"));
    }
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 4);
    QCOMPARE(window->ui.stackedWidget_6->currentIndex(), 6);
    // The product id in this query comes from the detail reply, so the request can only follow it
    // and has to be waited for.
    QTRY_COMPARE_WITH_TIMEOUT(sent("product/product_deploy_detail").size(), 1, 30000);
    QCOMPARE(sent("product/product_deploy_detail").at(0).rawQuery, QByteArray("productId=32"));

    // An empty game id still asks for the detail, not the nodes.
    fixture.service().clearRequests();
    // With no game selected the two node requests are left out, while the detail is still asked
    // for exactly once.
    g_selectedGameId.clear();
    dispatched.clear();
    sentNow.clear();
    window->on_game_bt();
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGameDetail));
    const QList<int> categories = sentNow.categories();
    QCOMPARE(categories.count(qob::MsgGameLibraryGameDetail), 1);
    QVERIFY(!categories.contains(qob::MsgGameLibraryGameNodeIdInfo)
            && !categories.contains(qob::MsgGameLibraryGameNodeIdInfoNames));
}

void TestBrevantaGames::detailSections_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QStringList>("lines");
    const QString rule(82, QLatin1Char('-'));
    // Shows the full order: name, rule, info, then each titled section with blank lines around its
    // text. The tips come last without a title, and the pictures follow one another with no blank
    // line between them.
    QTest::newRow("every section") << QJsonObject{
        {"gameName", "原神"},
        {"gameInfo", "开放世界"},
        {"gameIntroduction", "提瓦特"},
        {"imageUrlList", QJsonArray{"https://127.0.0.1:1/a.png", "https://127.0.0.1:1/b.gif"}},
        {"gameDeploy", "8G"},
        {"gameTips", "注意"}} << QStringList{"原神",    rule,           "", "开放世界",
                                             "",        "【游戏介绍】", "", "提瓦特",
                                             "",        "【游戏截图】", "", "picture",
                                             "picture", "【游戏配置】", "", "8G",
                                             "",        "注意",         ""};
    // A missing field and an empty picture list are treated alike: neither a title nor its blank
    // lines remain.
    QTest::newRow("empty sections left out")
        << QJsonObject{{"gameName", "原神"}, {"gameInfo", "开放世界"}, {"imageUrlList", QJsonArray{}}}
        << QStringList{"原神", rule, "", "开放世界", ""};
    // The suffix is judged without the query, so the trailing ?a=1 does not stop the address from
    // becoming a picture.
    QTest::newRow("an address of a picture is a picture")
        << QJsonObject{{"gameName", "原神"}, {"gameInfo", "https://127.0.0.1:1/x.PNG.png?a=1"}}
        << QStringList{"原神", rule, "", "picture", ""};
    // A suffix alone is not enough: text that merely mentions a picture file, and a picture entry
    // that is a local path, both stay text. The entry still gets the title of the pictures
    // section.
    QTest::newRow("a suffix in plain text stays text")
        << QJsonObject{{"gameName", "原神"},
                       {"gameInfo", "见 logo.png 与 file:///etc/a.jpg"},
                       {"imageUrlList", QJsonArray{"/tmp/a.png"}}}
        << QStringList{"原神", rule,           "", "见 logo.png 与 file:///etc/a.jpg",
                       "",     "【游戏截图】", "", "/tmp/a.png"};
}

void TestBrevantaGames::detailSections()
{
    QFETCH(QJsonObject, data);
    QFETCH(QStringList, lines);
    // The old lines are removed first, so items 0 and 1 below are the name and the rule of this
    // reply.
    window->clearGameDetail();
    reply(qob::MsgGameLibraryGameDetail, detailReply(data));
    QCOMPARE(detailLines(*window), lines);
    auto* heading = qobject_cast<QLabel*>(window->gameDetailLayout->itemAt(0)->widget());
    QCOMPARE(heading->font().pixelSize(), 32);
    QCOMPARE(heading->styleSheet(), QStringLiteral("color: #716f64;"));
    auto* info = qobject_cast<QLabel*>(window->gameDetailLayout->itemAt(1)->widget());
    QCOMPARE(info->font().pixelSize(), 16);
    QVERIFY(info->wordWrap());
    QVERIFY(!heading->wordWrap());
    QCOMPARE(window->ui.scrollArea_2->verticalScrollBar()->value(), 0);
}

// Only the number 1 marks a favourite. The same value as text, a 0 or a missing field all mean
// that the game is not one.
void TestBrevantaGames::detailFavouriteButton_data()
{
    QTest::addColumn<QJsonValue>("flag");
    QTest::addColumn<int>("index");
    QTest::newRow("favourite") << QJsonValue(1) << 1;
    QTest::newRow("not") << QJsonValue(0) << 0;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
    QTest::newRow("as text") << QJsonValue("1") << 0;
}

void TestBrevantaGames::detailFavouriteButton()
{
    QFETCH(QJsonValue, flag);
    QFETCH(int, index);
    QJsonObject data{{"gameName", "原神"}, {"productId", 32}};
    // An undefined value stands for a reply without the field, so the key is left out altogether.
    if (!flag.isUndefined())
        data.insert("colletFlag", flag);
    // Starts on the opposite page: a row that expects 1 begins at 0. The reply must therefore turn
    // the page itself, even when the answer is "not a favourite".
    window->ui.stackedWidget_18->setCurrentIndex(1 - index);
    window->clearGameDetail();
    reply(qob::MsgGameLibraryGameDetail, detailReply(data));
    QCOMPARE(window->ui.stackedWidget_18->currentIndex(), index);
    QCOMPARE(qob::AsynMgr::instance()->productId(), 32);
}

// A video is shown only for an http or https address whose path ends in .webm. The query is
// ignored both ways: it neither spoils a good path nor makes up for a bad one.
void TestBrevantaGames::detailVideo_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("shown");
    QTest::newRow("webm with a query") << QStringLiteral("https://127.0.0.1:1/v/clip.webm?t=5") << true;
    QTest::newRow("http webm") << QStringLiteral("http://127.0.0.1:1/clip.webm") << true;
    QTest::newRow("mp4") << QStringLiteral("https://127.0.0.1:1/clip.mp4") << false;
    QTest::newRow("webm only in the query") << QStringLiteral("https://127.0.0.1:1/clip?f=a.webm") << false;
    QTest::newRow("file address") << QStringLiteral("file:///tmp/clip.webm") << false;
    QTest::newRow("no scheme") << QStringLiteral("clip.webm") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestBrevantaGames::detailVideo()
{
    QFETCH(QString, url);
    QFETCH(bool, shown);
    window->clearGameDetail();
    QVERIFY(!window->ui.m_Video);
    // Undoes the width an earlier row may have fixed, so the 825 checked below comes from this
    // row. QWIDGETSIZE_MAX is Qt's value for no upper limit.
    window->ui.widget_video->setMinimumWidth(0);
    window->ui.widget_video->setMaximumWidth(QWIDGETSIZE_MAX);
    reply(qob::MsgGameLibraryGameDetail, detailReply(QJsonObject{{"gameName", "原神"}, {"videoUrl", url}}));
    // The address is kept whether or not it can be shown; only the video widget depends on the
    // check.
    QCOMPARE(window->gameVideoUrl, url);
    QCOMPARE(bool(window->ui.m_Video), shown);
    // A shown video takes the first place in the column, ahead of the game's name.
    QCOMPARE(detailLines(*window).first(), shown ? QStringLiteral("video") : QStringLiteral("原神"));
    if (shown)
        QCOMPARE(window->ui.widget_video->maximumWidth(), 825);
    // A tile press takes the lines and the video away.
    DispatchedReplies dispatched(window.get());
    window->on_game_bt();
    QVERIFY(!window->ui.m_Video);
    QVERIFY(!window->gameDetailLayout);
    // Waits for the reply to the press, which would otherwise build its lines in the middle of the
    // next row.
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGameDetail));
}

void TestBrevantaGames::failedDetailIsSilent()
{
    window->clearGameDetail();
    // Builds a good detail marked as a favourite, so there is something the failures below could
    // wrongly change.
    reply(qob::MsgGameLibraryGameDetail, detailReply(QJsonObject{{"gameName", "原神"}, {"colletFlag", 1}}));
    const QStringList before = detailLines(*window);
    window->ui.stackedWidget_4->setCurrentIndex(2);
    qob::AsynMgr::instance()->setGameMode(true);
    reply(qob::MsgGameLibraryGameDetail, R"({"status":"fail","code":50001,"message":"游戏不存在"})");
    // An empty body is handled like a refusal: the old lines, the favourite mark, the page and the
    // game mode all stay, and no message appears, unlike a failed games page.
    reply(qob::MsgGameLibraryGameDetail, QByteArray());
    QCOMPARE(detailLines(*window), before);
    QCOMPARE(window->ui.stackedWidget_18->currentIndex(), 1);
    QCOMPARE(window->ui.stackedWidget_4->currentIndex(), 2);
    QVERIFY(qob::AsynMgr::instance()->isGameMode());
    QVERIFY(window->messages.isEmpty());
}

void TestBrevantaGames::favouriteAddAndRemove()
{
    Ui_BrevantaClass& ui = window->ui;
    g_selectedGameId = QStringLiteral("9");
    ui.stackedWidget_18->setCurrentIndex(0);
    DispatchedReplies dispatched(window.get());
    QTest::mouseClick(ui.my_game, Qt::LeftButton);
    // The page of stackedWidget_18 is read only after the reply has been dispatched, as the
    // success turns it.
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGameCollect));
    QCOMPARE(ui.stackedWidget_18->currentIndex(), 1);
    const standin::Request add = sent("game_library/game_collect").at(0);
    QCOMPARE(add.verb, QByteArray("POST"));
    QCOMPARE(add.rawQuery, QByteArray("gameId=9"));
    QCOMPARE(add.header("token"), QByteArray("tok-games-1"));

    // A refusal changes nothing and says nothing.
    fixture.service().script("/orvessa/game_library/game_collect", standin::Reply::fail(1, "失败"));
    reply(qob::MsgGameLibraryGameCollectDelete, R"({"status":"fail","code":1,"message":"失败"})");
    reply(qob::MsgGameLibraryGameCollect, R"({"status":"fail","code":1,"message":"失败"})");
    QCOMPARE(ui.stackedWidget_18->currentIndex(), 1);
    QVERIFY(window->messages.isEmpty());

    fixture.service().clearScripts();
    fixture.service().clearRequests();
    // A game id that is no number is sent as 0, which the query below shows.
    g_selectedGameId = QStringLiteral("abc");
    // Picks an ordinary directory, so the reload after the removal goes to the games path and not
    // to the favourites.
    g_gameMenuId = QStringLiteral("12");
    dispatched.clear();
    window->Delete_collection_game();
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGameCollectDelete));
    QCOMPARE(ui.stackedWidget_18->currentIndex(), 0);
    QCOMPARE(sent("game_library/game_collect").at(0).verb, QByteArray("DELETE"));
    QCOMPARE(sent("game_library/game_collect").at(0).rawQuery, QByteArray("gameId=0"));
    // The reload asks for page 1 of the selected directory.
    QTRY_VERIFY_WITH_TIMEOUT(sent("game_library/games").size() == 1, 30000);
    QCOMPARE(sent("game_library/games").at(0).queryValue("page"), QStringLiteral("1"));
}

// Covers two roads of the back button from a detail: to the favourites list, which is asked for
// anew since the game may have been removed meanwhile, and back to the game page when that was
// requested.
void TestBrevantaGames::backFromDetailOnFavouritesReloadsThem()
{
    Ui_BrevantaClass& ui = window->ui;
    g_gameMenuId = QStringLiteral("0");
    window->clearGameDetail();
    reply(qob::MsgGameLibraryGameDetail,
          detailReply(QJsonObject{{"gameName", "原神"}, {"videoUrl", "https://127.0.0.1:1/a.webm"}}));
    QVERIFY(window->ui.m_Video);
    qob::AsynMgr::instance()->setGamePageOpen(true);
    qob::AsynMgr::instance()->setGameMode(true);
    fixture.service().clearRequests();
    window->on_returnmaininterface();
    QCOMPARE(ui.stackedWidget_4->currentIndex(), 2);
    QCOMPARE(ui.stackedWidget_6->currentIndex(), 3);
    QVERIFY(!window->ui.m_Video);
    QVERIFY(!window->gameDetailLayout);
    QVERIFY(!qob::AsynMgr::instance()->isGamePageOpen());
    QVERIFY(!qob::AsynMgr::instance()->isGameMode());
    QTRY_VERIFY_WITH_TIMEOUT(sent("game_library/game_collect").size() == 1, 30000);
    QCOMPARE(sent("game_library/game_collect").at(0).rawQuery, QByteArray("page=1&pageSize=64"));

    // Asked to return to the game page: the detail is asked for again, nothing else.
    fixture.service().clearRequests();
    // The request to return works once: the back button clears the flag and asks for the detail
    // instead of leaving for the list.
    qob::AsynMgr::instance()->setReturnToGamePage(true);
    g_selectedGameId = QStringLiteral("7");
    DispatchedReplies dispatched(window.get());
    window->on_returnmaininterface();
    QVERIFY(!qob::AsynMgr::instance()->returnToGamePage());
    QVERIFY(qob::AsynMgr::instance()->isGameMode());
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGameDetail));
    QVERIFY(fixture.nothingSentTo("/orvessa/game_library/game_collect"));
}

void TestBrevantaGames::feedbackReply()
{
    reply(qob::MsgGameFeedbackInsertGameFeedback, R"({"status":"fail","code":1,"message":"x"})");
    QVERIFY(window->messages.isEmpty());
    reply(qob::MsgGameFeedbackInsertGameFeedback, R"({"status":"success","code":200,"data":"感谢您的反馈"})");
    // The text shown is the window's own and not the one in the reply's data. A failure shows
    // nothing.
    QCOMPARE(window->messages, QStringList{QStringLiteral("反馈成功")});
}

// The login type picks the user request: phone and wechat differ only in the first entry, while qq
// skips the first three. The current-user request stands twice in the first two rows because it is
// sent again at the end.
void TestBrevantaGames::backToHomeByLoginType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("categories");
    QTest::newRow("phone") << 0
                           << QList<int>{qob::MsgUserInfo, qob::MsgUserNowinfo, qob::MsgRechargeUserIntegral,
                                         qob::MsgProductLastProduct, qob::MsgUserNowinfo};
    QTest::newRow("wechat") << 1
                            << QList<int>{qob::MsgUserInfoWechat, qob::MsgUserNowinfo,
                                          qob::MsgRechargeUserIntegral, qob::MsgProductLastProduct,
                                          qob::MsgUserNowinfo};
    QTest::newRow("qq") << 2 << QList<int>{qob::MsgProductLastProduct, qob::MsgUserNowinfo};
}

void TestBrevantaGames::backToHomeByLoginType()
{
    QFETCH(int, type);
    QFETCH(QList<int>, categories);
    qob::AsynMgr::instance()->setLoginType(type);
    // Page 1 is the library. With the game flags cleared by init() and the list coming from the
    // menu, the back button leaves for the home page; after a search it would stay and rebuild the
    // menus.
    window->ui.stackedWidget_3->setCurrentIndex(1);
    g_selectedGameId = QStringLiteral("7");
    // Started here so that the stopped timer checked below is the work of the return.
    window->topupLabelTimer->start(1000);
    const SentRequests sentNow;
    window->on_returnmaininterface();
    // Compared without waiting, so the whole sequence has to be sent within the call, in this
    // order.
    QCOMPARE(sentNow.categories(), categories);
    QCOMPARE(window->ui.stackedWidget_3->currentIndex(), 0);
    QVERIFY(g_selectedGameId.isEmpty());
    QVERIFY(!window->topupLabelTimer->isActive());
    settle();
}

void TestBrevantaGames::accountDropDownStaysInPlace()
{
    window->on_pushSetup();
    QVERIFY(window->accountPopup);
    // The first opening creates the popup. The pointer is kept to show that the second opening
    // uses the same object and does not make another.
    setwindow* popup = window->accountPopup;
    const QPoint place = popup->pos();
    // The place is worked out from the button: one at (1000, 20) puts the popup at (1015, 60)
    // within the window, then mapped to the screen.
    QCOMPARE(place, window->mapToGlobal(window->ui.pushButton_11->pos() + QPoint(15, 40)));
    popup->hide();
    window->on_pushSetup();
    QCOMPARE(window->accountPopup, popup);
    QCOMPARE(popup->pos(), place);
    QVERIFY(popup->isVisible());
    popup->hide();

    window->on_pushSetup2();
    // The sign rules use a second popup of the same class, opened on page 1 and at its own offset,
    // so the two never share a position.
    QVERIFY(window->signRulesPopup && window->signRulesPopup != popup);
    QCOMPARE(window->signRulesPopup->ui.stackedWidget->currentIndex(), 1);
    QCOMPARE(window->signRulesPopup->pos(),
             window->mapToGlobal(window->ui.pushButton_11->pos() + QPoint(765, 210)));
    window->signRulesPopup->hide();
}

void TestBrevantaGames::tickerCycles()
{
    // The caption is written to a label of the case's own, and the window gets its real one back
    // at the end.
    auto* label = new QLabel(window.get());
    QLabel* kept = window->tickerLabel;
    window->tickerLabel = label;
    QCOMPARE(window->tickerText.size(), 27);
    // The offset is the program's own: find the start of a cycle first.
    for (int i = 0; i < 15 && label->text() != window->tickerText; ++i)
        window->scrollCaption();
    QCOMPARE(label->text(), window->tickerText);
    QList<int> offsets;
    for (int i = 0; i < 15; ++i) {
        window->scrollCaption();
        // The label shows a shortened caption, so the missing length is the offset: 26 of 27
        // characters left means 1.
        offsets << window->tickerText.size() - label->text().size();
    }
    // The offset runs from 0 to 13 and starts over, 14 positions in all. Fifteen steps therefore
    // cover a full cycle and one step more, and the same number is enough to find the start above.
    QCOMPARE(offsets, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 1}));
    // Put back before the delete, so the window does not keep a pointer to a destroyed label.
    window->tickerLabel = kept;
    delete label;
}

void TestBrevantaGames::errorTextsGoAtTheFourthTick()
{
    // Stopped so that only the calls made here count as ticks; one from the timer would hide the
    // label too early.
    window->errorLabelTimer->stop();
    QLabel* invite = window->ui.zhece_error_label;
    invite->show();
    window->m_phoneErro();
    window->m_phoneErro();
    // Shown again while still shown: the count goes on.
    invite->show();
    window->m_phoneErro();
    QVERIFY(!invite->isHidden());
    // The fourth tick since the label first appeared. The second show() changed nothing, as a
    // count starting over there would stand at 2.
    window->m_phoneErro();
    QVERIFY(invite->isHidden());
    // Hidden, the count starts over.
    invite->show();
    // Three ticks leave the label visible and the fourth hides it, so the count began again at 0
    // once the label had been hidden.
    window->m_phoneErro();
    window->m_phoneErro();
    window->m_phoneErro();
    QVERIFY(!invite->isHidden());
    window->m_phoneErro();
    QVERIFY(invite->isHidden());
    window->errorLabelTimer->start(1000);
}

// The moc output is included after this line because the Q_OBJECT class is declared in a source
// file and not in a header.
LUMORA_WEBENGINE_TEST_MAIN(TestBrevantaGames)
#include "test_brevanta_games.moc"
