// Every window the client shows, as a user sees it on the screen, on the
// three desktops the run tells (no manager, openbox, openbox with xcompmgr:
// LUMORA_TEST_WM, LUMORA_TEST_COMPOSITOR). A plain window of a colour the
// client never uses lies behind everything; each window is opened through
// its own road against the stand-in, moved over that colour and read from a
// grab of the screen:
// - its panel shows as the window paints it: nothing behind shows through;
// - outside its panel the backdrop shows: no grey or black block around it;
// - its panel holds rendered text, not a blank plate;
// - under a manager, no window but the main one has a taskbar entry of its
//   own: each carries the skip-taskbar state, as the X server holds it.
#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/Qiandao.h"
#include "dialogs/activities/RW_Dialog.h"
#include "dialogs/activities/SignInDialog.h"
#include "dialogs/activities/mailDialog.h"
#include "dialogs/activities/mailbtui.h"
#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/payment/ForgetWordDialog.h"
#include "dialogs/payment/TaobaoDialog.h"
#include "dialogs/payment/WeixinDialog.h"
#include "dialogs/records/BalanceListDialog.h"
#include "dialogs/vip/viprules.h"
#include "dialogs/vip/viprulesInfo.h"
#include "dialogs/weblogin/qqtest.h"
#include "dialogs/weblogin/weixintest.h"
#include "framework/Lackofbalance.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/TranslucentWindows.h"
#include "framework/WebViewSlot.h"
#include "framework/checkbtn.h"
#include "framework/moneyRadioButton.h"
#include "framework/setwindow.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Compositing.h"
#include "platform/Fonts.h"
#include "platform/UserSettings.h"
#include "platform/WindowManager.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "ui_Brevanta.h"
#include "ui_ForgetpwdDialog.h"
#include "ui_LoginPhoneDialog.h"
#include "ui_LoginUseDialog.h"
#include "ui_TaobaoDialog.h"
#include "ui_WeixinDialog.h"
#include "ui_mailDialog.h"
#include "ui_mailbtui.h"
#include "update/UpdateDialog.h"

#include "ModalDriver.h"
#include "RealPointer.h"
#include "ServerProperties.h"
#include "TestSupport.h"
#include "WebEngineTestMain.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>

namespace realpointer = testsupport::realpointer;

namespace {

using testsupport::serverWmState;

const QColor kBackdrop(255, 0, 255);
const QByteArray kPackagePath = "/census/package.7z";

// The backdrop's colour, also as a layer dimming the whole desktop leaves it.
bool backdropLike(QRgb pixel)
{
    const int red = qRed(pixel);
    return red >= 40 && qAbs(red - qBlue(pixel)) <= 10 && qGreen(pixel) * 4 <= red;
}

QImage grabScreen(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the window paints, its children included, over nothing.
QImage ownRendering(QWidget* window)
{
    return paintedByWindow(window).convertToFormat(QImage::Format_ARGB32);
}

// A plain window of the backdrop's colour over the whole screen, under every
// window of the client.
class Backdrop : public QWidget
{
public:
    Backdrop()
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBackdrop); }
};

// What one grab of a window shows.
struct Census
{
    int panel = 0;
    // Panel pixels the screen shows otherwise than the window paints them.
    int differing = 0;
    int backdropInPanel = 0;
    int outside = 0;
    // Outside the panel, pixels that are not the backdrop.
    int paintedOutside = 0;
    // Distinct colours on the panel: text brings many.
    int colours = 0;
    // Pixels the window paints whole that the shape it is cut to leaves out:
    // a shape taken before a picture or page came.
    int opaque = 0;
    int cutAway = 0;

    bool holds() const
    {
        return panel > 0 && differing * 100 <= panel && backdropInPanel * 1000 <= panel
               && paintedOutside * 100 <= outside && colours >= 12 && cutAway * 100 <= opaque;
    }
    QString describe() const
    {
        return QStringLiteral("panel %1 px: %2 shown otherwise than painted, %3 of the backdrop's colour, %4 "
                              "colours; outside it %5 px, %6 not the backdrop; %7 of %8 px painted whole are "
                              "cut away")
            .arg(panel)
            .arg(differing)
            .arg(backdropInPanel)
            .arg(colours)
            .arg(outside)
            .arg(paintedOutside)
            .arg(cutAway)
            .arg(opaque);
    }
};

