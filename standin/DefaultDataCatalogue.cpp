// Plausible answers for the catalogue of the service: zones, offers, account
// pages, the game library and activities. What the account keeps (its
// balance, orders, bills, records and claims) is answered by Account.
#include "DefaultDataCatalogue.h"

#include "Account.h"

#include <QCryptographicHash>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace standin {

namespace {

// Wraps rows in a paging envelope that declares them the whole result: "total" and "size" are both
// the row count, and the single page is both first and last. pageSize is merely reported and the
// rows are not cut to it, so a list longer than pageSize still goes out complete with "pages" 1.
// Three games with a pageSize of 64 give total 3, size 3, pages 1.
QJsonObject pageOf(const QJsonArray& rows, int pageSize = 10)
{
    return QJsonObject{{"total", rows.size()}, {"pageNum", 1},        {"pageSize", pageSize}, {"pages", 1},
                       {"size", rows.size()},  {"isFirstPage", true}, {"isLastPage", true},   {"list", rows}};
}

} // namespace

// The ids and names here are repeated by hand in kGames, and 31 is also the fallback zone of
// deployDetail and zoneDetail, so renumbering or renaming a zone means changing those places too.
QJsonArray products()
{
    return QJsonArray{
        QJsonObject{{"id", 31}, {"name", "标准配置区"}, {"status", 1}},
        QJsonObject{{"id", 32}, {"name", "专业配置区"}, {"status", 1}},
        QJsonObject{{"id", 33}, {"name", "尊享配置区"}, {"status", 1}},
    };
}

namespace {

// Builds a zone's prices and machine configuration. The three prices derive from one
// Account::hourlyPrice(id), so they move together when the account's price changes; the hardware
// in "deployList" is the same for every id.
QJsonObject deployDetail(const QString& productId)
{
    // toInt() yields 0 for missing or non-numeric text, so "", "abc", "0" and "-5" all become zone
    // 31. A positive id is taken as it stands, without a look at products(): "99" reaches
    // Account::hourlyPrice as 99.
    const int id = productId.toInt() > 0 ? productId.toInt() : 31;
    return QJsonObject{
        {"id", id},
        // "price" is the list price, struck through; "originalPrice" the one
        // a session pays, the bills' price.
        {"price", Account::hourlyPrice(id) + 20},
        {"discountPrice", Account::hourlyPrice(id) / 2},
        {"originalPrice", Account::hourlyPrice(id)},
        {"discountBeginTime", "00:00"},
        {"discountEndTime", "08:00"},
        {"cardType", 0},
        {"cycleDuration", 0},
        {"useEndTime", ""},
        {"deployList", QJsonArray{QJsonObject{{"id", 1},
                                              {"productId", id},
                                              {"cpu", "Intel i7-12700 12核"},
                                              {"graphics", "NVIDIA RTX 3060 12G"},
                                              {"ram", "32G DDR4"},
                                              {"status", 1}}}},
    };
}

// A zone's titles, page and pictures; the pictures are served here, at the
// address the client used.
QJsonObject zoneDetail(const Request& request)
{
    // The same fallback as in deployDetail, so that both replies speak of one zone when productId
    // is missing or unusable.
    const int id = request.queryValue("productId").toInt() > 0 ? request.queryValue("productId").toInt() : 31;
    // A Host header includes the port when it is not the default one, so addresses built from it
    // lead back to the listener the client already reached.
    const QString origin = QStringLiteral("https://") + QString::fromLatin1(request.header("Host"));
    // Each banner field is a list, so the one picture is wrapped in a single-element array. origin
    // is captured by reference, which holds because the lambda is used only inside this function.
    auto banners = [&origin](int n) {
        return QJsonArray{QJsonObject{{"bannerUrl", origin + QStringLiteral("/banners/%1.png").arg(n)}}};
    };
    // Only "id" and "pageUrl" follow the requested product: productId 33 gives a page address
    // ending in "/zone/33", with the same texts and pictures as any other id.
    return QJsonObject{{"id", id},
                       {"type", 1},
                       {"title", "标准配置区"},
                       {"description", "i7-12700 / RTX 3060，畅玩主流网游"},
                       {"pageUrl", origin + "/zone/" + QString::number(id)},
                       {"indexUrl", origin + "/banners/1.png"},
                       {"indexChargingUrl", origin + "/banners/2.png"},
                       {"banner1List", banners(1)},
                       {"banner2List", banners(2)},
                       {"banner3List", banners(3)}};
}

} // namespace

