// The account strip: balance on every view, nickname, VIP badge, free and
// period-card minutes, the special-price toasts and the 180 s refresh.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "framework/Lackofbalance.h"
#include "framework/VIPRadioButton.h"
#include "mainwindow/BrevantaRecords.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLoggingCategory>

namespace {

// Keeps the account strip in step with the service: refresh requests go out with the user's token,
// and the replies are turned into label texts, badges and toasts. Figures pass through two shared
// stores, the userInfo map and the AsynMgr singleton, and are written there before the methods
// that display them run. The balance labels read AsynMgr, while the time labels read the minute
// texts kept in members, so those must be set before the show methods are called. The VIP badges
// depend on the level in userInfo alone and can be redrawn at any time.
QString intText(const QJsonObject& object, const char* key)
{
    return QString::number(records::number(object, QString::fromLatin1(key)));
}

// The one-off VIP options and the level each belongs to.
constexpr int kVipTierLevels[4] = {1, 3, 5, 9};

} // namespace

// Reads the balance from AsynMgr, not from userInfo, so setBalance has to come first or the labels
// show the previous figure. Four labels carry the unit and label_24 the bare number.
void Brevanta::changeBalanceUpdate()
{
    const QString balance = qob::AsynMgr::instance()->balance();
    const QString coins = balance + QStringLiteral("云币");
    ui.user_money->setText(coins);
    ui.user_money_2->setText(coins);
    ui.label_56->setText(coins);
    ui.label_164->setText(coins);
    ui.label_24->setText(balance);

    // Measured in the window's own font: the label's may differ.
    const QString nickName = userInfo[QStringLiteral("nickName")];
    const QFontMetrics metrics = fontMetrics();
    // A name up to 99 pixels wide is shown whole. One of 140 pixels is cut at its right end and
    // given an ellipsis, so that the result fits in 100.
    if (metrics.horizontalAdvance(nickName) > 99)
        ui.label_15->setText(metrics.elidedText(nickName, Qt::ElideRight, 100));
    else
        ui.label_15->setText(nickName);

    if (floatingWindow && floatingWindow->details())
        floatingWindow->details()->setBalance();

    // Each balance update arms the purchase message again.
    purchaseMessageArmed = true;
}

// Stores the balance in both userInfo and AsynMgr, then hands it to watchBalance. An empty or
// unsuccessful reply leaves the last known balance standing.
void Brevanta::handleBalanceReply(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // Only a status that is the text "success" counts; anything else is ignored.
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (!reply.succeeded)
        return;
    const QString key = QStringLiteral("user_balance");
    userInfo[key] = QString::number(records::number(reply.data));
    qCDebug(lcAccount).noquote() << "balance" << userInfo[key];
    if (userInfo[key].isEmpty())
        userInfo[key] = QStringLiteral("0");
    qob::AsynMgr::instance()->setBalance(userInfo[key]);
    watchBalance(userInfo[key]);
}

