#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/FramelessHelper.h"
#include "platform/Fonts.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

namespace {

QStackedWidget* stackOf(LoginUseDialog& dialog)
{
    return dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
}

QWidget* child(LoginUseDialog& dialog, const QString& name)
{
    return dialog.findChild<QWidget*>(name);
}

// Runs exec() and, once the dialog is up, does `action`; a dialog that the
// action did not end is ended with 42 so that the test fails instead of hanging.
int execWith(LoginUseDialog& dialog, const std::function<void()>& action)
{
    QTimer::singleShot(0, &dialog, action);
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(42); });
    return dialog.exec();
}


const QString ClockInRules = QStringLiteral(
    "<p>&nbsp;1.每日连续打卡：第1-5天5积分、第6-10天10积分、第11-15天15积分、第16-20天20积分、第21-25天30积分、"
    "第26-30天15积分，积分可用于充值抵现；</p><p>&nbsp;2.连续打卡第7天/15天/21天/30天额外可获得30/60/90/120分钟免费时长；"
    "</p><p>&nbsp;3.连续打卡日期中断或已打卡满30天，则从第1天开始重新计算打卡天数；</p>"
    "<p>&nbsp;4.连续打卡所获得积分及免费时长系统自动发放，永久有效。</p");

QString rule(const QStringList& paragraphs)
{
    QString html = QStringLiteral("<html><head/><body>");
    for (const QString& p : paragraphs)
        html += QStringLiteral("<p><span style=\" font-size:12pt;\">%1</span></p>").arg(p);
    return html + QStringLiteral("</body></html>");
}

// Types text one character at a time, as a keyboard or an input method
// would deliver it (QTest::keyClicks knows only ASCII).
void typeInto(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Widgets each page must hold, with their texts ("" for icons and lines).
QMap<int, QVariantMap> pageWidgets()
{
    QMap<int, QVariantMap> w;
    w[9] = {{"widget_20", QVariant()}, {"widget_13", QVariant()}, {"pushButton_13", ""},
            {"label_43", ""}, {"label_44", ""},
            {"mian_label_4", "<html><head/><body><p align=\"center\"><span style=\" color:#ffffff;\">积分说明</span>"
                             "</p></body></html>"},
            {"label_42", "积分来源"}, {"label_46", "1. 完善资料赠送50积分"}, {"label_47", "2.通过抽奖获取积分"},
            {"label_48", "3.每日登录打卡获取相应积分"}, {"label_49", "4. 达到对应VIP等级获取相应积分"},
            {"label_50", "5. 每天连接云电脑，连续每满1小时赠送25积分"},
            {"label_52", "6.每周累计连接云电脑满5小时赠送75积分"},
            {"label_53", "7.使用兑换码或参与不定时活动获取积分"}, {"label_45", "积分用途"},
            {"label_91", "1.50积分=1元"}, {"label_93", "2.充值抵现最高可抵现50%"},
            {"label_100", "3.积分抽奖，抽取积分、免费时长"}, {"label_92", "4.可在商城中购买物品"},
            {"label_54", "5.其他不定时活动的支付货币"}};
    w[10] = {{"widget_19", QVariant()}, {"widget_15", QVariant()}, {"pushButton_15", ""},
             {"mian_label_5", "查看资料"}, {"label_55", ""}, {"label_56", ""},
             {"label", ""}, {"label_60", "云电脑用户"}, {"label_2", ""}, {"label_61", "4657456435435"},
             {"label_3", ""}, {"label_62", "云电脑"}, {"label_4", ""}, {"label_63", "中国广东"},
             {"pushButton_14", "确定"}};
    w[11] = {{"widget_17", QVariant()}, {"label_39", ""}, {"label_40", ""}, {"mian_label_6", "每日打卡"},
             {"label_78", "您已连续打卡1天,今日已获得5积分,继续加油!"}, {"pushButton_22", "确定"}};
    w[13] = {{"widget_33", QVariant()}, {"widget_34", QVariant()}, {"pushButton_20", ""},
             {"label_67", ""}, {"label_68", ""}, {"mian_label_8", "打卡规则"}, {"label_69", ClockInRules}};
    w[14] = {{"widget_36", QVariant()}, {"widget_37", QVariant()}, {"pushButton_21", ""},
             {"label_70", ""}, {"label_71", ""}, {"mian_label_9", "邀请规则"},
             {"label_72", rule({"1.活动时间：长期，截止时间以公告为准"})},
             {"label_73", rule({"2.好友注册：被邀请好友通过您的注册链接注册或注册后7天内在客户端绑定您的邀请码，"
                                "您将获得120分钟5折特价时长， 好友注册上限30人/月；"})},
             {"label_74", rule({"3.好友首充：（1）好友首次充值9.99-30元，您可获得1小时免费时长；（2）好友首次充值31-50元，"
                                "您可获得2小时免费时长；（3）好友首次充值51-100元，您可获得4小时免费时长；"
                                "（4）好友首次充值101-500元，您可获得周卡10小时；（5）好友首次充值501以上，您可获得月卡30小时；"
                                "<br/>（充值奖励仅计算首次充值，多个被邀请好友好友首充可获得多次奖励）"})},
             {"label_75", rule({"4.奖励发放：符合以上条件的的邀请人，系统将自动发放特价时长、免费时长、周期卡奖励；"})},
             {"label_76", rule({"5.周卡、月卡、特价时长兑换码使用说明：周期卡（周卡、月卡）、特价时长均需在兑换码界面手动兑换，"
                                "周期卡无法叠加使用，若您同时拥有周期卡和特价时长将优先使用周期卡，标准版、专业版、尊享版通用；",
                                "6.以上奖励仅限一级好友关系，即您的好友再邀请其他好友时，您不再享受该邀请奖励。"})},
             {"label_77", "活动最终解释权归Lumora所有"}};
    w[15] = {{"widget_39", QVariant()}, {"widget_40", QVariant()}, {"btnMenu_Close_DuiHuan", ""},
             {"label_79", ""}, {"label_80", ""}, {"mian_label_10", "福利兑换"}, {"label_41", ""},
             {"label_81", "获得VIP实物礼品请到商城兑换"}, {"widget_42", QVariant()}, {"label_82", ""},
             {"lineEdit_3", ""}, {"label_error_2", "无效兑换码"}, {"btnPhoneLogin", "立即兑换"}};
    return w;
}

} // namespace

class TestNoticeDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void newDialog();
    void pageTable_data();
    void pageTable();
    void buttonsShowPointingHand();

    void pageOperations_data();
    void pageOperations();
    void captionStaysAfterPlainMessage();
    void scrollTextsReachTheQueueNotice();

    void panelsKeepTheirPlace_data();
    void panelsKeepTheirPlace();
    void pointsRulesShareOneIndent();
    void longClockInMessageWrapsInPanel();
    void exchangeBoxTakesACode_data();
    void exchangeBoxTakesACode();
    void exchangeErrorStartsHidden();

    void buttonsEndExec_data();
    void buttonsEndExec();
    void hideEndsExecWithZeroAfterEarlierAccept();

    void keys_data();
    void keys();

    void dragStartsOnlyFromTheVisibleTitleBar();
};

void TestNoticeDialog::initTestCase()
{
    platform::installFontSubstitutions();
}

void TestNoticeDialog::init()
{
    qob::AsynMgr::instance()->setGameMode(false);
}

void TestNoticeDialog::newDialog()
{
    LoginUseDialog dialog;
    QCOMPARE(dialog.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.size(), QSize(725, 651));
    QCOMPARE(dialog.minimumSize(), QSize(410, 315));
    QCOMPARE(dialog.resizeableAreaWidth(), 8);
    QCOMPARE(dialog.titleBarWidget(), child(dialog, "widget_4"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(stackOf(dialog)->count(), 34);
    QCOMPARE(stackOf(dialog)->currentIndex(), 33);
    QCOMPARE(stackOf(dialog)->geometry(), QRect(0, 0, 721, 638));
    QVERIFY(dialog.activityUrl().isEmpty());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(725, 651));
    QCOMPARE(stackOf(dialog)->currentIndex(), 33);
}

void TestNoticeDialog::pageTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariantMap>("widgets");
    const QMap<int, QVariantMap> widgets = pageWidgets();
    const QStringList pages = {
        "page",    "page_3",  "page_2",  "page_4",  "page_5",  "page_6",  "page_7",
        "page_8",  "page_9",  "page_10", "page_11", "page_12", "page_13", "page_14",
        "page_15", "page_16", "page_17", "page_18", "page_19", "page_20", "page_21",
        "page_22", "page_23", "page_24", "page_25", "page_27", "page_26", "page_28",
        "page_29", "page_30", "page_31", "page_32", "page_33", "page_34"};
    for (int i = 0; i < pages.size(); ++i)
        QTest::addRow("%d %s", i, qPrintable(pages.at(i))) << i << pages.at(i) << widgets.value(i);
}