// "consumptionUnit" matches actualPrice divided by bargainDuration, rounded and written by hand:
// 19.9 / 20 is about 1.0, 69 / 90 about 0.77 and 199 / 300 about 0.66. A new price or duration
// needs a new unit as well.
QJsonArray cycleCards()
{
    return QJsonArray{
        QJsonObject{{"cardType", 2},
                    {"activityStatus", 1},
                    {"bargainDuration", 20},
                    {"actualPrice", 19.9},
                    {"linePrice", 30},
                    {"consumptionUnit", 1.0},
                    {"cardCode", "WEEK"}},
        QJsonObject{{"cardType", 3},
                    {"activityStatus", 1},
                    {"bargainDuration", 90},
                    {"actualPrice", 69},
                    {"linePrice", 120},
                    {"consumptionUnit", 0.77},
                    {"cardCode", "MONTH"}},
        QJsonObject{{"cardType", 4},
                    {"activityStatus", 1},
                    {"bargainDuration", 300},
                    {"actualPrice", 199},
                    {"linePrice", 360},
                    {"consumptionUnit", 0.66},
                    {"cardCode", "SEASON"}},
    };
}

// The offers reply: six tiers in whole yuan, the last four activity tiers.
QJsonObject rechargeTiers()
{
    QJsonArray tiers;
    // money, gift and pay are parallel arrays read with one index, so another tier needs an entry
    // in each of them and a higher loop bound. Index 2 gives 100 yuan, a gift of 5, 98 to pay,
    // "worth" 3 and activityType 1, which makes it the first activity tier.
    const int money[] = {30, 50, 100, 200, 300, 500};
    const int gift[] = {0, 2, 5, 12, 30, 80};
    const double pay[] = {30, 50, 98, 195, 290, 480};
    for (int i = 0; i < 6; ++i)
        tiers.append(QJsonObject{{"rechargeMoney", money[i]},
                                 {"giftMoney", gift[i]},
                                 {"actualPayMoney", pay[i]},
                                 {"worth", i + 1},
                                 {"vipLevel", 2},
                                 {"activityType", i < 2 ? 0 : 1},
                                 {"remark", "stand-in tier"}});
    return QJsonObject{{"rechargeFlag", 0}, {"list", tiers}};
}

