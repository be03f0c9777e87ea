// The account corner: the account popup, the profile dialog with its two
// submissions, the real-name reminder and the points description.
//
// The ID-card number and the real name travel only as query values of the
// profile requests; nothing here writes them, the requests or their replies
// to the debug stream (the dispatcher names a reply by category and size).

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/Amount.h"
#include "core/AsynMgr.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/vip/viprulesInfo.h"
#include "mainwindow/BrevantaRecords.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "ui_ForgetpwdDialog.h"
#include "ui_LoginUseDialog.h"
#include "ui_vip_rules_info.h"

#include <QJsonObject>
#include <QWindow>

namespace {

// Key into the flagMap of AsynMgr. It is true from the moment on_push_viprulesInfobt2 sends a
// submission until that submission is answered or fails, so a second one is not sent meanwhile.
const QString kOnPrefectInfo = QStringLiteral("onPrefectInfo");

} // namespace

// Opens the popup at once, without waiting for the two requests. Its labels are filled later, when
// handleUserInformationReply gets its answer, so they may show earlier content for a moment.
void Brevanta::show_on_vipinit()
{
    makeAccountInfoDialog();
    auto* http = qob::HttpMgr::instance();
    http->getUserInformation(qob::AsynMgr::instance()->sessionToken());
    http->getUserNowinfo(getToken());
    // The button's position is taken as window coordinates, and mapToGlobal turns the shifted
    // point into screen coordinates. A button at (10, 20) puts the popup's corner at (39, 120)
    // within the window.
    const QPoint avatar = ui.viprulesbt->pos();
    accountInfoDialog->move(mapToGlobal(QPoint(avatar.x() + 29, avatar.y() + 100)));
    accountInfoDialog->show();
}

// Updates three places from one reply: the popup if it was made, the main window's VIP display,
// and the userInfo entries that show_on_viprulesbt2 later puts on the profile pages.
void Brevanta::handleUserInformationReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    // A reply can get past passOnFailure without having succeeded. It is dropped here, so labels
    // and userInfo keep their former values.
    if (!reply.succeeded)
        return;
    const QJsonObject data = reply.data.toObject();
    Ui_ForgetpwdDialog* panel = accountInfoDialog ? accountInfoDialog->ui : nullptr;
    if (panel) {
        // Fixed notation: the default format turns a million into "1e+06".
        panel->cumulative_rmb->setText(formatAmount(data.value(QStringLiteral("totalRecharge")).toDouble())
                                       + QStringLiteral("元"));
        panel->Account_number->setText(records::text(data, QStringLiteral("phone")));
    }

    // numberText gives "0" for a level it cannot read, so such a reply shows the same picture as
    // level 0.
    const QString vipLevel = records::numberText(data, QStringLiteral("vipLevel"));
    ui.m_pVipBt->setStyleSheet(vipLevel == QLatin1String("0")
                                   ? QStringLiteral("border-image: url(:/ui/VIP0.png);")
                                   : QStringLiteral("border-image: url(:/ui/bg_vip.png);"));
    ui.VIP_label->setText(vipLevel);

    // A field that is missing or not a string becomes an empty string here and replaces the value
    // stored before.
    userInfo[QStringLiteral("mark_province")] = records::text(data, QStringLiteral("province"));
    userInfo[QStringLiteral("mark_city")] = records::text(data, QStringLiteral("city"));
    userInfo[QStringLiteral("mark_identityCard")] = records::text(data, QStringLiteral("identityCard"));
    userInfo[QStringLiteral("mark_realName")] = records::text(data, QStringLiteral("realName"));

    // What follows belongs to the popup. Because mark is read only after this point, a reply
    // without a popup leaves the verified state as it was.
    if (!panel)
        return;
    panel->remaining_points->setText(records::numberText(data, QStringLiteral("usableCredit")));
    // Fixed notation with one decimal: 12.34 is shown as "12.3小时", and a missing duration as
    // "0.0小时".
    panel->cumulative_use->setText(
        QString::number(data.value(QStringLiteral("useDuration")).toDouble(), 'f', 1)
        + QStringLiteral("小时"));
    // Button text and verified state change together, for 1 and 0 only; another value leaves both
    // alone. The state then decides which page show_on_viprulesbt2 opens.
    const int mark = records::number(data, QStringLiteral("mark"));
    auto* state = qob::AsynMgr::instance();
    if (mark == 1) {
        panel->pushButton->setText(QStringLiteral("查看资料"));
        state->setRealNameVerified(true);
    } else if (mark == 0) {
        panel->pushButton->setText(QStringLiteral("完善资料"));
        state->setRealNameVerified(false);
    }
}