void TestNoticeDialog::pageTable()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QVariantMap, widgets);
    LoginUseDialog dialog;
    QWidget* widget = stackOf(dialog)->widget(index);
    QVERIFY(widget);
    QCOMPARE(widget->objectName(), page);
    for (auto it = widgets.cbegin(); it != widgets.cend(); ++it) {
        QWidget* named = child(dialog, it.key());
        QVERIFY2(named, qPrintable(it.key()));
        QVERIFY2(widget->isAncestorOf(named), qPrintable(it.key()));
        if (it.value().isValid())
            QCOMPARE(named->property("text").toString(), it.value().toString());
    }
}

void TestNoticeDialog::buttonsShowPointingHand()
{
    LoginUseDialog dialog;
    QList<QAbstractButton*> buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons.append(b);
    for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
        buttons.append(b);
    QVERIFY(buttons.size() >= 31);
    for (QAbstractButton* button : buttons) {
        const bool arrow = button->objectName() == "pushButton_37" || button->objectName() == "pushButton_39";
        QCOMPARE(button->cursor().shape(), arrow ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
}

void TestNoticeDialog::pageOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("gameMode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariantMap>("texts");

    const QString desktopLeave = QStringLiteral("下机后数据将会还原，请保存重要文件，是否下机？");
    const QString gameLeave = QStringLiteral("退出游戏请先存档，下次游戏自动加载");

    QTest::newRow("cost") << "showCostPage" << QStringList{"12", "1小时52分钟36秒"} << false << 0
                          << QVariantMap{{"label_12", "12云币"}, {"label_14", "1小时52分钟36秒"},
                                         {"label_11", "本次消费金额"}};
    QTest::newRow("cost amount as passed") << "showCostPage" << QStringList{"0.60", ""} << false << 0
                                           << QVariantMap{{"label_12", "0.60云币"}, {"label_14", ""}};
    QTest::newRow("reminder desktop")
        << "setGameReminder" << QStringList{"标准配置区", "云币"} << false << 1
        << QVariantMap{{"mian_label_3", "上机提醒"}, {"label_15", "上机区域为"},
                       {"label_16", "标准配置区"}, {"label_18", "云币"}, {"label_103", "*每6分钟扣除一次云币"}};
    QTest::newRow("reminder game")
        << "setGameReminder" << QStringList{"尊享配置区", "周期卡时长"} << true << 1
        << QVariantMap{{"mian_label_3", "游戏提醒"}, {"label_15", "推荐配置为"},
                       {"label_16", "尊享配置区"}, {"label_18", "周期卡时长"}, {"label_103", "*每6分钟扣除一次云币"}};
    QTest::newRow("period package")
        << "showGoOnlinePage" << QStringList{"专业配置区", "30", "12:00-15:00"} << false << 2
        << QVariantMap{{"label_6", "专业配置区"}, {"label_8", "30云币"}, {"label_10", "12:00-15:00"}};
    QTest::newRow("message") << "showMessagePage" << QStringList{"确定退出登录吗？"} << false << 3
                             << QVariantMap{{"label_19", "确定退出登录吗？"}, {"pushButton_6", "确认"},
                                            {"pushButton_7", "取消"}};
    QTest::newRow("message with caption")
        << "showMessagePageWithButton" << QStringList{"是否充值？", "充值"} << false << 3
        << QVariantMap{{"label_19", "是否充值？"}, {"pushButton_6", "充值"}};
    QTest::newRow("restart") << "showRestartPage" << QStringList{} << false << 4
                             << QVariantMap{{"progressBar", 0}, {"label_21", "重启中80%"}};
    QTest::newRow("queue") << "showQueuePage" << QStringList{"1024"} << false << 6
                           << QVariantMap{{"label_26", "1024"}, {"pushButton_8", "挂起"},
                                          {"pushButton_9", "放弃排队"}};
    QTest::newRow("queue front") << "showQueueReadyPage" << QStringList{} << false << 7
                                 << QVariantMap{{"label_29", "120"}, {"label_30", "秒后自动取消"}};
    QTest::newRow("billing switch") << "showBillingModePage" << QStringList{} << false << 8
                                    << QVariantMap{{"label_36", "包时计费"}, {"label_38", "普通计费"}};
    QTest::newRow("free time desktop")
        << "setGameReminderMinutes" << QStringList{"标准配置区", "30"} << false << 12
        << QVariantMap{{"mian_label_7", "上机提醒"}, {"label_58", "上机区域为"}, {"label_64", "免费时长剩余"},
                       {"label_59", "标准配置区"}, {"label_65", "30分钟"}};
    QTest::newRow("free time game, no minutes")
        << "setGameReminderMinutes" << QStringList{"专业配置区", ""} << true << 12
        << QVariantMap{{"mian_label_7", "游戏提醒"}, {"label_58", "推荐配置为"}, {"label_64", "免费时长剩余"},
                       {"label_59", "专业配置区"}, {"label_65", "分钟"}};
    QTest::newRow("resume package") << "showResumePackagePage" << QStringList{} << false << 17
                                    << QVariantMap{{"label_97", "当前您正在包时上机，本次上机不重复扣费，是否恢复包时上机状态"}};
    QTest::newRow("leave desktop") << "setExitTexts" << QStringList{"3", "2", "1"} << false << 18
                                   << QVariantMap{{"XiaJitimelabel", "1小时2分钟3秒"}, {"mian_label_12", "下机提醒"},
                                                  {"label_95", desktopLeave}, {"label_90", "本次连接时长："}};
    QTest::newRow("leave game, zeros") << "setExitTexts" << QStringList{"0", "0", "0"} << true << 18
                                       << QVariantMap{{"XiaJitimelabel", "0小时0分钟0秒"}, {"mian_label_12", "退出游戏"},
                                                      {"label_95", gameLeave}};
    QTest::newRow("leave, long session") << "setExitTexts" << QStringList{"59", "7", "123"} << false << 18
                                         << QVariantMap{{"XiaJitimelabel", "123小时7分钟59秒"}};
}

void TestNoticeDialog::pageOperations()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, args);
    QFETCH(bool, gameMode);
    QFETCH(int, index);
    QFETCH(QVariantMap, texts);

    qob::AsynMgr::instance()->setGameMode(gameMode);
    LoginUseDialog dialog;
    const auto arg = [&args](int i) { return args.value(i); };
    if (operation == "showCostPage")
        dialog.showCostPage(arg(0), arg(1));
    else if (operation == "setGameReminder")
        dialog.setGameReminder(arg(0), arg(1));
    else if (operation == "showGoOnlinePage")
        dialog.showGoOnlinePage(arg(0), arg(1), arg(2));
    else if (operation == "showMessagePage")
        dialog.showMessagePage(arg(0));
    else if (operation == "showMessagePageWithButton")
        dialog.showMessagePageWithButton(arg(0), arg(1));
    else if (operation == "showRestartPage")
        dialog.showRestartPage();
    else if (operation == "showQueuePage")
        dialog.showQueuePage(arg(0));
    else if (operation == "showQueueReadyPage")
        dialog.showQueueReadyPage();
    else if (operation == "showBillingModePage")
        dialog.showBillingModePage();
    else if (operation == "setGameReminderMinutes")
        dialog.setGameReminderMinutes(arg(0), arg(1));
    else if (operation == "showResumePackagePage")
        dialog.showResumePackagePage();
    else if (operation == "setExitTexts")
        dialog.setExitTexts(arg(0).toInt(), arg(1).toInt(), arg(2).toInt());
    else
        QFAIL("unknown operation");

    QCOMPARE(stackOf(dialog)->currentIndex(), index);
    QVERIFY(dialog.isHidden());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QWidget* widget = child(dialog, it.key());
        QVERIFY2(widget, qPrintable(it.key()));
        // The widget must sit on the page the operation selected.
        QVERIFY2(stackOf(dialog)->widget(index)->isAncestorOf(widget), qPrintable(it.key()));
        const QVariant shown = qobject_cast<QProgressBar*>(widget) ? widget->property("value")
                                                                   : widget->property("text");
        QCOMPARE(shown.toString(), it.value().toString());
    }
}

