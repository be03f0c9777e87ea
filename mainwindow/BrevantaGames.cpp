// The game library: its two menus, the tiles eight to a row, favourites,
// search and paging.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "framework/GameButton.h"
#include "framework/LevelOnemenubt.h"
#include "framework/LevelTwomenubt.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

const int kTilesPerRow = 8;
// Marks the favourites tab among the menu ids. on_game_menu() and m_ScrollBar_Mix() compare
// g_gameMenuId with it to choose between the favourites request and the directory request.
const QString kFavourites = QStringLiteral("0");
// Eight full rows of kTilesPerRow tiles. Directory pages use gamePageSize instead.
const QString kFavouritesPageSize = QStringLiteral("64");

} // namespace

void Brevanta::requestGamesPage(const QString& page)
{
    qob::HttpMgr::instance()->getGameLibraryGamesPage(g_firstDirectoryId, g_gameMenuId, page, gamePageSize,
                                                      QStringLiteral(""));
}

void Brevanta::requestFavourites(const QString& page)
{
    qob::HttpMgr::instance()->getGameLibraryGameCollect(getToken(), page, kFavouritesPageSize);
}

// Builds the first-level tabs, then asks for the second level; that reply in turn asks for the
// first page of games.
void Brevanta::handleFirstDirectoryReply(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    for (const QJsonValue element : qob::listEntries(reply.data)) {
        const QJsonObject directory = element.toObject();
        buildFirstDirectoryMenu(records::numberText(directory, QStringLiteral("id")),
                                records::text(directory, QStringLiteral("directoryName")));
    }
    if (directoryMenuLayout) {
        // The invisible radio button keeps the group's last tab from being unchecked.
        directoryMenuLayout->addWidget(ui.radioButton_2);
        // The stretch takes the space left over, so the tabs stay together at the top.
        directoryMenuLayout->addStretch(0);
        directoryMenuLayout->setSpacing(0);
        directoryMenuLayout->setContentsMargins(0, 0, 0, 0);
    }
    qob::HttpMgr::instance()->getGameLibrarySecondDirectory(QStringLiteral("1"));
}

// Adds one tab. While firstDirectoryBuilt is unset, the tab being added also becomes the checked
// one and sets the starting ids.
void Brevanta::buildFirstDirectoryMenu(QString id, QString name)
{
    auto* button = new LevelOnemenubt();
    button->setTexts(std::move(id), std::move(name));
    if (!directoryMenuLayout)
        directoryMenuLayout = new QVBoxLayout(ui.widget_6);
    if (!firstDirectoryBuilt) {
        directoryMenuLayout->addSpacing(40);
        // Checked before the connection below, so building calls no slot.
        button->setChecked(true);
        firstDirectoryBuilt = true;
        // A provisional id: handleSecondDirectoryReply() replaces it with the id of its first
        // entry.
        g_gameMenuId = QStringLiteral("5");
        g_firstDirectoryId = QStringLiteral("1");
        update();
    }
    directoryMenuLayout->addWidget(button);
    connect(button, &QAbstractButton::toggled, this, &Brevanta::on_second_menu);
}

// Builds the second-level tabs and then requests the games of the first one. The tabs are checked
// before their signals are connected, so the request at the end is the one that fills the list.
void Brevanta::handleSecondDirectoryReply(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    const QJsonArray directories = qob::listEntries(reply.data);
    for (int i = 0; i < directories.size(); ++i) {
        const QJsonObject directory = directories.at(i).toObject();
        const QString id = records::numberText(directory, QStringLiteral("id"));
        // Must come before the tab is built, because makeSecondLevelTab() checks the tab whose id
        // equals g_gameMenuId.
        if (i == 0)
            g_gameMenuId = id;
        buildGameMenu(id, records::text(directory, QStringLiteral("directoryName")));
    }
    // Added after the directories and even when there are none, which also guarantees that
    // gameMenuLayout exists for the lines below.
    buildMyGameMenu(kFavourites, QStringLiteral("我的收藏"));
    gameMenuLayout->addStretch(0);
    gameMenuLayout->setSpacing(15);
    gameMenuLayout->setContentsMargins(5, 5, 5, 5);
    // Uses the menu id set in the loop, so it has to follow it. The page is 1 after a change of
    // directory, since on_second_menu() resets it.
    requestGamesPage(QString::number(gameCurrentPage));
}

