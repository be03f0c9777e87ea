#pragma once

#include "framework/CFramelessWindow.h"
#include "mainwindow/BrevantaRecords.h"
#include "mainwindow/KeptDialogs.h"
#include "mainwindow/MachineLink.h"
#include "mainwindow/NodeChoice.h"
#include "mainwindow/PaymentPolls.h"
#include "mainwindow/RechargeOffer.h"
#include "mainwindow/ReplyGate.h"
#include "mainwindow/SessionAttempt.h"
#include "mainwindow/WebLoginAttempts.h"
#include "net/MessageCatetory.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

#include <array>
#include <functional>
#include <memory>

#include <optional>
#include <utility>

class BalanceListDialog;
namespace platform {
class WatchedUserValue;
}
class Ui_BrevantaClass;
class CDatabind;
class Floating_activity;
class Floatingwindow;
class ForgetWordDialog;
class ForgetpwdDialog;
class GameButton;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class LoginDialog;
class LoginPhoneDialog;
class Lackofbalance;
class LoginUseDialog;
class Qiandao;
class MessageDialog;
class MessageYesNoVipDialog;
class QAction;
class QCloseEvent;
class QComboBox;
class QDialog;
class QLabel;
class QMenu;
class QNetworkAccessManager;
class QObjectUserData;
class QPaintEvent;
class QTimer;
class QUrl;
class SignInDialog;
class TesselServer;
class WatchServer;
class mailDialog;
class mylineedit;
class qqtest;
class setwindow;
class viprules;
class viprulesInfo;
class weixintest;
class zhemuwidget;

namespace qob {
class DataReceive;
struct ReplyEnvelope;
class UpdateDialog;
} // namespace qob

// The top-up and month-card balance poll (1000 ms) and the period-card order
// poll; each made on first use and owned by the main window.
extern QPointer<QTimer> g_payResultTimer;
extern QPointer<QTimer> g_orderPollTimer;

// The main window. One class, its code split by feature:
//   BrevantaShell.cpp     construction, widget set-up, connections, first requests, scaling
//   BrevantaDispatch.cpp  reply dispatcher, pictures, shared reply codes, home banners
//   BrevantaPopups.cpp    message boxes, confirmations and page setters over the mask
//   BrevantaLogin.cpp     phone, QQ and WeChat log-in, token, log-out
//   BrevantaWebLogin.cpp  QQ and WeChat log-in pages, their poll and their windows' buttons
//                         (WebLoginAttempts.h: each road's latest attempt)
//   BrevantaUserInfo.cpp  user-information replies, follow-up requests, avatar
//   BrevantaLogout.cpp    log-out and session clearing
//   BrevantaChrome.cpp    painting, minimise, tray, close, network changes, mask checks
//   BrevantaCleanUp.cpp   start-up clean-up and the crash dump's upload
//   BrevantaHandlers.cpp  back button, account drop-down, ticker, web links, small handlers
//   BrevantaSession.cpp   shown-game look-up, own confirmation box, game shortcut and unlock replies
//   BrevantaGames.cpp     game library: menus, tiles, paging, favourites, search
//   BrevantaGameDetail.cpp  a game's detail page, video, favourite and feedback
//   BrevantaConnect.cpp   the connect buttons and the billing check
//   BrevantaQueue.cpp     machine distribution and the queue
//   BrevantaLaunch.cpp    the streaming program's start and watch
//   BrevantaMachineLink.cpp  the TCP link to the machine, its token frame and heartbeat
//                         (MachineLink.cpp: the connections and timers themselves)
//   BrevantaPayment.cpp   QR payment and order polling (PaymentPolls.cpp: what a poll waits for)
//   BrevantaPeriodCards.cpp  period-card offers and purchase
//   BrevantaRecords.cpp   value records filled from game and configuration replies
//   BrevantaBilling.cpp   the billed session: bill begin, charges, the panel's signals
//   BrevantaLeave.cpp     stepping away, the away reminder, leaving and its summary
//   BrevantaTearDown.cpp  the one end of every session
//   BrevantaZones.cpp     configuration zones, prices and billing models
//   BrevantaProductReplies.cpp  a zone's detail, the discount-period bill check, a game's detail by product
//   BrevantaNodes.cpp     server nodes chosen by latency (NodeChoice.cpp: the choice itself)
//   BrevantaRestart.cpp   restart and relink of the cloud machine, the settings button
//   BrevantaAccountPanel.cpp  balance, nickname, VIP level, free and card minutes, refresh
//   BrevantaTopUp.cpp     top-up page: tiers, VIP tiers, own amount, points, session entries
//   BrevantaUpdate.cpp    version check and self-update
//   BrevantaInvite.cpp    invitation panel, exchange codes, props mall and lottery pages
//   BrevantaMail.cpp      the mail box, its lists and the mail button's picture
//   BrevantaProfile.cpp   account popup, profile completion, real-name reminder
//   BrevantaVipRules.cpp  VIP rules dialog and upgrade progress
//   BrevantaCoinRecords.cpp  account records and cloud-coin receipts
//   BrevantaMonthSign.cpp month-card sign-in panel, make-ups and claims
//   BrevantaClockIn.cpp   daily clock-in and its calendar
//   BrevantaTasks.cpp     daily tasks, their rewards and the game wish
//   BrevantaPopupActivity.cpp  pop-up activity and its floating icon
class Brevanta : public CFramelessWindow
{
    Q_OBJECT

    // ---- BrevantaShell.cpp ----
private:
    // What the replies of the VIP rules and the upgrade progress wrote to the
    // dialog; kept until the dialog is first made, since making it holds the
    // window longer than any reply should.
    struct VipRulesFill
    {
        QMap<int, QStringList> levelRows;
        QMap<int, QString> tiers;
        std::optional<QString> level, needed, percent;
        std::optional<int> bar;
    };

public:
    explicit Brevanta(QWidget* parent = nullptr);
    ~Brevanta() override;
    void initUi();
    void loadStyleSheet();
    void initConnect();
    void requestInitialData();

    // The length times the first screen's scale step (1, 1.25, 1.5, 1.75, 2).
    int screenScaled(int length);
    void resizeChildren(QWidget* widget);

    // The screen scale step of a logical DPI.
    static double scaleStep(double logicalDpi);

    // The VIP rules dialog, hidden, a child of the window; made on the first
    // call and sized as if it had lived through every DPI change before it.
    viprules* vipRules();
    void setActivityLink(QString link) { currentActivityLink = std::move(link); }

    // Which of the kept dialogs below are shown; before them, for they
    // report to it.
    KeptDialogs keptDialogs;

    // The form, made with the window; only the files that use it include its
    // generated header (ui_Brevanta.h).
    Ui_BrevantaClass& ui;

