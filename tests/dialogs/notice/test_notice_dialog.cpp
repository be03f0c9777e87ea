#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "platform/Fonts.h"

#include <QLabel>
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

    void buttonsEndExec_data();
    void buttonsEndExec();
    void hideEndsExecWithZeroAfterEarlierAccept();

    void keys_data();
    void keys();

    void captionRectangleFromTheStart();
    void captionOnEveryPage_data();
    void captionOnEveryPage();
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
    const QStringList pages = {
        "page",    "page_3",  "page_2",  "page_4",  "page_5",  "page_6",  "page_7",
        "page_8",  "page_9",  "page_10", "page_11", "page_12", "page_13", "page_14",
        "page_15", "page_16", "page_17", "page_18", "page_19", "page_20", "page_21",
        "page_22", "page_23", "page_24", "page_25", "page_27", "page_26", "page_28",
        "page_29", "page_30", "page_31", "page_32", "page_33", "page_34"};
    for (int i = 0; i < pages.size(); ++i)
        QTest::addRow("%d %s", i, qPrintable(pages.at(i))) << i << pages.at(i);
}

void TestNoticeDialog::pageTable()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    LoginUseDialog dialog;
    QWidget* widget = stackOf(dialog)->widget(index);
    QVERIFY(widget);
    QCOMPARE(widget->objectName(), page);
}

void TestNoticeDialog::buttonsShowPointingHand()
{
    LoginUseDialog dialog;
    QList<QAbstractButton*> buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons.append(b);
    for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
        buttons.append(b);
    QVERIFY(buttons.size() >= 23);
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
    QTest::newRow("free time ok") << 12 << "pushButton_18" << 1;
    QTest::newRow("free time cancel") << 12 << "pushButton_19" << 0;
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

void TestNoticeDialog::captionRectangleFromTheStart()
{
    // A dialog made for one notice never shows the message page, yet the
    // message panel's rectangle is the caption on its page too.
    LoginUseDialog dialog;
    dialog.showCostPage(QStringLiteral("12"), QStringLiteral("1小时"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* bar = child(dialog, "widget_4");
    const QRect before(bar->mapTo(&dialog, QPoint(0, 0)), bar->size());

    dialog.showMessagePage(QStringLiteral("重启云电脑？"));
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(QRect(bar->mapTo(&dialog, QPoint(0, 0)), bar->size()), before);
    QVERIFY(before.width() > 300 && before.height() > 150);
}

void TestNoticeDialog::captionOnEveryPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("widget"); // the widget pressed on; empty: the bar's free corner
    QTest::addColumn<bool>("caption");
    QTest::newRow("cost summary, panel") << 0 << "" << true;
    QTest::newRow("cost summary, label") << 0 << "label_11" << false;
    QTest::newRow("cost summary, button") << 0 << "pushButton_3" << false;
    QTest::newRow("message, panel") << 3 << "" << true;
    QTest::newRow("message, label") << 3 << "label_19" << false;
    QTest::newRow("message, button") << 3 << "pushButton_6" << false;
    QTest::newRow("leave confirmation, panel") << 18 << "" << true;
    QTest::newRow("leave confirmation, label") << 18 << "label_90" << false;
    QTest::newRow("leave confirmation, button") << 18 << "pushButton_24" << false;
}

void TestNoticeDialog::captionOnEveryPage()
{
    QFETCH(int, page);
    QFETCH(QString, widget);
    QFETCH(bool, caption);
    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(page);
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* bar = child(dialog, "widget_4");
    const QRect barGlobal(bar->mapToGlobal(QPoint(0, 0)), bar->size());

    QPoint at = bar->mapToGlobal(QPoint(12, 12));
    if (!widget.isEmpty()) {
        QWidget* target = child(dialog, widget);
        QVERIFY(target && target->isVisible());
        at = target->mapToGlobal(target->rect().center());
    }
    QVERIFY(barGlobal.contains(at));
    QCOMPARE(dialog.hitTest(at), caption ? platform::HitCaption : platform::HitNone);

    // Below the rectangle nothing drags, whatever lies there.
    QCOMPARE(dialog.hitTest(barGlobal.bottomLeft() + QPoint(12, 12)), platform::HitNone);
}

QTEST_MAIN(TestNoticeDialog)
#include "test_notice_dialog.moc"
