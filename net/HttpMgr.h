#pragma once

#include "core/PictureFiles.h"
#include "net/MessageCatetory.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkConfigurationManager;
class QThreadPool;
class QObjectUserData;
class CDatabind;
class EasyLog;

namespace qob {

struct ArrivingBody;
struct ParsedBody;
class RenewingAccess;

// The one web API client. Each request builder puts an address together and
// hands it to a generic sender; the reply comes back by category through
// handleMessage (or errorMessage on a transport error). No retries; a peer
// that stalls or floods ends as a transport error (TransferBounds).
class HttpMgr : public QObject
{
    Q_OBJECT
public:
    static HttpMgr* instance();
    // Ends a reply as a transport error once its body passes maxBytes: cut
    // off as it arrives, never buffered whole. Every download road uses it.
    static void limitBody(QNetworkReply* reply, qint64 maxBytes);
    // Ends a reply as a transport error once it has taken longer than ms in
    // all, however it moves: a peer that drips a byte now and then would
    // otherwise keep its connection taken for good.
    static void limitDuration(QNetworkReply* reply, int ms);
    // Downloads (the update, pictures) follow redirects only while they stay
    // on https, and at most kMaxRedirects of them.
    static constexpr int kMaxRedirects = 5;
    static void followSafeRedirects(QNetworkRequest& request);
    // Only a 2xx final reply carries what was asked for.
    static bool hasSuccessStatus(const QNetworkReply* reply);
    static void destroyInstance();

    // What a peer can make the client wait for or hold. Each bound ends its
    // request as a transport error.
    struct TransferBounds
    {
        int inactivityMs = 30000;                     // no byte moved for this long
        int totalMs = 60000;                          // the whole web API request; file downloads excepted
        qint64 replyBytes = qint64{16} * 1024 * 1024; // web API reply body; file downloads excepted
        qint64 pictureBytes = kMaxPictureBytes;
    };
    static TransferBounds transferBounds();
    // Applies to requests sent afterwards; tests shorten the bounds.
    static void setTransferBounds(const TransferBounds& bounds);

    // The service's web origin: the build setting, unless a test replaced it.
    static QString origin();
    static void setOriginForTesting(const QString& origin);
    // A test's stand-in service answers on loopback, which the system's
    // network watch does not count: the test says whether the network is up.
    static void setNetworkOnlineForTesting(bool online);

    // ---- cloud-desktop gateway chain ----
    // The gateway's origin and the cloud-desktop program: build settings,
    // unless a test replaced them.
    static QString gatewayOrigin();
    static void setGatewayOriginForTesting(const QString& origin);
    static QString cloudClientProgram();
    static void setCloudClientProgramForTesting(const QString& program);
    // The VM account has no built-in value: until its owner sets it, the
    // chain's VM log-in is refused.
    void setGatewayAccount(const QString& userName, const QString& password);
    int postGatewayAuthLogin(const QString& username, const QString& password);
    int postGatewayAuthLoginByName(const QString& username);
    int postGatewayDesktopGetVmListByQueryType(const QString& tokenId, const QString& queryType);
    int postGatewayDesktopGetVmList(const QString& tokenId);
    int postGatewayDesktopLoginVm(const QString& tokenId, const QString& sid, const QString& userName,
                                  const QString& password);
    // The cloud-desktop client's address for one VM log-in; every value is
    // percent-encoded into its own place.
    struct CloudDesktopAddress
    {
        QString loginTicket, addressTicket, gwIp, gwPort, vmName, domain, farmId;
    };
    static QString cloudDesktopAddress(const CloudDesktopAddress& values);

    // ---- generic senders ----
    void post(const QString& url, const MessageCatetory& category);
    void postText(const QString& url, const QString& body, const MessageCatetory& category);
    void postJson(const QString& url, const QJsonObject& body, const MessageCatetory& category);
    void postWithToken(const QString& url, const QString& token, const MessageCatetory& category);
    void postWithTokenBody(const QString& url, const QString& token, const QByteArray& body,
                           const MessageCatetory& category);
    void putWithToken(const QString& url, const QString& token, const MessageCatetory& category);
    void get(const QString& url, const MessageCatetory& category);
    void getWithToken(const QString& url, const QString& token, const MessageCatetory& category);
    void getWithTokenRecord(const QString& url, const QString& token, const QByteArray& record,
                            const MessageCatetory& category);
    void deleteWithToken(const QString& url, const QString& token, const MessageCatetory& category);
    void getPicture(const QString& url, CDatabind* binding);

