// The request builders of the product, top-up, account, game and payment
// families against the stand-in: verb, path, query, "token" header, category,
// argument order and refusals.
#include "BuilderTable.h"
#include "TestSupport.h"
#include "core/DataMgr.h"
#include "platform/AgentFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;
using qob::HttpMgr;
using Q = QueryPairs;

// The first five tests each pair a table of builder calls with checkBuilderRow(). The tests after
// them look at what those rows can't state: awkward values, values taken from the agent data, and
// the progress and data signals of a download.
class TestBuildersCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error())); }

    void productsAndZones_data();
    void productsAndZones() { checkBuilderRow(m_fixture.service()); }
    void topUpAndPeriodCards_data();
    void topUpAndPeriodCards() { checkBuilderRow(m_fixture.service()); }
    void accountHomeAndMessages_data();
    void accountHomeAndMessages() { checkBuilderRow(m_fixture.service()); }
    void gamesAndFiles_data();
    void gamesAndFiles() { checkBuilderRow(m_fixture.service()); }
    void paymentsRecordsAndActivities_data();
    void paymentsRecordsAndActivities() { checkBuilderRow(m_fixture.service()); }

    void valuesArriveWhole_data();
    void valuesArriveWhole();
    void versionCheckCarriesAgentValues();
    void fileDownloadReportsProgress();

private:
    // Started once in initTestCase() and shared by all slots; the tests that read
    // requests().first() clear the list before they call.
    ServiceFixture m_fixture;
};

// Handed to the builders as the token. Being static it needs no capture in the lambdas, which run
// after the table function has returned.
static const QString T = QStringLiteral("tok-Ab9");
// T as the header is expected to carry it. Rows that expect the token in the query write "tok-Ab9"
// out, so a change has to reach those as well.
static const QByteArray TB = "tok-Ab9";

// In a sent row the braces hold verb, path, query pairs, token header and category. {} as header
// belongs to builders that send none, "" to an empty token that is let through.
void TestBuildersCatalogue::productsAndZones_data()
{
    addBuilderColumns();
    sent("detail", [](HttpMgr* h) { return h->postProductDetail("31"); },
         {"POST", "/orvessa/product/detail", Q{{"productId", "31"}}, {}, 40});
    refused("detail without product", [](HttpMgr* h) { return h->postProductDetail(""); });
    sent("list", [](HttpMgr* h) { return h->postProductList(); },
         {"POST", "/orvessa/product/list", Q{}, {}, 41});
    // The token goes into the query and not into the header, so the header entry is {} although T
    // is passed. An empty token is let through as an empty value.
    sent("products, token in the query only", [](HttpMgr* h) { return h->postProductProducts(T); },
         {"POST", "/orvessa/product/products", Q{{"token", "tok-Ab9"}}, {}, 42});
    sent("products with empty token", [](HttpMgr* h) { return h->postProductProducts(""); },
         {"POST", "/orvessa/product/products", Q{{"token", ""}}, {}, 42});
    sent("discount bill", [](HttpMgr* h) { return h->getProductDiscountBill(T, "2"); },
         {"GET", "/orvessa/product/discount-bill", Q{{"productType", "2"}}, TB, 43});
    refused("discount bill without token", [](HttpMgr* h) { return h->getProductDiscountBill("", "2"); });
    refused("discount bill without type", [](HttpMgr* h) { return h->getProductDiscountBill(T, ""); });
    sent("last product", [](HttpMgr* h) { return h->getProductLastProduct(T); },
         {"GET", "/orvessa/product/last_product", Q{}, TB, 44});
    refused("last product without token", [](HttpMgr* h) { return h->getProductLastProduct(""); });
    // The product comes first and the token second, the reverse of discount bill. Both are
    // strings, so swapped arguments would compile and put the token into the query.
    sent("deploy detail, product first", [](HttpMgr* h) { return h->getProductDeployDetail("31", T); },
         {"GET", "/orvessa/product/product_deploy_detail", Q{{"productId", "31"}}, TB, 45});
    sent("deploy detail with empty product", [](HttpMgr* h) { return h->getProductDeployDetail("", T); },
         {"GET", "/orvessa/product/product_deploy_detail", Q{{"productId", ""}}, TB, 45});
    refused("deploy detail without token", [](HttpMgr* h) { return h->getProductDeployDetail("31", ""); });
    // The token is sent twice, as the header and as the first query value.
    sent("bill model normal", [](HttpMgr* h) { return h->getProductUpdateBillModelNormal(T, "31", "1"); },
         {"GET", "/orvessa/product/update_bill_model",
          Q{{"token", "tok-Ab9"}, {"productId", "31"}, {"type", "1"}}, TB, 46});
    // An empty token isn't refused and shows in both places, while an empty type or product is
    // refused below.
    sent("bill model normal with empty token",
         [](HttpMgr* h) { return h->getProductUpdateBillModelNormal("", "31", "1"); },
         {"GET", "/orvessa/product/update_bill_model", Q{{"token", ""}, {"productId", "31"}, {"type", "1"}},
          "", 46});
    refused("bill model normal without type",
            [](HttpMgr* h) { return h->getProductUpdateBillModelNormal(T, "31", ""); });
    refused("bill model normal without product",
            [](HttpMgr* h) { return h->getProductUpdateBillModelNormal(T, "", "1"); });
    // Same path and keys as the normal variant; category 47 instead of 46 lets the receiver tell
    // the two answers apart.
    sent("bill model package", [](HttpMgr* h) { return h->getProductUpdateBillModelPackage(T, "31", "2"); },
         {"GET", "/orvessa/product/update_bill_model",
          Q{{"token", "tok-Ab9"}, {"productId", "31"}, {"type", "2"}}, TB, 47});
    refused("bill model package without type",
            [](HttpMgr* h) { return h->getProductUpdateBillModelPackage(T, "31", ""); });
    // The list of games is one text to the builder: "g1,g2" goes out as a single value, and an
    // empty one keeps the key.
    sent("data statistics", [](HttpMgr* h) { return h->postProductDataStatistics("g1,g2"); },
         {"POST", "/orvessa/product/data_statistics", Q{{"games", "g1,g2"}}, {}, 48});
    sent("data statistics empty", [](HttpMgr* h) { return h->postProductDataStatistics(""); },
         {"POST", "/orvessa/product/data_statistics", Q{{"games", ""}}, {}, 48});
}