void TestNoticeDialog::captionStaysAfterPlainMessage()
{
    LoginUseDialog dialog;
    dialog.showMessagePageWithButton(QStringLiteral("是否充值？"), QStringLiteral("充值"));
    dialog.showMessagePage(QStringLiteral("重启云电脑？"));
    QCOMPARE(child(dialog, "label_19")->property("text").toString(), QStringLiteral("重启云电脑？"));
    QCOMPARE(child(dialog, "pushButton_6")->property("text").toString(), QStringLiteral("充值"));
}

void TestNoticeDialog::scrollTextsReachTheQueueNotice()
{
    LoginUseDialog dialog;
    dialog.showQueuePage(QStringLiteral("3"));
    QWidget* notice = child(dialog, "widget_52");
    QVERIFY(notice);
    QCOMPARE(notice->metaObject()->className(), "ScrollText");
    dialog.setScrollTexts({QStringLiteral("用户A插队成功"), QStringLiteral("用户B插队成功")});
    QCOMPARE(stackOf(dialog)->currentIndex(), 6);

    // The lines show from the notice's next rotation on.
    QVERIFY(QMetaObject::invokeMethod(notice, "scrollPre"));
    QLabel* shown = nullptr;
    for (QLabel* label : notice->findChildren<QLabel*>())
        if (!label->isHidden())
            shown = label;
    QVERIFY(shown);
    QCOMPARE(shown->text(), QStringLiteral("用户A插队成功"));
}