    // Owned by the window. The VIP rules dialog is made on first use: reach
    // it through vipRules(), never through the member.
    Kept<viprules> vipRulesDialog{&keptDialogs};
    QProcess* spareProcess = nullptr;
    mylineedit* customAmountEdit = nullptr;
    // The top-up page calls it ownAmountEdit, the window's construction customAmountEdit.
    mylineedit*& ownAmountEdit = customAmountEdit;
    QLabel* spareAmountLabel = nullptr;
    QLabel* hotBadgeLeft = nullptr;
    QLabel* hotBadgeRight = nullptr;
    QMap<int, QLabel*> firstTopupBadges;
    // The top-up page calls it activityBadges, the window's construction firstTopupBadges.
    QMap<int, QLabel*>& activityBadges = firstTopupBadges;
    QTimer* tickerTimer = nullptr;
    QTimer* productRefreshTimer = nullptr;
    QTimer* topupLabelTimer = nullptr;
    // The top-up page calls it labelResetTimer, the window's construction and
    // the small handlers topupLabelTimer.
    QTimer*& labelResetTimer = topupLabelTimer;
    QTimer* inviteLabelTimer = nullptr;
    QTimer* maskCheckTimer = nullptr;
    QTimer* gameTableCheckTimer = nullptr;
    QTimer* gameListPageTimer = nullptr;
    QTimer* mailListPageTimer = nullptr;
    QTimer* errorLabelTimer = nullptr;
    double scaleFactor = 0;
    double rescaleRatio = 0;
public slots:
    void onLogicalDotsPerInchChanged(qreal dpi);
    void openAmountTopup(bool checked = false);

protected:
    // Decoded once: Qt's picture cache gives way to the pictures the pages
    // show, and a reply that repaints then decoded 4 MB again each time.
    QPixmap background;
    // Decoded on a worker from construction on, not within the first paint.
    QFuture<QImage> backgroundDecode;

private:
    VipRulesFill pendingVipRules;

    // Every rescale ratio applied since construction, oldest first.
    QList<double> appliedRescales;

    // ---- BrevantaDispatch.cpp ----
public:
    void savePicture(const QByteArray& bytes, CDatabind* binding);
    void handleReplyCode(int code, const QString& message);

    // A failed reply's code and message go to handleReplyCode; true when the
    // reply had failed, so that its handler ends there.
    bool passOnFailure(const qob::ReplyEnvelope& reply);

    // Hands a reply to the handler of its category; false when the category
    // has none or the reply is dropped. A reply whose owner is gone (the
    // sign-in or attempt it was sent under) is dropped here, before any
    // handler; one the web API client hands out carries its request's owners,
    // one handed in directly none.
    bool dispatchReply(int category, const QByteArray& bytes);
    bool dispatchReply(int category, const QByteArray& bytes,
                       const std::optional<qob::HttpMgr::Owners>& sentUnder);
    static std::vector<replygate::RouteRow> replyRoutes();
public slots:
    void on_receiveUrlData(qob::MessageCatetory category, const QByteArray& bytes);
    void on_pictureMessage(QObjectUserData* binding, const QByteArray& bytes);
    void on_pictureError(QObjectUserData* binding, const QString& text);
    void updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes);
    void on_receiveError(qob::MessageCatetory category, const QByteArray& bytes);
    void handleBannerReply(const QByteArray& bytes);
    void handleIndexNoticeReply(const QByteArray& bytes);
signals:
    // A reply handed to its handler (named as in the route table), just
    // before the handler runs.
    void replyDispatched(qob::MessageCatetory category, const QString& handler);

private:
    // A reply's "data" object; nothing when the reply failed (handed to
    // handleReplyCode) or carries no object.
    std::optional<QJsonObject> replyObject(const QByteArray& bytes);

    // The owners of the reply being handled (none: handed in directly).
    std::optional<qob::HttpMgr::Owners> ownersOfReply() const;

    std::optional<qob::HttpMgr::Owners> dispatchingOwners;

    // ---- BrevantaPopups.cpp ----
public:
    // Those that open a window are virtual: a harness that feeds replies by the
    // million answers them itself instead of building and running a dialog.
    virtual int showMessageDialog(const QString& title, const QString& text, const QString& okText);
    virtual int showConfirmDialog(const QString& text);
    virtual int showYesNoDialog(const QString& title, const QString& line1, const QString& line2,
                                const QString& okText);
    virtual int showCoinBillingConfirm(const QString& zoneText, const QString& experienceText);
    virtual int showCycleCardConfirm(const QString& zoneText, const QString& unitText);
    virtual int showGoOnlineConfirm(const QString& zoneText, const QString& priceText,
                                    const QString& periodText);
    virtual int showBillModelSwitchDialog(const QString& first, const QString& second);
    virtual int showQueueReadyDialog();
    virtual void showRestartDialog();
    void closeRestartDialog();
    virtual int showLeaveConfirm();
    virtual int showSessionSummary(const QString& cost, const QString& timeText);
    void showProfileError(const QString& text);
    void showGameListPage();
    void showFirstPage();
    virtual void showNoticeDialog(const QString& title, const QString& text);
    virtual void showLogoutConfirm(const QString& title, const QString& text, const QString& okText,
                                   const QString& cancelText);
    void showLoginPhoneError(const QString& text);
    virtual void showBlankMessageBox();
    void hideBlankMessageBox();
    void showGameListLoading();
    void showGameGrid();

    // Where a popup of popupSize goes over a window at windowGeometry: centred,
    // and with clamp, kept off the desktop's right, left and bottom edges (only
    // the first edge that applies).
    static QPoint popupPosition(const QRect& windowGeometry, const QSize& popupSize, int desktopWidth,
                                int desktopHeight, bool clamp);

    Kept<LoginUseDialog> restartDialog{&keptDialogs};
    int desktopWidth = 0;
    int desktopHeight = 0;

    // Nested modal popups; "zhemu" stays set until the outermost one closes.
    int modalPopupDepth = 0;
    Kept<LoginUseDialog> logoutConfirmDialog{&keptDialogs};
    Kept<MessageDialog> blankMessageBox{&keptDialogs};

private:
    void placePopup(QWidget* popup, bool clamp);
    int runModalPopup(QDialog* dialog);

    // ---- BrevantaLogin.cpp ----
private:
    // The road a log-in came by; each completes it with its own windows and requests.
    enum class LoginRoad
    {
        Phone,
        Automatic,
        PhoneBinding,
        Wechat,
        Qq
    };

public:
    virtual void showPhoneLoginDialog();

    // The phone log-in dialog as a widget, null while there is none.
    QWidget* phoneLoginWidget() const;
    QString getToken();
    QString getUserId();

    // Takes the token from a log-in reply's "data" and keeps it (keepLoginToken);
    // true when it is not empty.
    bool storeLoginToken(const QByteArray& body);

    // The token in its three places: userInfo, the session-state store and the
    // user's Secret Service (never in the clear).
    void keepLoginToken(const QString& token);
    static QJsonObject parseJsonObject(const QByteArray& body);
    void showAccountLoginDialog();

    // Made later by the features that use them.
    QTimer* userInfoTimer = nullptr;
    Kept<LoginUseDialog> accountLoginDialog{&keptDialogs};
    Kept<LoginPhoneDialog> phoneLoginDialog{&keptDialogs};

    // Counts captcha replies: one stored after a later one came is stale.
    quint64 captchaReplies = 0;
    QString lastProductName = QStringLiteral("--");
