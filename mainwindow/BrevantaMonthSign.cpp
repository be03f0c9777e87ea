// Month-card sign-in: the sign panel, the make-up sign-ins, the reward claim,
// the result and rules boxes, and the floating sign-in icon.

#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/Qiandao.h"
#include "dialogs/activities/Qianpar.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "mainwindow/BrevantaRecords.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"
#include "ui_Qiandao.h"

#include <QDebug>
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Page indexes in the stacked widget of LoginUseDialog. They have to follow the order of the pages
// in that form, so a page inserted before them shifts all three.
const int kResultPage = 24;
const int kRulesPage = 25;
const int kMakeUpPage = 26;

const char* const kGreyButton = "color:#717D99;border-radius: 8px;background:#3C465D;";
const char* const kOrangeButton = "color:#FFFFFF;border-radius: 8px;background:#FFA800;";

// Only an explicit success counts: a broken or unknown reply must not tell
// the user that coins arrived.
bool succeeded(const QByteArray& bytes)
{
    return qob::readEnvelope(bytes).succeeded;
}

} // namespace

void Brevanta::show_Qiandaoyueke()
{
    // Without a card there is nothing to sign, so the click leads to the purchase instead.
    // showCycleCardPage() comes second, so that its page and its amount of "30" are the ones that
    // stand. A log-out sets hasSignCard back to 0.
    if (hasSignCard == 0) {
        on_pushTopup(false);
        showCycleCardPage();
        return;
    }
    // The dialog is made and wired once; later calls only ask for the panel again, and
    // handleSignPanelReply() fills in and shows what is there.
    if (!signDialog) {
        signDialog = new Qiandao(this);
        connect(signDialog->ui->Blingqu, &QPushButton::clicked, this, &Brevanta::Qdao_Lj_ling);
        connect(signDialog->ui->Bshuoming, &QPushButton::clicked, this, &Brevanta::on_pushSetup2);
        connect(signDialog->ui->B_jilu, &QPushButton::clicked, this, &Brevanta::Qdao_yunbi_jilu);
        connect(signDialog->ui->Bbuqian, &QPushButton::clicked, this, &Brevanta::Qdao_buqian2);
        connect(signDialog->ui->pushButton_8, &QPushButton::clicked, this, &Brevanta::Qdao_X);
    }
    // The reply shows the dialog.
    qob::HttpMgr::instance()->getSignActivitySignPanelDetails(userInfo.value(QStringLiteral("token")));
}