    // ---- conversions and bookkeeping ----
    // Bodies above this are parsed on a worker thread before they are handed
    // out, so that a large reply does not hold the GUI thread.
    static constexpr int kParseAsideBytes = 64 * 1024;
    // A reply body that is no JSON object reads as an empty object. The body
    // being handed out gives its parse made aside, not a second one. What is
    // handed out of a web API reply is its body with its lists bounded as in
    // ReplyLists.h.
    static QJsonObject toJsonObject(const QByteArray& bytes);
    static QByteArray toJson(const QJsonObject& object);
    static QString jsonToString(const QJsonObject& object);
    static QJsonObject stringToJsonObject(const QString& text);
    static QString toHexString(const QByteArray& bytes);
    static QByteArray toLatin1Bytes(const QString& text);
    static QString replyText(const QByteArray& bytes);
    void writeLog(const QString& text);
    void addPending(QNetworkReply* reply, const MessageCatetory& category);
    void removePending(QNetworkReply* reply);
    bool hasNoPending() const { return pendingReplies.empty(); }
    int pendingCount() const { return pendingReplies.size(); }
    // Once nothing is on its way: every kept link closed and the network
    // threads ended, before the application goes (RenewingAccess::closeLinks).
    void closeLinks();
    // Whether a request of that category is still on its way or unanswered.
    bool hasPending(MessageCatetory category) const
    {
        return pendingReplies.key(category, nullptr) != nullptr;
    }
    // Every request gets the next number when it is sent. While its reply or
    // transport error is being handed out, deliveringRequest() gives that
    // number (0 otherwise), so that a receiver can tell which of its requests
    // of one category an answer belongs to.
    quint64 lastRequest() const { return requestCounter; }
    quint64 deliveringRequest() const { return delivering; }
    // Whether that request is on its way: sent, and its reply or transport
    // error not yet being handed out.
    bool awaitsAnswer(quint64 request) const;
    // What a request was sent under: the sign-in (`signIn` changes when one
    // ends and when one begins; `signInsBegun` only when one begins) and the
    // session attempt. The window says what holds now; each request sent
    // afterwards carries it, and the reply being handed out gives it back.
    struct Owners
    {
        quint64 signIn = 0;
        quint64 signInsBegun = 0;
        quint64 attempt = 0;
    };
    void setOwners(const Owners& owners) { ownersNow = owners; }
    Owners owners() const { return ownersNow; }
    // Of the request being answered; none while no reply is handed out.
    std::optional<Owners> deliveringOwners() const;
    // How many reply bodies have been parsed off the GUI thread so far.
    quint64 parsedAside() const { return parsedAsideCount; }
    // While a file download (MsgFileDownload) is handed out: whether its body's end was
    // marked (a length it had, or the chunked end) rather than being only
    // the close of the connection, which a cut transfer looks like too.
    bool deliveringMarkedEnd() const { return deliveringEndMarked; }

    bool isNetWorkOnline();

    // Address of the assigned cloud machine; sent as ipAddress of the bill start.
    QString clientIp;
    // Values kept by the cloud-desktop gateway chain.
    std::map<QString, QString> gatewayValues;

    // ---- pictures ----
    int downloadPicture(const QString& url, CDatabind* binding);

    // ---- sign-in and user ----
    int postUserBindInviteCode(const QString& token, const QString& inviteCode);
    int getUserInviteCode(const QString& token);
    int postUserFindPassword(const QString& phone, const QString& code, const QString& password,
                             const QString& confirmPassword);
    int postUserLogin(const QString& userNameOrPhone, const QString& password, const QString& loginport);
    int postUserLoginPhone(const QString& phone, const QString& code, const QString& loginport,
                           const QString& proxyCode, const QString& source, const QString& customizeId);
    int postUserLoginAuthBind(const QString& phone, const QString& code, const QString& loginAccess,
                              const QString& proxyCode, const QString& source, const QString& customizeId);
    int postUserLoginPhoneCode(const QString& phone, const QString& verifyCode);
    int getUserLogout(const QString& token);
    int getUserLoginQqAuth();
    int getUserLoginWechatAuth();
    int getUserLoginAuthInfoWechat(const QString& loginAccess);
    int getUserLoginAuthInfoQq(const QString& loginAccess);
    int postUserPhoneCode(const QString& phone, const QString& verifyCode);
    int getUserInfo(const QString& token);
    int getUserInfoAutoLogin(const QString& token);
    int getUserInfoWechat(const QString& token);
    int getUserInfoQq(const QString& token);
    int getUserVerificationCode();
    int getUserBalance(const QString& token);
    int getUserNowinfo(const QString& token);