namespace {

// The second-level tab that both menu builders make; toggled is connected by the caller.
LevelTwomenubt* makeSecondLevelTab(Brevanta& window, const QString& id, const QString& name)
{
    auto* button = new LevelTwomenubt();
    button->setTexts(id, name);
    if (!window.gameMenuLayout) {
        window.gameMenuLayout = new QHBoxLayout(window.ui.widget_7);
        window.gameMenuLayout->setSpacing(1);
    }
    if (!window.directoryMenuLayout)
        window.directoryMenuLayout = new QVBoxLayout(window.ui.widget_6);
    // Checking happens before the caller connects toggled. Connected earlier, it would run the
    // list slot and send a second request for the same games.
    if (id == g_gameMenuId) {
        // After a search the rebuilt menu leaves its tab unchecked once.
        if (window.gameListFromMenu) {
            button->setChecked(true);
            window.update();
        } else {
            window.gameListFromMenu = true;
        }
    }
    window.gameMenuLayout->addWidget(button);
    return button;
}

} // namespace

// Shares the tab's construction with buildMyGameMenu(); only the slot differs. This one reads
// g_gameMenuId, the other asks for favourites whatever that id holds.
void Brevanta::buildGameMenu(const QString& id, const QString& name)
{
    connect(makeSecondLevelTab(*this, id, name), &QAbstractButton::toggled, this, &Brevanta::on_game_menu);
}

void Brevanta::buildMyGameMenu(const QString& id, const QString& name)
{
    connect(makeSecondLevelTab(*this, id, name), &QAbstractButton::toggled, this, &Brevanta::on_my_game_menu);
}

// Empties the list and everything that counts it. It has to run before a new list is requested,
// because replies append to what is there.
void Brevanta::resetGameList()
{
    // findChildren() returns a list of its own, so deleting tiles during the loop does not disturb
    // it.
    for (GameButton* tile : ui.widget_23->findChildren<GameButton*>())
        delete tile;
    if (gameGridLayout) {
        // The grid's items are the row layouts themselves, so this frees the rows. gameButtons
        // still points to them and must be cleared below before anyone asks for a row.
        while (QLayoutItem* item = gameGridLayout->takeAt(0))
            delete item;
    }
    shownGames.clear();
    // A building turn may still be queued in the event loop; with this list empty it builds
    // nothing and asks for no further turn.
    pendingGameTiles.clear();
    gameButtons.clear();
}

// Removes tabs, spacers and stretches but keeps the layout for the next build. A null layout is
// accepted, as the menu may not have been built yet.
void Brevanta::emptyGameMenu(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        QWidget* widget = item->widget();
        // This button belongs to the form and is added again by handleFirstDirectoryReply(). It
        // only loses its place in the layout here.
        if (widget && widget != ui.radioButton_2)
            delete widget;
        delete item;
    }
}

// Opens a first-level directory. Changing tabs raises toggled for the one left as well as the one
// entered, and only the latter, with true, may act.
void Brevanta::on_second_menu(bool swith)
{
    if (!swith)
        return;
    // The tab's press writes the shared menu id, which the second-level reply
    // overwrites; the directory to open is the pressed tab's own.
    if (auto* tab = qobject_cast<LevelOnemenubt*>(sender()))
        g_firstDirectoryId = tab->id();
    finishedGameButtons = 0;
    if (ui.stackedWidget_4->currentIndex() == 2)
        showGameListLoading();
    gameCurrentPage = 1;
    ui.scrollArea->verticalScrollBar()->setValue(0);
    ui.lineEdit->clear();
    // The list and the second-level menu are emptied before the request, since the reply adds its
    // tabs to the existing layout. No games are requested here: the second-level reply does that.
    resetGameList();
    emptyGameMenu(gameMenuLayout);
    qob::HttpMgr::instance()->getGameLibrarySecondDirectory(g_firstDirectoryId);
    qob::AsynMgr::instance()->setGameId(g_firstDirectoryId.toInt());
}