// `panel`, in the window's own coordinates, is where its panel lies; empty:
// wherever it paints. A window cut to a shape paints nothing outside it.
Census take(const QImage& shown, const QImage& own, const QRect& panel, const QRegion& shape)
{
    Census census;
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb seen = shown.pixel(x, y);
            const bool kept = shape.isEmpty() || shape.contains(QPoint(x, y));
            if (qAlpha(own.pixel(x, y)) == 255) {
                ++census.opaque;
                census.cutAway += !kept;
            }
            const QRgb painted = kept ? own.pixel(x, y) : 0;
            const bool inPanel = panel.isEmpty() ? qAlpha(painted) > 0 : panel.contains(x, y);
            if (!inPanel) {
                ++census.outside;
                census.paintedOutside += !backdropLike(seen);
                continue;
            }
            colours.insert(seen);
            // A translucent frame lets what is behind through by design.
            if (qAlpha(painted) < 255)
                continue;
            ++census.panel;
            census.backdropInPanel += backdropLike(seen);
            census.differing += qAbs(qRed(seen) - qRed(painted)) > 6
                                || qAbs(qGreen(seen) - qGreen(painted)) > 6
                                || qAbs(qBlue(seen) - qBlue(painted)) > 6;
        }
    }
    census.colours = colours.size();
    return census;
}

} // namespace

class TestWindowCensus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void window_data();
    void window();

    void windowLeavesTheScreen_data();
    void windowLeavesTheScreen();

private:
    // How a window is reached, what its panel is, and how it goes again.
    struct Road
    {
        Road() = default;
        Road(bool needsUser, std::function<QWidget*()> opening, std::function<void(QWidget*)> closing,
             const QString& panelName = QString(), bool byExec = false)
            : signedIn(needsUser)
            , open(std::move(opening))
            , close(std::move(closing))
            , panel(panelName)
            , modal(byExec)
        {
        }

        bool signedIn = false;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> close;
        // The child that is the window's panel; none: what it paints.
        QString panel;
        // Opened by exec(): looked at while its own loop runs.
        bool modal = false;
        // What the screen must show of it besides its panel; none: nothing.
        std::function<bool(QWidget*)> shownWhole;
    };
    std::map<QString, Road> roads();

    void signIn();
    // The pop-up of an ordinary activity, through its request and reply.
    QWidget* openActivity();
    // Moves the window over the backdrop, right of the main window.
    bool moveClear(QWidget* shown);
    // Why the window does not show as it paints, or empty when it does.
    QString look(QWidget* shown, const Road& road, const QString& name);
    bool backdropShowsWhere(const QRect& area);
    // Which of the client's windows on the screen have a taskbar entry they
    // should not have, or lack the main window's; empty: none.
    QString taskbarFaults(QWidget* shown);

    bool managed = false;
    bool composited = false;
    testsupport::ServiceFixture fixture;
    std::unique_ptr<Backdrop> backdrop;
    std::unique_ptr<Brevanta> client;
};

void TestWindowCensus::initTestCase()
{
    platform::installFontSubstitutions();
    // As the program's entry does.
    shapeTranslucentWindows();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    managed = qgetenv("LUMORA_TEST_WM") == "1";
    composited = qgetenv("LUMORA_TEST_COMPOSITOR") == "1";
    // The managers may still be taking their place when the test starts.
    QTRY_COMPARE_WITH_TIMEOUT(platform::compositingManagerRuns(), composited, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(platform::windowManagerRuns(), managed, 30000);
    QVERIFY2(realpointer::unavailableReason().isEmpty(), qPrintable(realpointer::unavailableReason()));
    // Room beside the main window for the widest box.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY2(screen.width() >= 2300 && screen.height() >= 1000,
             "the census needs a wide screen (LUMORA_TEST_SCREEN)");

    platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("0"));
    backdrop = std::make_unique<Backdrop>();
    backdrop->show();
    QVERIFY(QTest::qWaitForWindowExposed(backdrop.get()));
    client = std::make_unique<Brevanta>();
    client->move(0, 0);
    client->show();
    QVERIFY(QTest::qWaitForWindowExposed(client.get()));
    QTRY_COMPARE_WITH_TIMEOUT(realpointer::serverPos(client.get()), QPoint(0, 0), 30000);
    QVERIFY(fixture.settle());
}

void TestWindowCensus::cleanupTestCase()
{
    if (client)
        delete client->phoneLoginWidget();
    client.reset();
    backdrop.reset();
}

