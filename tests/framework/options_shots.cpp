// Renders the settings dialog and the option, menu and VIP widgets in small
// arrangements like the main window's, into PNG files for a visual check.
// Usage: options_shots <output folder>
#include "framework/CycleRadioButton.h"
#include "framework/LevelOnemenubt.h"
#include "framework/LevelTwomenubt.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/SZRadioButton.h"
#include "framework/VIPRadioButton.h"
#include "framework/VIPpar.h"
#include "framework/checkbtn.h"
#include "framework/moneyRadioButton.h"
#include "framework/mylineedit.h"
#include "ui_MessageYesNoVipDialog.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

using namespace testsupport;

// Builds panels of option, menu and card widgets, fills them from small tables and takes one
// picture of each finished panel. The settings dialog comes first, shot in two states through
// shootWindow; the four panels go through shootPanel, which shows, grabs and hides them. In each
// row of buttons one is checked, so a picture holds the checked and the unchecked look side by
// side. A panel that is not exposed in time is warned about and still grabbed.
static void shootPanel(QWidget* panel, const QString& name)
{
    panel->show();
    if (!QTest::qWaitForWindowExposed(panel))
        qWarning("%s was not exposed", qPrintable(name));
    panel->grab().save(shotPath(name));
    panel->hide();
}