void TestBuildersCatalogue::topUpAndPeriodCards_data()
{
    addBuilderColumns();
    // Both copies of the token are expected, so the query pair isn't a duplicate to be removed.
    sent("cycle card, token in header and query", [](HttpMgr* h) { return h->getRechargeCycleCard(T); },
         {"GET", "/orvessa/recharge/cycle_card", Q{{"token", "tok-Ab9"}}, TB, 49});
    // "0000" isn't empty and so passes the test that refuses "", travelling in both places like
    // any other token.
    sent("cycle card with the no-user token", [](HttpMgr* h) { return h->getRechargeCycleCard("0000"); },
         {"GET", "/orvessa/recharge/cycle_card", Q{{"token", "0000"}}, "0000", 49});
    refused("cycle card without token", [](HttpMgr* h) { return h->getRechargeCycleCard(""); });
    sent("under-age check", [](HttpMgr* h) { return h->postRechargeCheckUnderAgeMoney(T, "50"); },
         {"POST", "/orvessa/recharge/checkUnderAgeMoney", Q{{"money", "50"}}, TB, 50});
    sent("under-age check with empty money",
         [](HttpMgr* h) { return h->postRechargeCheckUnderAgeMoney(T, ""); },
         {"POST", "/orvessa/recharge/checkUnderAgeMoney", Q{{"money", ""}}, TB, 50});
    refused("under-age check without token",
            [](HttpMgr* h) { return h->postRechargeCheckUnderAgeMoney("", "50"); });
    sent("gift", [](HttpMgr* h) { return h->getRechargeGift("0000"); },
         {"GET", "/orvessa/recharge/gift", Q{{"token", "0000"}}, "0000", 51});
    refused("gift without token", [](HttpMgr* h) { return h->getRechargeGift(""); });
    // Same key as the under-age check, but the arguments are reversed, money before token, and the
    // verb is GET.
    sent("verification, money first", [](HttpMgr* h) { return h->getRechargeVerification("30", T); },
         {"GET", "/orvessa/recharge/verification", Q{{"money", "30"}}, TB, 52});
    sent("verification with empty money", [](HttpMgr* h) { return h->getRechargeVerification("", T); },
         {"GET", "/orvessa/recharge/verification", Q{{"money", ""}}, TB, 52});
    refused("verification without token", [](HttpMgr* h) { return h->getRechargeVerification("30", ""); });
    sent("user integral", [](HttpMgr* h) { return h->getRechargeUserIntegral(T); },
         {"GET", "/orvessa/recharge/user_integral", Q{}, TB, 53});
    refused("user integral without token", [](HttpMgr* h) { return h->getRechargeUserIntegral(""); });
    sent("single recharge", [](HttpMgr* h) { return h->getRechargeSingleRechage(T); },
         {"GET", "/orvessa/recharge/single_rechage", Q{}, TB, 54});
    refused("single recharge without token", [](HttpMgr* h) { return h->getRechargeSingleRechage(""); });
    // Page and page size come before the token here, and all are strings. An empty page still goes
    // out with its key; the token is what may not be empty.
    sent("recharge record, token last", [](HttpMgr* h) { return h->getRechargeRecord("1", "10", T); },
         {"GET", "/orvessa/recharge/recharge_record", Q{{"page", "1"}, {"pageSize", "10"}}, TB, 55});
    sent("recharge record with empty page", [](HttpMgr* h) { return h->getRechargeRecord("", "10", T); },
         {"GET", "/orvessa/recharge/recharge_record", Q{{"page", ""}, {"pageSize", "10"}}, TB, 55});
    refused("recharge record without token", [](HttpMgr* h) { return h->getRechargeRecord("1", "10", ""); });
    sent("card purchases", [](HttpMgr* h) { return h->getRechargeCycleCardPurchase("2", "10", T); },
         {"GET", "/orvessa/recharge/cycle_card_purchase", Q{{"page", "2"}, {"pageSize", "10"}}, TB, 56});
    refused("card purchases without token",
            [](HttpMgr* h) { return h->getRechargeCycleCardPurchase("1", "10", ""); });
    sent("card rules", [](HttpMgr* h) { return h->getRechargeCycleCardRules(T); },
         {"GET", "/orvessa/recharge/cycle_card_rules", Q{}, TB, 57});
    refused("card rules without token", [](HttpMgr* h) { return h->getRechargeCycleCardRules(""); });
}