void TestWindowCensus::signIn()
{
    auto* state = qob::AsynMgr::instance();
    if (state->isLoggedIn())
        return;
    QVERIFY(testsupport::pressPhoneLogIn(client.get()));
    QTRY_VERIFY_WITH_TIMEOUT(state->isLoggedIn() && !client->getToken().isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!client->phoneLoginWidget() || client->phoneLoginWidget()->isHidden(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(state->isRealNameVerified(), 30000);
    QVERIFY(fixture.settle());
}

QWidget* TestWindowCensus::openActivity()
{
    const QString origin = fixture.service().origin();
    fixture.service().script(
        "/orvessa/index/popup_window_activity",
        standin::Reply::success(QJsonArray{QJsonObject{{"uniqueCode", "winter"},
                                                       {"imgUrl", origin + "/banners/2.png"},
                                                       {"floatingWindowUrl", origin + "/banners/1.png"},
                                                       {"activityUrl", origin + "/activity/winter"}}}));
    qob::HttpMgr::instance()->getIndexPopupWindowActivity(qob::AsynMgr::instance()->sessionToken());
    // Shown at the reply, looked at once its picture is in.
    const auto& notice = client->activityNotice;
    if (!QTest::qWaitFor(
            [&] {
                return notice && notice->isVisible()
                       && notice->ui->pushButton_30->styleSheet().contains(QLatin1String("border-image"));
            },
            30000))
        return nullptr;
    return notice;
}

std::map<QString, TestWindowCensus::Road> TestWindowCensus::roads()
{
    Brevanta* w = client.get();
    auto hide = [](QWidget* shown) { shown->hide(); };
    auto reject = [](QWidget* shown) { static_cast<QDialog*>(shown)->reject(); };
    std::map<QString, Road> all;
    // A box the window runs in a loop of its own, looked at from inside it.
    auto modalBox = [reject](bool needsUser, const std::function<void()>& show) {
        return Road(
            needsUser,
            [show] {
                show();
                return static_cast<QWidget*>(nullptr);
            },
            reject, {}, true);
    };
    all["main window"] = {false, [w] { return w; }, [](QWidget*) {}};
    all["phone log-in"] = {false,
                           [w] {
                               w->ui.pushButton_3->click();
                               return w->phoneLoginWidget();
                           },
                           hide};
    // The service's log-in page in a window of its own, from the phone
    // log-in's QQ or WeChat button, once the page has come.
    auto webLogIn = [w](bool qq) {
        w->showPhoneLoginDialog();
        LoginPhoneDialog* dialog = w->phoneLoginDialog;
        dialog->ui->checkbottn_4->ticked = true;
        (qq ? dialog->ui->pushButton_qq : dialog->ui->pushButton_weixin)->click();
        CFramelessWindow* window = nullptr;
        WebViewSlot* slot = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                if (qq && w->qqLoginWindow)
                    window = w->qqLoginWindow, slot = w->qqLoginWindow->ui.webEngineView;
                else if (!qq && w->wechatLoginWindow)
                    window = w->wechatLoginWindow, slot = w->wechatLoginWindow->ui.webEngineView;
                return slot && slot->view()
                       && slot->view()->property("title").toString().endsWith(QStringLiteral("扫码登录"));
            },
            60000);
        return loaded ? static_cast<QWidget*>(window) : nullptr;
    };
    auto leaveWebLogIn = [w](bool qq) {
        (qq ? w->qqLoginWindow->ui.pushButton : w->wechatLoginWindow->ui.pushButton)->click();
        if (w->phoneLoginDialog)
            w->phoneLoginDialog->hide();
    };
    // Where it stands on the screen, the page is painted, not only loaded:
    // the black bars of its code show (the window around is dark grey).
    auto pageShown = [](QWidget* shown) {
        auto* slot = shown->findChild<WebViewSlot*>();
        if (!slot)
            return false;
        const QImage seen =
            grabScreen(QRect(realpointer::serverPos(shown) + slot->mapTo(shown, QPoint(0, 0)), slot->size()));
        int black = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                black += qGray(seen.pixel(x, y)) < 16;
        return black * 20 >= seen.width() * seen.height();
    };
    all["QQ log-in"] = {false, [webLogIn] { return webLogIn(true); },
                        [leaveWebLogIn](QWidget*) { leaveWebLogIn(true); }};
    all["QQ log-in"].shownWhole = pageShown;
    all["WeChat log-in"] = {false, [webLogIn] { return webLogIn(false); },
                            [leaveWebLogIn](QWidget*) { leaveWebLogIn(false); }};
    all["WeChat log-in"].shownWhole = pageShown;
    all["close choices"] = {false,
                            [w] {
                                w->on_show_bootup();
                                return w->closeOptionsDialog.data();
                            },
                            [w](QWidget*) { w->show_messagebox_for_OutExe_click(); }};
    all["notice"] = {false,
                     [w] {
                         w->showNoticeDialog({}, QStringLiteral("验证码已发送"));
                         return w->findChild<QWidget*>(QStringLiteral("frmTest"));
                     },
                     [](QWidget* shown) { shown->close(); }};
    all["low-balance toast"] = {false,
                                [w] {
                                    w->show_balance();
                                    // The window keeps no pointer to it.
                                    for (QWidget* top : QApplication::topLevelWidgets()) {
                                        auto* toast = qobject_cast<Lackofbalance*>(top);
                                        if (!toast || !toast->isVisible())
                                            continue;
                                        // Held while it is looked at: it closes itself after 10 s.
                                        toast->timer()->stop();
                                        return top;
                                    }
                                    return static_cast<QWidget*>(nullptr);
                                },
                                [](QWidget* shown) { shown->close(); }};
    all["message box"] =
        modalBox(false, [w] { w->showMessageDialog({}, QStringLiteral("云电脑已到期"), {}); });
    all["two-line box"] = modalBox(false, [w] {
        w->showYesNoDialog({}, QStringLiteral("余额不足"), QStringLiteral("请先充值"),
                           QStringLiteral("去充值"));
    });
    all["top-up page"] = {true,
                          [w] {
                              w->ui.pushTopupx->click();
                              return w;
                          },
                          [w](QWidget*) { w->ui.pzreturn->click(); }};
    all["game library"] = {true,
                           [w] {
                               w->on_jumpgamelibrary();
                               // The grid replaces the spinner once its covers are in.
                               return QTest::qWaitFor(
                                          [w] { return w->ui.stackedWidget_8->currentIndex() == 0; }, 30000)
                                          ? w
                                          : nullptr;
                           },
                           [w](QWidget*) { w->ui.pzreturn->click(); }};
    all["account drop-down"] = {true,
                                [w] {
                                    w->ui.pushButton_11->click();
                                    return static_cast<QWidget*>(w->accountPopup);
                                },
                                hide, QStringLiteral("widget")};
    all["account box"] = {true,
                          [w] {
                              w->ui.viprulesbt->click();
                              return static_cast<QWidget*>(w->accountInfoDialog);
                          },
                          hide};
    all["top-up records"] = {true,
                             [w] {
                                 w->show_on_vipinit();
                                 w->accountInfoDialog->ui->pushButton_5->click();
                                 return static_cast<QWidget*>(w->balanceListDialog.data());
                             },
                             hide};
    all["consumption records"] = {true,
                                  [w] {
                                      w->show_on_vipinit();
                                      w->accountInfoDialog->ui->pushButton_4->click();
                                      return static_cast<QWidget*>(w->balanceListDialog.data());
                                  },
                                  hide};
    all["profile"] = {true,
                      [w] {
                          w->show_on_vipinit();
                          w->accountInfoDialog->ui->pushButton->click();
                          return static_cast<QWidget*>(w->profileDialog.data());
                      },
                      hide};
    all["VIP rules"] = {true,
                        [w] {
                            w->show_on_viprulesbt();
                            return static_cast<QWidget*>(w->vipRulesDialog);
                        },
                        [w](QWidget*) { w->on_vip_close(); }};
    all["mail box"] = {
        true,
        [w] {
            // The box closes when the application stops being active.
            w->activateWindow();
            w->ui.pushButton_2->click();
            // Its activities with their pictures.
            const QPointer<mailDialog>& box = w->mailBox;
            const auto picturesIn = [&] {
                const QList<mailbtui*> rows = box->ui->widget_6->findChildren<mailbtui*>();
                return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](mailbtui* row) {
                    return row->ui->pushButton_2->styleSheet().contains(QLatin1String("border-image"));
                });
            };
            return box && QTest::qWaitFor(picturesIn, 30000) ? static_cast<QWidget*>(box.data()) : nullptr;
        },
        hide};
    all["clock-in"] = {true,
                       [w] {
                           w->ui.pushTopupx_2->click();
                           return static_cast<QWidget*>(w->noticeDialog);
                       },
                       [w](QWidget*) { w->noticeDialog->ui->pushButton_22->click(); }};
    all["sign-in calendar"] = {true,
                               [w] {
                                   w->on_pushSignInList();
                                   return static_cast<QWidget*>(w->signInDialog.data());
                               },
                               hide};
    all["coin receipts"] = {
        true,
        [w] {
            w->Qdao_yunbi_jilu();
            // The reply shows it.
            QWidget* receipts = w->coinRecordDialog.data();
            return receipts && QTest::qWaitFor([receipts] { return receipts->isVisible(); }, 30000) ? receipts
                                                                                                    : nullptr;
        },
        [w](QWidget*) { w->hide_YunQdao_dialog(); }};
    // The top-up page's 100-yuan tier paid the one way or the other.
    auto payDialog = [this, w](bool wechat) {
        Ui_BrevantaClass& ui = w->ui;
        ui.pushTopupx->click();
        // Its offers reply chooses the first tier: pressed after it.
        if (!fixture.marker() || ui.radioButton_100->priceText() != QLatin1String("100"))
            return static_cast<QWidget*>(nullptr);
        QTest::mouseClick(ui.radioButton_100, Qt::LeftButton);
        (wechat ? ui.radioButton_weixin : ui.radioButton_zhifubao)->click();
        ui.checkbottn->ticked = true;
        ui.Confirmprepaid->click();
        const auto& dialog = wechat ? w->wechatPayDialog : w->alipayDialog;
        if (!QTest::qWaitFor([&] { return dialog && dialog->isVisible(); }, 30000))
            return static_cast<QWidget*>(nullptr);
        return static_cast<QWidget*>(dialog.data());
    };
    all["WeChat pay"] = {
        true, [payDialog] { return payDialog(true); },
        [](QWidget* shown) { static_cast<WeixinDialog*>(shown)->ui->btnMenu_Close->click(); }};
    all["Alipay"] = {true, [payDialog] { return payDialog(false); },
                     [](QWidget* shown) { static_cast<TaobaoDialog*>(shown)->ui->btnMenu_Close_2->click(); }};
    all["minors' notice"] = {true,
                             [w] {
                                 w->show_WCN_box2();
                                 return static_cast<QWidget*>(w->minorNoticeDialog);
                             },
                             [w](QWidget*) { w->hide_WCN_box(); }};
    all["real-name reminder"] = {true,
                                 [w] {
                                     w->show_Shiming();
                                     return static_cast<QWidget*>(w->realNameBox.data());
                                 },
                                 [w](QWidget*) { w->hide_ShiMing(); }};
    all["clock-in rules"] = {true,
                             [w] {
                                 w->on_show_clockin_therules();
                                 return static_cast<QWidget*>(w->noticeDialog);
                             },
                             hide};
    // The task box with the rows of its reply.
    auto openTasks = [w] {
        w->on_RW_list();
        const auto& box = w->taskBox;
        return box
                       && QTest::qWaitFor(
                           [&] { return !box->ui->widget_81->findChildren<RW_Dialog*>().isEmpty(); }, 30000)
                   ? static_cast<QWidget*>(box.data())
                   : nullptr;
    };
    all["task box"] = {true, openTasks, [w](QWidget*) { w->hide_RW_box(); }};
    // The note the task box's "?" opens, with the text of the list's reply.
    // Opened over the main window once the box has gone: without a window
    // manager, on a loaded machine, a pop-up opened over the box can see the
    // focus pass through no window on its way (the toolkit then takes the
    // application for inactive and closes its pop-ups).
    all["bean note"] = {true,
                        [w, openTasks] {
                            if (!openTasks())
                                return static_cast<QWidget*>(nullptr);
                            w->hide_RW_box();
                            w->activateWindow();
                            (void)QTest::qWaitFor(
                                [w] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 30000);
                            w->show_YD_SM();
                            return static_cast<QWidget*>(w->rulesPopup);
                        },
                        hide, QStringLiteral("widget_3")};
    all["invitation binding"] = {true,
                                 [w] {
                                     w->show_binding_yaoqing_box();
                                     return static_cast<QWidget*>(w->bindInviteNotice);
                                 },
                                 hide};
    all["activity pop-up"] = {true, [this] { return openActivity(); },
                              [w](QWidget*) { w->activityNotice->ui->pushButton_31->click(); }};
    all["activity icon"] = {
        true,
        [this, w] {
            if (!openActivity())
                return static_cast<QWidget*>(nullptr);
            // Closing the pop-up leaves its icon.
            w->activityNotice->ui->pushButton_31->click();
            const QPointer<Floating_activity>& icon = w->activityFloatIcon;
            return icon
                           && QTest::qWaitFor(
                               [&] { return icon->styleSheet().contains(QLatin1String("border-image")); },
                               30000)
                       ? static_cast<QWidget*>(icon.data())
                       : nullptr;
        },
        hide};
    all["month sign-in"] = {true,
                            [w] {
                                w->hasSignCard = 1;
                                w->show_Qiandaoyueke();
                                // The panel's reply shows it.
                                const auto& dialog = w->signDialog;
                                return dialog && QTest::qWaitFor([&] { return dialog->isVisible(); }, 30000)
                                           ? static_cast<QWidget*>(dialog.data())
                                           : nullptr;
                            },
                            [w](QWidget*) { w->Qdao_X(); }};
    all["month sign-in icon"] = {true,
                                 [w] {
                                     w->show_Fuchuang();
                                     return static_cast<QWidget*>(w->signFloatIcon.data());
                                 },
                                 hide};
    all["month sign-in rules"] = {true,
                                  [w] {
                                      w->show_Qdao_shuoming();
                                      return static_cast<QWidget*>(w->signBox.data());
                                  },
                                  [w](QWidget*) { w->hide_Qdao_shuoming_box(); }};
    all["special-price toast"] = {true,
                                  [w] {
                                      w->show_preferential_box6();
                                      Lackofbalance* toast = w->specialPriceToast;
                                      if (toast)
                                          toast->timer()->stop();
                                      return static_cast<QWidget*>(toast);
                                  },
                                  [](QWidget* shown) { shown->close(); }};
    all["low-balance box"] = {true,
                              [w] {
                                  w->on_BillLackBalance();
                                  return static_cast<QWidget*>(w->lowBalanceDialog.data());
                              },
                              hide};
    all["floating button"] = {
        true,
        [w] {
            w->showFloatingWindow();
            // The latency shows from the first tick.
            const QPointer<Floatingwindow>& button = w->floatingWindow;
            auto* latency = button ? button->findChild<QLabel*>(QStringLiteral("ms_show")) : nullptr;
            return latency
                           && QTest::qWaitFor([&] { return latency->text().endsWith(QLatin1String("ms")); },
                                              30000)
                       ? static_cast<QWidget*>(button.data())
                       : nullptr;
        },
        [w](QWidget*) { w->closeFloatingWindow(); }};
    all["in-session panel"] = {true,
                               [w] {
                                   // The figures as the bill's beginning leaves them.
                                   qob::AsynMgr::instance()->setCost(QStringLiteral("0"));
                                   w->showFloatingWindow();
                                   Floatingwindow* button = w->floatingWindow;
                                   if (!button || !QTest::qWaitForWindowExposed(button))
                                       return static_cast<QWidget*>(nullptr);
                                   // A click on the button opens its panel.
                                   QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                                   return static_cast<QWidget*>(button->details());
                               },
                               [w](QWidget*) { w->closeFloatingWindow(); }};
    all["restart progress"] = {true,
                               [w] {
                                   w->showRestartDialog();
                                   return static_cast<QWidget*>(w->restartDialog.data());
                               },
                               [w](QWidget*) { w->closeRestartDialog(); }};
    all["update download"] = {true,
                              [this, w] {
                                  // The package is held: the box stays at its start.
                                  fixture.service().hold(kPackagePath, standin::Reply::raw("package"));
                                  w->userInfo[QStringLiteral("downloadUrl")] =
                                      fixture.service().origin() + QLatin1String(kPackagePath);
                                  w->userInfo[QStringLiteral("downloadSha256")] = QString();
                                  w->openUpdateDialog();
                                  w->updateDialog->show();
                                  return static_cast<QWidget*>(w->updateDialog);
                              },
                              [this, w](QWidget*) {
                                  // Its own close ends the program.
                                  delete w->updateDialog;
                                  w->updateDialog = nullptr;
                                  fixture.service().release(kPackagePath);
                              }};
    all["update offer"] = modalBox(true, [w] {
        // The version record names a later build.
        w->userInfo[QStringLiteral("versionNum")] = QStringLiteral("999999");
        w->userInfo[QStringLiteral("updateContent")] = QStringLiteral("修复了已知问题");
        w->on_version_Clicked(false);
    });
    all["queue box"] = {true,
                        [w] {
                            w->show_new_wait_dialog();
                            return static_cast<QWidget*>(w->queueDialog.data());
                        },
                        [](QWidget* shown) {
                            qob::AsynMgr::instance()->setQueueMachineId(QString());
                            shown->hide();
                        }};
    all["away box"] = {true,
                       [w] {
                           w->showHangUpDialog();
                           return static_cast<QWidget*>(w->hangUpDialog.data());
                       },
                       [w](QWidget*) { w->destroyHangUpDialog(); }};
    all["billing-mode switch"] = modalBox(true, [w] { w->showBillModelSwitchDialog({}, {}); });
    all["go-online confirmation"] = modalBox(true, [w] {
        w->showGoOnlineConfirm(QStringLiteral("专业配置区"), QStringLiteral("8云币/小时"),
                               QStringLiteral("按时计费"));
    });
    all["leave confirmation"] = modalBox(true, [w] { w->showLeaveConfirm(); });
    all["queue ready"] = modalBox(true, [w] { w->showQueueReadyDialog(); });
    all["session summary"] =
        modalBox(true, [w] { w->showSessionSummary(QStringLiteral("8"), QStringLiteral("0小时0分钟53秒")); });
    all["log-out confirmation"] = modalBox(true, [w] {
        w->ui.pushButton_11->click();
        w->accountPopup->ui.pushButton_2->click();
    });
    return all;
}