void TestNoticeDialog::panelsKeepTheirPlace_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QRect>("outerGeometry");
    QTest::addColumn<QString>("inner"); // empty: the page has one panel

    QTest::newRow("points rules") << 9 << "widget_20" << QRect(120, 10, 485, 620) << "widget_13";
    QTest::newRow("profile") << 10 << "widget_19" << QRect(140, 50, 420, 465) << "widget_15";
    QTest::newRow("clock-in result") << 11 << "widget_17" << QRect(150, 170, 420, 290) << "";
    QTest::newRow("clock-in rules") << 13 << "widget_33" << QRect(120, 100, 485, 400) << "widget_34";
    QTest::newRow("invitation rules") << 14 << "widget_36" << QRect(120, 20, 485, 600) << "widget_37";
    QTest::newRow("exchange code") << 15 << "widget_39" << QRect(170, 110, 420, 376) << "widget_40";
}

void TestNoticeDialog::panelsKeepTheirPlace()
{
    QFETCH(int, index);
    QFETCH(QString, outer);
    QFETCH(QRect, outerGeometry);
    QFETCH(QString, inner);

    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(index);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* outerPanel = child(dialog, outer);
    QVERIFY(outerPanel);
    QCOMPARE(outerPanel->geometry(), outerGeometry);
    if (!inner.isEmpty()) {
        // The inner panel covers the outer one, whatever maximum it was given.
        QWidget* innerPanel = child(dialog, inner);
        QVERIFY(innerPanel);
        QCOMPARE(innerPanel->parentWidget(), outerPanel);
        QCOMPARE(innerPanel->geometry(), QRect(QPoint(0, 0), outerGeometry.size()));
    }
    // Nothing the layout holds spills out of the panel.
    const QRect area = outerPanel->rect();
    for (QWidget* w : outerPanel->findChildren<QWidget*>()) {
        if (w->isHidden())
            continue;
        const QRect placed(w->mapTo(outerPanel, QPoint(0, 0)), w->size());
        QVERIFY2(area.contains(placed), qPrintable(w->objectName()));
    }
}

void TestNoticeDialog::pointsRulesShareOneIndent()
{
    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(9);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* panel = child(dialog, "widget_13");
    const QStringList rows = {"label_42", "label_46", "label_47", "label_48", "label_49", "label_50", "label_52",
                              "label_53", "label_45", "label_91", "label_93", "label_100", "label_92", "label_54"};
    int previousBottom = -1;
    int indent = -1;
    for (const QString& name : rows) {
        auto* label = dialog.findChild<QLabel*>(name);
        QVERIFY2(label, qPrintable(name));
        const QRect placed(label->mapTo(panel, QPoint(0, 0)), label->size());
        if (indent < 0)
            indent = placed.x();
        QCOMPARE(placed.x(), indent);
        QVERIFY2(placed.top() > previousBottom, qPrintable(name));
        QVERIFY(!label->wordWrap());
        // One line each: the whole text fits the label's width.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(name));
        previousBottom = placed.bottom();
    }
    QVERIFY(indent >= 50);
}

