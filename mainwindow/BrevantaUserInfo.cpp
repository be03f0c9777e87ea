// The user-information replies (plain, WeChat, QQ), the follow-up requests
// they start and the avatar.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/PictureFiles.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/login/LoginResources.h"
#include "mainwindow/BrevantaRecords.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "ui_ForgetpwdDialog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// What differs between the three user-information replies.
struct UserInfoKeys
{
    // The reply's key for the name; whatever it is, the value is stored under "nickName".
    const char* nameKey;
    const char* avatarKey; // null: no avatar
    // Serves both as the reply's key and as the key in userInfo.
    const char* unionKey;
};

const UserInfoKeys kPlain{"nickName", nullptr, "wxUnionId"};
const UserInfoKeys kWechat{"wxName", "wxImageUrl", "wxUnionId"};
const UserInfoKeys kQq{"qqName", "qqImageUrl", "qqUnionId"};

} // namespace

void Brevanta::handleUserInfoReply(const QByteArray& bytes)
{
    applyUserInfo(bytes, kPlain.nameKey, kPlain.avatarKey, kPlain.unionKey);
}

void Brevanta::handleWechatUserInfoReply(const QByteArray& bytes)
{
    applyUserInfo(bytes, kWechat.nameKey, kWechat.avatarKey, kWechat.unionKey);
}

void Brevanta::handleQqUserInfoReply(const QByteArray& bytes)
{
    applyUserInfo(bytes, kQq.nameKey, kQq.avatarKey, kQq.unionKey);
}

// The common path of the three replies: copies the record into userInfo and the shared state,
// updates the panel, asks for the balance and the unread count, and, if the user has a name, goes
// on to loadAccountExtras. A failed reply leaves everything as it was.
void Brevanta::applyUserInfo(const QByteArray& bytes, const char* nameKey, const char* avatarKey,
                             const char* unionKey)
{
    using namespace records;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed)
        return;
    ensureLoginResources();
    const QJsonObject data = reply.data.toObject();
    auto* state = qob::AsynMgr::instance();
    auto key = [](const char* name) { return QString::fromLatin1(name); };
    // Copies a text field under its own name. Fields that are numbers, or are stored under another
    // key, are written out one by one below.
    auto keepText = [&](const char* name) { userInfo[key(name)] = text(data, key(name)); };

    keepText("channelId");
    keepText("createTime");
    userInfo[QStringLiteral("experienceTime")] = numberText(data, QStringLiteral("experienceTime"));
    userInfo[QStringLiteral("user_id")] = numberText(data, QStringLiteral("id"));
    // A QQ reply's "qqName" lands here as "nickName", so the check at the end of this method works
    // for the three replies alike.
    userInfo[QStringLiteral("nickName")] = text(data, key(nameKey));
    for (const char* name :
         {"openVipChannel", "openVipTime", "phone", "phoneAddress", "registrationSource", "remark", "status"})
        keepText(name);
    state->setTotalRecharge(number(data, QStringLiteral("totalRecharge")));
    keepText("updateTime");
    keepText("userName");
    // This just starts the transfer. Its result comes later through the event loop, after the
    // default picture below has been set, and then replaces it.
    if (avatarKey)
        loadAvatar(text(data, key(avatarKey)));
    keepText("valid");
    keepText(unionKey);
    keepText("inviteCode");

    bindCodeFlag = flag(data, QStringLiteral("bindCodeFlag"));
    signCardConfirm = flag(data, QStringLiteral("signCardConfirm"));
    cardYearConfirm = flag(data, QStringLiteral("cardYearConfirm"));
    if (signCardConfirm) {
        show_Fuchuang();
        hasSignCard = 1;
    } else {
        hasSignCard = 0;
    }

    // Has three outcomes: 1 and 0 set the state, while another value leaves the earlier one
    // standing. It must come before loadAccountExtras, which reads isRealNameVerified().
    const int mark = number(data, QStringLiteral("mark"));
    if (mark == 1)
        state->setRealNameVerified(true);
    else if (mark == 0)
        state->setRealNameVerified(false);

    // Page 1 is for an account whose code is bound; page 0 has its text field emptied, so nothing
    // typed earlier remains.
    if (bindCodeFlag) {
        ui.stackedWidget_11->setCurrentIndex(1);
    } else {
        ui.stackedWidget_11->setCurrentIndex(0);
        ui.textEdit->clear();
    }

    keepText("beInviteUserPhone");
    ui.label_107->setText(userInfo.value(QStringLiteral("beInviteUserPhone")));
    ui.label_101->setText(userInfo.value(QStringLiteral("inviteCode")));

    ui.label_23->setScaledContents(true);
    // The default picture is set on each successful reply. It stays if the reply has no avatar, as
    // with the plain one, or if the avatar can't be loaded.
    ui.label_23->setPixmap(QPixmap(QStringLiteral(":/ui/icon_home_photo.png"))
                               .scaled(84, 84, Qt::KeepAspectRatio, Qt::FastTransformation));
    ui.label_23->setStyleSheet(QStringLiteral("border-radius:5px;"));

    const QString vipLevel = numberText(data, QStringLiteral("vipLevel"));
    userInfo[QStringLiteral("vipLevel")] = vipLevel;
    // Compared as text: exactly "0" gets the VIP0 picture, and other text, an empty one included,
    // gets the general one.
    ui.m_pVipBt->setStyleSheet(vipLevel == QLatin1String("0")
                                   ? QStringLiteral("border-image: url(:/ui/VIP0.png);")
                                   : QStringLiteral("border-image: url(:/ui/bg_vip.png);"));
    ui.VIP_label->setText(vipLevel);

    auto* http = qob::HttpMgr::instance();
    userInfo[QStringLiteral("user_balance")] = numberText(data, QStringLiteral("balance"));
    http->getUserBalance(getToken());
    state->setBalance(userInfo.value(QStringLiteral("user_balance")));
    state->setUserId(userInfo.value(QStringLiteral("user_id")));
    http->getIndexUnreadCount(getToken());

    // Both durations are kept as text in members and parsed below; text that is no number gives 0,
    // which hides its label.
    freeMinutesText = userInfo.value(QStringLiteral("experienceTime"));
    cycleCardMinutesText = numberText(data, QStringLiteral("bargainDuration"));
    const int cardType = number(data, QStringLiteral("cardType"));
    const int cycleMinutes = cycleCardMinutesText.toInt();
    if (cycleMinutes != 0) {
        // The duration is in the shared state before the slot that shows it runs; the free minutes
        // below keep the same order.
        state->setCycleCardDuration(cycleMinutes);
        on_show_cycletime(cardType);
    } else {
        ui.Free_time_2->hide();
    }
    const int freeMinutes = freeMinutesText.toInt();
    if (freeMinutes <= 0) {
        ui.Free_time->hide();
    } else {
        state->setFreeMinutes(freeMinutes);
        on_show_freetime();
    }

    // Without a name no further account requests are sent and the panel pages stay as they are.
    if (!userInfo.value(QStringLiteral("nickName")).isEmpty())
        loadAccountExtras();
}

