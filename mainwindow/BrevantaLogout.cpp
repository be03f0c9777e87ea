// Log-out: the reply that ends every log-out, the clearing of the session and
// of the previous user's figures.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/SignInDialog.h"
#include "dialogs/login/LoginResources.h"
#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/vip/viprulesInfo.h"
#include "platform/KeptToken.h"

#include <QTimer>

void Brevanta::handleLogoutReply(const QByteArray&)
{
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(false);
    // An expired session ends here without a press: a connected session, an
    // attempt under way or a queue ends with it.
    if (!state->billingMachineId().isEmpty())
        on_pushLogoutWI();
    else
        endAttemptForLogOut();
    clearSessionOnLogout();
    showFirstPage();
    if (state->isQuitting())
        close();
}

void Brevanta::clearSessionOnLogout()
{
    userInfo.clear();
    auto* state = qob::AsynMgr::instance();
    state->setSessionToken(QString());
    state->resetToDefaults();
    // A signed-out user is not signed in again at the next start.
    platform::keptToken::remove(this);
    if (profileDialog)
        profileDialog->resetProfile();
    delete balanceListDialog;
    balanceListDialog = nullptr;
    delete signInDialog;
    signInDialog = nullptr;
    stopPayments();
    resetUserFigures();
}

void Brevanta::resetUserFigures()
{
    // Nothing of the previous user may carry over to the next one, least of all
    // the flag that skips the minors' check.
    bindCodeFlag = true;
    signCardConfirm = false;
    hasSignCard = 0;
    if (signFloatIcon)
        signFloatIcon->hide();
    cardYearConfirm = false;
    freeMinutesText.clear();
    cycleCardMinutesText.clear();
    lastProductId = 0;
    lastProductName = QStringLiteral("--");
    popupActivityRequested = false;

    ensureLoginResources();
    ui.widget_20->hide();
    ui.widget_15->show();
    ui.label_15->clear();
    ui.label_24->clear();
    ui.VIP_label->clear();
    ui.m_pVipBt->setStyleSheet(QStringLiteral("border-image: url(:/ui/VIP0.png);"));
    ui.label_23->setPixmap(QPixmap(QStringLiteral(":/ui/icon_home_photo.png"))
                               .scaled(84, 84, Qt::KeepAspectRatio, Qt::FastTransformation));
    ui.Free_time->hide();
    ui.Free_time_2->hide();
    ui.label_101->clear();
    ui.label_107->clear();
    ui.label_20->setText(QStringLiteral("最近登录的配置:%1").arg(lastProductName));
    for (QWidget* button : {static_cast<QWidget*>(ui.pushButton_2), static_cast<QWidget*>(ui.pushButton_13),
                            static_cast<QWidget*>(ui.DuiHuanbt), static_cast<QWidget*>(ui.RW_bt),
                            static_cast<QWidget*>(ui.SC_bt), static_cast<QWidget*>(ui.QianDaobt)})
        button->hide();
}

void Brevanta::releaseOwnedObjects()
{
    delete userInfoTimer;
    userInfoTimer = nullptr;
    delete balanceTimer;
    balanceTimer = nullptr;
    stopPayments();
    // The next offers reply makes it again.
    delete g_payResultTimer;
}

void Brevanta::setAppFolder(const QByteArray& programPath)
{
    // Everything up to the last folder separator, the separator included.
    const QString path = QString::fromLocal8Bit(programPath);
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    exeFolder = cut < 0 ? QString() : path.left(cut + 1);
}