QString TestWindowCensus::taskbarFaults(QWidget* shown)
{
    if (!managed)
        return QString();
    // Pop-ups and tool tips are no manager's: they have no entry.
    const auto managedByIt = [](QWidget* top) {
        return top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip;
    };
    QStringList faults;
    bool shownLooked = false;
    const auto wmStates = [&] {
        faults.clear();
        shownLooked = !managedByIt(shown);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QWindow* window = top->windowHandle();
            if (top == backdrop.get() || !top->isVisible() || !window || !managedByIt(top))
                continue;
            shownLooked |= top == shown;
            const QString state = serverWmState(window);
            const bool skips = state.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"));
            if (skips == (top == client.get()))
                faults << QStringLiteral("%1 (%2): %3")
                              .arg(top->metaObject()->className(), top->windowTitle(), state);
        }
        return faults.isEmpty() && shownLooked;
    };
    // The manager takes a request made once the window shows in its own time.
    if (QTest::qWaitFor(wmStates, 30000))
        return QString();
    if (!shownLooked)
        return QStringLiteral("the window is not among the visible top-level windows");
    return QStringLiteral("taskbar entries: ") + faults.join(QStringLiteral("; "));
}

bool TestWindowCensus::moveClear(QWidget* shown)
{
    QPoint clear(client->frameGeometry().right() + 40, 20);
    // Where the toolkit has it already a move would not reach the server.
    if (shown->pos() == clear)
        clear.ry() += 20;
    shown->move(clear);
    return QTest::qWaitFor([&] { return realpointer::serverPos(shown) == clear; }, 30000);
}