void TestNoticeDialog::longClockInMessageWrapsInPanel()
{
    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(11);
    auto* message = dialog.findChild<QLabel*>(QStringLiteral("label_78"));
    message->setText(QStringLiteral("您已连续打卡12天,今日已获得15积分,额外获得60分钟免费时长,继续加油!明天再来打卡可以获得更多积分。"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* panel = child(dialog, "widget_17");
    QCOMPARE(panel->size(), QSize(420, 290));
    QVERIFY(message->width() >= 340);
    QVERIFY(message->height() >= 2 * message->fontMetrics().height());
    QVERIFY(panel->rect().contains(QRect(message->mapTo(panel, QPoint(0, 0)), message->size())));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_22"));
    QVERIFY(QRect(ok->mapTo(panel, QPoint(0, 0)), ok->size()).top()
            > QRect(message->mapTo(panel, QPoint(0, 0)), message->size()).bottom());
}

void TestNoticeDialog::exchangeBoxTakesACode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("eight letters and digits") << "Ab3dE6g8" << "Ab3dE6g8";
    QTest::newRow("ninth refused") << "ABCD12345" << "ABCD1234";
    QTest::newRow("signs and blanks refused") << "a-b c_d!1?" << "abcd1";
    QTest::newRow("wide letters refused") << "兑换AB１２" << "AB";
    QTest::newRow("fewer stays editable") << "x1" << "x1";
}

void TestNoticeDialog::exchangeBoxTakesACode()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(15);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_3"));
    QVERIFY(box);
    typeInto(box, typed);
    QCOMPARE(box->text(), kept);

    // A paste goes through the same gate.
    box->clear();
    QApplication::clipboard()->setText(typed);
    box->paste();
    QVERIFY(box->text().size() <= 8);
    for (const QChar c : box->text())
        QVERIFY(c.unicode() < 128 && c.isLetterOrNumber());

    QCOMPARE(box->placeholderText(), QStringLiteral("请输入8位兑换码"));
    QCOMPARE(box->font().family(), QStringLiteral("Microsoft YaHei"));
    QCOMPARE(box->font().pointSize(), 11);
    QCOMPARE(box->styleSheet(),
             QStringLiteral("background:transparent;border-width:0;border-style:outset;color:#f7f3ea; "));
}

void TestNoticeDialog::exchangeErrorStartsHidden()
{
    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(15);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* error = child(dialog, "label_error_2");
    QVERIFY(error->isHidden());
    QVERIFY(child(dialog, "lineEdit_3")->isVisible());
    QVERIFY(QMetaObject::invokeMethod(&dialog, "on_show_DuiHuan_error"));
    QVERIFY(error->isVisible());
    QCOMPARE(error->property("text").toString(), QStringLiteral("无效兑换码"));
}

void TestNoticeDialog::buttonsEndExec_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    QTest::newRow("cost ok") << 0 << "pushButton_3" << 1;
    QTest::newRow("reminder ok") << 1 << "pushButton_4" << 1;
    QTest::newRow("reminder cancel") << 1 << "pushButton_5" << 0;
    QTest::newRow("package ok") << 2 << "pushButton" << 1;
    QTest::newRow("package cancel") << 2 << "pushButton_2" << 0;
    QTest::newRow("message ok") << 3 << "pushButton_6" << 1;
    QTest::newRow("message cancel") << 3 << "pushButton_7" << 0;
    QTest::newRow("queue front ok") << 7 << "pushButton_10" << 1;
    QTest::newRow("queue front cancel") << 7 << "pushButton_11" << 0;
    QTest::newRow("billing switch ok") << 8 << "pushButton_12" << 1;
    QTest::newRow("points rules close icon") << 9 << "pushButton_13" << 0;
    QTest::newRow("profile close icon") << 10 << "pushButton_15" << 0;
    QTest::newRow("profile ok hides") << 10 << "pushButton_14" << 0;
    QTest::newRow("clock-in ok hides") << 11 << "pushButton_22" << 0;
    QTest::newRow("free time ok") << 12 << "pushButton_18" << 1;
    QTest::newRow("free time cancel") << 12 << "pushButton_19" << 0;
    QTest::newRow("clock-in rules close icon") << 13 << "pushButton_20" << 0;
    QTest::newRow("invitation rules close icon") << 14 << "pushButton_21" << 0;
    QTest::newRow("exchange code close icon") << 15 << "btnMenu_Close_DuiHuan" << 0;
    QTest::newRow("exchange cancel") << 16 << "pushButton_17" << 0;
    QTest::newRow("exchange close icon") << 16 << "pushButton_23" << 0;
    QTest::newRow("resume ok") << 17 << "pushButton_26" << 1;
    QTest::newRow("resume cancel") << 17 << "pushButton_27" << 0;
    QTest::newRow("leave ok") << 18 << "pushButton_24" << 1;
    QTest::newRow("leave cancel") << 18 << "pushButton_25" << 0;
    QTest::newRow("festival close icon") << 19 << "pushButton_29" << 0;
}