public slots:
    void handleLoginReply(const QByteArray& bytes);
    void handleAuthBindReply(const QByteArray& bytes);
    void handlePhoneCodeReply(const QByteArray& bytes);
    void handleAutoLoginReply(const QByteArray& bytes);
    void handleCaptchaReply(const QByteArray& bytes);
    void handleLastProductReply(const QByteArray& bytes);
    void on_Get_Login_Code_Clicked(bool checked = false);
    void on_Get_Login_Code_Clicked2(bool checked = false);
    void on_login_phone_Clicked(bool checked = false);
    void on_login_Access_phone_Clicked(bool checked = false);
    void onPhoneLogin_KeyPress();
    void on_login_check_Clicked(bool checked = false);
    void on_login_out_Clicked(bool checked = false);
    void on_forgetpwd_Clicked(bool checked = false);
    void on_login_user_Clicked(bool checked = false);
    void on_Get_Code_Clicked(bool checked = false);
    void on_Get_Verificaton_Code_Clicked(bool checked = false);
    void goto_login_User();
    void goto_login_phone();
    void onUserLogin_KeyPress();
    void onUserPush_KeyPress();

private:
    void requestSmsCode(const QString& phone, const QString& captcha);
    void completeLogin(LoginRoad road);

    // ---- BrevantaWebLogin.cpp ----
public:
    // Virtual as the popups are: the window loads the web engine, which a
    // harness feeding replies by the million keeps unloaded.
    virtual void openWebLoginWindow(bool qq, const QString& authUrl);
    // The QQ and WeChat log-in calls the latest attempts' windows and polls
    // by these names; the polls are owned by the window.
    QPointer<qqtest>& qqLoginWindow = webLogin.qqWindow;
    QPointer<weixintest>& wechatLoginWindow = webLogin.wechatWindow;
    QTimer*& qqLoginPollTimer = webLogin.qqPoll;
    QTimer*& wechatLoginPollTimer = webLogin.wechatPoll;
public slots:
    void handleQqAuthReply(const QByteArray& bytes);
    void handleWechatAuthReply(const QByteArray& bytes);
    void handleWechatAuthInfoReply(const QByteArray& bytes);
    void handleQqAuthInfoReply(const QByteArray& bytes);
    void handleLoginQQWaitTimeout();
    void handleLoginWXWaitTimeout();
    void onQQ_stateChanged(QProcess::ProcessState state);
    void onWeiXin_stateChanged(QProcess::ProcessState state);

private:
    void openWebLoginPage(bool qq, const QByteArray& bytes);
    void handleWebLoginState(bool qq, const QByteArray& bytes);
    void leaveWebLoginWindow(bool qq, bool backToPhone);

    WebLoginAttempts<qqtest, weixintest> webLogin;
private slots:
    void on_qqLogin_switch();
    void on_qqLogin_close();
    void on_wechatLogin_switch();
    void on_wechatLogin_close();
    void on_webLoginAuthError(qob::MessageCatetory category, const QString& text);

    // ---- BrevantaUserInfo.cpp ----
public:
    void loadAccountExtras();

    // Shows the picture at url on the avatar once it has arrived.
    void loadAvatar(const QString& url);

    bool bindCodeFlag = true;
    bool signCardConfirm = false;
    int hasSignCard = 0;
    bool popupActivityRequested = false;
    QNetworkAccessManager* avatarNetwork = nullptr;
public slots:
    void handleUserInfoReply(const QByteArray& bytes);
    void handleWechatUserInfoReply(const QByteArray& bytes);
    void handleQqUserInfoReply(const QByteArray& bytes);

private:
    // The steps of the three user-information replies, which differ in the
    // keys of the display name, the avatar (null: none) and the union id.
    void applyUserInfo(const QByteArray& bytes, const char* nameKey, const char* avatarKey,
                       const char* unionKey);

    // The account panel, made once with its four buttons connected.
    void makeAccountInfoDialog();

    // ---- BrevantaLogout.cpp ----
public:
    void clearSessionOnLogout();
    void releaseOwnedObjects();

    // The program's path in the local 8-bit encoding.
    void setAppFolder(const QByteArray& programPath);

    QTimer* balanceTimer = nullptr;
    QString exeFolder;
public slots:
    void handleLogoutReply(const QByteArray& bytes);

private:
    // The previous user's values and flags back to their start, the strip emptied.
    void resetUserFigures();

    // ---- BrevantaChrome.cpp ----
public:
    void applyCloseChoice();

    // The settings dialog, made once whichever road needs it first, its three
    // buttons connected.
    MessageYesNoVipDialog* closeOptions();
    void createTrayActions();
    void createTrayMenu();

    // SIGINT, SIGTERM and the desktop session's end: the quit steps, whatever
    // the close choice, even during a restart. Once.
    void quitBySystem();
    void writeRunValue();

    // Where writeRunValue keeps the program's autostart entry.
    static QString autostartEntryPath();

    // Whether a kept dialog that counts as open for the mask check is shown.
    bool keptDialogShown() const;

    // The first requests wait for the first frame (paintEvent), at most
    // initialRequestsLatestMs after the window is shown: a window that is
    // never painted (mapped on another desktop, never exposed) still asks.
    bool initialRequestsDue = false;
    int initialRequestsLatestMs = 3000;
    zhemuwidget* windowMask = nullptr;
    Kept<MessageYesNoVipDialog> closeOptionsDialog{&keptDialogs};
    QSystemTrayIcon* trayIcon = nullptr;

    // Minimised by the tray choice where no tray host shows an icon: leaving
    // the minimised state restores as a click on the icon would.
    bool minimisedForTray = false;
    QMenu* trayMenu = nullptr;
    QAction* showMainAction = nullptr;
    QAction* exitAction = nullptr;
    bool floatingWindowHidden = false;

    // The settings value "test", the show request of a second start.
    platform::WatchedUserValue* showRequest = nullptr;
    int quitWaitMs = 3000;

    // Further kept dialogs of the window, made by their features.
    Kept<QDialog> connectingBox{&keptDialogs};
    Kept<QDialog> okBox{&keptDialogs};
    Kept<QWidget> connectNoticeDialog{&keptDialogs};
    Kept<QWidget> clockInDialog{&keptDialogs};
    Kept<QWidget> clockInNoticeDialog{&keptDialogs};
public slots:
    void on_btnMenu_Min_clicked();
    void on_btnMenu_Close_clicked();
    void on_hidden_main();
    void on_close_main();
    void on_mian_minimize();
    void on_gua_qi_pai_dui();
    void on_showMainAction();
    void on_restore_Win();
    void on_restartNetWork();
    void on_restartNetWork2();
    void activated();
    void chek_hide_zheZhao();
    void chek_hide_zheZhao_gameTable();
    void showMask();
    void hideMask();
    void on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason);
    void on_exitAppAction();
    void activated2();
    void m_isActiveWindow();
    void hide_messagebox_for_yes();
    void hideZhuXiao();
    void m_stop_sssstt1();
    void m_stop_sssstt2();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void sendDueInitialRequests();

    // Minimises the window where a manager runs, else hides it; true when
    // minimised.
    bool minimiseOrHide();

    // The quit steps: the quitting flag; for a signed-in user the session's
    // bill left as a leave leaves it, the queue cancel and the log-out; then
    // close(), which ends the process.
    void quitProgram();

    // Ends the process once the quit's own requests have left, or after
    // quitWaitMs at most.
    void endAfterQuitRequests();

    QTimer* quitWaitTimer = nullptr;

    // The quit's log-out, held until the bill's requests are answered.
    QString quitHeldLogout;

    // Set by no feature; hideZhuXiao and the two ticker slots act on them
    // only when they exist.
    QTimer* logoutHideTimer = nullptr;
    QTimer* scrollTextTimer1 = nullptr;
    QTimer* scrollTextTimer2 = nullptr;

    // The session's top-up: the window above the streaming program, with
    // the page undimmed.
    bool topUpOverSession = false;