// Spreads one reply over the strip: special-price toasts, VIP level, balance, card minutes and
// free minutes. An empty body is not parsed, and without success the old figures stay; the badges
// are redrawn in either case.
void Brevanta::handleNowInfoReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = bytes.isEmpty() ? qob::ReplyEnvelope() : qob::readEnvelope(bytes);
    if (reply.succeeded) {
        const QJsonObject data = reply.data.toObject();
        auto* state = qob::AsynMgr::instance();
        userInfo[QStringLiteral("vipLevel")] = intText(data, "vipLevel");
        const int bargainMinutes = records::number(data, QStringLiteral("bargainDuration"));
        const int cycleMinutes = records::number(data, QStringLiteral("cycleDuration"));

        // The band covers 29, 30 and 31 minutes, as wide as the 180 s between refreshes, so a
        // steady countdown meets it once: 33, 30, 27 shows this toast at 30. No flag guards it, so
        // a further reply within the band shows it again.
        if (bargainMinutes > 28 && bargainMinutes < 32)
            show_preferential_box5();
        // From 28 minutes down to 1 the second toast appears once, because the flag is cleared
        // with it; later replies in this range stay quiet until it is armed elsewhere.
        if (bargainMinutes > 0 && bargainMinutes < 29 && specialPriceWarningArmed) {
            show_preferential_box6();
            specialPriceWarningArmed = false;
        }

        const QString vipLevel = userInfo[QStringLiteral("vipLevel")];
        ui.m_pVipBt->setStyleSheet(vipLevel == QLatin1String("0")
                                       ? QStringLiteral("border-image: url(:/ui/VIP0.png);")
                                       : QStringLiteral("border-image: url(:/ui/bg_vip.png);"));
        ui.VIP_label->setText(vipLevel);

        userInfo[QStringLiteral("user_balance")] = intText(data, "balance");
        userInfo[QStringLiteral("experienceTime")] = intText(data, "experienceTime");
        state->setBalance(userInfo[QStringLiteral("user_balance")]);
        qCDebug(lcAccount).noquote() << "balance" << userInfo[QStringLiteral("user_balance")];

        // on_show_cycletime builds its text from this member, so it is set before that call. With
        // no card minutes left the label is hidden instead.
        cardMinutesText = QString::number(cycleMinutes);
        const int cycleType = records::number(data, QStringLiteral("cycleType"));
        if (cardMinutesText.toInt() != 0) {
            state->setCycleCardDuration(cardMinutesText.toInt());
            on_show_cycletime(cycleType);
        } else {
            ui.Free_time_2->hide();
        }

        // A reference, so a value assigned here lands in userInfo itself.
        QString& experience = userInfo[QStringLiteral("experienceTime")];
        if (experience.isEmpty())
            experience = QStringLiteral("0");
        qCDebug(lcAccount).noquote() << "free minutes" << experience;
        freeMinutesText = experience;

        const int freeMinutes = freeMinutesText.toInt();
        if (freeMinutes < 1)
            ui.Free_time->hide();
        if (freeMinutes > 0) {
            state->setFreeMinutes(freeMinutes);
            on_show_freetime();
        }
        // Runs for zero as well: startSessionClock picks the free-time clock while this count is
        // above 0, so an old count must not survive the end of the free time.
        state->setFreeMinutes(freeMinutes);
    }
    showVipBadges();
}

void Brevanta::on_show_freetime()
{
    ui.Free_time->setText(QStringLiteral("免费时长：剩余%1分钟").arg(freeMinutesText));
    ui.Free_time->show();
}

// The card type picks the wording and cardMinutesText fills in the number: type 3 with 1440
// minutes gives "月卡时长：剩余1440分钟". A type outside 2 to 6 returns early, leaving the label's text and
// visibility as they were.
void Brevanta::on_show_cycletime(int cardType)
{
    QString pattern;
    switch (cardType) {
    case 2:
        pattern = QStringLiteral("周卡时长：剩余%1分钟");
        break;
    case 3:
        pattern = QStringLiteral("月卡时长：剩余%1分钟");
        break;
    case 4:
        pattern = QStringLiteral("季卡时长：剩余%1分钟");
        break;
    case 5:
        pattern = QStringLiteral("日卡时长：剩余%1分钟");
        break;
    case 6:
        pattern = QStringLiteral("年卡时长：剩余%1分钟");
        break;
    default:
        return;
    }
    ui.Free_time_2->setText(pattern.arg(cardMinutesText));
    ui.Free_time_2->show();
}

void Brevanta::on_hide_freetime()
{
    ui.free_time_label->hide();
}

void Brevanta::changPt_OR_Bs(int) {}

namespace {

// Builds a new toast on each call, with no parent passed, and shows it before returning. The
// caller keeps the pointer in specialPriceToast, which therefore refers to the latest one.
Lackofbalance* specialPriceToastWith(const QString& text)
{
    auto* toast = new Lackofbalance(text);
    toast->ui.label->setFont(QFont(QStringLiteral("Microsoft YaHei"), 26));
    toast->ui.label->setWordWrap(true);
    toast->ui.label->setAlignment(Qt::AlignTop);
    toast->show();
    return toast;
}

} // namespace

void Brevanta::show_preferential_box5()
{
    specialPriceToast =
        specialPriceToastWith(QStringLiteral("温馨提示：当前特价上机已不足30分钟，到期后将恢复正常扣费！"));
}

void Brevanta::show_preferential_box6()
{
    specialPriceToast = specialPriceToastWith(QStringLiteral(
        "温馨提示：您的特价时间已不足30分钟，到时您不再享受特价优惠，云币将正常扣除，云币不足将自动下机."));
}