// Opens the profile dialog on the page that fits the login type and the verified state. It is also
// the target of a button in the real-name reminder, which is why that box is hidden first.
void Brevanta::show_on_viprulesbt2()
{
    if (realNameBox)
        realNameBox->hide();
    // The dialog is made once and reused. The connections belong inside this block: made again at
    // each opening, one click would run its slot several times and send several submissions.
    if (!profileDialog) {
        profileDialog = new viprulesInfo();
        Ui_vip_rules_info* form = profileDialog->ui;
        connect(form->pushButton_19, &QAbstractButton::clicked, this, &Brevanta::on_push_viprulesInfobt);
        connect(form->pushButton_20, &QAbstractButton::clicked, this, &Brevanta::on_vip_close2);
        connect(form->pushButton_21, &QAbstractButton::clicked, this, &Brevanta::on_vip_close2);
        connect(form->pushButton_22, &QAbstractButton::clicked, this, &Brevanta::on_push_viprulesInfobt2);
        watchProfileSubmissions();
    }
    Ui_vip_rules_info* form = profileDialog->ui;
    // The reused dialog keeps its widgets' state between openings, so both labels are hidden again
    // each time.
    form->label_error->hide();
    form->label_error_2->hide();

    auto* state = qob::AsynMgr::instance();
    const int loginType = state->loginType();
    const bool verified = state->isRealNameVerified();
    auto value = [this](const char* key) { return userInfo.value(QLatin1String(key)); };
    // The verified case must be tested first, as it overlaps the two below. Login type 1 opens
    // page 1 with labels only when verified, but page 2 when not; type 0 unverified opens page 0,
    // where the nickname is editable. Other login types leave the page unchanged.
    if (loginType >= 0 && loginType <= 2 && verified) {
        form->stackedWidget->setCurrentIndex(1);
        form->label_82->setText(value("nickName"));
        form->label_84->setText(value("mark_identityCard"));
        form->label_86->setText(value("mark_realName"));
        form->label_88->setText(value("mark_province"));
        form->label_89->setText(value("mark_city"));
    } else if (loginType == 0) {
        form->stackedWidget->setCurrentIndex(0);
        form->lineEdit->setText(value("nickName"));
        form->label_91->setText(value("mark_province"));
        form->label_100->setText(value("mark_city"));
    } else if (loginType == 1 || loginType == 2) {
        form->stackedWidget->setCurrentIndex(2);
        form->label_93->setText(value("nickName"));
        form->label_95->setText(value("mark_province"));
        form->label_96->setText(value("mark_city"));
    }

    if (accountInfoDialog)
        accountInfoDialog->hide();
    placePopup(profileDialog, true);
    showMask();
    // Without a parent it is still the window's box: a manager keeps it above
    // the window, also while the window is kept above others (the session's
    // top-up). The window's platform window may have been made anew since.
    profileDialog->winId();
    // The winId() call has created the dialog's native window, so its windowHandle() is there to
    // use. The main window may have none yet, in which case no transient parent is set.
    if (QWindow* own = windowHandle())
        profileDialog->windowHandle()->setTransientParent(own);
    profileDialog->show();
}

void Brevanta::watchProfileSubmissions()
{
    // A submission that fails in transport, or whose reply has no body, never
    // reaches the reply handler; without this the flag would bar every later
    // page-2 submission of the run.
    auto* http = qob::HttpMgr::instance();
    // With this as context object, the connection ends with the window. Errors of other categories
    // leave the flag alone.
    connect(http, &qob::HttpMgr::errorMessage, this, [](qob::MessageCatetory category, const QString&) {
        if (category == qob::MsgUserPrefectInfo)
            qob::AsynMgr::instance()->flagMap[kOnPrefectInfo] = false;
    });
    connect(http, &qob::HttpMgr::handleMessage, this,
            [](qob::MessageCatetory category, const QByteArray& bytes) {
                if (category == qob::MsgUserPrefectInfo && bytes.isEmpty())
                    qob::AsynMgr::instance()->flagMap[kOnPrefectInfo] = false;
            });
}