QString TestWindowCensus::look(QWidget* shown, const Road& road, const QString& name)
{
    // As the user sees it once the replies it asked for are in.
    if (!fixture.marker())
        return QStringLiteral("replies still out");
    if (shown != client.get() && !moveClear(shown))
        return QStringLiteral("not moved clear of the main window: at %1,%2")
            .arg(realpointer::serverPos(shown).x())
            .arg(realpointer::serverPos(shown).y());
    if (road.shownWhole && !QTest::qWaitFor([&] { return road.shownWhole(shown); }, 60000))
        return QStringLiteral("not all of it is on the screen");
    if (!QTest::qWaitForWindowExposed(shown))
        return QStringLiteral("not exposed");
    QRect panel;
    if (!road.panel.isEmpty()) {
        auto* child = shown->findChild<QWidget*>(road.panel);
        if (!child)
            return QStringLiteral("no panel ") + road.panel;
        panel = QRect(child->mapTo(shown, QPoint(0, 0)), child->size());
    }
    Census census;
    QImage seen;
    auto grab = [&] {
        seen = grabScreen(QRect(realpointer::serverPos(shown), shown->size()));
        census = take(seen, ownRendering(shown), panel, shown->mask());
        return census.holds();
    };
    // Replies still filling it, a fade, a manager placing it: the last grab
    // counts.
    const bool held = QTest::qWaitFor(grab, 30000);
    // LUMORA_CENSUS_SHOTS names a folder that keeps every grab, to look at.
    const QString shots = qEnvironmentVariable("LUMORA_CENSUS_SHOTS");
    const QString file =
        QStringLiteral("census-%1.png").arg(name).replace(QLatin1Char(' '), QLatin1Char('-'));
    if (!shots.isEmpty())
        seen.save(shots + QLatin1Char('/') + file);
    if (held)
        return QString();
    seen.save(file);
    return census.describe();
}