namespace {

// One-off VIP tiers of levels 1 to 9; the client shows those of 1, 3, 5 and 9.
QJsonArray singleRechargeTiers()
{
    QJsonArray tiers;
    // The amounts are text, so "singleRecharge" goes out as a JSON string rather than a number.
    // Level v reads entry v - 1: level 5 gets "298". These nine equal the first nine of oneOff in
    // vipRules, so the two lists have to change together.
    const char* const prices[] = {"68", "98", "128", "198", "298", "398", "498", "598", "998"};
    for (int v = 1; v <= 9; ++v)
        tiers.append(QJsonObject{{"vip", v}, {"singleRecharge", prices[v - 1]}});
    return tiers;
}

// The index is the level minus one. The table is shared by vipRules and vipDiscount, so the
// discount a client sees listed and the one handed to other code cannot drift apart. The loop in
// vipRules and the range check in vipDiscount both rely on there being twelve entries.
const double kVipDiscounts[] = {9.8, 9.5, 9.2, 9, 8.8, 8.5, 8.2, 8, 7.8, 7.5, 7.2, 7};

// Levels 1 to 12 in order, as both VIP replies list them.
QJsonArray vipRules()
{
    const double* const discounts = kVipDiscounts;
    const char* const oneOff[] = {"68",  "98",  "128", "198",  "298",  "398",
                                  "498", "598", "998", "1998", "2998", "4998"};
    QJsonArray levels;
    // Level 3, for example, gets discount 9.2, luckyDraw 1 (3 / 2 in integer division),
    // presentIntegral 300, totalRecharge "450" (3 * 3 * 50) and singleRecharge "128". Both
    // recharge amounts are strings while the other figures are numbers, and a commodity name
    // appears from level 10 up.
    for (int v = 1; v <= 12; ++v)
        levels.append(QJsonObject{{"vip", v},
                                  {"discount", discounts[v - 1]},
                                  {"luckyDraw", v / 2},
                                  {"presentIntegral", v * 100},
                                  {"commodityName", v >= 10 ? "定制鼠标垫" : ""},
                                  {"totalRecharge", QString::number(v * v * 50)},
                                  {"singleRecharge", oneOff[v - 1]}});
    return levels;
}

// One row of the built-in library. alias has to stay plain ASCII: the search in games() reads it
// as Latin-1 while the JSON value made from the raw pointer reads it as UTF-8, and the two agree
// only there.
struct Game
{
    int id;
    const char* name;
    const char* alias;
    int productId;
    const char* zone;
    int shelf;
};
// productId and zone must pair up as in products(), since gameZone returns the one and games()
// shows both. The order matters too: the collection reply takes the first row that games() yields.
// gameDetail repeats the name and zone of game 9 by hand.
const Game kGames[] = {{9, "原神", "Genshin", 32, "专业配置区", 1},
                       {10, "英雄联盟", "LOL", 31, "标准配置区", 1},
                       {11, "永劫无间", "Naraka", 33, "尊享配置区", 2}};

// The games with their covers, served here at the address the client used;
// a "gameName" keeps those whose name or alias holds it, in any case.
QJsonArray games(const Request& request)
{
    const QString origin = QStringLiteral("https://") + QString::fromLatin1(request.header("Host"));
    const QString wanted = request.queryValue(QStringLiteral("gameName"));
    QJsonArray list;
    // Rows keep the order of kGames. An empty or absent gameName keeps all three; "lol" matches
    // the alias "LOL" and leaves only game 10; a text found in no name or alias gives an empty
    // array.
    for (const Game& game : kGames)
        if (wanted.isEmpty() || QString::fromUtf8(game.name).contains(wanted, Qt::CaseInsensitive)
            || QString::fromLatin1(game.alias).contains(wanted, Qt::CaseInsensitive))
            list.append(QJsonObject{{"id", game.id},
                                    {"gameName", QString::fromUtf8(game.name)},
                                    {"gameAlias", game.alias},
                                    {"productId", game.productId},
                                    {"productName", QString::fromUtf8(game.zone)},
                                    {"iconImg", origin + QStringLiteral("/covers/%1.png").arg(game.id)},
                                    {"imageUrl", ""},
                                    {"shelfArea", game.shelf},
                                    {"status", 1},
                                    {"statusString", "可玩"}});
    return list;
}

// Takes no id and describes game 9. Here "gameInfo" is an object holding the game, with
// "colletFlag" beside it; in libraryGameDetail the same key is a line of text and "colletFlag"
// sits among the game's own keys, so the two shapes cannot stand in for each other.
QJsonObject gameDetail()
{
    return QJsonObject{
        {"gameInfo", QJsonObject{{"id", 9},
                                 {"gameName", "原神"},
                                 {"productId", 32},
                                 {"videoUrl", ""},
                                 {"imageUrl", ""},
                                 {"imageUrlList", QJsonArray{}},
                                 {"gameIntroduction", "开放世界冒险游戏。"},
                                 {"gameTips", "首次启动需要更新资源。"},
                                 {"gameDeploy", "推荐专业配置区"},
                                 {"shelfArea", 1},
                                 {"status", 1}}},
        {"colletFlag", 0},
    };
}

// The game library's detail: the game's keys directly in "data".
QJsonObject libraryGameDetail(int id)
{
    // Only "id" varies. It is echoed without a lookup in kGames, and a missing or non-numeric
    // gameId arrives here as 0; the texts and the zone are those of game 9 whatever the id.
    return QJsonObject{{"id", id},
                       {"gameName", "原神"},
                       {"imageUrl", ""},
                       {"videoUrl", ""},
                       {"productId", 32},
                       {"gameInfo", "开放世界冒险游戏，探索提瓦特大陆。"},
                       {"gameIntroduction", "七种元素交汇的幻想世界，与伙伴一同冒险。"},
                       {"imageUrlList", QJsonArray{}},
                       {"gameDeploy", "推荐专业配置区"},
                       {"gameTips", "首次启动需要更新资源。"},
                       {"shelfArea", 1},
                       {"colletFlag", 0}};
}

} // namespace