void Brevanta::handleSignPanelReply(const QByteArray& bytes)
{
    qCDebug(lcSignIn) << "sign panel reply," << bytes.size() << "bytes";
    // Reset before the reply is read, so a day offered by an earlier panel cannot linger. The
    // other figures keep their last values when "data" is no object, and the dialog is then shown
    // with those.
    makeUpAvailable = 0;
    const QJsonValue dataValue = qob::HttpMgr::toJsonObject(bytes).value(QLatin1String("data"));
    if (dataValue.isObject()) {
        const QJsonObject data = dataValue.toObject();
        // Most of these figures are kept as text: the tests here and in the button slots compare
        // with "0" and "60" as strings. Only the day count is also kept as a number, for the
        // progress bar.
        signOrderId = records::numberText(data, QStringLiteral("signOrderId"));
        signDayCount = records::number(data, QStringLiteral("signDayCount"));
        signDayCountText = QString::number(signDayCount);
        duration = records::numberText(data, QStringLiteral("duration"));
        signDayRepair = records::numberText(data, QStringLiteral("signDayRepair"));
        taskCount = records::numberText(data, QStringLiteral("taskCount"));
        const QJsonArray days = data.value(QLatin1String("everyDayDetailed")).toArray();
        // The card runs 30 days; entries past them have no cell and are ignored.
        const int count = std::min<int>(days.size(), int(dayNumbers.size()));
        for (int i = 0; i < count; ++i) {
            const QJsonObject day = days.at(i).toObject();
            dayNumbers[i] = records::numberText(day, QStringLiteral("number"));
            dayDates[i] = records::text(day, QStringLiteral("signDayTime"));
            dayTypes[i] = records::numberText(day, QStringLiteral("signType"));
            // Type "3" marks a day that can be made up, and the last one in the list wins: with
            // types 1, 3, 3 the make-up date is that of the third entry.
            if (dayTypes[i] == QLatin1String("3")) {
                makeUpAvailable = 1;
                makeUpDate = dayDates[i];
            }
        }
    }

    // The figures above are stored even without a dialog; only the display ends here.
    Ui_Qiandao* form = signDialog ? signDialog->ui : nullptr;
    if (!form)
        return;
    QFont font;
    font.setPointSize(14);
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    font.setBold(true);
    form->Bbuqian->setFont(font);
    // The same two conditions as in Qdao_buqian2(), so that the orange colour means a press will
    // do something. With duration "60" the button is orange even if signDayRepair is "0".
    const bool canMakeUp = duration == QLatin1String("60") || signDayRepair != QLatin1String("0");
    if (makeUpAvailable == 0) {
        form->Bbuqian->setStyleSheet(QLatin1String(kGreyButton));
        form->Bbuqian->setText(QStringLiteral("无需补签"));
    } else {
        form->Bbuqian->setStyleSheet(QLatin1String(canMakeUp ? kOrangeButton : kGreyButton));
        form->Bbuqian->setText(QStringLiteral("补签"));
    }
    // The grey picture does not disable the button; Qdao_Lj_ling() turns the press away by the
    // same test.
    form->Blingqu->setStyleSheet(taskCount != QLatin1String("0")
                                     ? QStringLiteral("border-image: url(:/ui/qdljbtn.png);")
                                     : QStringLiteral("border-image: url(:/ui/qdhui.png);"));
    // Judged before the truncation: a count past the bar's range may be past
    // an int's once scaled, and the bar refuses it anyway.
    const double filled = signDayCount * 3.3;
    // Each day fills 3.3: 10 days give 33 and 30 days give 99. int() cuts towards zero, so the
    // open bounds let through just what becomes 0 to 100. 31 days give 102.3, and the bar keeps
    // its former value.
    if (filled > -1.0 && filled < 101.0)
        form->progressBar->setValue(int(filled));
    form->progressBar->setText(signDayCountText);
    form->B_day->setText(signDayCountText);
    form->B_time->setText(duration);
    form->B_num->setText(signDayRepair);
    signDialog->setDays(dayNumbers, dayDates, dayTypes);
    showMask();
    signDialog->show();
    // The icon gives way to the open dialog; Qdao_X() brings it back when the dialog is closed.
    if (signFloatIcon)
        signFloatIcon->hide();
}

// Works with the taskCount and signOrderId of the last panel reply, so the panel must have been
// loaded before a reward can be claimed.
void Brevanta::Qdao_Lj_ling()
{
    if (taskCount == QLatin1String("0"))
        return;
    qob::HttpMgr::instance()->getSignActivityReceiveSignTaskReward(getToken(), signOrderId);
}

void Brevanta::Qdao_buqian2()
{
    if (makeUpAvailable == 0)
        return;
    // Asked first, so that when both ways are open the allowance is left alone. The last argument
    // tells the server which way is used: "2" here, "1" in VIP_buQian().
    if (duration == QLatin1String("60")) {
        // The online-time task has earned the make-up: no allowance to confirm.
        qob::HttpMgr::instance()->postSignActivityInsertNowSignData(
            qob::AsynMgr::instance()->sessionToken(), makeUpDate, QStringLiteral("4"), QStringLiteral("2"));
        return;
    }
    // With neither way open the press has no effect, which the grey button has already shown.
    if (signDayRepair != QLatin1String("0"))
        show_Qdao_buqian();
}

// One box serves the make-up question, the result and the rules, so the buttons of all of them are
// wired here, once. Two of them close it through hide_Qdao_box(), which loads the panel again; the
// two rules buttons only hide it.
void Brevanta::ensureSignBox()
{
    if (signBox)
        return;
    signBox = new LoginUseDialog(this);
    connect(signBox->ui->Qdaobu_X, &QPushButton::clicked, this, &Brevanta::hide_Qdao_box);
    connect(signBox->ui->Qdao_true, &QPushButton::clicked, this, &Brevanta::hide_Qdao_box);
    connect(signBox->ui->QdaoSM_X, &QPushButton::clicked, this, &Brevanta::hide_Qdao_shuoming_box);
    connect(signBox->ui->pushButton_36, &QPushButton::clicked, this, &Brevanta::hide_Qdao_shuoming_box);
    connect(signBox->ui->Qdaobu_ture, &QPushButton::clicked, this, &Brevanta::VIP_buQian);
}

