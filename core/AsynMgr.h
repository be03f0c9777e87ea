/*
 * Keeps the state that the client's parts share in one lazily made object, so that they need not
 * know each other. Most values are simple pairs of setter and getter without checks; a smaller
 * group logs, persists, signals or derives something. Related values are not tied together: a
 * caller that changes one, say the product, sets its price and node itself. Two resets of
 * different reach exist, and neither touches the status holders. A short timer owned by the object
 * backs the busy flag.
 */
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class QTimer;

namespace qob {

class StatusMgr;

// The one store of the signed-in session and of the user's current choices.
// Web API replies write into it; connect buttons, the in-session panel, the
// local server and the pay dialogs read from it. GUI thread only.
class AsynMgr : public QObject
{
    Q_OBJECT
public:
    // Makes the object on first use. releaseInstance() deletes it, after which pointers kept from
    // here are invalid.
    static AsynMgr* instance();
    static void releaseInstance();

    // Ids of the first three entries of the product list.
    int productTierIds[3] = {0, 0, 0};
    // Named flags ("moneyLine", "onPrefectInfo"); an absent key reads as false.
    QMap<QString, bool> flagMap;

    // Setters that do more than store.
    void setBalance(const QString& value);
    // Also written to the user settings under "logintype". Nothing in this class reads it back, so
    // loginType() is -1 until this is called.
    void setLoginType(int value);
    // 1 is tcp, 2 is webrtc, and other values, the initial 0 included, are udp. Each call marks
    // the protocol as changed, even with the same value.
    void setProtocol(int value);
    void setDetailId(const QString& value);
    void setBillingMachineId(const QString& value);
    // An empty value only forgets the queue here; cancelQueue() also sends the cancel request.
    void setQueueMachineId(const QString& value);
    void setConnected(bool value);
    void setRestarting(bool value);
    // Store the balance from before a recharge here first; checkRechargeDone() compares against
    // it.
    void setRechargeBaseline(const QString& value);

    // Getters that derive.
    QString sessionToken() const;     // "0000" when none
    QString machineAuthToken() const; // "0000" when none
    // Position of the current product among productTierIds, 1 to 3, or 0 when it is none of them.
    // With ids 26, 27 and 30 and product 27 the result is 2. If an id occurs twice, the first
    // place counts.
    int productTier() const;
    // Whole-number division drops the remainder: "45" gives "4". A price from 0 to 9, or a text
    // that is no whole number, gives "0".
    QString pricePerStep() const;
    bool hasNoRecharge() const;
    QString protocolName() const;
    // Pass a non-empty id: slots not yet set are empty strings, and an empty id equals them.
    bool isIconGameId(const QString& id) const;
    // True once newBalance exceeds the baseline, both read as whole numbers. The baseline stays,
    // so the check can be repeated with each new balance.
    bool checkRechargeDone(const QString& newBalance);
    QString rechargeBaseline() const { return m_rechargeBaseline; }

    // Busy guard against double clicks: true for one 500 ms interval.
    // One status holder per product id, made on first use and kept for the
    // life of the process; null for an empty key.
    StatusMgr* statusMgr(const QString& key);
    // The status text of the product whose detail page is open.
    QString currentStatusText();

    // Sets isBusy() until on_update_timer() clears it. That needs a running event loop; without
    // one the flag stays set. Callers test isBusy() themselves, as this does not report whether an
    // interval was already running.
    void startBusyTimer();
    bool isBusy() const { return m_busy; }

    // Forgets the bill number, connection, queue and discount state but keeps the login, the
    // tokens and the billing machine id.
    void clearSessionState();
    // Reaches further than clearSessionState(), to login, product and price, but leaves the bill
    // number alone. Tokens, balance, node and protocol keep their values in both.
    void resetToDefaults();
    void cancelQueue(const QString& token);
    void init() {}