private slots:
    void showFromTray();

    // ---- BrevantaCleanUp.cpp ----
public:
    void cleanUpLeftovers();
    void uploadCrashDump();

    // ---- BrevantaHandlers.cpp ----
public:
    QHBoxLayout* gameButtonAt(int index);

    // Start values the features rely on.
    QString tickerText;

    // The title bar's account drop-down ("切换账号", "退出登录"), once made.
    Kept<setwindow> accountPopup{&keptDialogs};
public slots:
    void on_returnmaininterface();
    void on_pushSetup();
    void on_login_main();
    void scrollCaption();
    void m_phoneErro();
    void hide_login_in_btn();
    void on_pushCloudgame(bool checked = false);
    void on_pushagreement();
    void on_pushagreement2();
    void on_pushWebsite();
    void on_pushService();
    void on_pushSetup2();

private:
    // Consecutive ticks each error label was seen visible: phone log-in (2),
    // profile (2), invitation.
    int errorLabelTicks[5] = {0, 0, 0, 0, 0};

    // ---- BrevantaSession.cpp ----
public slots:
    // The shown game of that id, the first when several are; nothing when none is.
    std::optional<GameButtonInfo> on_gamebtnClicked(const QString& gameId) const;
    void show_messagebox_for_yesno();
    void handleGamePageReply(const QByteArray& bytes);
    void handleGameShortcutReply(const QByteArray& bytes);
    void handleUnlockStatusReply(const QByteArray& bytes);
    void handleUnlockGameReply(const QByteArray& bytes);

    // ---- BrevantaGames.cpp ----
public:
    void buildPendingGameTiles();
    void buildGameList(const GameButtonInfo& record);
    void buildFirstDirectoryMenu(QString id, QString name);
    void buildGameMenu(const QString& id, const QString& name);
    void buildMyGameMenu(const QString& id, const QString& name);
    void updateGameListHeight();

    // Every tile deleted, the grid's rows and the records emptied.
    void resetGameList();

    bool gameListFromMenu = true;

    // Game library paging.
    int gamePageCount = 1;

    // The game library's tile rows, one layout per row of eight.
    QList<QHBoxLayout*> gameButtons;
    QList<GameButtonInfo> shownGames;

    // Games of a reply whose tiles are still to be made, a few each loop turn,
    // so that a long page never holds the window.
    QList<GameButtonInfo> pendingGameTiles;

    // The game-table check's counters.
    int expectedGameButtons = 0;
    int finishedGameButtons = 0;
    int gameCurrentPage = 0;
    QGridLayout* gameGridLayout = nullptr;
    QVBoxLayout* directoryMenuLayout = nullptr;
    QHBoxLayout* gameMenuLayout = nullptr;
public slots:
    void on_jumpgamelibrary();
    void on_game_select();
    void m_ScrollBar_Mix();
    void on_game_menu(bool checked = false);
    void handleFirstDirectoryReply(const QByteArray& bytes);
    void handleSecondDirectoryReply(const QByteArray& bytes);
    void handleGamesReply(const QByteArray& bytes);
    void handleGamesPageReply(const QByteArray& bytes);
    void on_second_menu(bool swith);
    void on_my_game_menu(bool swith);
    void on_game_finish();
    void show_source();

private:
    // The menu's buttons taken out and deleted; the form's radioButton_2 only taken out.
    void emptyGameMenu(QLayout* layout);
    void requestGamesPage(const QString& page);
    void requestFavourites(const QString& page);

    QString gamePageSize = QStringLiteral("32");
    bool gameTilesTurnAsked = false;
    bool firstDirectoryBuilt = false;

    // ---- BrevantaGameDetail.cpp ----
public:
    void addGameDetailHeading(const QString& text, int pixelSize);
    void addGameDetailLine(const QString& text);

    // 1 .bmp, 2 .png, 3 .jpg, 4 .jpeg, 5 .gif, 0 none: the first suffix found.
    static int pictureKind(const QString& text);

    // The detail's lines and video view deleted, then its layout.
    void clearGameDetail();

    QVBoxLayout* gameDetailLayout = nullptr;
    QString gameVideoUrl;
public slots:
    void Collection_game();
    void Delete_collection_game();
    void on_game_bt();
    void handleGameDetailReply(const QByteArray& bytes);
    void handleCollectGameReply(const QByteArray& bytes);
    void handleUncollectGameReply(const QByteArray& bytes);
    void handleGameFeedbackReply(const QByteArray& bytes);

    // ---- BrevantaConnect.cpp ----
public:
    // True when the connect road passed its checks and asked for a machine.
    bool startMachineRequest(const QString& useType);

    int lastProductId = 0;

    // Milliseconds of a monotonic clock, wrapping at 32 bits; tests set their own.
    std::function<quint32()> tickCount;
public slots:
    void on_pushConnectWI_1(bool checked = false);
    void on_pushConnectWI_YunGame(bool checked = false);
    void on_pushConnectWI_ComOn(bool checked = false);
    void handleMachinePriceReply(const QByteArray& bytes);
    void handleBillSufficientReply(const QByteArray& bytes);
    void handleLimitDateTimeReply(const QByteArray& bytes);
    void handleLimitDateAdoptReply(const QByteArray& bytes);
    void on_pushConnectWI(bool checked = false);
    void show_limitDate_box();

private:
    void askPriceOrTimeLimit();

    // The notice dialog the sign-in boxes, the limit box and the real-name box share.
    void makeNoticeDialog();

    // The double-click stamps of on_pushConnectWI and on_pushConnectWI_ComOn.
    quint32 connectClickStamp = 0;
    quint32 homeConnectClickStamp = 0;
    QString confirmZoneText;
    QString confirmPriceText;
private slots:
    void onMachineRequestError(qob::MessageCatetory category, const QString& text);

    // ---- BrevantaQueue.cpp ----
public:
    static QByteArray buildStartMessage(const QString& gamePath, const QString& phone, const QString& token);
    void show_new_wait_dialog();
    void stopQueueTimer();
    void cancelQueueRequest();
    void returnToMainView();

    QTimer* queuePollTimer = nullptr;
    Kept<LoginUseDialog> queueDialog{&keptDialogs};
    QString machineId;
    int servicePort = 0;
    QByteArray machineStartMessage;
public slots:
    void handleWaitTimeout();
    void startQueueTimer();
    void on_wait_cancelMessageBox();
    void handleDistributionReply(const QByteArray& bytes);
    void handleQueueStatusReply(const QByteArray& bytes);
    void handleRemoveJumpTipReply(const QByteArray& bytes);

private:
    // Stores an assignment's machine fields from a reply's "data"; its game path.
    QString storeAssignment(const QJsonObject& data);

    // A service port the machine link can use (0 and out-of-range ones: none).
    bool machineLinkPossible() const;

    qob::PollRequest queuePollRequest;

    // ---- BrevantaLaunch.cpp ----