    // ---- machines and nodes ----
    int postMachineCancel(const QString& token, const QString& productId, const QString& nodeId);
    int postMachineChangeStatus(const QString& machineId);
    int postMachineDistribution(const QString& token, const QString& productId, const QString& gameId,
                                const QString& nodeId, const QString& useType, const QString& ip);
    int postMachineGetIstribution(const QString& token, const QString& productId, const QString& gameId,
                                  const QString& nodeId, const QString& useType, const QString& ip);
    int postMachineRemoveJumpTip(const QString& jumpQueue, const QString& userId, const QString& token,
                                 const QString& queryToken, const QString& productId, const QString& nodeId);
    int postMachineInfo(const QString& ip);
    int getMachineResetStatus(const QString& token);
    int postMachinePrice(const QString& token, const QString& productId, const QString& type);
    int postMachineGetNetWorkServer(const QString& productId);
    int postMachineGetNetWorkServerNames(const QString& productId);
    int getGameLibraryGameNodeIdInfo(const QString& token, const QString& gameId);
    int getGameLibraryGameNodeIdInfoNames(const QString& token, const QString& gameId);
    int getMachineRunningStatus(const QString& token);

    // ---- billing and session ----
    int postMachineNewsReceiveNews(const QString& token, const QString& billNo);
    int postBillBegin(const QString& token, const QString& userId, const QString& machineId,
                      const QString& productId, const QString& useType, bool byGame, const QString& gameId);
    int postBillDiscountBegin(const QString& token, const QString& userId, const QString& machineId,
                              const QString& productId, const QString& ipAddress);
    int postBillDiscountOperating(const QString& token, const QString& billNo);
    int postBillDiscountCutBegin(const QString& token, const QString& billNo, const QString& productId,
                                 const bool& isAdvance);
    int postBillOperating(const QString& token, const QString& billNo, const QString& status);
    int postBillSufficient(const QString& token, const QString& userId, const QString& productId,
                           const QString& useType);
    int postBillRelink(const QString& billNo);
    int postBillRestart(const QString& billNo);
    int postBillGetlimitDateTime(const QString& token);
    int postBillLimitDateAdopt(const QString& token);
    int postBillDownReturn(const QString& billNo);
    int postBillRestartStatus(const QString& billNo);
    int getBillUseBill(const QString& page, const QString& pageSize, const QString& token);
    int getBillFlows(const QString& page, const QString& pageSize, const QString& token);
    int postFileSaveWinLog(int size, const char* bytes);

    // ---- products and zones ----
    int postProductDetail(const QString& productId);
    int postProductList();
    int postProductProducts(const QString& token);
    int getProductDiscountBill(const QString& token, const QString& productType);
    int getProductLastProduct(const QString& token);
    int getProductDeployDetail(const QString& productId, const QString& token);
    int getProductUpdateBillModelNormal(const QString& token, const QString& productId, const QString& type);
    int getProductUpdateBillModelPackage(const QString& token, const QString& productId, const QString& type);
    int postProductDataStatistics(const QString& games);

    // ---- top-up and period cards ----
    int getRechargeCycleCard(const QString& token);
    int postRechargeCheckUnderAgeMoney(const QString& token, const QString& money);
    int getRechargeGift(const QString& token);
    int getRechargeVerification(const QString& money, const QString& token);
    int getRechargeUserIntegral(const QString& token);
    int getRechargeSingleRechage(const QString& token);
    int getRechargeRecord(const QString& page, const QString& pageSize, const QString& token);
    int getRechargeCycleCardPurchase(const QString& page, const QString& pageSize, const QString& token);
    int getRechargeCycleCardRules(const QString& token);