void TestWindowCensus::window_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"main window",
                             "phone log-in",
                             "QQ log-in",
                             "WeChat log-in",
                             "close choices",
                             "notice",
                             "low-balance toast",
                             "message box",
                             "two-line box",
                             "top-up page",
                             "game library",
                             "account drop-down",
                             "account box",
                             "top-up records",
                             "consumption records",
                             "profile",
                             "VIP rules",
                             "mail box",
                             "clock-in",
                             "sign-in calendar",
                             "coin receipts",
                             "WeChat pay",
                             "update offer",
                             "Alipay",
                             "minors' notice",
                             "real-name reminder",
                             "clock-in rules",
                             "task box",
                             "bean note",
                             "invitation binding",
                             "activity pop-up",
                             "activity icon",
                             "month sign-in",
                             "month sign-in icon",
                             "month sign-in rules",
                             "special-price toast",
                             "low-balance box",
                             "floating button",
                             "in-session panel",
                             "restart progress",
                             "update download",
                             "queue box",
                             "away box",
                             "billing-mode switch",
                             "go-online confirmation",
                             "leave confirmation",
                             "queue ready",
                             "session summary",
                             "log-out confirmation"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestWindowCensus::window()
{
    QFETCH(QString, name);
    const std::map<QString, Road> all = roads();
    const auto found = all.find(name);
    QVERIFY(found != all.end());
    const Road& road = found->second;
    // Each window on its own: the layer dimming the page for the one before
    // has gone.
    QTRY_VERIFY_WITH_TIMEOUT(client->windowMask->isHidden(), 30000);
    if (road.signedIn) {
        signIn();
        if (QTest::currentTestFailed())
            return;
    }
    if (road.modal) {
        testsupport::ModalDriver driver(60000);
        QString why;
        driver.onNextModal([&](QWidget* box) {
            why = look(box, road, name);
            if (why.isEmpty())
                why = taskbarFaults(box);
            // Closed whatever the look found: a box left open holds the run.
            road.close(box);
        });
        road.open();
        QVERIFY(driver.allHandled());
        QVERIFY2(why.isEmpty(), qPrintable(why));
        return;
    }
    // Without a window manager nothing hands the focus on when the window
    // that had it goes; the toolkit then takes the application for inactive
    // after a short wait and closes its pop-ups. On a loaded machine that can
    // come while a pop-up is looked at: the window is opened again.
    for (int attempt = 1;; ++attempt) {
        bool deactivated = false;
        const QMetaObject::Connection watch =
            connect(qApp, &QGuiApplication::applicationStateChanged, this,
                    [&](Qt::ApplicationState state) { deactivated |= state != Qt::ApplicationActive; });
        QWidget* opened = road.open();
        QString why =
            opened && opened->isVisible() ? look(opened->window(), road, name) : QStringLiteral("not shown");
        if (why.isEmpty())
            why = taskbarFaults(opened->window());
        disconnect(watch);
        if (opened) {
            // Some delete themselves once closed.
            const QPointer<QWidget> closing = opened;
            road.close(opened);
            if (opened != client.get())
                QTRY_VERIFY_WITH_TIMEOUT(!closing || !closing->isVisible(), 30000);
        }
        if (why.isEmpty())
            return;
        if (!deactivated || attempt == 3)
            QFAIL(qPrintable(why));
        qInfo() << "opened again after the application was taken for inactive:" << why;
        QTRY_VERIFY_WITH_TIMEOUT(client->windowMask->isHidden(), 30000);
    }
}