public:
    bool startConnectionServer();
    void launchStreamClient();

    // Every stop of the program goes through here, so that an end the
    // client did not ask for is told apart.
    void stopStreamClient();
    bool hasClientWindow();

    // The command line's arguments for the current machine; empty when
    // nothing may be launched.
    QStringList streamClientArguments();

    // A new attempt: its requests carry its number from now on.
    void beginAttempt();
    bool attemptOver() const { return attempt && attempt->isOver(); }

    QProcess* streamProcess = nullptr;
    TesselServer* localServer = nullptr;
    QString machineAddress;
    QString machineToken;
    QString startPort;

    // 30000 ms; tests scale it down.
    int clientWaitInterval = 30000;

    // The current connection attempt, or the last one, over, until the next
    // begins; none before the first.
    std::unique_ptr<SessionAttempt> attempt;
public slots:
    void onGame_started();
    void onGame_finished(int exitCode, QProcess::ExitStatus exitStatus);
    void onGame_stateChanged(QProcess::ProcessState state);
    void handleTesselWaitTimeout();
    void onTesleFail();
    void on_Connect_Type(int type);

private:
    // The program ended on its own: after linking up the user is away,
    // before it the link failed.
    void streamClientEndedOnItsOwn();
    void raiseClientWindow();

    // The tear-down's one step; with no attempt made, an ended one stands.
    void endAttempt();

    // Whether the reply being handled answers a request of the session that
    // runs now (a reply handed in directly counts as one).
    bool replyOfThisSession() const;

    QTimer* clientWaitTimer = nullptr;

    // The old program's end on a transport change; tests shorten it.
    int transportChangeWait = 30000;
private slots:
    void onStreamProcessError(QProcess::ProcessError error);

    // ---- BrevantaMachineLink.cpp ----
public:
    void connectPathSocket(const QByteArray& startMessage);
    void sendUserTokenToMachine(const QByteArray& body);
    void sendTokenToMachine(const QString& text);
    void sendHeartbeat();

    // The connections, the heartbeat and the running-status poll; its
    // signals reach the slots below, wired once by wireMachineLink().
    MachineLink machineLink;
public slots:
    void handleRunningStatusReply(const QByteArray& bytes);
    void send_heart_slot();
    void send_heart_callback_read_data();
    void send_heart_callback_error_data();
    void sned_path_callback_timerSlot();

private:
    void wireMachineLink();

    // To the current assignment's machine, when its port can be used.
    void sendMachineMessage(quint16 type, const QByteArray& body);

    // ---- BrevantaPayment.cpp ----
public:
    using PayRoad = PaymentPolls::Road;

    // The latest pay press. Only the requests it sent are answered: a later
    // press, a log-out or an account switch leaves an earlier press's replies
    // with nothing to open and nothing to change.
    struct PayPress
    {
        PayRoad road = PayRoad::None;
        quint64 minorsRequest = 0;
        quint64 linkRequest = 0;
        // The choice as it stood at the press: what is charged and what its
        // QR dialog and the minors' check show, taken at one moment.
        bool wechat = true;
        bool ownAmount = false;
        QString money;
        QString activityType;
        QString checkType;
        int worth = 0;
        QString amountText;
        // What the minors' check is asked about.
        QString minorsMoney;
        // The points verification a top-up press waits for.
        quint64 verificationRequest = 0;
    };

public:
    // A sign-in begins: replies of earlier ones, their log-outs included, are
    // dropped from now on.
    void beginSignIn();
    void showWeChatPayDialog();
    void showAlipayDialog();

    // Each makes its timer first where there is none.
    void startBalancePoll(PayRoad road);
    void startOrderPoll(int intervalMs);

    // Log-out and account switch: every poll stopped, every QR dialog gone.
    void stopPayments();
    LoginUseDialog* minorsBox();

    bool cardYearConfirm = false;

    // The top-up and card payments.
    bool payKind = true;
    bool purchaseMessageArmed = true;
    Kept<QDialog> wechatPayDialog{&keptDialogs};
    Kept<QDialog> alipayDialog{&keptDialogs};
    Kept<QWidget> minorNoticeDialog{&keptDialogs};

    // "1" when the points box was ticked at the top-up press.
    QString checkType = QStringLiteral("0");

    // The order of the latest period-card link; only its state is polled.
    QString orderNo;
    PayRoad weChatPayRoad = PayRoad::None;
    PayRoad alipayRoad = PayRoad::None;

    // The balance and order polls, on the timers the window makes.
    PaymentPolls payPolls{g_payResultTimer, g_orderPollTimer};
    PayPress payPress;
public slots:
    void onPayAmountClicked(bool checked = false);
    void onPayCycleCardClicked(bool checked = false);
    void onPayMonthCardClicked(bool checked = false);
    void showCycleCardPage(bool checked = false);
    void handleUnderAgeMoneyReply(const QByteArray& bytes);
    void handleWxTradePayReply(const QByteArray& bytes);
    void handleWxLimitActivityPayReply(const QByteArray& bytes);
    void handleWxSignServicePayReply(const QByteArray& bytes);
    void handleWxCardStatusReply(const QByteArray& bytes);
    void handleAliTradePayReply(const QByteArray& bytes);
    void handleAliLimitActivityPayReply(const QByteArray& bytes);
    void handleAliSignServicePayReply(const QByteArray& bytes);
    void timeoutslot3();
    void timecycle();
    void on_Push_weixin_Clicked();
    void on_Push_taobao_Clicked();
    void show_WCN_box1();
    void show_WCN_box2();
    void show_WCN_box3();
    void hide_WCN_box();

private:
    // The provider's trade payment of the top-up page; true when it was sent.
    bool sendTradePayment();

    // The month card's payment with the provider checked on its view.
    bool sendMonthCardPayment();
    void beginPayPress(PayRoad road);

    // The top-up press's minors' check or payment, with its amounts taken.
    void sendTopUpPress();

    // A press that sent its request: the QR dialogs of the payment it
    // replaces are closed, as nothing watches that payment's result any more.
    void supersedePayments(PayRoad road);

    // The balance reply's part in the poll.
    void watchBalance(const QString& balance);

    // The session's charges, which the balance poll counts out, and the
    // ends of requests that no handler hears of.
    void watchPaymentRequests();
    void watchPaymentReply(qob::MessageCatetory category, const QByteArray& bytes);
    void watchPaymentError(qob::MessageCatetory category, const QString& text);

    // The signed-in user's sign-in ends (a log-out, an account switch): the
    // replies of its requests belong to nobody signed in now.
    void beginUserReplies();

    // Closes the QR dialogs of that road (None: every one).
    void closePayDialogs(PayRoad road);

    // ---- BrevantaPeriodCards.cpp ----
private:
    static constexpr int kOfferSlots = 10;

public:
    QTimer* cycleTimeTimer = nullptr;
    RechargeOffer offers[kOfferSlots];

    // The last offers reply, by position; ten entries kept.
    int cardActivityStatus[10] = {};
    int cardTypes[10] = {};
    QString cardPrices[10];
    QString cardLinePrices[10];
    QString cardHourPrices[10];
    QString cardHours[10];
public slots:
    void on_jumpCycle_card();
    void handleCycleCardReply(const QByteArray& bytes);
    void handleCycleCardRulesReply(const QByteArray& bytes);
    void cycle_time();

    // ---- BrevantaRecords.cpp ----