void TestBuildersCatalogue::accountHomeAndMessages_data()
{
    addBuilderColumns();
    // The nick name has a builder of its own. The plain one in the next row leaves the nickName
    // key out instead of sending it empty; both share the path and category 24, so the category
    // doesn't tell the answers apart.
    sent("profile with nick name",
         [](HttpMgr* h) { return h->postUserPrefectInfoWithNickName(T, "110101", "张三", "小张"); },
         {"POST", "/orvessa/user/prefect_info",
          Q{{"identityCard", "110101"}, {"realName", "张三"}, {"nickName", "小张"}}, TB, 24});
    sent("profile", [](HttpMgr* h) { return h->postUserPrefectInfo(T, "110101", "张三"); },
         {"POST", "/orvessa/user/prefect_info", Q{{"identityCard", "110101"}, {"realName", "张三"}}, TB, 24});
    // Nothing is refused here: three empty values give a request with two empty keys and an empty
    // token. Checking the input falls to the caller.
    sent("profile refuses nothing", [](HttpMgr* h) { return h->postUserPrefectInfo("", "", ""); },
         {"POST", "/orvessa/user/prefect_info", Q{{"identityCard", ""}, {"realName", ""}}, "", 24});
    sent("first log-in record", [](HttpMgr* h) { return h->getUserLoginSaveFirstLoginLog(T); },
         {"GET", "/orvessa/user/login/save_first_login_log", Q{}, TB, 25});
    refused("first log-in record without token",
            [](HttpMgr* h) { return h->getUserLoginSaveFirstLoginLog(""); });
    sent("vip rules", [](HttpMgr* h) { return h->getUserViprules(T); },
         {"GET", "/orvessa/user/get_viprules", Q{}, TB, 72});
    refused("vip rules without token", [](HttpMgr* h) { return h->getUserViprules(""); });
    sent("information", [](HttpMgr* h) { return h->getUserInformation(T); },
         {"GET", "/orvessa/user/information", Q{}, TB, 73});
    refused("information without token", [](HttpMgr* h) { return h->getUserInformation(""); });
    sent("upgrade info", [](HttpMgr* h) { return h->getUserUpgradeInfo(T); },
         {"GET", "/orvessa/user/upgrade_info", Q{}, TB, 74});
    refused("upgrade info without token", [](HttpMgr* h) { return h->getUserUpgradeInfo(""); });
    // Neither banner nor home notice takes a token, so the header entry is {}; an empty port type
    // is let through.
    sent("banner", [](HttpMgr* h) { return h->getIndexBanner("1"); },
         {"GET", "/orvessa/index/index/banner", Q{{"portType", "1"}}, {}, 75});
    sent("banner with empty port type", [](HttpMgr* h) { return h->getIndexBanner(""); },
         {"GET", "/orvessa/index/index/banner", Q{{"portType", ""}}, {}, 75});
    sent("home notice", [](HttpMgr* h) { return h->getIndexNotice(); },
         {"GET", "/orvessa/index/index/notice", Q{}, {}, 76});
    // Proxy code and customize id may be empty and keep their keys, as the next row shows; the
    // type may not. versionCheckCarriesAgentValues() fills the same two from the agent data.
    sent("version", [](HttpMgr* h) { return h->getIndexVersion("1", "P7", "C3"); },
         {"GET",
          "/orvessa/index/version",
          Q{{"type", "1"}, {"proxyCode", "P7"}, {"customizeId", "C3"}},
          {},
          77});
    sent("version with empty agent values", [](HttpMgr* h) { return h->getIndexVersion("1", "", ""); },
         {"GET", "/orvessa/index/version", Q{{"type", "1"}, {"proxyCode", ""}, {"customizeId", ""}}, {}, 77});
    refused("version without type", [](HttpMgr* h) { return h->getIndexVersion("", "P7", "C3"); });
    // Takes a token but doesn't refuse an empty one, which "" in place of {} records.
    sent("invite info with empty token still goes", [](HttpMgr* h) { return h->getIndexInviteInfo(""); },
         {"GET", "/orvessa/index/invite_info", Q{}, "", 78});
    // Reward and reward info take the same two arguments; the first is a PUT under category 79,
    // the second a GET under 80. Neither refuses an empty token or code.
    sent("exchange reward", [](HttpMgr* h) { return h->putIndexExchangeReward(T, "EX-1"); },
         {"PUT", "/orvessa/index/exchange_reward", Q{{"exchangeCode", "EX-1"}}, TB, 79});
    sent("exchange reward refuses nothing", [](HttpMgr* h) { return h->putIndexExchangeReward("", ""); },
         {"PUT", "/orvessa/index/exchange_reward", Q{{"exchangeCode", ""}}, "", 79});
    sent("exchange reward info", [](HttpMgr* h) { return h->getIndexExchangeRewardInfo(T, "EX-1"); },
         {"GET", "/orvessa/index/exchange_reward_info", Q{{"exchangeCode", "EX-1"}}, TB, 80});
    sent("exchange reward info with empty code",
         [](HttpMgr* h) { return h->getIndexExchangeRewardInfo("", ""); },
         {"GET", "/orvessa/index/exchange_reward_info", Q{{"exchangeCode", ""}}, "", 80});
    // Token and module type may both be empty here, while popup activity right below refuses an
    // empty token. The rule belongs to the single builder, not to the family.
    sent("save module", [](HttpMgr* h) { return h->getIndexSaveModule(T, "7"); },
         {"GET", "/orvessa/index/save_module", Q{{"moduleType", "7"}}, TB, 81});
    sent("save module refuses nothing", [](HttpMgr* h) { return h->getIndexSaveModule("", ""); },
         {"GET", "/orvessa/index/save_module", Q{{"moduleType", ""}}, "", 81});
    sent("popup activity", [](HttpMgr* h) { return h->getIndexPopupWindowActivity(T); },
         {"GET", "/orvessa/index/popup_window_activity", Q{}, TB, 82});
    refused("popup activity without token", [](HttpMgr* h) { return h->getIndexPopupWindowActivity(""); });
    // Empty paging values are kept as empty keys, pageNum and pageSize, not left out as the coin
    // list does with its optional keys.
    sent("activities, empty paging kept", [](HttpMgr* h) { return h->getIndexActivitys("", "", T); },
         {"GET", "/orvessa/index/activitys", Q{{"pageNum", ""}, {"pageSize", ""}}, TB, 118});
    refused("activities without token", [](HttpMgr* h) { return h->getIndexActivitys("1", "10", ""); });
    sent("notice detail, id first", [](HttpMgr* h) { return h->getIndexNoticeDetail("88", T); },
         {"GET", "/orvessa/index/notice_detail", Q{{"noticeId", "88"}}, TB, 119});
    refused("notice detail without token", [](HttpMgr* h) { return h->getIndexNoticeDetail("88", ""); });
    // These paging values are ints, not strings, and are written as decimal text. There is no
    // range check: the next row sends 0 and -5 as "0" and "-5".
    sent("notices", [](HttpMgr* h) { return h->getIndexNotices(1, 10, T); },
         {"GET", "/orvessa/index/notices", Q{{"pageNum", "1"}, {"pageSize", "10"}}, TB, 120});
    sent("notices page 0 and a negative size", [](HttpMgr* h) { return h->getIndexNotices(0, -5, T); },
         {"GET", "/orvessa/index/notices", Q{{"pageNum", "0"}, {"pageSize", "-5"}}, TB, 120});
    refused("notices without token", [](HttpMgr* h) { return h->getIndexNotices(1, 10, ""); });
    sent("one-button read", [](HttpMgr* h) { return h->putIndexOneButtonRead(T); },
         {"PUT", "/orvessa/index/one_button_read", Q{}, TB, 121});
    refused("one-button read without token", [](HttpMgr* h) { return h->putIndexOneButtonRead(""); });
    sent("unread count", [](HttpMgr* h) { return h->getIndexUnreadCount("0000"); },
         {"GET", "/orvessa/index/unread_count", Q{}, "0000", 122});
    refused("unread count without token", [](HttpMgr* h) { return h->getIndexUnreadCount(""); });
}