    // Plain accessors.
    void setMonthCardPay(int value) { m_monthCardPay = value; }
    int monthCardPay() const { return m_monthCardPay; }
    void setClaimedReward(int value) { m_claimedReward = value; }
    int claimedReward() const { return m_claimedReward; }
    QString detailId() const { return m_detailId; }
    QString billingMachineId() const { return m_billingMachineId; }
    QString queueMachineId() const { return m_queueMachineId; }
    bool isConnected() const { return m_connected; }
    // An empty value means no session; sessionToken() then returns "0000", so its result is not
    // empty even without one.
    void setSessionToken(const QString& value) { m_sessionToken = value; }
    void setMachineAuthToken(const QString& value) { m_machineAuthToken = value; }
    void setBillNo(const QString& value) { m_billNo = value; }
    QString billNo() const { return m_billNo; }
    void setBillingDuration(const QString& value) { m_billingDuration = value; }
    QString billingDuration() const { return m_billingDuration; }
    void setCost(const QString& value) { m_cost = value; }
    QString cost() const { return m_cost; }
    QString balance() const { return m_balance; }
    void setUserId(const QString& value) { m_userId = value; }
    QString userId() const { return m_userId; }
    void setMachineId(const QString& value) { m_machineId = value; }
    QString machineId() const { return m_machineId; }
    bool isRestarting() const { return m_restarting; }
    void setAutoQuality(bool value) { m_autoQuality = value; }
    bool isAutoQuality() const { return m_autoQuality; }
    void setQuitting(bool value) { m_quitting = value; }
    bool isQuitting() const { return m_quitting; }
    void setGiftTimeUsedUp(bool value) { m_giftTimeUsedUp = value; }
    bool isGiftTimeUsedUp() const { return m_giftTimeUsedUp; }
    // A flag only: setting it neither stores nor clears a token, so callers handle the tokens
    // separately.
    void setLoggedIn(bool value) { m_loggedIn = value; }
    bool isLoggedIn() const { return m_loggedIn; }
    void setClientClosing(bool value) { m_clientClosing = value; }
    bool isClientClosing() const { return m_clientClosing; }
    void setSpareFlag1(bool value) { m_spareFlag1 = value; }
    bool spareFlag1() const { return m_spareFlag1; }
    void setCloudGameConnect(bool value) { m_cloudGameConnect = value; }
    bool isCloudGameConnect() const { return m_cloudGameConnect; }
    void setNetworkOnline(bool value) { m_networkOnline = value; }
    bool isNetworkOnline() const { return m_networkOnline; }
    void setTesselFlag(bool value) { m_tesselFlag = value; }
    bool tesselFlag() const { return m_tesselFlag; }
    void setThirdPartyLoginPending(bool value) { m_thirdPartyLoginPending = value; }
    bool isThirdPartyLoginPending() const { return m_thirdPartyLoginPending; }
    void setSpareFlag2(bool value) { m_spareFlag2 = value; }
    bool spareFlag2() const { return m_spareFlag2; }
    void setLocalServerPort(int value) { m_localServerPort = value; }
    int localServerPort() const { return m_localServerPort; }
    void setProductId(int value) { m_productId = value; }
    int productId() const { return m_productId; }
    void setNodeId(int value) { m_nodeId = value; }
    int nodeId() const { return m_nodeId; }
    void setSpareValue1(int value) { m_spareValue1 = value; }
    int spareValue1() const { return m_spareValue1; }
    void setSpareValue2(int value) { m_spareValue2 = value; }
    int spareValue2() const { return m_spareValue2; }
    void setGameId(int value) { m_gameId = value; }
    int gameId() const { return m_gameId; }
    void setSecondDirectoryId(int value) { m_secondDirectoryId = value; }
    int secondDirectoryId() const { return m_secondDirectoryId; }
    void setCycleCardDuration(int value) { m_cycleCardDuration = value; }
    int cycleCardDuration() const { return m_cycleCardDuration; }
    void setSpareValue3(int value) { m_spareValue3 = value; }
    int spareValue3() const { return m_spareValue3; }
    void setNodeIp(const QString& value) { m_nodeIp = value; }
    QString nodeIp() const { return m_nodeIp; }
    void setLoginAccess(const QString& value) { m_loginAccess = value; }
    QString loginAccess() const { return m_loginAccess; }
    void setIconGameId1(const QString& value) { m_iconGameId1 = value; }
    QString iconGameId1() const { return m_iconGameId1; }
    void setIconGameId2(const QString& value) { m_iconGameId2 = value; }
    QString iconGameId2() const { return m_iconGameId2; }
    void setIconGameId3(const QString& value) { m_iconGameId3 = value; }
    QString iconGameId3() const { return m_iconGameId3; }
    void setAuthUrl(const QString& value) { m_authUrl = value; }
    QString authUrl() const { return m_authUrl; }
    void setPageKind(int value) { m_pageKind = value; }
    int pageKind() const { return m_pageKind; }
    void setDiscountConnect(bool value) { m_discountConnect = value; }
    bool isDiscountConnect() const { return m_discountConnect; }
    void setDiscountSwitch(bool value) { m_discountSwitch = value; }
    bool isDiscountSwitch() const { return m_discountSwitch; }
    void setQueuePosition(int value) { m_queuePosition = value; }
    int queuePosition() const { return m_queuePosition; }
    void setPrice(const QString& value) { m_price = value; }
    QString price() const { return m_price; }
    void setFreeMinutes(int value) { m_freeMinutes = value; }
    int freeMinutes() const { return m_freeMinutes; }
    void setUseType(int value) { m_useType = value; }
    int useType() const { return m_useType; }
    void setGamePageOpen(bool value) { m_gamePageOpen = value; }
    bool isGamePageOpen() const { return m_gamePageOpen; }
    void setGameMode(bool value) { m_gameMode = value; }
    bool isGameMode() const { return m_gameMode; }
    void setReturnToGamePage(bool value) { m_returnToGamePage = value; }
    bool returnToGamePage() const { return m_returnToGamePage; }
    void setRealNameVerified(bool value) { m_realNameVerified = value; }
    bool isRealNameVerified() const { return m_realNameVerified; }
    int loginType() const { return m_loginType; }
    void setPayAmount(const QString& value) { m_payAmount = value; }
    QString payAmount() const { return m_payAmount; }
    void setSpareFlag3(bool value) { m_spareFlag3 = value; }
    bool spareFlag3() const { return m_spareFlag3; }
    void setUpdateMode(int value) { m_updateMode = value; }
    int updateMode() const { return m_updateMode; }
    // Has no getter of its own; the total is seen only through hasNoRecharge(), which is true
    // until a positive one is set.
    void setTotalRecharge(int value) { m_totalRecharge = value; }
    // "1" once setProtocol() has run, otherwise "0"; nothing sets it back, resetToDefaults()
    // included.
    QString protocolChanged() const { return m_protocolChanged; }

signals:
    // Carries no value; slots read balance(). The other setters emit nothing, so a display of
    // their values has to be refreshed by other means.
    void changeBalance();

public slots:
    // Ends the busy interval and may be called early; without a timer it does nothing.
    void on_update_timer();

private:
    AsynMgr() = default;
    AsynMgr(const AsynMgr&) = delete;
    AsynMgr& operator=(const AsynMgr&) = delete;