public:
    QList<DeployInfo> deploys;

    // ---- BrevantaBilling.cpp ----
public:
    // The special-price reminder flag is nowInfoFlag, the period-card minutes
    // cycleCardDuration, the adult flag cardYearConfirm.
    void showFloatingWindow();

    QPointer<Floatingwindow> floatingWindow;

    // Read by the current-information reply.
    bool nowInfoFlag = true;
    QString cycleCardDuration = QStringLiteral("0");

    // The low-balance prompt, made on the first prompt and kept.
    Kept<LoginUseDialog> lowBalanceDialog{&keptDialogs};
    qob::DataReceive* pushChannel = nullptr;

    // Raised by 6 with every charge request, back to 6 at the tear-down.
    int chargedMinutes = 6;

    // Non-success replies in a row to the push channel's fallback report.
    int receiveNewsFailures = 0;
public slots:
    void handleReceiveNewsReply(const QByteArray& bytes);
    void handleBillBeginReply(const QByteArray& bytes);
    void handleBillOperatingReply(const QByteArray& bytes);
    void handleDiscountCutBeginReply(const QByteArray& bytes);
    void on_BillOperatingClicked();
    void on_BillLackBalance();
    void on_Restat_tessel(int type);
    void on_Restat_tessel2(int type);
    void on_Restat_tessel3(char* type);
    void limitDate();
    void heartbeat_conn_fail();

private:
    // A bill-begin reply of an ended session: the bill it names is closed.
    void closeLateBill(const qob::ReplyEnvelope& envelope);

    // Connects the panel and the floating button to the window's slots.
    void wireSessionPanel();

    // Starts the panel's clock that the billing case calls for.
    void startSessionClock();

    // Those closing requests, sent while another session may run: their
    // replies are that session's no more than the bill is.
    QSet<quint64> lateBillClosings;

    // ---- BrevantaLeave.cpp ----
public:
    void closeHangUpDialog(bool unused = true);
    void destroyHangUpDialog();

    // "%1小时%2分钟%3秒" of a session summary's whole minutes and extra seconds.
    static QString summaryTimeText(int useDuration, int mills);

    // The windows the main window does not own outright (no parent, or
    // deleted on close) and the session's windows are held by QPointer:
    // whatever ends one leaves no dangling pointer behind.
    Kept<LoginDialog> hangUpDialog{&keptDialogs};
public slots:
    void on_pushleaveWI(bool checked = false);
    void on_beforLogoutWI(bool checked = false);
    void showHangUpDialog(bool unused = false);
    void handleDownReturnReply(const QByteArray& bytes);

    // ---- BrevantaTearDown.cpp ----
public:
    void closeFloatingWindow();
    void stopTesselServer();
public slots:
    void on_pushLogoutWI();

private:
    // A log-out or an account switch: whatever session or attempt runs ends
    // before the user's token goes.
    void endAttemptForLogOut();

    // ---- BrevantaZones.cpp ----
public:
    void applyProductListState();
    void resetZoneButtonStyles();
    void showProductPrice();

    QLabel* tickerLabel = nullptr;
    QString moduleCode = QStringLiteral("7");

    // Status of the three configuration zones (3: period billing running) and
    // the minutes left on the period card, as the product replies give them.
    int zoneStatus[3] = {0, 0, 0};

    // Product ids behind the standard, professional and premium zones; 0: in maintenance.
    int zoneProductIds[3] = {0, 0, 0};

    // The corner badge of the zone whose time package runs; only while locked.
    QLabel* zoneBadge = nullptr;
public slots:
    void on_change_moduleType1();
    void on_change_moduleType2();
    void on_change_moduleType3();
    void on_CheckBtn1(bool checked = false);
    void on_CheckBtn2(bool checked = false);
    void getBaoShition();
    void resetLoggedOutView();
    void handleProductListReply(const QByteArray& bytes);
    void handleProductDeployDetailReply(const QByteArray& bytes);
    void handleUpdateBillModelReply(const QByteArray& bytes);
    void handleUpdateBillModelReply2(const QByteArray& bytes);
    void on_jumpdetailspage();
    void on_jumpdetailspage2();
    void on_jumpdetailspage3();
    void on_jumpdetailspagevideo();

private:
    // zone: 0 standard, 1 professional, 2 premium.
    void openZonePage(int zone);

    ProductInfo productInfo;

    // ---- BrevantaNodes.cpp ----
public:
    // The chosen node.
    QString nodeAddress = QStringLiteral("127.0.0.1");
    QString zoneName = QStringLiteral("华南一区");
    QList<NodeInfo> nodes;

    // Every latency measurement goes through it; tests feed their own times.
    nodechoice::LatencyProbe latencyProbe = nodechoice::icmpLatencies;

    // The chosen node's address and name are nodeAddress and zoneName.
    bool nodeQueued = false;

    // The selector text a full node request was last sent for, either road.
    QString lastSelectedNodeName;
public slots:
    void on_updateb_netserver();
    void on_updateb_netserverTWO(bool checked = false);
    void on_setSelectType();
    void on_setSelectTypeTwo();
    void handleNetworkServerReply(const QByteArray& bytes);
    void handleNetworkServerNameReply(const QByteArray& bytes);
    void handleGameNodeInfoReply(const QByteArray& bytes);
    void handleGameNodeNameReply(const QByteArray& bytes);
    void on_updateb();
    void on_updatebTwo();
signals:
    // A road's latency labels were filled from a finished measurement.
    void nodeLatencyShown(bool gameRoad);

private:
    void fillNodeNames(QComboBox* selector, const QByteArray& bytes);
    void selectNodeName(const QString& text, bool gameRoad);
    void chooseNode(QComboBox* selector, const QByteArray& bytes, bool gameRoad);
    void applyNodeChoice(bool gameRoad, const nodechoice::Measured& measured);
    void probeChosenNode(bool gameRoad);
    void showNodeLabels(bool gameRoad, std::optional<quint32> latency);

    // The latest measurement asked for, either road: an earlier one's times
    // arrive to nothing.
    quint64 nodeRound = 0;

    // ---- BrevantaRestart.cpp ----
public:
    QTimer* restartPollTimer = nullptr;
public slots:
    void on_show_bootup();
    void handleBillrestartTimeout();
    void startBillRestartTimer();
    void stopBillRestartTimer();
    void onUserRestartView();
    void on_pushRestartWI();
    void show_messagebox_for_OutExe_click();
    void handleRelinkReply(const QByteArray& bytes);
    void handleRestartReply(const QByteArray& bytes);
    void handleRestartStatusReply(const QByteArray& bytes);

private:
    // Runs box unless another box of the road is open (then 0); the progress
    // is hidden meanwhile.
    int runRestartBox(const std::function<int()>& box);

    // The shared reply-code handling, one box at a time.
    void restartRoadReplyCode(int code, const QString& message);

    // No poll, no restart state, no progress.
    void abandonRestart();

    // The away reminder when the session runs on with its client stopped.
    void offerReconnect();

    qob::PollRequest restartPollRequest;

    // Set while a box of the restart road is open; a second one is not opened.
    bool restartBoxOpen = false;
private slots:
    void onRestartRequestError(qob::MessageCatetory category, const QString& text);

    // ---- BrevantaAccountPanel.cpp ----