// Also run by handlePrefectInfoReply after success. Clearing the inputs keeps a typed ID-card
// number from reappearing when the reused dialog opens again.
void Brevanta::on_vip_close2()
{
    if (!profileDialog)
        return;
    profileDialog->hide();
    profileDialog->clearInputs();
}

namespace {

// The text of the first check a submission fails; empty when it may be sent.
QString profileRefusal(const QString& idCardNumber, const QString& realName)
{
    // The order decides which message appears: with both fields empty, only the one about the
    // ID-card number is returned.
    if (idCardNumber.isEmpty())
        return QStringLiteral("请输入身份证号");
    if (realName.isEmpty())
        return QStringLiteral("请输入姓名");
    if (!qob::AsynMgr::instance()->isNetworkOnline())
        return QStringLiteral("网络已断开");
    return QString();
}

} // namespace

// Sends the submission that includes a nickname. The nickname goes out as typed, even when empty,
// because profileRefusal looks only at the other two fields.
void Brevanta::on_push_viprulesInfobt()
{
    if (!profileDialog)
        return;
    const QString nickName = profileDialog->nickName();
    const QString idCardNumber = profileDialog->idCardNumber();
    const QString realName = profileDialog->realName();
    const QString refusal = profileRefusal(idCardNumber, realName);
    if (!refusal.isEmpty()) {
        showProfileError(refusal);
        return;
    }
    qob::HttpMgr::instance()->postUserPrefectInfoWithNickName(qob::AsynMgr::instance()->sessionToken(),
                                                              idCardNumber, realName, nickName);
}

void Brevanta::on_push_viprulesInfobt2()
{
    if (!profileDialog)
        return;
    const QString idCardNumber = profileDialog->authIdCardNumber();
    const QString realName = profileDialog->authRealName();
    const QString refusal = profileRefusal(idCardNumber, realName);
    if (!refusal.isEmpty()) {
        showProfileError(refusal);
        return;
    }
    auto* state = qob::AsynMgr::instance();
    if (state->flagMap[kOnPrefectInfo])
        return;
    // Set only after the checks, so a refused submission does not bar the next, and before
    // sending, so that any answer finds it set and can clear it.
    state->flagMap[kOnPrefectInfo] = true;
    qob::HttpMgr::instance()->postUserPrefectInfo(state->sessionToken(), idCardNumber, realName);
}

void Brevanta::handlePrefectInfoReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    auto* state = qob::AsynMgr::instance();
    // Must come before passOnFailure, whose early return would otherwise leave the flag set and
    // block further attempts.
    if (reply.failed)
        state->flagMap[kOnPrefectInfo] = false;
    if (passOnFailure(reply))
        return;
    // Success closes the dialog and wipes its inputs, then asks the server afresh for the unread
    // count and the user's data.
    on_vip_close2();
    state->flagMap[kOnPrefectInfo] = false;
    auto* http = qob::HttpMgr::instance();
    http->getIndexUnreadCount(state->sessionToken());
    http->getUserInfo(state->sessionToken());
}

// The box is built and connected on first use only. One button leads on to the profile dialog, the
// other just hides the box.
void Brevanta::show_Shiming()
{
    if (!realNameBox) {
        realNameBox = new LoginUseDialog(this);
        connect(realNameBox->ui->pushButton_37, &QAbstractButton::clicked, this,
                &Brevanta::show_on_viprulesbt2);
        connect(realNameBox->ui->pushButton_39, &QAbstractButton::clicked, this, &Brevanta::hide_ShiMing);
    }
    realNameBox->ui->stackedWidget->setCurrentIndex(23);
    showMask();
    realNameBox->show();
}

void Brevanta::hide_ShiMing()
{
    if (realNameBox)
        realNameBox->hide();
}

void Brevanta::on_Integral_description()
{
    qob::HttpMgr::instance()->getIndexSaveModule(qob::AsynMgr::instance()->sessionToken(),
                                                 QStringLiteral("1"));
    if (!noticeDialog)
        makeNoticeDialog();
    if (accountInfoDialog)
        accountInfoDialog->hide();
    // The notice dialog is shared with other uses, such as the queue's, so its page is chosen at
    // each opening.
    noticeDialog->ui->stackedWidget->setCurrentIndex(9);
    placePopup(noticeDialog, true);
    showMask();
    noticeDialog->show();
}