namespace {

// The common start of the three list choices.
void startListChoice(Brevanta& window)
{
    window.gameCurrentPage = 1;
    window.ui.scrollArea->verticalScrollBar()->setValue(0);
    window.finishedGameButtons = 0;
    window.ui.lineEdit->clear();
    if (window.ui.stackedWidget_4->currentIndex() == 2)
        window.showGameListLoading();
    window.resetGameList();
}

} // namespace

// Loads page 1 of the current menu id. Besides being a slot it is called directly with true to
// refresh the list, so it relies on g_gameMenuId and not on sender().
void Brevanta::on_game_menu(bool swith)
{
    if (!swith)
        return;
    startListChoice(*this);
    if (g_gameMenuId == kFavourites) {
        requestFavourites(QStringLiteral("1"));
        return;
    }
    requestGamesPage(QStringLiteral("1"));
    qob::AsynMgr::instance()->setGameId(g_firstDirectoryId.toInt());
    qob::AsynMgr::instance()->setSecondDirectoryId(g_gameMenuId.toInt());
}

void Brevanta::on_my_game_menu(bool swith)
{
    if (!swith)
        return;
    startListChoice(*this);
    requestFavourites(QStringLiteral("1"));
}

// Opens the library for a logged-in user; anyone else gets the login dialog and stays on the
// current page.
void Brevanta::on_jumpgamelibrary()
{
    if (!qob::AsynMgr::instance()->isLoggedIn()) {
        showPhoneLoginDialog();
        return;
    }
    gameCurrentPage = 1;
    ui.scrollArea->verticalScrollBar()->setValue(0);
    finishedGameButtons = 0;
    // With 0 finished and 1 expected the two counts start out unequal; appendGames() later stores
    // the real number.
    expectedGameButtons = 1;
    ui.lineEdit->clear();
    ui.stackedWidget_3->setCurrentIndex(1);
    // Must precede on_game_menu(), which shows the loading state only while this index is 2.
    ui.stackedWidget_4->setCurrentIndex(2);
    ui.stackedWidget_6->setCurrentIndex(3);
    on_game_menu(true);
}

void Brevanta::show_source()
{
    showMessageDialog(QString(), QStringLiteral("ZE6vize"), QString());
}

void Brevanta::on_game_select()
{
    finishedGameButtons = 0;
    if (ui.stackedWidget_4->currentIndex() == 2)
        showGameListLoading();
    const QString text = ui.lineEdit->text();
    if (text == QLatin1String("47316925"))
        show_source();
    for (GameButton* tile : ui.widget_23->findChildren<GameButton*>())
        delete tile;
    // Without a second-level menu the library has not been built yet, and the search ends here
    // without a request.
    if (!gameMenuLayout)
        return;
    emptyGameMenu(gameMenuLayout);
    emptyGameMenu(directoryMenuLayout);
    resetGameList();
    // An empty search sends no request, though the list and both menus have already been emptied.
    if (!text.isEmpty())
        qob::HttpMgr::instance()->getGameLibraryGamesByName(text, QString(), QString(), QStringLiteral(""));
    gameTableCheckTimer->start(11);
    // Tells on_returnmaininterface() to rebuild both menus from the first level, and makes the
    // rebuilt second-level menu leave its tab unchecked.
    gameListFromMenu = false;
}

namespace {

// Both games replies: one tile per element of "data"."list".
void appendGames(Brevanta& window, const QJsonValue& data)
{
    const QList<GameButtonInfo> games = records::gamesFrom(data.toObject());
    // Read before appending: tiles still waiting mean that a turn is already queued and will reach
    // the new ones too. Starting another build here would put more than one batch into a single
    // turn.
    const bool building = !window.pendingGameTiles.isEmpty();
    window.pendingGameTiles.append(games);
    if (!building)
        window.buildPendingGameTiles();
    window.expectedGameButtons = games.size();
}

} // namespace

void Brevanta::handleGamesReply(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    appendGames(*this, reply.data);
    // No tile means no cover will ever report that it is done, so the timer is stopped and the
    // pages are switched here.
    if (expectedGameButtons == 0) {
        gameTableCheckTimer->stop();
        ui.stackedWidget_8->setCurrentIndex(1);
        ui.stackedWidget_16->setCurrentIndex(1);
    }
}