// The label belongs to the parent, which deletes it; the returned pointer may be ignored, as the
// calls below do.
static QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet("color:#f7f3ea; font-size:16px; font-family:微软雅黑;");
    l->move(x, y);
    return l;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    MessageYesNoVipDialog settings;
    settings.ui->radioButton->setChecked(true);
    shootWindow(&settings, "settings_dialog");
    settings.ui->radioButton_2->setChecked(true);
    // Changed together with the radio choice, so the second picture differs from the first in both
    // places.
    settings.ui->checkbottn->ticked = false;
    shootWindow(&settings, "settings_dialog_quit");

    // Top-up page: six amounts, the custom amount, the period cards and the boxes.
    QWidget topUp;
    // The rule names the object, so the background stays on the panel. A bare declaration would
    // pass on to the child widgets and paint over their own look.
    topUp.setStyleSheet("QWidget#topUp{background:#1d1b17;}");
    topUp.setObjectName("topUp");
    topUp.resize(1000, 560);
    caption(&topUp, "普通充值（100云币=1元）", 20, 14);
    // One row for each amount button, with the texts as setPriceInfo takes them. The fifth row
    // alone has type "1" and an actual price that differs from the amount, 280.00 against 300.
    const struct
    {
        int gift;
        const char* amount;
        const char* type;
        const char* actual;
    } offers[] = {{0, "30", "0", "30.00"},    {0, "50", "0", "50.00"},    {10, "100", "0", "100.00"},
                  {20, "200", "0", "200.00"}, {30, "300", "1", "280.00"}, {60, "500", "0", "500.00"}};
    for (int i = 0; i < 6; ++i) {
        auto* option = new moneyRadioButton(&topUp);
        // Three to a row: i = 4 gives column 1 and row 1, so x = 20 + 196 = 216 and y = 48 + 106 =
        // 154.
        option->setGeometry(20 + (i % 3) * 196, 48 + (i / 3) * 106, 180, 90);
        option->setPriceInfo(offers[i].gift, 1, offers[i].amount, offers[i].type, "1", offers[i].actual);
        option->setChecked(i == 2);
    }
    auto* own = new mylineedit(&topUp);
    own->setGeometry(20, 268, 180, 36);
    own->setStyleSheet("background:#2a2721; border:1px solid #4a453b; border-radius:4px; color:#f7f5e9;"
                       "font-size:16px; font-family:'Microsoft YaHei';");
    own->setAlignment(Qt::AlignCenter);
    own->setPlaceholderText("其他金额");
    auto* agree = new checkbtn(&topUp);
    agree->setGeometry(220, 274, 24, 24);
    agree->ticked = true;
    caption(&topUp, "我已阅读并同意《充值协议》", 252, 275);
    // Left as constructed, so the picture shows it beside the box that was set to ticked.
    auto* points = new checkbtn(&topUp);
    points->setGeometry(470, 274, 24, 24);
    caption(&topUp, "使用积分抵现", 502, 275);
    // In each row the rate is the price divided by the hours, rounded to two places: 59 / 40 =
    // 1.475 is written as 1.48. The widget gets it as text, so a changed price needs its rate
    // changed by hand.
    const struct
    {
        int status;
        int type;
        const char* price;
        const char* line;
        const char* rate;
        const char* hours;
    } cards[] = {{1, 2, "19.9", "25", "1.99", "10"},
                 {1, 3, "59", "80", "1.48", "40"},
                 {3, 4, "159", "240", "1.33", "120"}};
    // The cards sit on a page of their own, apart from the amounts.
    auto* cardPage = new QWidget(&topUp);
    cardPage->setGeometry(0, 330, 1000, 200);
    for (int i = 0; i < 3; ++i) {
        auto* card = new CycleRadioButton(cardPage);
        // Cards start at 20, 330 and 640; the last ends at 930, inside the 1000 wide page.
        card->setGeometry(20 + i * 310, 0, 290, 200);
        card->setCard(cards[i].status, cards[i].type, cards[i].price, cards[i].line, cards[i].rate,
                      cards[i].hours);
        card->setChecked(i == 1);
    }
    shootPanel(&topUp, "option_buttons");

    // In-session panel options.
    QWidget session;
    // No object name in this rule, so the children take the background too.
    session.setStyleSheet("background:#24211b;");
    session.resize(380, 130);
    const char* qualities[] = {"自动", "高清", "流畅"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new SZRadioButton(&session);
        o->setGeometry(14 + i * 120, 14, 106, 46);
        o->setText(qualities[i]);
        o->setChecked(i == 1);
    }
    const char* transports[] = {"UDP", "TCP", "WebRTC"};
    // Qt's auto-exclusive buttons exclude each other among siblings. With a parent of its own this
    // row can keep its first option checked while the row above keeps its second.
    auto* group = new QWidget(&session);
    group->setGeometry(0, 70, 380, 60);
    for (int i = 0; i < 3; ++i) {
        auto* o = new SZRadioButton(group);
        o->setGeometry(14 + i * 120, 0, 106, 46);
        o->setText(transports[i]);
        o->setChecked(i == 0);
    }
    shootPanel(&session, "session_options");

    // Game library menus.
    QWidget library;
    library.setStyleSheet("QWidget#library{background:#1d1b17;}");
    library.setObjectName("library");
    library.resize(760, 150);
    // The two menu levels get separate parents for the same reason: each has its own checked
    // button.
    auto* first = new QWidget(&library);
    first->setGeometry(10, 10, 740, 80);
    const char* levelOne[] = {"热门游戏", "网络游戏", "单机游戏", "休闲竞技"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new LevelOnemenubt(first);
        // Four steps of 185 fill the 740 wide parent exactly.
        b->move(i * 185, 0);
        b->setTexts(QString::number(i + 1), levelOne[i]);
        b->setChecked(i == 0);
    }
    auto* second = new QWidget(&library);
    second->setGeometry(10, 106, 740, 28);
    const char* levelTwo[] = {"全部", "角色扮演", "动作冒险", "射击", "策略", "我的收藏"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new LevelTwomenubt(second);
        b->move(i * 100, 0);
        // The first five get "10" to "14"; the last gets "0" in place of the "15" the count would
        // give.
        b->setTexts(i == 5 ? "0" : QString::number(10 + i), levelTwo[i]);
        b->setChecked(i == 1);
        if (i == 3) {
            // Sent by hand, so the hover look does not depend on where the real mouse is.
            // sendEvent delivers at once and does not take the event over, so it may live on the
            // stack. The hovered button is the fourth and the checked one the second, which puts
            // both looks into one picture.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(b, &enter);
        }
    }
    shootPanel(&library, "menu_buttons");

    // VIP area: progress and the four one-off tiers, the first already reached.
    QWidget vip;
    vip.setStyleSheet("QWidget#vip{background:#1d1b17;}");
    vip.setObjectName("vip");
    vip.resize(520, 200);
    caption(&vip, "当前等级：VIP1", 20, 14);
    auto* bar = new VIPpar(&vip);
    bar->setGeometry(20, 46, 200, 12);
    // Fits the caption beside it: 62 reached and 38 to go make 100.
    bar->setValue(62);
    caption(&vip, "距离下一级还需累计充值：38元", 236, 40);
    const struct
    {
        const char* amount;
        const char* level;
    } tiers[] = {{"30", "1"}, {"100", "3"}, {"300", "5"}, {"1000", "9"}};
    for (int i = 0; i < 4; ++i) {
        auto* card = new VIPRadioButton(&vip);
        card->setGeometry(20 + i * 122, 80, 110, 40);
        // Level and amount are each passed twice, so a card's two level texts agree, and so do its
        // two amounts.
        card->setData(2, 0, tiers[i].amount, tiers[i].level, tiers[i].level, tiers[i].amount);
        // The first card is reached, the third checked and the other two plain: three looks in one
        // picture.
        card->reached = i == 0;
        card->setChecked(i == 2);
    }
    // First top-up coin cards, in a group of their own.
    auto* coins = new QWidget(&vip);
    coins->setGeometry(0, 140, 520, 40);
    const char* firstAmounts[] = {"5", "50"};
    for (int i = 0; i < 2; ++i) {
        auto* card = new VIPRadioButton(coins);
        card->setGeometry(20 + i * 122, 0, 110, 40);
        // No level here, so both level texts are null strings, and the last text is "1" for either
        // card.
        card->setData(1, 1, firstAmounts[i], QString(), QString(), "1");
        card->setChecked(i == 1);
    }
    shootPanel(&vip, "vip_cards");
    return 0;
}