// Switches the panel to its account pages and sends the follow-up requests. It does not wait for
// them: each reply comes back to a handler of its own, such as handleUpgradeInfoReply for
// getUserUpgradeInfo and handleVipRulesReply for getUserViprules.
void Brevanta::loadAccountExtras()
{
    ui.widget_20->show();
    ui.widget_15->hide();
    ui.stackedWidget_2->setCurrentIndex(0);
    ui.stackedWidget_9->setCurrentIndex(1);

    auto* http = qob::HttpMgr::instance();
    const QString session = qob::AsynMgr::instance()->sessionToken();
    http->getUserUpgradeInfo(session);
    http->getUserInformation(session);
    http->getUserViprules(session);
    http->getIndexInviteInfo(session);
    http->getSignTodayStatus(session);
    http->postProductProducts(getToken());
    // User information can arrive more than once; the flag keeps a later reply from asking for the
    // activity popup again.
    if (!popupActivityRequested) {
        http->getIndexPopupWindowActivity(session);
        popupActivityRequested = true;
    }
    if (!qob::AsynMgr::instance()->isRealNameVerified())
        makeAccountInfoDialog();
    changeBalanceUpdate();
}

// ---- account panel -----------------------------------------------------------

void Brevanta::makeAccountInfoDialog()
{
    // An existing dialog is kept as it is. Building it again would lose the first one's pointer
    // and connect a second set of buttons.
    if (accountInfoDialog)
        return;
    accountInfoDialog = new ForgetpwdDialog(this);
    using Button = QAbstractButton;
    connect(accountInfoDialog->ui->pushButton, &Button::clicked, this, &Brevanta::show_on_viprulesbt2);
    connect(accountInfoDialog->ui->pushButton_3, &Button::clicked, this, &Brevanta::on_Integral_description);
    connect(accountInfoDialog->ui->pushButton_4, &Button::clicked, this, &Brevanta::on_XiaoFei_record);
    connect(accountInfoDialog->ui->pushButton_5, &Button::clicked, this, &Brevanta::on_ChongZhi_record);
}

// Fetches the picture in the background and puts it on label_23 when it is complete and readable.
// On each way out before that, the label keeps the picture it has.
void Brevanta::loadAvatar(const QString& url)
{
    // Only pictures the service names by a web address are fetched.
    const QUrl address(url, QUrl::TolerantMode);
    // An empty or relative address has no scheme and is turned away below, so a reply without an
    // avatar sends no request.
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    // Made at the first avatar and used again for later ones; the window owns it.
    if (!avatarNetwork)
        avatarNetwork = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setRawHeader("Accept", "*/*");
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    // A transfer that stalls this long is aborted and then reaches the finished handler as an
    // error.
    request.setTransferTimeout(qob::HttpMgr::transferBounds().inactivityMs);
    QNetworkReply* reply = avatarNetwork->get(request);
    // The size is checked while the bytes arrive, since the announced total may be missing or
    // wrong. abort() makes the reply finish with an error, so the handler below still frees it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > qob::kMaxPictureBytes)
            reply->abort();
    });
    // With the window as context, the handler is not called once the window is gone.
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        // Comes first so that the early returns below also free the reply; deletion waits for the
        // event loop, so reading from it here is still allowed.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QByteArray bytes = reply->readAll();
        // Checks the complete body once more, independently of the progress signals.
        if (qob::pictureTooLarge(bytes))
            return;
        QPixmap picture;
        if (!picture.loadFromData(bytes))
            return;
        ui.label_23->setScaledContents(true);
        ui.label_23->setPixmap(picture.scaled(80, 80, Qt::KeepAspectRatio, Qt::FastTransformation));
        ui.label_23->setStyleSheet(
            QStringLiteral("border:1px solid #554f44;border-radius:5px;padding:0px 0px;"));
    });
}