void TestBuildersCatalogue::gamesAndFiles_data()
{
    addBuilderColumns();
    sent("game detail by product", [](HttpMgr* h) { return h->getGameDetail("31"); },
         {"GET", "/orvessa/game/game_detail", Q{{"productId", "31"}}, {}, 83});
    refused("game detail without product", [](HttpMgr* h) { return h->getGameDetail(""); });
    sent("game page", [](HttpMgr* h) { return h->getGamePage("1"); },
         {"GET", "/orvessa/game/game_page", Q{{"portType", "1"}}, {}, 84});
    refused("game page without port type", [](HttpMgr* h) { return h->getGamePage(""); });
    refused("file without address", [](HttpMgr* h) { return h->downloadFile(""); });
    sent("first directories", [](HttpMgr* h) { return h->getGameLibraryFirstDirectory(); },
         {"GET", "/orvessa/game_library/first_directory", Q{}, {}, 101});
    sent("second directories", [](HttpMgr* h) { return h->getGameLibrarySecondDirectory("3"); },
         {"GET", "/orvessa/game_library/second_directory", Q{{"parentId", "3"}}, {}, 102});
    sent("second directories with empty parent",
         [](HttpMgr* h) { return h->getGameLibrarySecondDirectory(""); },
         {"GET", "/orvessa/game_library/second_directory", Q{{"parentId", ""}}, {}, 102});
    // The two directory ids and the shelf area are strings in a row; the differing values "3",
    // "12" and "1" make a swap visible. All of them may be empty, as the next row shows.
    sent("games of a directory", [](HttpMgr* h) { return h->getGameLibraryGames("3", "12", "1"); },
         {"GET",
          "/orvessa/game_library/games",
          Q{{"firstDirectoryId", "3"}, {"secondDirectoryId", "12"}, {"shelfArea", "1"}},
          {},
          103});
    sent("games with every value empty", [](HttpMgr* h) { return h->getGameLibraryGames("", "", ""); },
         {"GET",
          "/orvessa/game_library/games",
          Q{{"firstDirectoryId", ""}, {"secondDirectoryId", ""}, {"shelfArea", ""}},
          {},
          103});
    // Puts gameName in front, in the arguments and in the query. Path and category 103 are those
    // of the list without a name, so the category doesn't tell a search from a listing.
    sent("games by name, name first",
         [](HttpMgr* h) { return h->getGameLibraryGamesByName("原神", "3", "", "1"); },
         {"GET",
          "/orvessa/game_library/games",
          Q{{"gameName", "原神"}, {"firstDirectoryId", "3"}, {"secondDirectoryId", ""}, {"shelfArea", "1"}},
          {},
          103});
    // The directories are filled, yet an empty name is refused rather than sent as a plain list,
    // which getGameLibraryGames() is there for.
    refused("games by name without name",
            [](HttpMgr* h) { return h->getGameLibraryGamesByName("", "3", "12", "1"); });
    // Paging sits between the second directory and the shelf area, in arguments and query alike.
    // The path is that of the full list, but the category is 104.
    sent("games page", [](HttpMgr* h) { return h->getGameLibraryGamesPage("3", "12", "2", "64", "1"); },
         {"GET",
          "/orvessa/game_library/games",
          Q{{"firstDirectoryId", "3"},
            {"secondDirectoryId", "12"},
            {"page", "2"},
            {"pageSize", "64"},
            {"shelfArea", "1"}},
          {},
          104});
    // Favourites share category 104 with the games page but have a path of their own, so a
    // receiver that goes by category sees both answers alike.
    sent("favourites page", [](HttpMgr* h) { return h->getGameLibraryGameCollect(T, "1", "64"); },
         {"GET", "/orvessa/game_library/game_collect", Q{{"page", "1"}, {"pageSize", "64"}}, TB, 104});
    sent("favourites page refuses nothing",
         [](HttpMgr* h) { return h->getGameLibraryGameCollect("", "", ""); },
         {"GET", "/orvessa/game_library/game_collect", Q{{"page", ""}, {"pageSize", ""}}, "", 104});
    sent("game detail with token", [](HttpMgr* h) { return h->getGameLibraryGameDetail(T, "g9"); },
         {"GET", "/orvessa/game_library/game_detail", Q{{"gameId", "g9"}}, TB, 105});
    // This is another builder, not an empty token: no header is sent, hence {}, and the category
    // is 106. getGameLibraryGameDetail() uses the same path and key with the header and 105.
    sent("game detail without token header",
         [](HttpMgr* h) { return h->getGameLibraryGameDetailNoToken("g9"); },
         {"GET", "/orvessa/game_library/game_detail", Q{{"gameId", "g9"}}, {}, 106});
    sent("unlock status", [](HttpMgr* h) { return h->getGameLibraryUnlockStatus(T, "g9"); },
         {"GET", "/orvessa/game_library/unlock_status", Q{{"gameId", "g9"}}, TB, 107});
    // The bytes handed over aren't query values, so the query stays empty. An empty byte array is
    // let through in the next row.
    sent("unlock game", [](HttpMgr* h) { return h->postGameLibraryUnlockGame(T, R"({"gameId":9})"); },
         {"POST", "/orvessa/game_library/unlock_game", Q{}, TB, 108});
    sent("unlock game with empty body",
         [](HttpMgr* h) { return h->postGameLibraryUnlockGame(T, QByteArray()); },
         {"POST", "/orvessa/game_library/unlock_game", Q{}, TB, 108});
    // The id is an integer, sent as decimal text, and stands before the token. 0 is sent like any
    // other id in the next row; it doesn't mean a missing value.
    sent("favourite add, id first", [](HttpMgr* h) { return h->postGameLibraryGameCollect(9, T); },
         {"POST", "/orvessa/game_library/game_collect", Q{{"gameId", "9"}}, TB, 109});
    sent("favourite add id 0", [](HttpMgr* h) { return h->postGameLibraryGameCollect(0, T); },
         {"POST", "/orvessa/game_library/game_collect", Q{{"gameId", "0"}}, TB, 109});
    // Adding and removing share one path; the verb tells them apart, DELETE here and POST above,
    // with categories 110 and 109. A negative id isn't refused.
    sent("favourite remove", [](HttpMgr* h) { return h->deleteGameLibraryGameCollect(-4, T); },
         {"DELETE", "/orvessa/game_library/game_collect", Q{{"gameId", "-4"}}, TB, 110});
    sent("feedback", [](HttpMgr* h) { return h->postGameFeedbackInsertGameFeedback(T, "卡顿", "qq:1"); },
         {"POST", "/orvessa/gameFeedback/insertGameFeedback", Q{{"gameBack", "卡顿"}, {"contact", "qq:1"}},
          TB, 111});
    sent("saved games", [](HttpMgr* h) { return h->getGameArchaiveList(T); },
         {"GET", "/orvessa/game/archaive/list", Q{}, TB, 123});
    refused("saved games without token", [](HttpMgr* h) { return h->getGameArchaiveList(""); });
}

