// The invitation panel, exchange codes, the props mall and lottery pages, and
// the replies of the invite-code, binding, statistics, exchange and usage
// report requests.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "SiteSettings.h"
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "platform/WebBrowser.h"
#include "ui_LoginUseDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Indexes into the stacked pages of LoginUseDialog. They must match the order in its form, and the
// shared notice dialog and the binding dialog both use them.
constexpr int kRulesPage = 14;
constexpr int kExchangePage = 15;
constexpr int kExchangeConfirmPage = 16;
constexpr int kBindConfirmPage = 20;

// The pages carry a token in their address: the address is never traced.
void openSitePage(const QUrl& url)
{
    // sitePageUrl() puts the token into the query, so removing the query is what keeps it out of
    // the log.
    qCDebug(lcInvite) << "opening" << url.toString(QUrl::RemoveQuery);
    platform::openWebPage(url);
}

} // namespace

// Builds a site address with a single query item. A value "a+b" is passed on as "a%2Bb", so it
// arrives unchanged.
QUrl Brevanta::sitePageUrl(const QString& path, const QString& key, const QString& value)
{
    QUrl url(QStringLiteral(LUMORA_SITE_URL) + path, QUrl::TolerantMode);
    // Encoded here so that "&", "=", "+" and "#" in a value stay inside it:
    // QUrlQuery alone leaves "+", which a server reads as a space.
    // An empty value still gets its "=": the pages read "inviteCode=" as no code.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
    QUrlQuery query;
    query.addQueryItem(key, encoded.isNull() ? QStringLiteral("") : encoded);
    url.setQuery(query);
    return url;
}

// Opens the code entry page. The dialog is reused between openings, so the previous code and error
// are cleared first.
void Brevanta::on_show_DuiHuan()
{
    if (!noticeDialog)
        makeNoticeDialog();
    noticeDialog->ui->stackedWidget->setCurrentIndex(kExchangePage);
    noticeDialog->ui->lineEdit_3->clear();
    noticeDialog->ui->label_error_2->hide();
    placePopup(noticeDialog, true);
    showMask();
    noticeDialog->show();
}

void Brevanta::show_reward_mian()
{
    if (noticeDialog)
        noticeDialog->ui->stackedWidget->setCurrentIndex(kExchangeConfirmPage);
}

// First step of an exchange: success puts the service's message on the confirmation page and turns
// to it, failure shows the reason on the page where the code was typed.
void Brevanta::handleExchangeRewardInfoReply(const QByteArray& bytes)
{
    qCDebug(lcInvite) << "exchange reward info reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    const QString message = reply.message;
    // A reply with no popup to show it in (none opened yet) has nowhere to go.
    if (!noticeDialog)
        return;
    if (reply.succeeded) {
        // Filled before the page is turned, so that the confirmation does not appear with the text
        // of an earlier code.
        noticeDialog->ui->label_85->setText(message);
        show_reward_mian();
        return;
    }
    noticeDialog->ui->label_error_2->setText(message.isEmpty() ? QStringLiteral("无效兑换码") : message);
    noticeDialog->ui->label_error_2->show();
}

void Brevanta::handleExchangeRewardReply(const QByteArray& bytes)
{
    qCDebug(lcInvite) << "exchange reward reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    // Closed for success and failure alike, before the result is shown in a message dialog of its
    // own.
    if (noticeDialog)
        noticeDialog->hide();
    if (reply.succeeded) {
        showMessageDialog(QString(), QStringLiteral("兑换成功"), QString());
        on_time_update();
        return;
    }
    showMessageDialog(QString(), reply.message, QString());
}

// Reports the use of the page and then opens it. The code comes from handleInviteCodeReply();
// until that has arrived the address carries an empty one.
void Brevanta::on_invitation_url()
{
    qob::HttpMgr::instance()->getIndexSaveModule(qob::AsynMgr::instance()->sessionToken(),
                                                 QStringLiteral("5"));
    openSitePage(
        sitePageUrl(QStringLiteral("/InvitationRegister"), QStringLiteral("inviteCode"), inviteLinkCode));
}

void Brevanta::on_invitation_therules()
{
    if (!noticeDialog)
        makeNoticeDialog();
    noticeDialog->ui->stackedWidget->setCurrentIndex(kRulesPage);
    placePopup(noticeDialog, true);
    showMask();
    noticeDialog->show();
}