void Brevanta::show_Qdao_buqian()
{
    ensureSignBox();
    // The sign dialog stays open behind this question; the result and the rules hide it first.
    signBox->ui->stackedWidget->setCurrentIndex(kMakeUpPage);
    signBox->show();
}

// The confirmed make-up. The box is hidden while the request is out, and handleInsertSignReply()
// opens it again on the result page.
void Brevanta::VIP_buQian()
{
    if (signBox)
        signBox->hide();
    qob::HttpMgr::instance()->postSignActivityInsertNowSignData(
        qob::AsynMgr::instance()->sessionToken(), makeUpDate, QStringLiteral("4"), QStringLiteral("1"));
}

void Brevanta::handleInsertSignReply(const QByteArray& bytes)
{
    qCDebug(lcSignIn) << "sign-in reply," << bytes.size() << "bytes";
    showSignResultPopup(succeeded(bytes) ? 1 : 0);
}

void Brevanta::handleSignTaskRewardReply(const QByteArray& bytes)
{
    qCDebug(lcSignIn) << "sign reward reply," << bytes.size() << "bytes";
    showSignResultPopup(succeeded(bytes) ? 2 : 0);
}

void Brevanta::showSignResultPopup(int type)
{
    // Both tables are indexed by type: 0 a failure, 1 a sign-in, 2 a claimed reward, 3 a month
    // card bought, which timeoutslot3() reports. They must keep the same order and length, and the
    // range test below must grow with them.
    static const char* const titles[] = {"请求失败", "签到成功", "领取成功", "购买成功"};
    static const char* const texts[] = {"请重新领取", "您已成功领取+180云币",
                                        "领取成功，奖励已发放至系统通知，请注意查收哦！ ",
                                        "月卡购买成功，请记得每日签到哦。"};
    ensureSignBox();
    // A type out of range leaves the former texts in place, and the box is shown all the same.
    if (type >= 0 && type <= 3) {
        signBox->ui->Qdao_labeil->setText(QString::fromUtf8(titles[type]));
        signBox->ui->Qdao_tishi->setText(QString::fromUtf8(texts[type]));
    }
    if (signDialog)
        signDialog->hide();
    signBox->ui->stackedWidget->setCurrentIndex(kResultPage);
    showMask();
    signBox->show();
}

void Brevanta::hide_Qdao_box()
{
    if (signBox)
        signBox->hide();
    // The panel is asked for again, so the dialog comes back with the server's new state.
    show_Qiandaoyueke();
}

void Brevanta::hide_Qdao_shuoming_box()
{
    if (signBox)
        signBox->hide();
}

void Brevanta::show_Qdao_shuoming()
{
    ensureSignBox();
    if (signDialog)
        signDialog->hide();
    signBox->ui->stackedWidget->setCurrentIndex(kRulesPage);
    showMask();
    signBox->show();
}

void Brevanta::Qdao_X()
{
    if (signDialog)
        signDialog->hide();
    if (signFloatIcon)
        signFloatIcon->show();
    // The account panel's balance and minutes are refreshed.
    qob::HttpMgr::instance()->getUserNowinfo(userInfo.value(QStringLiteral("token")));
}

void Brevanta::show_Fuchuang()
{
    // The signal is connected only when the icon is made; otherwise each showing would add a
    // connection, and one click would ask for the panel several times.
    if (!signFloatIcon) {
        signFloatIcon = new Floating_activity(this);
        signFloatIcon->setFixedSize(104, 103);
        signFloatIcon->setStyleSheet(QStringLiteral("border-image: url(:/ui/qdxuanfu.png);"));
        connect(signFloatIcon, &Floating_activity::show_fuchuang, this, &Brevanta::show_Qiandaoyueke);
    }
    // Placed at every showing, so the icon comes back to the same spot.
    signFloatIcon->move(1100, 350);
    signFloatIcon->show();
}