    // Non-null exactly while the busy interval runs; m_busy changes together with it.
    QTimer* m_busyTimer = nullptr;
    bool m_busy = false;
    int m_monthCardPay = 0;
    int m_claimedReward = 0;
    // Filled by statusMgr() and emptied by neither reset, so a returned pointer stays valid across
    // them.
    QMap<QString, StatusMgr*> m_statusHolders;
    // The same starting product as m_productId, here as text and there as a number.
    // resetToDefaults() repeats both, so change them in step.
    QString m_detailId = QStringLiteral("26");
    QString m_billingMachineId;
    QString m_queueMachineId;
    bool m_connected = false;
    QString m_sessionToken;
    QString m_machineAuthToken;
    QString m_billNo;
    QString m_billingDuration;
    QString m_cost;
    QString m_balance;
    QString m_userId;
    QString m_machineId;
    bool m_restarting = false;
    bool m_autoQuality = true;
    bool m_quitting = false;
    bool m_giftTimeUsedUp = false;
    bool m_loggedIn = false;
    bool m_clientClosing = false;
    bool m_spareFlag1 = false;
    bool m_cloudGameConnect = false;
    bool m_networkOnline = false;
    bool m_tesselFlag = false;
    bool m_thirdPartyLoginPending = false;
    bool m_spareFlag2 = false;
    int m_localServerPort = 8666;
    int m_productId = 26;
    int m_nodeId = 1;
    int m_spareValue1 = 0;
    int m_spareValue2 = 0;
    int m_gameId = 0;
    int m_secondDirectoryId = 0;
    int m_cycleCardDuration = 0;
    int m_spareValue3 = 0;
    QString m_rechargeBaseline;
    QString m_nodeIp;
    QString m_loginAccess;
    QString m_iconGameId1;
    QString m_iconGameId2;
    QString m_iconGameId3;
    QString m_authUrl;
    int m_pageKind = 0;
    bool m_discountConnect = false;
    bool m_discountSwitch = false;
    // Starts at 1 and returns to 1 in resetToDefaults(), whereas clearSessionState() sets it to 0.
    int m_queuePosition = 1;
    QString m_price = QStringLiteral("0");
    int m_freeMinutes = 0;
    int m_useType = 1;
    bool m_gamePageOpen = false;
    bool m_gameMode = false;
    bool m_returnToGamePage = false;
    bool m_realNameVerified = false;
    int m_loginType = -1;
    QString m_payAmount = QStringLiteral("0");
    bool m_spareFlag3 = false;
    int m_updateMode = 1;
    int m_totalRecharge = 0;
    int m_protocol = 0;
    QString m_protocolChanged = QStringLiteral("0");
};

} // namespace qob