bool TestWindowCensus::backdropShowsWhere(const QRect& area)
{
    const QImage seen = grabScreen(area);
    int like = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            like += backdropLike(seen.pixel(x, y));
    return like * 100 >= seen.width() * seen.height() * 99;
}

void TestWindowCensus::windowLeavesTheScreen_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("minimise") << "btnMenu_Min";
    QTest::newRow("close, to the tray or the taskbar") << "btnMenu_Close";
}

// Where the manager can iconify it the window goes to the taskbar; without a
// manager it is hidden, and only a second start brings it back.
void TestWindowCensus::windowLeavesTheScreen()
{
    QFETCH(QString, button);
    QTRY_VERIFY_WITH_TIMEOUT(!client->keptDialogShown(), 30000);
    const QRect area(realpointer::serverPos(client.get()), client->size());
    QVERIFY(!backdropShowsWhere(area));
    auto* press = client->findChild<QAbstractButton*>(button);
    QVERIFY(press);
    press->click();
    QTRY_VERIFY2_WITH_TIMEOUT(backdropShowsWhere(area), "the window is still on the screen", 30000);
    if (managed) {
        QTRY_VERIFY_WITH_TIMEOUT(client->isMinimized(), 30000);
        client->showNormal();
    } else {
        QVERIFY(client->isHidden());
        // A second start writes this before it ends.
        platform::openUserSettings()->setValue(QStringLiteral("test"), QStringLiteral("0"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(client->isVisible() && !client->isMinimized(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!backdropShowsWhere(area), 30000);
}

LUMORA_WEBENGINE_TEST_MAIN(TestWindowCensus)
#include "test_window_census.moc"