void TestBuildersCatalogue::paymentsRecordsAndActivities_data()
{
    addBuilderColumns();
    // worth is an int between strings and goes out as "55". Money is text and is expected as the
    // caller wrote it.
    sent("wxpay top-up", [](HttpMgr* h) { return h->postWxpayTradpay(T, "50", 55, "1", "2"); },
         {"POST", "/orvessa/wxpay/tradpay",
          Q{{"money", "50"}, {"worth", "55"}, {"activityType", "1"}, {"checkType", "2"}}, TB, 85});
    // A worth of 0 and empty types are sent with their keys; empty money or an empty token is
    // refused below.
    sent("wxpay top-up with empty types and worth 0",
         [](HttpMgr* h) { return h->postWxpayTradpay(T, "50", 0, "", ""); },
         {"POST", "/orvessa/wxpay/tradpay",
          Q{{"money", "50"}, {"worth", "0"}, {"activityType", ""}, {"checkType", ""}}, TB, 85});
    refused("wxpay top-up without money",
            [](HttpMgr* h) { return h->postWxpayTradpay(T, "", 55, "1", "2"); });
    refused("wxpay top-up without token",
            [](HttpMgr* h) { return h->postWxpayTradpay("", "50", 55, "1", "2"); });
    sent("wxpay limited offer", [](HttpMgr* h) { return h->postWxpayLimitActivityPay(T, "9.9", "3"); },
         {"POST", "/orvessa/wxpay/limitActivityPay", Q{{"money", "9.9"}, {"cardType", "3"}}, TB, 86});
    refused("wxpay limited offer without money",
            [](HttpMgr* h) { return h->postWxpayLimitActivityPay(T, "", "3"); });
    // The period card sends a cardCode, the limited offer a cardType. Both builders take token,
    // money and one more string, so calling the wrong one would still compile.
    sent("wxpay period card", [](HttpMgr* h) { return h->postWxpaySignSeviceWxPay(T, "30", "MC"); },
         {"POST", "/orvessa/wxpay/signSeviceWxPay", Q{{"money", "30"}, {"cardCode", "MC"}}, TB, 87});
    refused("wxpay period card without token",
            [](HttpMgr* h) { return h->postWxpaySignSeviceWxPay("", "30", "MC"); });
    sent("wxpay order poll", [](HttpMgr* h) { return h->postWxpayCardStatus(T, "O-17"); },
         {"POST", "/orvessa/wxpay/card_status", Q{{"orderNo", "O-17"}}, TB, 88});
    refused("wxpay order poll without order", [](HttpMgr* h) { return h->postWxpayCardStatus(T, ""); });
    // worth isn't range-checked here: -1 goes out as "-1". The no-user token passes too.
    sent("alipay top-up", [](HttpMgr* h) { return h->postAlipayTradpay("0000", "100", -1, "0", "1"); },
         {"POST", "/orvessa/alipay/tradpay",
          Q{{"money", "100"}, {"worth", "-1"}, {"activityType", "0"}, {"checkType", "1"}}, "0000", 89});
    refused("alipay top-up without money", [](HttpMgr* h) { return h->postAlipayTradpay(T, "", 1, "", ""); });
    // The alipay builders mirror the wxpay ones key for key, with categories 89 to 91 in place of
    // 85 to 87.
    sent("alipay limited offer", [](HttpMgr* h) { return h->postAlipayLimitActivityPay(T, "9.9", ""); },
         {"POST", "/orvessa/alipay/limitActivityPay", Q{{"money", "9.9"}, {"cardType", ""}}, TB, 90});
    refused("alipay limited offer without token",
            [](HttpMgr* h) { return h->postAlipayLimitActivityPay("", "9", "3"); });
    sent("alipay period card", [](HttpMgr* h) { return h->postAlipaySignSeviceAliPay(T, "30", "WC"); },
         {"POST", "/orvessa/alipay/signSeviceAliPay", Q{{"money", "30"}, {"cardCode", "WC"}}, TB, 91});
    refused("alipay period card without money",
            [](HttpMgr* h) { return h->postAlipaySignSeviceAliPay(T, "", "WC"); });
    // Begin date, end date and type are optional keys: an empty date or a type of 0 leaves the key
    // out entirely. In the other sent rows of this table an empty text keeps its key.
    sent("coin list, no optional keys", [](HttpMgr* h) { return h->postBalanceList(T, "1", "5", "", "", 0); },
         {"POST", "/orvessa/balance/list", Q{{"pageNum", "1"}, {"pageSize", "5"}}, TB, 94});
    // Each optional key is decided by itself: the begin date and type 2 go out while the empty end
    // date leaves no key between them.
    sent("coin list, begin date and type",
         [](HttpMgr* h) { return h->postBalanceList(T, "1", "5", "2026-12-01 08:00", "", 2); },
         {"POST", "/orvessa/balance/list",
          Q{{"pageNum", "1"}, {"pageSize", "5"}, {"beginDate", "2026-12-01 08:00"}, {"type", "2"}}, TB, 94});
    sent("coin list, every key",
         [](HttpMgr* h) { return h->postBalanceList(T, "3", "5", "2026-12-01", "2026-12-31", 1); },
         {"POST", "/orvessa/balance/list",
          Q{{"pageNum", "3"},
            {"pageSize", "5"},
            {"beginDate", "2026-12-01"},
            {"endDate", "2026-12-31"},
            {"type", "1"}},
          TB, 94});
    // Unlike recharge record and activities, this builder refuses an empty page or page size.
    refused("coin list without page", [](HttpMgr* h) { return h->postBalanceList(T, "", "5", "", "", 0); });
    refused("coin list without page size",
            [](HttpMgr* h) { return h->postBalanceList(T, "1", "", "", "", 0); });
    refused("coin list without token",
            [](HttpMgr* h) { return h->postBalanceList("", "1", "5", "", "", 0); });
    sent("coin types", [](HttpMgr* h) { return h->getBalanceType(T); },
         {"GET", "/orvessa/balance/type", Q{}, TB, 95});
    refused("coin types without token", [](HttpMgr* h) { return h->getBalanceType(""); });
    sent("sign activity status", [](HttpMgr* h) { return h->getSignActivityStatus(T); },
         {"GET", "/orvessa/sign/activity-status", Q{}, TB, 96});
    refused("sign activity status without token", [](HttpMgr* h) { return h->getSignActivityStatus(""); });
    // Year and month travel as text, and each is refused when empty in the two rows that follow.
    sent("sign days", [](HttpMgr* h) { return h->getSignDays(T, "2026", "12"); },
         {"GET", "/orvessa/sign/sign-days", Q{{"year", "2026"}, {"month", "12"}}, TB, 97});
    refused("sign days without month", [](HttpMgr* h) { return h->getSignDays(T, "2026", ""); });
    refused("sign days without year", [](HttpMgr* h) { return h->getSignDays(T, "", "12"); });
    sent("sign info", [](HttpMgr* h) { return h->getSignInfo(T); },
         {"GET", "/orvessa/sign/sign-info", Q{}, TB, 98});
    refused("sign info without token", [](HttpMgr* h) { return h->getSignInfo(""); });
    sent("sign today", [](HttpMgr* h) { return h->getSignToday(T); },
         {"GET", "/orvessa/sign/sign-today", Q{}, TB, 99});
    refused("sign today without token", [](HttpMgr* h) { return h->getSignToday(""); });
    sent("today status", [](HttpMgr* h) { return h->getSignTodayStatus("0000"); },
         {"GET", "/orvessa/sign/today-status", Q{}, "0000", 100});
    refused("today status without token", [](HttpMgr* h) { return h->getSignTodayStatus(""); });
    sent("sign panel", [](HttpMgr* h) { return h->getSignActivitySignPanelDetails(T); },
         {"GET", "/orvessa/SignActivity/getSignPanelDetails", Q{}, TB, 112});
    refused("sign panel without token", [](HttpMgr* h) { return h->getSignActivitySignPanelDetails(""); });
    // The differing "4" and "1" would show a swap of signType and repairType. An empty date is
    // sent with its key, as the next row shows, while an empty token is refused.
    sent("make-up sign-in",
         [](HttpMgr* h) { return h->postSignActivityInsertNowSignData(T, "2026-12-03", "4", "1"); },
         {"POST", "/orvessa/SignActivity/insertNowSignData",
          Q{{"signDate", "2026-12-03"}, {"signType", "4"}, {"repairType", "1"}}, TB, 113});
    sent("sign-in with empty date",
         [](HttpMgr* h) { return h->postSignActivityInsertNowSignData(T, "", "1", "0"); },
         {"POST", "/orvessa/SignActivity/insertNowSignData",
          Q{{"signDate", ""}, {"signType", "1"}, {"repairType", "0"}}, TB, 113});
    refused("sign-in without token",
            [](HttpMgr* h) { return h->postSignActivityInsertNowSignData("", "d", "1", "0"); });
    sent("coin record", [](HttpMgr* h) { return h->getSignActivityCloudCoinRecord(T, "1", "11"); },
         {"GET", "/orvessa/SignActivity/getCloudCoinRecord", Q{{"page", "1"}, {"pageSize", "11"}}, TB, 114});
    sent("coin record with empty page",
         [](HttpMgr* h) { return h->getSignActivityCloudCoinRecord(T, "", "11"); },
         {"GET", "/orvessa/SignActivity/getCloudCoinRecord", Q{{"page", ""}, {"pageSize", "11"}}, TB, 114});
    refused("coin record without token",
            [](HttpMgr* h) { return h->getSignActivityCloudCoinRecord("", "1", "11"); });
    sent("sign task reward", [](HttpMgr* h) { return h->getSignActivityReceiveSignTaskReward(T, "S5"); },
         {"GET", "/orvessa/SignActivity/receiveSignTaskReward", Q{{"signOrderId", "S5"}}, TB, 115});
    refused("sign task reward without token",
            [](HttpMgr* h) { return h->getSignActivityReceiveSignTaskReward("", "S5"); });
    sent("task list", [](HttpMgr* h) { return h->getYundouTaskCloudYundouTaskList(T); },
         {"GET", "/orvessa/yundouTask/getCloudYundouTaskList", Q{}, TB, 116});
    refused("task list without token", [](HttpMgr* h) { return h->getYundouTaskCloudYundouTaskList(""); });
    sent("task reward", [](HttpMgr* h) { return h->postYundouTaskYundouReward(T, "2"); },
         {"POST", "/orvessa/yundouTask/yundouReward", Q{{"taskType", "2"}}, TB, 117});
    refused("task reward without token", [](HttpMgr* h) { return h->postYundouTaskYundouReward("", "2"); });
}