public:
    QString freeMinutesText;
    QString cycleCardMinutesText;
    // The period-card minutes as the account strip shows them. The account
    // panel calls them cardMinutesText, the user-information replies cycleCardMinutesText.
    QString& cardMinutesText = cycleCardMinutesText;

    // Lets the below-29-minutes special-price warning show once per session.
    bool specialPriceWarningArmed = true;

    // Each toast deletes itself when it closes.
    QPointer<Lackofbalance> specialPriceToast;
    QPointer<Lackofbalance> lowBalanceToast;

    // Blank labels over the one-off VIP options of levels 1, 3, 5 and 9; made on first use.
    QLabel* vipTierCovers[4] = {nullptr, nullptr, nullptr, nullptr};
    int deployIndex = 0;
    int deployCount = 0;
public slots:
    void changeBalanceUpdate();
    void show_balance();
    void on_time_update();
    void on_show_freetime();
    void on_show_cycletime(int cardType);
    void showVipBadges();
    void handleBalanceReply(const QByteArray& bytes);
    void handleNowInfoReply(const QByteArray& bytes);
    void on_hide_freetime();
    void changPt_OR_Bs(int num);
    void show_preferential_box5();
    void show_preferential_box6();
    void show_preferential_box7();
    void on_time_deploy_update();
    void showVipTierCover1();
    void showVipTierCover4();
    void hideVipTierCover1();
    void hideVipTierCover4();

private:
    void showVipTierCover(int index);
    void hideVipTierCover(int index);
private slots:
    void showVipTierCover2();
    void showVipTierCover3();
    void hideVipTierCover2();
    void hideVipTierCover3();

    // ---- BrevantaTopUp.cpp ----
public:
    // True when money may be paid partly with points: 25 points suffice.
    bool UserIntegral(int money) const;

    QLabel* customAmountUnitLabel = nullptr;
    // The top-up page calls it ownAmountUnitLabel, the window's construction customAmountUnitLabel.
    QLabel*& ownAmountUnitLabel = customAmountUnitLabel;
    int topupPageMode = 0;
    // The top-up page and the QR payment call it monthCardPageRequested, the
    // window's construction topupPageMode.
    int& monthCardPageRequested = topupPageMode;
    QLabel* firstChargeBadge = nullptr;

    // Lies over the second tier button and takes its clicks while shown.
    QLabel* secondTierCover = nullptr;
    QLabel* coinIcon = nullptr;
    int userPoints = 0;
    bool usePointsState = false;
    QTimer* amountWatchTimer = nullptr;
public slots:
    void on_pushTopup(bool checked = false);
    void getlabel();
    void onRadioClickFruits();
    void onEditClickFruits();
    void onEditChanged(const QString& text);
    void setCoinIcon();
    void timeoutslot();
    void timeoutslot2();
    void handleRechargeGiftReply(const QByteArray& bytes);
    void handleRechargeVerificationReply(const QByteArray& bytes);
    void handleUserIntegralReply(const QByteArray& bytes);
    void handleSingleRechargeReply(const QByteArray& bytes);
    void showTopUpPage();
    void on_pushTopup_Lack_balance();
    void on_pushTopup_Lack_balance2();
    void on_pushChongZhi();
    void setGiftBannerStyle();
    void hideGiftWidget();
    void setFirstChargeBanner();

private:
    // A top-up press with points waits for what points take off its amount
    // when the page does not show that yet: true when it waits.
    bool holdPressForPoints();

    // The points verification whose reply the page takes, and its amount: a
    // reply counts only for the amount it was asked for.
    quint64 verificationRequest = 0;
    QString verificationAmount;

    // The amount whose points deduction the page shows, empty while none.
    QString verifiedAmount;

    // ---- BrevantaUpdate.cpp ----
public:
    void showUpdateBox(const QString& current, const QString& latest, const QString& content);
    void showVersionCheckResult();
    void showUpdateBoxManual(const QString& current, const QString& latest, const QString& content);
    void showUpdateBoxTimed(const QString& current, const QString& latest, const QString& content);

    // The automatic log-in, tried only with a token kept from an earlier run.
    void logInWithKeptToken();

    // Makes the download dialog, wired to the failure message, and starts it.
    void openUpdateDialog();

    // User information and version fields; an absent key reads as empty.
    QMap<QString, QString> userInfo;
    Kept<qob::UpdateDialog> updateDialog{&keptDialogs};
    WatchServer* watchServer = nullptr;
public slots:
    void handleVersionReply(const QByteArray& bytes);
    void handleUpdateDownloadFailed(const QByteArray& bytes);
    void startWatchServer();
    void checkVesionAndClose();
    void on_version_Clicked(bool checked = false);
private slots:
    // A transfer of the package that failed in the network.
    void handleUpdateDownloadError(qob::MessageCatetory category, const QString& text);

    // The download dialog hidden and "下载更新安装包失败" shown; the client goes on.
    void showUpdateDownloadFailure();

    // ---- BrevantaInvite.cpp ----
public:
    Kept<LoginUseDialog> noticeDialog{&keptDialogs};
    Kept<QWidget> inviteBindDialog{&keptDialogs};
    LoginUseDialog* bindInviteNotice = nullptr;
    QString inviteLinkCode;
    int inviteSloganIndex = 0;

    // How long the bind button stays disabled after a press; tests shorten it.
    int bindGuardMs = 3000;
public slots:
    void on_ctrl_c();
    void show_binding_yaoqing_box();
    void on_show_mall();
    void on_show_DuiHuan();
    void on_invitation_therules();
    void on_invitation_url();
    void on_show_mail2();
    void bing_yaoqing_label();
    void handleBindInviteCodeReply(const QByteArray& bytes);
    void handleInviteCodeReply(const QByteArray& bytes);
    void handleInviteInfoReply(const QByteArray& bytes);
    void handleExchangeRewardReply(const QByteArray& bytes);
    void handleExchangeRewardInfoReply(const QByteArray& bytes);
    void handleSaveModuleReply(const QByteArray& bytes);
    void show_reward_mian();
    void on_binding_yaoqing();

private:
    // An address on the web site with one query value, encoded as one value.
    static QUrl sitePageUrl(const QString& path, const QString& key, const QString& value);

    // ---- BrevantaMail.cpp ----
public:
    void setMailIconNew();
    void setMailIconNormal();

    // Mail and notice paging.
    int noticePage = 1;
    int noticePageSize = 10;
    QPointer<mailDialog> mailBox;
    int noticePageCount = 0;
    QPointer<QVBoxLayout> noticeListLayout;
    QPointer<QVBoxLayout> activityListLayout;
public slots:
    void on_show_email();
    void m_Email_Mix();
    void handleActivitiesReply(const QByteArray& bytes);
    void handleNoticeDetailReply(const QByteArray& bytes);
    void handleNoticesReply(const QByteArray& bytes);
    void handleOneButtonReadReply(const QByteArray& bytes);
    void handleUnreadCountReply(const QByteArray& bytes);
    void on_informs_mail();
    void get_MailNotices(QString noticeId, const QString& title, const QString& createTime,
                         const QString& content, int readFlag);
    void get_MailActivitys(const QString& noticeId, const QString& pictureUrl, const QString& summary,
                           QString link);
    void get_MailNotices2(const QString& title, const QString& content);
    void get_MailNoticeDetail();
    void get_MailActivitys2();

    // ---- BrevantaProfile.cpp ----