    // ---- account, home and messages ----
    int postUserPrefectInfoWithNickName(const QString& token, const QString& identityCard,
                                        const QString& realName, const QString& nickName);
    int postUserPrefectInfo(const QString& token, const QString& identityCard, const QString& realName);
    int getUserLoginSaveFirstLoginLog(const QString& token);
    int getUserViprules(const QString& token);
    int getUserInformation(const QString& token);
    int getUserUpgradeInfo(const QString& token);
    int getIndexBanner(const QString& portType);
    int getIndexNotice();
    int getIndexVersion(const QString& type, const QString& proxyCode, const QString& customizeId);
    int getIndexInviteInfo(const QString& token);
    int putIndexExchangeReward(const QString& token, const QString& exchangeCode);
    int getIndexExchangeRewardInfo(const QString& token, const QString& exchangeCode);
    int getIndexSaveModule(const QString& token, const QString& moduleType);
    int getIndexPopupWindowActivity(const QString& token);
    int getIndexActivitys(const QString& pageNum, const QString& pageSize, const QString& token);
    int getIndexNoticeDetail(const QString& noticeId, const QString& token);
    int getIndexNotices(const int& pageNum, const int& pageSize, const QString& token);
    int putIndexOneButtonRead(const QString& token);
    int getIndexUnreadCount(const QString& token);

    // ---- games, game library and files ----
    int getGameDetail(const QString& productId);
    int getGamePage(const QString& portType);
    int downloadFile(const QString& url);
    int getGameLibraryFirstDirectory();
    int getGameLibrarySecondDirectory(const QString& parentId);
    int getGameLibraryGames(const QString& firstDirectoryId, const QString& secondDirectoryId,
                            const QString& shelfArea);
    int getGameLibraryGamesByName(const QString& gameName, const QString& firstDirectoryId,
                                  const QString& secondDirectoryId, const QString& shelfArea);
    int getGameLibraryGamesPage(const QString& firstDirectoryId, const QString& secondDirectoryId,
                                const QString& page, const QString& pageSize, const QString& shelfArea);
    int getGameLibraryGameCollect(const QString& token, const QString& page, const QString& pageSize);
    int getGameLibraryGameDetail(const QString& token, const QString& gameId);
    int getGameLibraryGameDetailNoToken(const QString& gameId);
    int getGameLibraryUnlockStatus(const QString& token, const QString& gameId);
    int postGameLibraryUnlockGame(const QString& token, const QByteArray& body);
    int postGameLibraryGameCollect(const int& gameId, const QString& token);
    int deleteGameLibraryGameCollect(const int& gameId, const QString& token);
    int postGameFeedbackInsertGameFeedback(const QString& token, const QString& gameBack,
                                           const QString& contact);
    int getGameArchaiveList(const QString& token);

    // ---- payments, records and activities ----
    int postWxpayTradpay(const QString& token, const QString& money, const int& worth,
                         const QString& activityType, const QString& checkType);
    int postWxpayLimitActivityPay(const QString& token, const QString& money, const QString& cardType);
    int postWxpaySignSeviceWxPay(const QString& token, const QString& money, const QString& cardCode);
    int postWxpayCardStatus(const QString& token, const QString& orderNo);
    int postAlipayTradpay(const QString& token, const QString& money, const int& worth,
                          const QString& activityType, const QString& checkType);
    int postAlipayLimitActivityPay(const QString& token, const QString& money, const QString& cardType);
    int postAlipaySignSeviceAliPay(const QString& token, const QString& money, const QString& cardCode);
    int postBalanceList(const QString& token, const QString& pageNum, const QString& pageSize,
                        const QString& beginDate, const QString& endDate, const int& type);
    int getBalanceType(const QString& token);
    int getSignActivityStatus(const QString& token);
    int getSignDays(const QString& token, const QString& year, const QString& month);
    int getSignInfo(const QString& token);
    int getSignToday(const QString& token);
    int getSignTodayStatus(const QString& token);
    int getSignActivitySignPanelDetails(const QString& token);
    int postSignActivityInsertNowSignData(const QString& token, const QString& signDate,
                                          const QString& signType, const QString& repairType);
    int getSignActivityCloudCoinRecord(const QString& token, const QString& page, const QString& pageSize);
    int getSignActivityReceiveSignTaskReward(const QString& token, const QString& signOrderId);
    int getYundouTaskCloudYundouTaskList(const QString& token);
    int postYundouTaskYundouReward(const QString& token, const QString& taskType);

signals:
    void handleMessage(qob::MessageCatetory category, const QByteArray& bytes);
    void errorMessage(qob::MessageCatetory category, const QString& text);
    void pictureMessage(QObjectUserData* binding, const QByteArray& bytes);
    void pictureErrorMessage(QObjectUserData* binding, const QString& text);
    void getFileMessage(qlonglong bytesRead, qlonglong totalBytes);
    // A piece of a file download's body (MsgFileDownload), in order, as it
    // arrives, of a 2xx reply only; deliveringRequest() gives the download's
    // number meanwhile. Once every piece went out, the end comes as
    // handleMessage(MsgFileDownload) with an empty body, or as errorMessage
    // when the body was not whole.
    void fileData(const QByteArray& piece);
    void restartnet();
    void restartnet2();
    // A web API request has left, in sending order (which parallel links do
    // not keep on the way to the service).
    void requestSent(qob::MessageCatetory category);

private slots:
    void onIsNetWorkOnline(bool isonline);
    void onFileFinished();
    void onError(QNetworkReply::NetworkError errorCode);
    void receiveSignal(qob::MessageCatetory category, const QByteArray& bytes);
    void onPictureFinished();
    void onPictureError(QNetworkReply::NetworkError errorCode);
    void updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes);
    void onFileSendFinash();

private:
    HttpMgr();
    ~HttpMgr() override;
    HttpMgr(const HttpMgr&) = delete;
    HttpMgr& operator=(const HttpMgr&) = delete;