void TestNoticeDialog::buttonsEndExec()
{
    QFETCH(int, index);
    QFETCH(QString, button);
    QFETCH(int, result);

    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(index);
    auto* push = dialog.findChild<QPushButton*>(button);
    QVERIFY(push);
    QVERIFY(stackOf(dialog)->widget(index)->isAncestorOf(push));
    const int got = execWith(dialog, [push] { QTest::mouseClick(push, Qt::LeftButton); });
    QCOMPARE(got, result);
    QVERIFY(dialog.isHidden());
}

void TestNoticeDialog::hideEndsExecWithZeroAfterEarlierAccept()
{
    LoginUseDialog dialog;
    dialog.showMessagePage(QStringLiteral("确定退出登录吗？"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_6"));
    QCOMPARE(execWith(dialog, [ok] { QTest::mouseClick(ok, Qt::LeftButton); }), 1);
    QCOMPARE(execWith(dialog, [&dialog] { QMetaObject::invokeMethod(&dialog, "on_hide_mian"); }), 0);
    QVERIFY(dialog.isHidden());
}

void TestNoticeDialog::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("keyPresses");
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << 0;
}

void TestNoticeDialog::keys()
{
    QFETCH(int, key);
    QFETCH(int, keyPresses);

    LoginUseDialog dialog;
    dialog.showMessagePage(QStringLiteral("重启云电脑？"));
    QSignalSpy keySpy(&dialog, &LoginUseDialog::userKeyPress);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_6"));
    QSignalSpy okClicked(ok, &QPushButton::clicked);

    // Once with the confirm button focused, once with the dialog itself.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key(key));
    QTest::keyClick(&dialog, Qt::Key(key));

    QCOMPARE(keySpy.count(), 2 * keyPresses);
    QCOMPARE(okClicked.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
}

void TestNoticeDialog::dragStartsOnlyFromTheVisibleTitleBar()
{
    // A reused dialog: a message first, so the message panel has its place.
    LoginUseDialog dialog;
    dialog.showMessagePage(QStringLiteral("确定退出登录吗？"));
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* helper = dialog.findChild<FramelessHelper*>();
    QVERIFY(helper);
    QWidget* bar = child(dialog, "widget_4");
    const QRect barGlobal(bar->mapToGlobal(QPoint(0, 0)), bar->size());

    // The cost page's label lies where the hidden message panel is.
    dialog.showCostPage(QStringLiteral("12"), QStringLiteral("1小时"));
    QWidget* label = child(dialog, "label_11");
    QTRY_VERIFY(label->isVisible());
    const QPoint inLabel(label->width() / 2, label->height() / 2);
    QVERIFY(barGlobal.contains(label->mapToGlobal(inLabel)));
    QTest::mousePress(label, Qt::LeftButton, {}, inLabel);
    QVERIFY(!helper->isDragging());
    QTest::mouseRelease(label, Qt::LeftButton, {}, inLabel);

    // On the message page the panel's free area drags, its label does not.
    dialog.showMessagePage(QStringLiteral("重启云电脑？"));
    QWidget* text = child(dialog, "label_19");
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!helper->isDragging());
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(2, 2));

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(4, 4));
    if (!helper->isDragging())
        QSKIP("the window manager took the move itself");
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(!helper->isDragging());
}

QTEST_MAIN(TestNoticeDialog)
#include "test_notice_dialog.moc"