public:
    void show_Shiming();

    // "zhemu", "GameStart", "onMachineDistribution"; an absent key reads false.
    QMap<QString, bool> flagMap;
    ForgetpwdDialog* accountInfoDialog = nullptr;

    // No parent: the window deletes it.
    Kept<viprulesInfo> profileDialog{&keptDialogs};

    // The real-name reminder, made on its first showing.
    Kept<LoginUseDialog> realNameBox{&keptDialogs};
public slots:
    void show_on_vipinit();
    void show_on_viprulesbt2();
    void on_Integral_description();
    void handlePrefectInfoReply(const QByteArray& bytes);
    void handleUserInformationReply(const QByteArray& bytes);
    void on_vip_close2();
    void on_push_viprulesInfobt();
    void on_push_viprulesInfobt2();
    void hide_ShiMing();

private:
    // Watches the profile submission's ends that reach no handler.
    void watchProfileSubmissions();

    // ---- BrevantaVipRules.cpp ----
public slots:
    void show_on_viprulesbt();
    void handleVipRulesReply(const QByteArray& bytes);
    void handleUpgradeInfoReply(const QByteArray& bytes);
    void on_vip_close();
    void on_viprulesbt_change1();
    void on_viprulesbt_change2();

private:
    // Writes fill to the dialog, or keeps it for when the dialog is made.
    void fillVipRules(const VipRulesFill& fill);

    // The VIP rules dialog's buttons are wired at its first opening.
    bool vipRulesWired = false;

    // ---- BrevantaCoinRecords.cpp ----
public:
    Kept<ForgetWordDialog> coinRecordDialog{&keptDialogs};
    Kept<BalanceListDialog> balanceListDialog{&keptDialogs};
public slots:
    void Qdao_yunbi_jilu();
    void on_XiaoFei_record();
    void on_ChongZhi_record();
    void on_pushBalanceList();
    void handleRechargeRecordReply(const QByteArray& bytes);
    void handleCycleCardPurchaseReply(const QByteArray& bytes);
    void handleUseBillReply(const QByteArray& bytes);
    void handleBillFlowsReply(const QByteArray& bytes);
    void handleBalanceListReply(const QByteArray& bytes);
    void handleBalanceTypeReply(const QByteArray& bytes);
    void handleCloudCoinRecordReply(const QByteArray& bytes);
    void hide_YunQdao_dialog();
    void on_pushBalanceList(bool checked);
    void ensureCoinRecordDialog();
private slots:
    // consumption: the cloud-coin consumption list, else the top-up list.
    void openRecordList(bool consumption);

    // ---- BrevantaMonthSign.cpp ----
public:
    // Opens the month-card result (the month-card sign-in's popup); 3: bought.
    virtual void showSignResultPopup(int kind);

    Kept<Qiandao> signDialog{&keptDialogs};
    Kept<LoginUseDialog> signBox{&keptDialogs};
    QPointer<Floating_activity> signFloatIcon;

    // The last sign panel.
    QString signOrderId;
    int signDayCount = 0;
    QString duration;
    QString signDayRepair;
    QString taskCount;
    std::array<QString, 30> dayNumbers;
    std::array<QString, 30> dayDates;
    std::array<QString, 30> dayTypes;
    int makeUpAvailable = 0;
    QString makeUpDate;
public slots:
    void show_Qiandaoyueke();
    void show_Qdao_shuoming();
    void Qdao_Lj_ling();
    void Qdao_buqian2();
    void Qdao_X();
    void show_Fuchuang();
    void handleSignPanelReply(const QByteArray& bytes);
    void handleInsertSignReply(const QByteArray& bytes);
    void handleSignTaskRewardReply(const QByteArray& bytes);
    void show_Qdao_buqian();
    void hide_Qdao_box();
    void hide_Qdao_shuoming_box();
    void VIP_buQian();

private:
    QString signDayCountText;
private slots:
    // The sign-in box, made once with its five connections.
    void ensureSignBox();

    // ---- BrevantaClockIn.cpp ----
public:
    Kept<SignInDialog> signInDialog{&keptDialogs};
    // The clock-in calendar; made by on_pushSignInList only. The clock-in
    // calls it signCalendar, the window's construction and mask check signInDialog.
    Kept<SignInDialog>& signCalendar = signInDialog;
public slots:
    void on_show_clockin_therules();
    void on_show_sign_today();
    void on_pushSignInList();
    void handleSignActivityStatusReply(const QByteArray& bytes);
    void handleSignDaysReply(const QByteArray& bytes);
    void handleSignInfoReply(const QByteArray& bytes);
    void handleSignTodayReply(const QByteArray& bytes);
    void handleTodayStatusReply(const QByteArray& bytes);

    // daily clock-in, tasks and game feedback, pop-up activity
    void on_pushSignInList(bool checked);

    // ---- BrevantaTasks.cpp ----
public:
    void buildTaskRows(const QString& name, int reward, int progress, int target, int taskType,
                       int taskStatus, const QString& picture);

    Kept<LoginUseDialog> taskNoticeDialog{&keptDialogs};
    // The box of the daily tasks, their reward and the game wish. The tasks
    // call it taskBox, the mask check taskNoticeDialog.
    Kept<LoginUseDialog>& taskBox = taskNoticeDialog;

    // The account drop-down's sibling on its sign-in rules page, once made.
    setwindow* signRulesPopup = nullptr;
    // The tasks call it rulesPopup, the account drop-down and the mask check signRulesPopup.
    setwindow*& rulesPopup = signRulesPopup;
    QPointer<QGridLayout> taskGrid;
    QString beanNoteText;
public slots:
    void on_RW_list();
    void game_fanded_box();
    void handleYundouTaskListReply(const QByteArray& bytes);
    void handleYundouRewardReply(const QByteArray& bytes);
    void on_RW_lingqu();
    void hide_RW_box();
    void on_RW_OK();
    void show_YD_SM();
    void game_fankui();

private:
    void makeTaskBox();

    // Rows placed since the grid was last emptied.
    int taskRowsPlaced = 0;

    // ---- BrevantaPopupActivity.cpp ----
public:
    QString activityLink() const { return currentActivityLink; }

    QPointer<Floating_activity> floatingActivity;
    // The pop-up activity calls the icon activityFloatIcon, the chrome floatingActivity.
    QPointer<Floating_activity>& activityFloatIcon = floatingActivity;
    Kept<LoginUseDialog> activityDialog{&keptDialogs};
    // The pop-up activity and its floating icon. The pop-up activity and the
    // period cards call the box activityNotice, the mask check activityDialog.
    Kept<LoginUseDialog>& activityNotice = activityDialog;
    bool activityFloatsBack = true;
    QString currentActivityLink;
public slots:
    void handlePopupWindowActivityReply(const QByteArray& bytes);
    void show_YuanDan_box();
    void jump_activity();
    void hide_activity();
    void show_activity();
    void shoe_float_activity();
    void on_activity();

    // ---- BrevantaProductReplies.cpp ----
public slots:
    void handleProductDetailReply(const QByteArray& bytes);
    void handleDiscountBillReply(const QByteArray& bytes);
    void handleProductGameDetailReply(const QByteArray& bytes);
};

// n letters and digits, names of saved pictures.
QString randomString(int n);
