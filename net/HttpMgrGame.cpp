// Request builders: games, game library and files.
#include "net/HttpMgr.h"

namespace qob {

// Builds the requests for game pages, the game library, collected games, feedback and file
// downloads. Apart from the download, each method fills an address pattern and hands it to a
// sender together with a message category that marks the reply. Passed values start at %2, since
// %1 is left to address(), so the value list must keep the order of the markers. A return of 1
// means a required value was empty and nothing was sent; 0 means only that the request was handed
// to the sender.
int HttpMgr::getGameDetail(const QString& productId)
{
    if (productId.isEmpty())
        return 1;
    get(address("%1/orvessa/game/game_detail?productId=%2", {productId}), MsgGameDetail);
    return 0;
}

int HttpMgr::getGamePage(const QString& portType)
{
    if (portType.isEmpty())
        return 1;
    get(address("%1/orvessa/game/game_page?portType=%2", {portType}), MsgGamePage);
    return 0;
}

// Takes the whole address from the caller, so no pattern and no %1 are involved.
int HttpMgr::downloadFile(const QString& url)
{
    // The address comes from the service: the sender refuses one that is no
    // web address as a transport error of MsgFileDownload.
    if (url.isEmpty())
        return 1;
    get(url, MsgFileDownload);
    return 0;
}

int HttpMgr::getGameLibraryFirstDirectory()
{
    get(address("%1/orvessa/game_library/first_directory"), MsgGameLibraryFirstDirectory);
    return 0;
}

// An empty parentId is not refused here; the request is still made.
int HttpMgr::getGameLibrarySecondDirectory(const QString& parentId)
{
    get(address("%1/orvessa/game_library/second_directory?parentId=%2", {parentId}),
        MsgGameLibrarySecondDirectory);
    return 0;
}

// No filter is required: empty ids and an empty shelfArea are accepted.
int HttpMgr::getGameLibraryGames(const QString& firstDirectoryId, const QString& secondDirectoryId,
                                 const QString& shelfArea)
{
    get(address("%1/orvessa/game_library/games?firstDirectoryId=%2&secondDirectoryId=%3&shelfArea=%4",
                {firstDirectoryId, secondDirectoryId, shelfArea}),
        MsgGameLibraryGames);
    return 0;
}

// Same path as getGameLibraryGames with gameName added, and the same category, so a receiver can't
// tell from the category which of the two asked.
int HttpMgr::getGameLibraryGamesByName(const QString& gameName, const QString& firstDirectoryId,
                                       const QString& secondDirectoryId, const QString& shelfArea)
{
    if (gameName.isEmpty())
        return 1;
    get(address("%1/orvessa/game_library/games?gameName=%2&firstDirectoryId=%3&secondDirectoryId=%4"
                "&shelfArea=%5",
                {gameName, firstDirectoryId, secondDirectoryId, shelfArea}),
        MsgGameLibraryGames);
    return 0;
}

// Paging has its own category, apart from the unpaged list on the same path. page and pageSize are
// text and are not checked for being numbers.
int HttpMgr::getGameLibraryGamesPage(const QString& firstDirectoryId, const QString& secondDirectoryId,
                                     const QString& page, const QString& pageSize, const QString& shelfArea)
{
    get(address("%1/orvessa/game_library/games?firstDirectoryId=%2&secondDirectoryId=%3&page=%4"
                "&pageSize=%5&shelfArea=%6",
                {firstDirectoryId, secondDirectoryId, page, pageSize, shelfArea}),
        MsgGameLibraryGamesPage);
    return 0;
}

// Lists the collected games under the category of the paged library list. The same game_collect
// path serves POST and DELETE further down, so here the verb decides what happens.
int HttpMgr::getGameLibraryGameCollect(const QString& token, const QString& page, const QString& pageSize)
{
    getWithToken(address("%1/orvessa/game_library/game_collect?page=%2&pageSize=%3", {page, pageSize}), token,
                 MsgGameLibraryGamesPage);
    return 0;
}

// The token goes to the sender, not into the address, and is not checked here.
int HttpMgr::getGameLibraryGameDetail(const QString& token, const QString& gameId)
{
    getWithToken(address("%1/orvessa/game_library/game_detail?gameId=%2", {gameId}), token,
                 MsgGameLibraryGameDetail);
    return 0;
}

// Same address as the variant with a token; the separate category keeps the two replies apart.
int HttpMgr::getGameLibraryGameDetailNoToken(const QString& gameId)
{
    get(address("%1/orvessa/game_library/game_detail?gameId=%2", {gameId}), MsgGameLibraryGameDetailNoToken);
    return 0;
}

int HttpMgr::getGameLibraryUnlockStatus(const QString& token, const QString& gameId)
{
    getWithToken(address("%1/orvessa/game_library/unlock_status?gameId=%2", {gameId}), token,
                 MsgGameLibraryUnlockStatus);
    return 0;
}

// The address names no game, so the body has to say which one to unlock; its bytes are handed on
// as given.
int HttpMgr::postGameLibraryUnlockGame(const QString& token, const QByteArray& body)
{
    postWithTokenBody(address("%1/orvessa/game_library/unlock_game"), token, body, MsgGameLibraryUnlockGame);
    return 0;
}

// The id is a number here, unlike in the read methods, and is turned into text first: 42 gives
// gameId=42. Zero and negative ids are not refused.
int HttpMgr::postGameLibraryGameCollect(const int& gameId, const QString& token)
{
    postWithToken(address("%1/orvessa/game_library/game_collect?gameId=%2", {QString::number(gameId)}), token,
                  MsgGameLibraryGameCollect);
    return 0;
}

// Differs from postGameLibraryGameCollect only in verb and category; the address is the same.
int HttpMgr::deleteGameLibraryGameCollect(const int& gameId, const QString& token)
{
    deleteWithToken(address("%1/orvessa/game_library/game_collect?gameId=%2", {QString::number(gameId)}),
                    token, MsgGameLibraryGameCollectDelete);
    return 0;
}

// Text and contact travel in the query, not in a body, and either may be empty.
int HttpMgr::postGameFeedbackInsertGameFeedback(const QString& token, const QString& gameBack,
                                                const QString& contact)
{
    postWithToken(
        address("%1/orvessa/gameFeedback/insertGameFeedback?gameBack=%2&contact=%3", {gameBack, contact}),
        token, MsgGameFeedbackInsertGameFeedback);
    return 0;
}

int HttpMgr::getGameArchaiveList(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/game/archaive/list"), token, MsgGameArchaiveList);
    return 0;
}

} // namespace qob