// Query delimiters, spaces, colons and text beyond ASCII fill their own key
// only and arrive unchanged.
void TestBuildersCatalogue::valuesArriveWhole_data()
{
    // Each lambda has a type of its own; wrapping them in BuilderCall lets them share one column.
    QTest::addColumn<BuilderCall>("call");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("keys");
    // Static, because the lambdas run after this function has returned; a local captured by
    // reference would be gone, and a static needs no capture.
    static const QString tricky = QStringLiteral("a&b=c#d %3 名");
    // The key column names the value's own key; keys lists the whole query in order, so a value
    // that spilled into another key shows.
    QTest::newRow("nick name") << BuilderCall([](HttpMgr* h) {
        return h->postUserPrefectInfoWithNickName(T, "1", "李四", tricky);
    }) << "nickName" << tricky << QStringList{"identityCard", "realName", "nickName"};
    QTest::newRow("game name") << BuilderCall([](HttpMgr* h) {
        return h->getGameLibraryGamesByName(tricky, "3", "12", "1");
    }) << "gameName" << tricky
                               << QStringList{"gameName", "firstDirectoryId", "secondDirectoryId",
                                              "shelfArea"};
    // The begin date is empty and the type 0, so both keys are missing from the expected list and
    // endDate follows pageSize directly.
    QTest::newRow("date with space and colon") << BuilderCall([](HttpMgr* h) {
        return h->postBalanceList(T, "1", "5", "", "2026-12-31 23:59:59", 0);
    }) << "endDate"
                                               << "2026-12-31 23:59:59"
                                               << QStringList{"pageNum", "pageSize", "endDate"};
}

