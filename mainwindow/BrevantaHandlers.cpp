// Back button, account drop-down, ticker, web links and small handlers.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "SiteSettings.h"
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/GameButton.h"
#include "framework/setwindow.h"
#include "net/HttpMgr.h"
#include "platform/WebBrowser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QUrl>

namespace {

// The site's pages open in the user's browser; what becomes of them there is
// not watched.
void openSitePage(const QString& pattern)
{
    platform::openWebPage(QUrl(pattern.arg(QStringLiteral(LUMORA_SITE_URL)), QUrl::TolerantMode));
}

} // namespace

QHBoxLayout* Brevanta::gameButtonAt(int index)
{
    return index >= 0 && index < gameButtons.size() ? gameButtons.at(index) : nullptr;
}

void Brevanta::on_returnmaininterface()
{
    auto* state = qob::AsynMgr::instance();
    auto* http = qob::HttpMgr::instance();
    if (!gameListFromMenu) {
        // A search emptied both menus: rebuild them from the first level.
        finishedGameButtons = 0;
        for (GameButton* tile : ui.widget_23->findChildren<GameButton*>())
            delete tile;
        emptyGameMenu(gameMenuLayout);
        emptyGameMenu(directoryMenuLayout);
        resetGameList();
        http->getGameLibraryFirstDirectory();
        ui.lineEdit->clear();
        gameTableCheckTimer->start(11);
        return;
    }
    if (state->returnToGamePage()) {
        on_game_bt();
        state->setReturnToGamePage(false);
        return;
    }
    if (state->isGamePageOpen()) {
        ui.stackedWidget_4->setCurrentIndex(2);
        ui.stackedWidget_6->setCurrentIndex(3);
        if (g_gameMenuId == QLatin1String("0"))
            on_game_menu(true);
        clearGameDetail();
        state->setGamePageOpen(false);
        state->setGameMode(false);
        return;
    }
    const QString token = userInfo.value(QStringLiteral("token"));
    if (!token.isEmpty()) {
        if (state->loginType() == 0)
            http->getUserInfo(token);
        else if (state->loginType() == 1)
            http->getUserInfoWechat(token);
        if (state->loginType() == 0 || state->loginType() == 1) {
            http->getUserNowinfo(token);
            http->getRechargeUserIntegral(token);
        }
    }
    ui.stackedWidget_3->setCurrentIndex(0);
    g_selectedGameId.clear();
    http->getProductLastProduct(token);
    http->getUserNowinfo(token);
    if (topupLabelTimer)
        topupLabelTimer->stop();
    if (cycleTimeTimer)
        cycleTimeTimer->stop();
}

namespace {

// Where a popup of the title bar goes: the window's global position of the
// pull-down arrow's place in its parent, moved by offset.
QPoint besideArrow(Brevanta& window, const QPoint& offset)
{
    return window.mapToGlobal(window.ui.pushButton_11->pos() + offset);
}

} // namespace

void Brevanta::on_pushSetup()
{
    if (!accountPopup) {
        accountPopup = new setwindow(this);
        connect(accountPopup->ui.pushButton, &QAbstractButton::clicked, this,
                &Brevanta::on_login_check_Clicked);
        connect(accountPopup->ui.pushButton_2, &QAbstractButton::clicked, this,
                &Brevanta::on_login_out_Clicked);
    }
    accountPopup->move(besideArrow(*this, QPoint(15, 40)));
    accountPopup->show();
}

void Brevanta::on_pushSetup2()
{
    if (!signRulesPopup)
        signRulesPopup = new setwindow(this);
    signRulesPopup->move(besideArrow(*this, QPoint(765, 210)));
    signRulesPopup->ui.stackedWidget->setCurrentIndex(1);
    signRulesPopup->show();
}

void Brevanta::on_login_main()
{
    popupActivityRequested = false;
    showPhoneLoginDialog();
}

void Brevanta::scrollCaption()
{
    // One offset for the program: a ticker started again goes on where it stopped.
    static int tickerOffset = 0;
    if (tickerOffset > tickerText.size() / 2)
        tickerOffset = 0;
    if (tickerLabel)
        tickerLabel->setText(tickerText.mid(tickerOffset));
    ++tickerOffset;
}

void Brevanta::m_phoneErro()
{
    auto labelIn = [](QWidget* owner, const char* name) {
        return owner ? owner->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    };
    QLabel* labels[5] = {labelIn(phoneLoginWidget(), "label_error_2"),
                         labelIn(phoneLoginWidget(), "label_error"), labelIn(profileDialog, "label_error"),
                         labelIn(profileDialog, "label_error_2"), ui.zhece_error_label};
    // A text stays for four ticks; the count starts again once it is hidden.
    for (int i = 0; i < 5; ++i) {
        if (!labels[i] || labels[i]->isHidden()) {
            errorLabelTicks[i] = 0;
            continue;
        }
        if (++errorLabelTicks[i] >= 4) {
            labels[i]->hide();
            errorLabelTicks[i] = 0;
        }
    }
}

// Called by the construction (and the first by the top-up page); neither has
// anything to do.
void Brevanta::hide_login_in_btn() {}

void Brevanta::on_pushCloudgame(bool) {}

void Brevanta::on_pushagreement()
{
    openSitePage(QStringLiteral("%1/agree/recharge-agreement"));
}

void Brevanta::on_pushagreement2()
{
    openSitePage(QStringLiteral("%1/agree/registration-agreement"));
}

void Brevanta::on_pushWebsite()
{
    openSitePage(QStringLiteral("%1/"));
}

void Brevanta::on_pushService()
{
    platform::openWebPage(
        QUrl(QStringLiteral(LUMORA_CHAT_ORIGIN "/wapchat.html?accessId=" LUMORA_CHAT_ACCESS_ID),
             QUrl::TolerantMode));
}