// Copies the code from the user's data, not the one kept for the link. The confirmation uses the
// label that also shows binding errors, which m_phoneErro() hides after a few ticks.
void Brevanta::on_ctrl_c()
{
    QGuiApplication::clipboard()->setText(userInfo[QStringLiteral("inviteCode")]);
    ui.zhece_error_label->setText(QStringLiteral("复制成功"));
    ui.zhece_error_label->show();
}

// Asks for confirmation before binding. The button is disabled for bindGuardMs, so a quick second
// click does not run this again.
void Brevanta::show_binding_yaoqing_box()
{
    ui.pushButton_bangding->setEnabled(false);
    // Precise: a coarse timer may end the guard up to 5% early.
    QTimer::singleShot(bindGuardMs, Qt::PreciseTimer, this,
                       [this] { ui.pushButton_bangding->setEnabled(true); });
    if (!bindInviteNotice) {
        bindInviteNotice = new LoginUseDialog(this);
        // The mask check keeps the mask up while this one is open.
        inviteBindDialog = bindInviteNotice;
        // Connected only when the dialog is created. Connecting at each opening would pile up
        // connections, and one click would then send several bind requests.
        connect(bindInviteNotice->ui->pushButton_32, &QPushButton::clicked, this,
                &Brevanta::on_binding_yaoqing);
    }
    placePopup(bindInviteNotice, true);
    showMask();
    bindInviteNotice->ui->stackedWidget->setCurrentIndex(kBindConfirmPage);
    bindInviteNotice->show();
}

// The code is read when the user confirms, not when the dialog opens. The dialog closes at once
// and the outcome appears later in the label.
void Brevanta::on_binding_yaoqing()
{
    qob::HttpMgr::instance()->postUserBindInviteCode(getToken(), ui.textEdit->text());
    if (bindInviteNotice)
        bindInviteNotice->hide();
}

void Brevanta::handleBindInviteCodeReply(const QByteArray& bytes)
{
    qCDebug(lcInvite) << "bind invite code reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed) {
        ui.zhece_error_label->setText(reply.message);
        ui.zhece_error_label->show();
        return;
    }
    ui.zhece_error_label->setText(QStringLiteral("绑定成功"));
    ui.zhece_error_label->show();
    // Runs only after a successful binding, as it does after a successful exchange.
    on_time_update();
}

void Brevanta::handleInviteCodeReply(const QByteArray& bytes)
{
    qCDebug(lcInvite) << "invite code reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed)
        return;
    // The data of this reply is the code itself, not an object. A failed reply returns above and
    // keeps the code received earlier.
    inviteLinkCode = reply.data.toString();
}

void Brevanta::handleInviteInfoReply(const QByteArray& bytes)
{
    qCDebug(lcInvite) << "invite info reply," << bytes.size() << "bytes";
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    // The panel has no place for the figures; they are only traced.
    const QJsonObject data = reply.data.toObject();
    qCDebug(lcInvite) << "invited" << records::number(data, QStringLiteral("countInviteNumber"))
                      << "awarded minutes" << records::number(data, QStringLiteral("awardFreeDuration"));
}

// Nothing depends on the outcome of a usage report, so its status is only logged.
void Brevanta::handleSaveModuleReply(const QByteArray& bytes)
{
    qCDebug(lcInvite) << "usage report reply," << bytes.size() << "bytes, status"
                      << qob::readEnvelope(bytes).status;
}

void Brevanta::on_show_mall()
{
    openSitePage(sitePageUrl(QStringLiteral("/propsMall"), QStringLiteral("token"), getToken()));
}

void Brevanta::on_show_mail2()
{
    qob::HttpMgr::instance()->getUserNowinfo(getToken());
    openSitePage(sitePageUrl(QStringLiteral("/lottery"), QStringLiteral("token"),
                             qob::AsynMgr::instance()->sessionToken()));
}

// Shows the two slogans in turn: the index is wrapped before use and advanced after it, so calls
// starting from 0 show pages 0, 1, 0, 1.
void Brevanta::bing_yaoqing_label()
{
    if (inviteSloganIndex == 2)
        inviteSloganIndex = 0;
    ui.stackedWidget_12->setCurrentIndex(inviteSloganIndex);
    ++inviteSloganIndex;
}