void TestBuildersCatalogue::valuesArriveWhole()
{
    QFETCH(BuilderCall, call);
    QFETCH(QString, key);
    auto& service = m_fixture.service();
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy replies(http, &HttpMgr::handleMessage);
    // first() below takes the oldest request, so those of earlier rows must go.
    service.clearRequests();
    QCOMPARE(call(http), 0);
    QTRY_COMPARE(replies.count(), 1);
    const standin::Request r = service.requests().first();
    QTEST(r.queryKeys(), "keys");
    QTEST(r.queryValue(key), "value");
}

// Writes an agent file, lets DataMgr load it and passes its values to the version check, so the
// way from the file to the query is covered end to end.
void TestBuildersCatalogue::versionCheckCarriesAgentValues()
{
    {
        // The inner block closes the file at its end, which flushes it; loadAgentData() below
        // would otherwise risk reading an empty or partial file.
        QFile agent(platform::agentFilePath());
        QVERIFY(agent.open(QIODevice::WriteOnly));
        // From this text the test expects PX-7 as the proxy code and nothing as the customize id.
        agent.write("agent data\nA1\tPX-7 null Z9\n");
    }
    // Discards the store left by earlier use, so the values read below don't come from data it had
    // loaded. A pointer to the previous instance mustn't be used after this.
    qob::DataMgr::destroyInstance();
    qob::DataMgr* store = qob::DataMgr::instance();
    store->loadAgentData();
    // Removed before the first check below, since a failing QVERIFY or QCOMPARE returns at once
    // and would leave the file behind for other tests.
    QFile::remove(platform::agentFilePath());

    auto& service = m_fixture.service();
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy replies(http, &HttpMgr::handleMessage);
    service.clearRequests();
    QCOMPARE(http->getIndexVersion("1", QString::fromLocal8Bit(store->agentProxyCode()),
                                   QString::fromLocal8Bit(store->agentCustomizeId())),
             0);
    QTRY_COMPARE(replies.count(), 1);
    const standin::Request r = service.requests().first();
    QCOMPARE(r.path, QByteArray("/orvessa/index/version"));
    QCOMPARE(r.queryKeys(), (QStringList{"type", "proxyCode", "customizeId"}));
    QCOMPARE(r.queryValue("proxyCode"), QString("PX-7"));
    // A null QString equals an empty one, so this alone doesn't prove that the key was sent; the
    // key list above and the raw query below do.
    QCOMPARE(r.queryValue("customizeId"), QString());
    QVERIFY(r.rawQuery.contains("customizeId="));
}