// Any level outside 1 to 12 gives 0, which also keeps the index inside the table: 2 gives 9.5, 12
// gives 7, and both 0 and 13 give 0.
double vipDiscount(int level)
{
    return level >= 1 && level <= 12 ? kVipDiscounts[level - 1] : 0;
}

// Looks the id up in kGames, so game 10 gives zone 31. The zones there are 31 to 33, so the 0 for
// an unknown game cannot be mistaken for a real one.
int gameZone(int gameId)
{
    for (const Game& game : kGames)
        if (game.id == gameId)
            return game.productId;
    return 0;
}

Reply downloadReply(const Request&)
{
    // The bytes must be the same on every call, because "index/version" calls this function again
    // to compute the digest of the file. Anything that varies, such as a time or a part of the
    // request, would make the digest differ from the file sent. The 512 lines hold 31 characters
    // of text, one to three digits and a newline, 17810 bytes in all.
    QByteArray file;
    for (int i = 0; i < 512; ++i)
        file += "lumora update package stand-in " + QByteArray::number(i) + '\n';
    Reply r = Reply::raw(file, "application/octet-stream");
    r.chunks = 4;
    return r;
}

// Compares path with one exact string after another, and each match returns at once. known must
// point to a valid bool: it is set to true before the first comparison and back to false only when
// none matched, so a new path has to be added above that last step. No branch stores anything, so
// requests that would change something are merely acknowledged and later replies stay the same.
Reply catalogueReply(const Request& request, const QByteArray& path, bool* known)
{
    *known = true;

    // products and zones
    if (path == "product/detail")
        return Reply::success(zoneDetail(request));
    if (path == "product/product_deploy_detail")
        return Reply::success(deployDetail(request.queryValue("productId")));
    // Both paths give the zones inside an object under "list", unlike the period cards below,
    // which go out as a bare array.
    if (path == "product/list" || path == "product/products")
        return Reply::success(QJsonObject{{"list", products()}});
    // The price is the same half of the hourly price that deployDetail gives zone 31 as
    // "discountPrice"; no productId is read, so the two formulas have to be kept equal by hand.
    if (path == "product/discount-bill")
        return Reply::success(QJsonObject{{"price", Account::hourlyPrice(31) / 2}, {"availableTime", 480}});
    // Echoes the requested type as a number, 0 when it is missing or not numeric. The discount
    // price and hours are fixed and do not depend on the type.
    if (path == "product/update_bill_model")
        return Reply::success(QJsonObject{{"type", request.queryValue("type").toInt()},
                                          {"discountPrice", 4},
                                          {"discountBeginTime", "00:00"},
                                          {"discountEndTime", "08:00"}});
    if (path == "product/data_statistics")
        return Reply::success();

    // top-up and period cards
    if (path == "recharge/cycle_card")
        return Reply::success(cycleCards());
    // This "code" and "msg" belong to the payload itself, and the code is a string; they do not
    // replace the status that Reply::success stands for.
    if (path == "recharge/checkUnderAgeMoney")
        return Reply::success(QJsonObject{{"code", "200"}, {"msg", "允许充值"}, {"error", ""}});
    if (path == "recharge/gift")
        return Reply::success(rechargeTiers());
    if (path == "recharge/single_rechage")
        return Reply::success(singleRechargeTiers());
    if (path == "recharge/cycle_card_rules")
        return Reply::success(
            QJsonObject{{"content", "周期卡在有效期内按小时抵扣上机时长，过期未用时长自动失效。"}});

    // account, home and messages
    if (path == "user/login/save_first_login_log")
        return Reply::success();
    if (path == "user/get_viprules")
        return Reply::success(vipRules());
    if (path == "user/information")
        // The account adds the number, the name and its figures.
        return Reply::success(QJsonObject{{"id", 10086}, {"province", ""}, {"city", ""}});
    // The level is a string here, and 9.5 is the kVipDiscounts entry for level 2 written out.
    // Another level needs its own discount put in, or this reply would contradict the vipRules
    // list it carries.
    if (path == "user/upgrade_info")
        return Reply::success(QJsonObject{{"nowVipLevel", "2"},
                                          {"distanceAmount", 100},
                                          {"percentage", 0.5},
                                          {"discount", 9.5},
                                          {"vipRules", vipRules()}});
    if (path == "index/index/banner") {
        // Pictures served by this stand-in itself, at the address the client used.
        const QString origin = QStringLiteral("https://") + QString::fromLatin1(request.header("Host"));
        return Reply::success(QJsonArray{
            QJsonObject{{"bannerUrl", origin + "/banners/1.png"},
                        {"materialUrl", origin + "/activity/winter"}},
            QJsonObject{{"bannerUrl", origin + "/banners/2.png"}, {"materialUrl", origin + "/activity/new"}},
            QJsonObject{{"bannerUrl", origin + "/banners/3.png"},
                        {"materialUrl", origin + "/activity/card"}}});
    }
    if (path == "index/index/notice")
        return Reply::success(
            QJsonArray{QJsonObject{{"title", "维护公告"}, {"content", "本周四凌晨2点至4点例行维护。"}}});
    if (path == "index/version") {
        // The packages' SHA-256, which the service may add to the record: here
        // that of the file served under "/download/".
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(downloadReply(request).body, QCryptographicHash::Sha256).toHex());
        // One digest serves both the package and the patch, as downloadReply makes a single file.
        // It is computed afresh for each request, so a change to that file's content needs no
        // change here.
        return Reply::success(QJsonObject{{"id", 7},
                                          {"versionNum", 155},
                                          {"versionName", "1.5.5"},
                                          {"forced", false},
                                          {"type", 1},
                                          {"updateType", 2},
                                          {"downloadUrl", ""},
                                          {"patchUrl", ""},
                                          {"downloadSha256", digest},
                                          {"patchSha256", digest},
                                          {"createTime", "2026-12-01 00:00:00"},
                                          {"updateTime", "2026-12-01 00:00:00"},
                                          {"remark", ""},
                                          {"valid", "1"},
                                          {"updateContent", "修复已知问题，提升稳定性。"}});
    }
    if (path == "index/invite_info")
        return Reply::success(QJsonObject{{"countInviteNumber", 3}, {"awardFreeDuration", 120}});
    if (path == "index/save_module")
        return Reply::success();
    if (path == "index/popup_window_activity")
        // No activity running: tests script one where they need it.
        return Reply::success(QJsonArray{});
    if (path == "index/activitys") {
        const QString origin = QStringLiteral("https://") + QString::fromLatin1(request.header("Host"));
        // The braces build a QJsonArray of two rows, which pageOf reports under its default
        // pageSize of 10.
        return Reply::success(pageOf({QJsonObject{{"id", 5},
                                                  {"uniqueCode", "周期卡"},
                                                  {"floatingWindowUrl", ""},
                                                  {"imgUrl", origin + "/banners/3.png"},
                                                  {"summary", "周卡月卡限时特惠"},
                                                  {"activityUrl", origin + "/activity/card"}},
                                      QJsonObject{{"id", 6},
                                                  {"uniqueCode", "winter"},
                                                  {"floatingWindowUrl", origin + "/banners/1.png"},
                                                  {"imgUrl", ""},
                                                  {"summary", "冬日上机时长翻倍"},
                                                  {"activityUrl", origin + "/activity/winter"}}}));
    }
    // Echoes the requested noticeId, 0 when it is not a number, with the text of notice 88
    // whichever notice was asked for.
    if (path == "index/notice_detail")
        return Reply::success(QJsonObject{{"noticeId", request.queryValue("noticeId").toInt()},
                                          {"title", "维护公告"},
                                          {"content", "本周四凌晨2点至4点例行维护。"},
                                          {"createTime", "2026-12-14 09:00:00"},
                                          {"readFlag", 1}});
    // Notice 88 is the one row with "readFlag" 0. The count given by "index/unread_count" has to
    // agree with these flags.
    if (path == "index/notices")
        return Reply::success(pageOf({QJsonObject{{"noticeId", 88},
                                                  {"title", "维护公告"},
                                                  {"content", "本周四凌晨2点至4点例行维护。"},
                                                  {"createTime", "2026-12-14 09:00:00"},
                                                  {"readFlag", 0}},
                                      QJsonObject{{"noticeId", 87},
                                                  {"title", "新游上线"},
                                                  {"content", "永劫无间已上架尊享配置区。"},
                                                  {"createTime", "2026-12-10 12:00:00"},
                                                  {"readFlag", 1}}}));
    if (path == "index/one_button_read")
        return Reply::success();
    // Counts the single unread row of "index/notices". The number is constant, so it is still 1
    // after "index/one_button_read".
    if (path == "index/unread_count")
        return Reply::success(1);

    // games, game library
    if (path == "game/game_detail")
        return Reply::success(gameDetail());
    if (path == "game_library/game_detail")
        return Reply::success(libraryGameDetail(request.queryValue("gameId").toInt()));
    // The rows go out as a bare array here, while "game_library/games" puts the same rows in a
    // paging envelope. Both honour gameName, as both call games().
    if (path == "game/game_page")
        return Reply::success(games(request));
    if (path == "game_library/first_directory")
        return Reply::success(QJsonArray{QJsonObject{{"id", 3}, {"directoryName", "热门游戏"}, {"sort", 1}},
                                         QJsonObject{{"id", 4}, {"directoryName", "网络游戏"}, {"sort", 2}},
                                         QJsonObject{{"id", 5}, {"directoryName", "单机游戏"}, {"sort", 3}}});
    // The same two subdirectories answer for every parent; parentId is copied into each row so
    // that the rows refer to the directory the client asked about.
    if (path == "game_library/second_directory")
        return Reply::success(QJsonArray{QJsonObject{{"id", 12},
                                                     {"parentId", request.queryValue("parentId").toInt()},
                                                     {"directoryName", "角色扮演"},
                                                     {"sort", 1}},
                                         QJsonObject{{"id", 13},
                                                     {"parentId", request.queryValue("parentId").toInt()},
                                                     {"directoryName", "竞技对战"},
                                                     {"sort", 2}}});
    if (path == "game_library/games")
        return Reply::success(pageOf(games(request), 64));
    if (path == "game_library/game_collect") {
        // Lists the first game that games() yields as the only collected one, which is game 9 when
        // no gameName is sent. The inner braces turn that one value into a one-row array for
        // pageOf.
        if (request.verb == "GET")
            return Reply::success(pageOf({games(request).at(0)}, 64));
        // DELETE gets the text for removal; every verb other than GET and DELETE gets the text for
        // adding.
        return Reply::success(request.verb == "DELETE" ? "已取消收藏" : "收藏成功");
    }
    if (path == "game_library/unlock_status")
        return Reply::success(QJsonObject{{"status", 1}});
    if (path == "game_library/unlock_game")
        return Reply::success("解锁成功");
    if (path == "gameFeedback/insertGameFeedback")
        return Reply::success("感谢您的反馈");
    if (path == "game/archaive/list")
        return Reply::success(
            QJsonArray{QJsonObject{{"gameName", "原神"}, {"saveTime", "2026-12-15 21:00:00"}}});

    // coin movements, sign-in, tasks
    if (path == "balance/type")
        return Reply::success(QJsonArray{QJsonObject{{"type", 1}, {"name", "上机消费"}},
                                         QJsonObject{{"type", 2}, {"name", "充值"}},
                                         QJsonObject{{"type", 3}, {"name", "活动赠送"}}});
    if (path == "sign/activity-status")
        return Reply::success(QJsonObject{{"status", 1}});
    // The days have gaps: the 1st to 3rd form a run, while the 5th and 8th stand alone, so a
    // client meets both consecutive and broken sign-ins.
    if (path == "sign/sign-days")
        return Reply::success(
            QJsonArray{"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-05", "2026-12-08"});
    if (path == "SignActivity/getCloudCoinRecord")
        return Reply::success(pageOf(
            {QJsonObject{{"amount", 1}, {"createTime", "2026-12-15 08:00:00"}, {"remark", "每日签到"}}}, 11));
    *known = false;
    // Reached only when no path matched. The caller can tell this 404 from an answer of the
    // catalogue by known being false.
    return Reply::httpError(404);
}

} // namespace standin