void Brevanta::show_preferential_box7()
{
    specialPriceToast = specialPriceToastWith(QStringLiteral(
        "温馨提示：您的周卡时间已不足30分钟，到时您不再享受周卡优惠，云币将正常扣除，云币不足将自动下机."));
}

// Compares the level with each entry of kVipTierLevels. Level 5 reaches 1, 3 and 5, so covers 0 to
// 2 are shown and cover 3 is hidden; a missing level reads as 0 and hides all four. A negative
// level changes nothing.
void Brevanta::showVipBadges()
{
    const int level = userInfo[QStringLiteral("vipLevel")].toInt();
    if (level < 0)
        return;
    // The order has to match kVipTierLevels and vipTierCovers, since one index runs through all
    // three.
    VIPRadioButton* const options[4] = {ui.radioButton_V1, ui.radioButton_V5, ui.radioButton_V9,
                                        ui.radioButton_v12};
    for (int i = 0; i < 4; ++i) {
        const bool reached = level >= kVipTierLevels[i];
        if (reached)
            showVipTierCover(i);
        else
            hideVipTierCover(i);
        options[i]->greyed = reached;
    }
    // greyed is a plain field, and writing it schedules no redraw.
    repaint();
}

// Creates the cover on first use and keeps it in its slot through the reference. page_4 is its
// parent and deletes it. Covers stand 130 pixels apart, so index 2 starts at x = 125 + 260 = 385.
void Brevanta::showVipTierCover(int index)
{
    QLabel*& cover = vipTierCovers[index];
    if (!cover)
        cover = new QLabel(ui.page_4);
    cover->setGeometry(125 + 130 * index, 174, 110, 40);
    cover->show();
    // Puts the cover above its siblings on the page, which could otherwise be drawn over it.
    cover->raise();
}

// A cover that was never shown doesn't exist yet, and hiding doesn't create it.
void Brevanta::hideVipTierCover(int index)
{
    if (vipTierCovers[index])
        vipTierCovers[index]->hide();
}

// The numbered forms count from 1 and the array from 0, hence the shift by one here and in the
// seven that follow.
void Brevanta::showVipTierCover1()
{
    showVipTierCover(0);
}
void Brevanta::showVipTierCover2()
{
    showVipTierCover(1);
}
void Brevanta::showVipTierCover3()
{
    showVipTierCover(2);
}
void Brevanta::showVipTierCover4()
{
    showVipTierCover(3);
}
void Brevanta::hideVipTierCover1()
{
    hideVipTierCover(0);
}
void Brevanta::hideVipTierCover2()
{
    hideVipTierCover(1);
}
void Brevanta::hideVipTierCover3()
{
    hideVipTierCover(2);
}
void Brevanta::hideVipTierCover4()
{
    hideVipTierCover(3);
}

// The login type decides which user-info request fits the token. An unknown type returns before
// the two common requests as well, so nothing is refreshed then.
void Brevanta::on_time_update()
{
    const QString token = userInfo[QStringLiteral("token")];
    if (token.isEmpty())
        return;
    auto* http = qob::HttpMgr::instance();
    switch (qob::AsynMgr::instance()->loginType()) {
    case 0:
        http->getUserInfo(token);
        break;
    case 1:
        http->getUserInfoWechat(token);
        break;
    case 2:
        http->getUserInfoQq(token);
        break;
    default:
        return;
    }
    http->getUserNowinfo(token);
    http->getRechargeUserIntegral(token);
}

// Steps round a ring: with a deployCount of 3 the index runs 0, 1, 2, 0. This relies on a count of
// at least 1 and an index that starts below it.
void Brevanta::on_time_deploy_update()
{
    ++deployIndex;
    if (deployIndex == deployCount)
        deployIndex = 0;
}

void Brevanta::show_balance()
{
    if (!lowBalanceToast)
        lowBalanceToast = new Lackofbalance(QStringLiteral("您的余额已不足，请及时充值"));
    lowBalanceToast->show();
    // The member lets go of the toast once it is shown, so the next call builds a new one instead
    // of showing this one again.
    lowBalanceToast = nullptr;
}