// The content of a download leaves through fileData in pieces and the running count through
// getFileMessage; the reply itself comes once, with an empty body.
void TestBuildersCatalogue::fileDownloadReportsProgress()
{
    auto& service = m_fixture.service();
    HttpMgr* http = HttpMgr::instance();
    QSignalSpy replies(http, &HttpMgr::handleMessage);
    QSignalSpy progress(http, &HttpMgr::getFileMessage);
    QByteArray file;
    // The connection's context: it breaks when pieces is destroyed. Declared after file, pieces
    // goes first, so HttpMgr, which outlives this test, can't call the lambda once file is gone.
    QObject pieces;
    connect(http, &HttpMgr::fileData, &pieces, [&file](const QByteArray& piece) { file += piece; });
    service.clearRequests();
    // Unlike the builders in the tables, this takes a complete address, so the origin has to be
    // put in front.
    QCOMPARE(http->downloadFile(service.origin() + "/download/lumora-patch.7z"), 0);
    QTRY_COMPARE(replies.count(), 1);
    QCOMPARE(replies.first().at(0).value<qob::MessageCatetory>(), qob::MsgFileDownload);
    // The bytes have passed through fileData, so the reply's body is empty.
    QCOMPARE(replies.first().at(1).toByteArray(), QByteArray());
    QVERIFY(!file.isEmpty());
    QVERIFY(!progress.isEmpty());
    // The first argument counts the bytes received so far, so the last report has to equal the
    // length of all pieces joined.
    QCOMPARE(progress.last().at(0).toLongLong(), qlonglong(file.size()));
    const standin::Request r = service.requests().first();
    QCOMPARE(r.verb, QByteArray("GET"));
    QVERIFY(!r.hasHeader("token"));
}

QTEST_MAIN(TestBuildersCatalogue)
#include "test_builders_catalogue.moc"