void Brevanta::handleGamesPageReply(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    // The page count is taken before the status, so a failed page stops the paging.
    gamePageCount = records::number(reply.data.toObject(), QStringLiteral("pages"));
    if (passOnFailure(reply))
        return;
    appendGames(*this, reply.data);
}

// Appends one tile to the last row, or starts a new row when the previous one is full.
void Brevanta::buildGameList(const GameButtonInfo& record)
{
    // The number of tiles already shown gives the row: with 7 shown the next goes to row 0, with 8
    // to row 1, with 16 to row 2.
    const int row = shownGames.size() / kTilesPerRow;
    if (!gameGridLayout)
        gameGridLayout = new QGridLayout(ui.widget_23);
    QHBoxLayout* rowLayout = gameButtonAt(row);
    // Null means the row is one past the end. Rows are added in order, so an index in gameButtons
    // equals the row in the grid.
    if (!rowLayout) {
        rowLayout = new QHBoxLayout();
        gameGridLayout->addLayout(rowLayout, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        gameButtons.append(rowLayout);
    }
    auto* tile = new GameButton();
    tile->setCoverUrl(record.iconUrl, record.gameName, record.productId);
    tile->setText(record.gameName);
    tile->setGameName(record.gameName);
    tile->setImageUrl(record.imageUrl);
    tile->setVideoUrl(record.videoUrl);
    tile->setTag(QStringLiteral("1"));
    tile->setProductId(record.productId);
    tile->setGameId(record.gameId);
    tile->setStatusText(QString::number(record.kind));
    rowLayout->addWidget(tile);
    // Counted only after the row has been worked out; adding it earlier would push every eighth
    // tile to the next row.
    shownGames.append(record);
    connect(tile, &GameButton::gamebtnClicked, this, &Brevanta::on_game_bt);
    connect(tile, &GameButton::gamebtnfinish, this, &Brevanta::on_game_finish);
    // A cover that cannot come is done too, or one bad address would keep
    // the whole list behind the loading animation.
    connect(tile, &GameButton::coverFailed, this, &Brevanta::on_game_finish);
    updateGameListHeight();
}

// Builds tiles in batches, returning to the event loop in between so that the window stays
// responsive. Forty waiting tiles take three turns: 16, 16 and 8.
void Brevanta::buildPendingGameTiles()
{
    constexpr int kTilesPerTurn = 16;
    for (int made = 0; made < kTilesPerTurn && !pendingGameTiles.isEmpty(); ++made)
        buildGameList(pendingGameTiles.takeFirst());
    // The flag allows one queued turn at a time, whoever calls this meanwhile.
    if (pendingGameTiles.isEmpty() || gameTilesTurnAsked)
        return;
    gameTilesTurnAsked = true;
    // Passing the window as context drops the queued call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call, or that call could not ask for the next turn and the remaining
        // tiles would never be built.
        gameTilesTurnAsked = false;
        buildPendingGameTiles();
    });
}

void Brevanta::updateGameListHeight()
{
    // Rounds up to whole groups: 9 games make (9 + 3) / 4 = 3 groups and a height of 160 + 180 =
    // 340, while an empty list keeps 160.
    const int groupsOfFour = (shownGames.size() + 3) / 4;
    ui.widget_23->setMinimumHeight(160 + 60 * groupsOfFour);
}

void Brevanta::on_game_finish()
{
    ++finishedGameButtons;
}

// Loads the next page when the list is scrolled to its end.
void Brevanta::m_ScrollBar_Mix()
{
    const QScrollBar* bar = ui.scrollArea->verticalScrollBar();
    // A list that fits has value and maximum both 0, which would look like the end; the second
    // test excludes it.
    if (bar->value() != bar->maximum() || bar->maximum() == 0)
        return;
    if (gameCurrentPage >= gamePageCount)
        return;
    // Advanced before the request, so the page asked for is the new one, and reaching the end
    // again asks for the one after it.
    ++gameCurrentPage;
    if (g_gameMenuId == kFavourites)
        requestFavourites(QString::number(gameCurrentPage));
    else
        requestGamesPage(QString::number(gameCurrentPage));
}