    // The origin in place of "%1", each value percent-encoded into its own
    // marker "%2", "%3" ...; a value's text is never read for markers.
    static QString address(const QString& pathTemplate, const QStringList& values = {});

    enum class Verb
    {
        Post,
        Put,
        Get,
        Delete
    };
    // Without a token no "token" header goes out; an empty one goes out empty.
    // Null when the address was refused.
    QNetworkReply* send(Verb verb, const QString& url, const std::optional<QByteArray>& token,
                        const QByteArray& body, const MessageCatetory& category,
                        const QByteArray& record = QByteArray());
    QNetworkRequest makeRequest(const QString& url) const;
    // The picture error road: the receiver takes the binding over.
    void failPicture(QNetworkReply* reply, const QString& text);
    int requestUserInfo(const QString& token, MessageCatetory category);
    int postBillByNumber(const QString& pathTemplate, const QString& billNo, MessageCatetory category);
    int getProductUpdateBillModel(const QString& token, const QString& productId, const QString& type,
                                  MessageCatetory category);
    void dumpPending() const;
    // A web API reply's end: what was kept of its body goes to its receiver,
    // once what is left in the reply's buffer has been taken.
    void receive(QNetworkReply* reply, const std::shared_ptr<ArrivingBody>& arriving);
    void deliver(QNetworkReply* reply, const QByteArray& bytes);
    // Hands on what has arrived of a file download (fileData); false when
    // the reply has ended meanwhile, a refused status ends it.
    bool takeFilePieces(QNetworkReply* reply);
    // As a transport error: errorMessage, then the reply is released.
    void deliverError(QNetworkReply* reply, const QString& text);
    // Delivers the body with its parse, which reading it then gives.
    void deliverParsed(QNetworkReply* reply, const ParsedBody& parsed);
    // Parses a large body on a worker thread, then delivers it; the reply
    // stays pending until then.
    void deliverParsedAside(QNetworkReply* reply, const QByteArray& bytes);
    // The chain's reply step for the gateway categories (MsgGatewayAuthLogin to
    // MsgGatewayDesktopLoginVm).
    void runGatewayStep(MessageCatetory category, const QByteArray& bytes, QNetworkReply* reply);
    void startCloudClient(const QString& address);

    QNetworkConfigurationManager* configManager = nullptr;
    RenewingAccess* access = nullptr;
    // One large body parsed at a time: five at once would hold five parses.
    std::unique_ptr<QThreadPool> parsing;
    QMap<QNetworkReply*, MessageCatetory> pendingReplies;
    quint64 requestCounter = 0;
    quint64 delivering = 0;
    Owners ownersNow;
    // By request number, until its reply is released.
    std::map<quint64, Owners> stamps;
    quint64 parsedAsideCount = 0;
    bool deliveringEndMarked = false;
    std::shared_ptr<EasyLog> logger;
    QString gatewayUserName;
    QString gatewayPassword;
};

} // namespace qob
