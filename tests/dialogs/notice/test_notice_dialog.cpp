/*
 * Checks LoginUseDialog, a frameless dialog that keeps 34 pages in one stacked widget, from its
 * freshly built form to the value that exec() returns. Data functions supply page indexes, object
 * names, texts and rectangles; the cases build their own dialog, look widgets up by object name
 * and compare them. Small helpers type text, read a widget's text and run the modal loop with a
 * time limit. The game mode flag sits in a shared AsynMgr instance and is set back before each
 * case. Cases that depend on a computed layout show the dialog and wait for it first.
 */
#include "core/AsynMgr.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "platform/Fonts.h"

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// The stack holds all pages at once, so widgets on pages that are not current can be found and
// checked as well.
QStackedWidget* stackOf(LoginUseDialog& dialog)
{
    return dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
}

// The search goes through the whole dialog and returns null if the name is unknown. It does not
// tell which page the widget is on, so cases that care also check isAncestorOf() against the page.
QWidget* child(LoginUseDialog& dialog, const QString& name)
{
    return dialog.findChild<QWidget*>(name);
}

// Runs exec() and, once the dialog is up, does `action`; a dialog that the
// action did not end is ended with 42 so that the test fails instead of hanging.
int execWith(LoginUseDialog& dialog, const std::function<void()>& action)
{
    // exec() blocks until the dialog ends, so the action is queued beforehand; a timer of zero
    // fires once the loop inside exec() is running and the dialog has been shown.
    QTimer::singleShot(0, &dialog, action);
    // 42 is neither QDialog::Accepted (1) nor Rejected (0), so no row can expect it by chance.
    // Naming the dialog as context drops the timer if the dialog is destroyed before the five
    // seconds are over.
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(42); });
    return dialog.exec();
}

// The page table compares this with the label's raw text, markup included. Tags, entities and
// blanks therefore have to match the form character for character; the breaks between the literals
// add nothing to the string.
const QString ClockInRules =
    QStringLiteral("<p>&nbsp;1.每日连续打卡：第1-5天5积分、第6-10天10积分、第11-15天15积分、第16-"
                   "20天20积分、第21-25天30积分、"
                   "第26-30天15积分，积分可用于充值抵现；</p><p>&nbsp;2.连续打卡第7天/15天/21天/"
                   "30天额外可获得30/60/90/120分钟免费时长；"
                   "</p><p>&nbsp;3.连续打卡日期中断或已打卡满30天，则从第1天开始重新计算打卡天数；</p>"
                   "<p>&nbsp;4.连续打卡所获得积分及免费时长系统自动发放，永久有效。</p");

// Rebuilds the markup that the form stores for the invitation rules: one document with a 12pt
// paragraph per entry. A list of two, as for label_76, gives two paragraphs inside the same body.
// The result is compared as raw text, so changing this wrapper changes the expectation for each
// label that uses it.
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
    // The key code is 0, so only the event's text tells which character was typed. sendEvent()
    // hands the events straight to the widget and returns when they are handled, so the widget
    // needs neither focus nor a visible window. The loop goes by UTF-16 unit; a character outside
    // the basic plane would arrive as two events.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The widgets the form builds on a page: class, object name and, where
// a third entry is given, the text the form sets.
using PageContents = QList<QStringList>;

// The key is the page's index in the stack. An entry of two strings checks only that the widget
// exists with that class on that page; a third string is compared with its text, and an empty
// third string demands an empty text. Pages without an entry here, such as 0 to 8, get only their
// name and index checked. Texts are the form's own, before any operation has filled them in.
QMap<int, PageContents> pageContents()
{
    const QString bindTitle =
        QStringLiteral("<html><head/><body><p align=\"center\">绑定邀请码</p></body></html>");
    const QString unlockTitle =
        QStringLiteral("<html><head/><body><p align=\"center\">解锁游戏</p></body></html>");
    // Pages 28, 29 and 30 carry the same heading.
    const QString minorsHeading = QStringLiteral("未成年人充值限制说明");
    return {
        {9,
         {{"QWidget", "widget_20"},
          {"QWidget", "widget_13"},
          {"QPushButton", "pushButton_13", ""},
          {"QLabel", "label_43", ""},
          {"QLabel", "label_44", ""},
          {"QLabel", "mian_label_4",
           "<html><head/><body><p align=\"center\"><span style=\" color:#ffffff;\">积分说明</span>"
           "</p></body></html>"},
          {"QLabel", "label_42", "积分来源"},
          {"QLabel", "label_46", "1. 完善资料赠送50积分"},
          {"QLabel", "label_47", "2.通过抽奖获取积分"},
          {"QLabel", "label_48", "3.每日登录打卡获取相应积分"},
          {"QLabel", "label_49", "4. 达到对应VIP等级获取相应积分"},
          {"QLabel", "label_50", "5. 每天连接云电脑，连续每满1小时赠送25积分"},
          {"QLabel", "label_52", "6.每周累计连接云电脑满5小时赠送75积分"},
          {"QLabel", "label_53", "7.使用兑换码或参与不定时活动获取积分"},
          {"QLabel", "label_45", "积分用途"},
          {"QLabel", "label_91", "1.50积分=1元"},
          {"QLabel", "label_93", "2.充值抵现最高可抵现50%"},
          {"QLabel", "label_100", "3.积分抽奖，抽取积分、免费时长"},
          {"QLabel", "label_92", "4.可在商城中购买物品"},
          {"QLabel", "label_54", "5.其他不定时活动的支付货币"}}},
        {10,
         {{"QWidget", "widget_19"},
          {"QWidget", "widget_15"},
          {"QPushButton", "pushButton_15", ""},
          {"QLabel", "mian_label_5", "查看资料"},
          {"QLabel", "label_55", ""},
          {"QLabel", "label_56", ""},
          {"QLabel", "label", ""},
          {"QLabel", "label_60", "云电脑用户"},
          {"QLabel", "label_2", ""},
          {"QLabel", "label_61", "4657456435435"},
          {"QLabel", "label_3", ""},
          {"QLabel", "label_62", "云电脑"},
          {"QLabel", "label_4", ""},
          {"QLabel", "label_63", "中国广东"},
          {"QPushButton", "pushButton_14", "确定"}}},
        {11,
         {{"QWidget", "widget_17"},
          {"QLabel", "label_39", ""},
          {"QLabel", "label_40", ""},
          {"QLabel", "mian_label_6", "每日打卡"},
          {"QLabel", "label_78", "您已连续打卡1天,今日已获得5积分,继续加油!"},
          {"QPushButton", "pushButton_22", "确定"}}},
        {13,
         {{"QWidget", "widget_33"},
          {"QWidget", "widget_34"},
          {"QPushButton", "pushButton_20", ""},
          {"QLabel", "label_67", ""},
          {"QLabel", "label_68", ""},
          {"QLabel", "mian_label_8", "打卡规则"},
          {"QLabel", "label_69", ClockInRules}}},
        {14,
         {{"QWidget", "widget_36"},
          {"QWidget", "widget_37"},
          {"QPushButton", "pushButton_21", ""},
          {"QLabel", "label_70", ""},
          {"QLabel", "label_71", ""},
          {"QLabel", "mian_label_9", "邀请规则"},
          {"QLabel", "label_72", rule({"1.活动时间：长期，截止时间以公告为准"})},
          {"QLabel", "label_73",
           rule({"2.好友注册：被邀请好友通过您的注册链接注册或注册后7天内在客户端绑定您的邀请码，"
                 "您将获得120分钟5折特价时长， 好友注册上限30人/月；"})},
          {"QLabel", "label_74",
           rule({"3.好友首充：（1）好友首次充值9.99-30元，您可获得1小时免费时长；（2）好友首次充值31-50元，"
                 "您可获得2小时免费时长；（3）好友首次充值51-100元，您可获得4小时免费时长；"
                 "（4）好友首次充值101-"
                 "500元，您可获得周卡10小时；（5）好友首次充值501以上，您可获得月卡30小时；"
                 "<br/>（充值奖励仅计算首次充值，多个被邀请好友好友首充可获得多次奖励）"})},
          {"QLabel", "label_75",
           rule({"4.奖励发放：符合以上条件的的邀请人，系统将自动发放特价时长、免费时长、周期卡奖励；"})},
          {"QLabel", "label_76",
           rule(
               {"5."
                "周卡、月卡、特价时长兑换码使用说明：周期卡（周卡、月卡）、特价时长均需在兑换码界面手动兑换，"
                "周期卡无法叠加使用，若您同时拥有周期卡和特价时长将优先使用周期卡，标准版、专业版、尊享版通用"
                "；",
                "6.以上奖励仅限一级好友关系，即您的好友再邀请其他好友时，您不再享受该邀请奖励。"})},
          {"QLabel", "label_77", "活动最终解释权归Lumora所有"}}},
        {15,
         {{"QWidget", "widget_39"},
          {"QWidget", "widget_40"},
          {"QPushButton", "btnMenu_Close_DuiHuan", ""},
          {"QLabel", "label_79", ""},
          {"QLabel", "label_80", ""},
          {"QLabel", "mian_label_10", "福利兑换"},
          {"QLabel", "label_41", ""},
          {"QLabel", "label_81", "获得VIP实物礼品请到商城兑换"},
          {"QWidget", "widget_42"},
          {"QLabel", "label_82", ""},
          {"QLineEdit", "lineEdit_3", ""},
          {"QLabel", "label_error_2", "无效兑换码"},
          {"QPushButton", "btnPhoneLogin", "立即兑换"}}},
        {20,
         {{"QWidget", "widget_56"},
          {"QWidget", "widget_58"},
          {"QWidget", "widget_59"},
          {"QLabel", "label_106", ""},
          {"QLabel", "mian_label_15", bindTitle},
          {"QLabel", "label_107", ""},
          {"QLabel", "label_108", "是否要绑定上级好友邀请码，绑定成功后不可解除！"},
          {"QPushButton", "pushButton_32", "确认"},
          {"QPushButton", "pushButton_33", "取消"}}},
        {21,
         {{"QWidget", "widget_57"},
          {"QWidget", "widget_60"},
          {"QPushButton", "pushButton_30", ""},
          {"QPushButton", "pushButton_31", ""}}},
        {22,
         {{"QWidget", "widget_61"},
          {"QWidget", "widget_62"},
          {"QLabel", "label_105", ""},
          {"QLabel", "mian_label_14", unlockTitle},
          {"QLabel", "label_109", ""},
          {"QRadioButton", "radioButton_3", "单次解锁（24小时有效）"},
          {"QRadioButton", "radioButton_4", "永久解锁（终身有效）"},
          {"QRadioButton", "radioButton_5", "跳过解锁（请确保你拥有正版游戏账号）"},
          {"QLabel", "label_111", "解锁价格："},
          {"QLabel", "label_110", "0云币"},
          {"QLabel", "label_114", "*您将解锁正版离线游戏"},
          {"QPushButton", "pushButton_34", "立即解锁"},
          {"QPushButton", "pushButton_35", "取消"}}},
        {23,
         {{"QWidget", "widget_63"},
          {"QLabel", "label_104", ""},
          {"QLabel", "label_112",
           "为积极落实国家新闻出版署下发《关于进一步严格管理切实防止未成年人沉迷网络游戏的通知》，所有网络游"
           "戏用户均需使用"
           "有效身份信息认证，为保障您的个人权益，确保顺利体验游戏，请尽快实名认证！"},
          {"QLabel", "label_119",
           "2021年10月20日起，Cendra将不会以任何形式向未实名认证的用户提供游戏服务，请云粉们尽快进行实名认证"
           "\n"
           "届时，平台将仅会于周五、周六、周日和法定节假日的20时至21时向未成年玩家提供不超过一小时游戏服务。"
           "\n"},
          {"QPushButton", "pushButton_39", "下次再说"},
          {"QPushButton", "pushButton_37", "立即认证"}}},
        {24,
         {{"QWidget", "widget_66"},
          {"QWidget", "widget_65"},
          {"QLabel", "Qdao_labeil", "领取成功"},
          {"QLabel", "Qdao_tishi", "领取成功，奖励已发放至系统通知，请注意查收哦！ "},
          {"QPushButton", "Qdao_true", ""}}},
        {25,
         {{"QWidget", "widget_67"},
          {"QPushButton", "QdaoSM_X", ""},
          {"QLabel", "label_132", ""},
          {"QLabel", "label_131", "月卡说明"},
          {"QLabel", "label_133", ""},
          {"QLabel", "label_124", "1、月卡购买成功后立即获得600云币，有效期内每天签到均可获得180云币；"},
          {"QLabel", "label_125",
           " 2、累计签到满3/7/14/22/28天可额外获得60/60/120/120/180分钟的7折特价上机时长，特价时"},
          {"QLabel", "label_126", "长适用于标准配置区，专业配置区，尊享配置区；"},
          {"QLabel", "label_127",
           "3、月卡有效期内忘记签到，仅可对前一天进行补签，可通过当天上机时长累计满60分钟补签1次。"},
          {"QLabel", "label_128",
           "VIP补签特权：vip1-vip3赠补签1次，vip4-vip7赠补签3次，vip8-vip12赠补签5次；"},
          {"QLabel", "label_129", "4、月卡可叠加购买，签到有效期时效延长，到期后不可签到；"},
          {"QLabel", "label_130", "5、在法律允许范围内活动最终解释权归Lumora官方所有。"}}},
        {26,
         {{"QWidget", "widget_64"},
          {"QPushButton", "Qdaobu_X", ""},
          {"QLabel", "label_113", ""},
          {"QLabel", "label_115", "补签提醒"},
          {"QLabel", "label_116", "将消耗1次VIP补签机会，并获得"},
          {"QLabel", "label_117", "+180云币"},
          {"QPushButton", "Qdaobu_ture", "确定"}}},
        {27,
         {{"QWidget", "widget_68"},
          {"QWidget", "widget_69"},
          {"QWidget", "widget_70"},
          {"QLabel", "label_118", ""},
          {"QLabel", "mian_label_16", "上机提醒"},
          {"QLabel", "label_120", ""},
          {"QLabel", "label_135", "根据相关政策，未成年人当前时间不可游"},
          {"QLabel", "label_136", "玩，可在周五、周六、周日和法定节假日"},
          {"QLabel", "label_137", "的20时至21时进行游戏 "},
          {"QPushButton", "pushButton_36", "确认"}}},
        {28,
         {{"QWidget", "widget_71"},
          {"QWidget", "widget_72"},
          {"QLabel", "label_140", minorsHeading},
          {"QLabel", "label_139", "未满8周岁无法充值"},
          {"QPushButton", "pushButton_40", "查看详情>"},
          {"QPushButton", "pushButton_38", "确定"}}},
        {29,
         {{"QWidget", "widget_73"},
          {"QWidget", "widget_74"},
          {"QLabel", "label_144", minorsHeading},
          {"QLabel", "label_145", "根据《关于防止未成年人沉迷网络游戏通知》规定，您单"},
          {"QLabel", "label_146", "次充值/累计充值金额已达到上限，请降低金额或次月进"},
          {"QLabel", "label_147", "行充值"},
          {"QPushButton", "pushButton_41", "查看详情>"},
          {"QPushButton", "pushButton_42", "确定"}}},
        {30,
         {{"QWidget", "widget_77"},
          {"QWidget", "widget_78"},
          {"QLabel", "label_148", minorsHeading},
          {"QLabel", "label_149",
           "根据《关于防止未成年人沉迷网络游戏的通知》要求：\n"
           " 1.未满8周岁的未成年人用户无法进行充值；\n"
           " 2."
           "8周岁以上未满16周岁的未成年人用户，单次充值金额不得超过50元人民币，每月充值金额累计不得超过200元"
           "人民币；\n"
           " 3."
           "16周岁以上未满18周岁的未成年人用户，单次充值金额不得超过100元人民币，每月充值金额累计不得超过400"
           "元人民币。 "},
          {"QPushButton", "pushButton_44", "确定"}}},
        {31,
         {{"QWidget", "widget_79"},
          {"QWidget", "widget_75"},
          {"QLabel", "label_150", "每日任务"},
          {"QPushButton", "RW_X", ""},
          {"QWidget", "widget_76"},
          {"QLabel", "label_121", "云豆："},
          {"QLabel", "RW_yundou", "99999"},
          {"QLabel", "label_123", "什么是云豆"},
          {"QPushButton", "pushButton_45", ""},
          {"QScrollArea", "scrollArea"},
          {"QWidget", "scrollAreaWidgetContents"},
          {"QWidget", "widget_81"}}},
        {32,
         {{"QWidget", "widget_80"},
          {"QLabel", "label_151", "领取成功"},
          {"QLabel", "label_152", "恭喜您获得"},
          {"QLabel", "label_153", "+150云豆"},
          {"QPushButton", "pushButton_46", "知道了"}}},
        {33,
         {{"QWidget", "widget_82"},
          {"QWidget", "widget_83"},
          {"QLabel", "label_154", "告诉我你想玩的游戏"},
          {"QPushButton", "RW_X_2", ""},
          {"QLabel", "sizeLabel", "0/50"},
          {"QLabel", "label_122", "我想玩"},
          {"QTextEdit", "textEdit", ""},
          {"QLineEdit", "lineEdit", ""},
          {"QLabel", "label_134", "联系方式"},
          {"QPushButton", "pushButton_43", "提交"}}},
    };
}

// QTextEdit has no "text" property, so its content is read through toPlainText(). Labels, buttons
// and line edits do have one, which lets one call serve them without a cast for each class.
QString shownText(QWidget* widget)
{
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return edit->toPlainText();
    return widget->property("text").toString();
}

QTextEdit* feedbackBox(LoginUseDialog& dialog)
{
    return dialog.findChild<QTextEdit*>(QStringLiteral("textEdit"));
}

// Returns the length counter as shown, for example "6/50" for six characters.
QString counterOf(LoginUseDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("sizeLabel"))->text();
}

} // namespace

// Makes the type known to QVariant and the meta-type system, which addColumn() and QFETCH need to
// carry it from pageTable_data() to pageTable(). The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PageContents)

class TestNoticeDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once and init() before each case and each data row. A slot
    // whose name ends in _data fills the table for the slot of the same name without the ending,
    // which then runs once for each row.
    void initTestCase();
    void init();

    void newDialog();
    void pageTable_data();
    void pageTable();
    void placedWidgets_data();
    void placedWidgets();
    void formPicturesExist_data();
    void formPicturesExist();
    void buttonsShowPointingHand();
    void unlockChoicesAreExclusive();
    void feedbackCounterLiesOverTheText();
    void feedbackInputsSetUp();
    void feedbackLimit_data();
    void feedbackLimit();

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

    void captionRectangleFromTheStart();
    void captionOnEveryPage_data();
    void captionOnEveryPage();
};

void TestNoticeDialog::initTestCase()
{
    // Done once, before any case builds its dialog and reads fonts or text widths from it.
    platform::installFontSubstitutions();
}

void TestNoticeDialog::init()
{
    // Some rows of pageOperations() switch game mode on, and the shared instance would carry that
    // into later cases, where the reminder and leave pages show other texts.
    qob::AsynMgr::instance()->setGameMode(false);
}

void TestNoticeDialog::newDialog()
{
    LoginUseDialog dialog;
    // The flags are compared whole rather than masked, so an additional window flag fails the case
    // too.
    QCOMPARE(dialog.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.size(), QSize(725, 651));
    QCOMPARE(dialog.minimumSize(), QSize(410, 315));
    QCOMPARE(dialog.resizeableAreaWidth(), 8);
    // widget_4 is the panel of the message page. It serves as the caption on other pages as well,
    // which captionRectangleFromTheStart() and captionOnEveryPage() rely on.
    QCOMPARE(dialog.titleBarWidget(), child(dialog, "widget_4"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(stackOf(dialog)->count(), 34);
    // The stack has indexes 0 to 33, so a new dialog stands on its last page until an operation or
    // a caller selects another one.
    QCOMPARE(stackOf(dialog)->currentIndex(), 33);
    QCOMPARE(stackOf(dialog)->geometry(), QRect(0, 0, 721, 638));
    QVERIFY(dialog.activityUrl().isEmpty());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Compared a second time after showing, because the layout run and the window system could
    // both have changed the size.
    QCOMPARE(dialog.size(), QSize(725, 651));
    QCOMPARE(stackOf(dialog)->currentIndex(), 33);
}

void TestNoticeDialog::pageTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<PageContents>("contents");
    const QMap<int, PageContents> contents = pageContents();
    // The position in this list is the stack index, and the names do not follow it: index 1 is
    // page_3, index 2 is page_2, and page_27 at index 25 comes before page_26 at 26. Code that
    // selects pages by index depends on exactly this order.
    const QStringList pages = {"page",    "page_3",  "page_2",  "page_4",  "page_5",  "page_6",  "page_7",
                               "page_8",  "page_9",  "page_10", "page_11", "page_12", "page_13", "page_14",
                               "page_15", "page_16", "page_17", "page_18", "page_19", "page_20", "page_21",
                               "page_22", "page_23", "page_24", "page_25", "page_27", "page_26", "page_28",
                               "page_29", "page_30", "page_31", "page_32", "page_33", "page_34"};
    // value(i) gives an empty list for a page that pageContents() does not describe, so its row
    // still checks that the index leads to the expected page name.
    for (int i = 0; i < pages.size(); ++i)
        QTest::addRow("%d %s", i, qPrintable(pages.at(i))) << i << pages.at(i) << contents.value(i);
}

void TestNoticeDialog::pageTable()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(PageContents, contents);
    LoginUseDialog dialog;
    QWidget* widget = stackOf(dialog)->widget(index);
    QVERIFY(widget);
    QCOMPARE(widget->objectName(), page);
    stackOf(dialog)->setCurrentIndex(index);
    QCOMPARE(stackOf(dialog)->currentWidget(), widget);
    for (const QStringList& entry : contents) {
        // The widget is looked up in the whole dialog first and then tested for lying under this
        // page. That separates a missing widget from one that was moved to a different page.
        QWidget* item = child(dialog, entry.at(1));
        QVERIFY2(item, qPrintable(entry.at(1)));
        QVERIFY2(widget->isAncestorOf(item), qPrintable(entry.at(1)));
        // The class name must be equal, so a subclass fails here even though a cast to the listed
        // class would succeed.
        QCOMPARE(item->metaObject()->className(), qPrintable(entry.at(0)));
        // Entries without a third string make no statement about the text.
        if (entry.size() > 2)
            QCOMPARE(shownText(item), entry.at(2));
    }
}

// Widgets the form places by geometry, and the fixed sizes that frame a page.
void TestNoticeDialog::placedWidgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    // For a widget that cannot be resized: its minimum and maximum both equal the size of the
    // rectangle. {150, 160, 420, 283}, for instance, expects 420 by 283 for both limits.
    const auto fixed = [](const char* name, QRect g) {
        QTest::newRow(name) << QString(name) << g << g.size() << g.size();
    };
    fixed("widget_56", {150, 160, 420, 283});
    fixed("widget_58", {0, 0, 420, 283});
    // The limits differ here, so fixed() does not fit. The maximum width of 465 is below the
    // minimum of 502; Qt lets the minimum win when it bounds a size, and the width stays 502. The
    // inner widget_60 has the same limits.
    QTest::newRow("widget_57") << "widget_57" << QRect(110, 20, 502, 580) << QSize(502, 580)
                               << QSize(465, 580);
    QTest::newRow("widget_60") << "widget_60" << QRect(0, 0, 502, 580) << QSize(502, 580) << QSize(465, 580);
    fixed("pushButton_30", {0, 0, 502, 510});
    fixed("pushButton_31", {250, 510, 33, 34});
    fixed("widget_61", {150, 130, 420, 360});
    fixed("widget_63", {130, 100, 450, 420});
    fixed("widget_66", {160, 80, 420, 400});
    fixed("widget_67", {50, 140, 600, 350});
    fixed("widget_64", {180, 190, 360, 220});
    fixed("widget_68", {160, 170, 420, 290});
    fixed("widget_69", {0, 0, 420, 290});
    fixed("widget_71", {150, 190, 420, 220});
    fixed("widget_72", {0, 0, 420, 220});
    fixed("widget_73", {150, 180, 420, 284});
    fixed("widget_74", {0, 0, 420, 284});
    fixed("widget_77", {150, 150, 420, 350});
    fixed("widget_78", {0, 0, 420, 350});
    fixed("widget_79", {10, 150, 710, 320});
    fixed("widget_80", {240, 170, 230, 234});
    fixed("widget_82", {140, 110, 400, 420});
    fixed("widget_83", {0, 0, 400, 40});
    fixed("textEdit", {31, 103, 337, 134});
    fixed("lineEdit", {31, 299, 337, 40});
    fixed("pushButton_43", {31, 359, 337, 40});
    // A minimum of 0 by 0 and a maximum of 16777215 are Qt's defaults for a widget without limits,
    // so only the rectangle is fixed for this and the next two labels.
    QTest::newRow("sizeLabel") << "sizeLabel" << QRect(320, 215, 41, 20) << QSize(0, 0)
                               << QSize(16777215, 16777215);
    QTest::newRow("label_122") << "label_122" << QRect(31, 61, 48, 22) << QSize(0, 0)
                               << QSize(16777215, 16777215);
    QTest::newRow("label_134") << "label_134" << QRect(31, 257, 64, 22) << QSize(0, 0)
                               << QSize(16777215, 16777215);
}

void TestNoticeDialog::placedWidgets()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    LoginUseDialog dialog;
    QWidget* widget = child(dialog, name);
    QVERIFY(widget);
    // The rectangle is relative to the parent widget and is read without showing the dialog, so it
    // is the one that the form assigned.
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->minimumSize(), minimum);
    QCOMPARE(widget->maximumSize(), maximum);
}

// Every picture the form's style sheets name is compiled in at its size.
void TestNoticeDialog::formPicturesExist_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size"); // invalid: any size
    // This dialog exists only to collect the style sheets; the rows keep copies of the paths and
    // outlive it.
    LoginUseDialog dialog;
    QSet<QString> seen;
    // Captures the resource path between the parentheses: "url(:/ui/RW-X.png)" yields
    // ":/ui/RW-X.png". The path must start with ":/" and ends at the first closing parenthesis.
    // globalMatch() finds several pictures in one sheet, as in rules for normal and pressed
    // states.
    const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        auto it = url.globalMatch(widget->styleSheet());
        while (it.hasNext())
            seen.insert(it.next().captured(1));
    }
    // Expected pixel sizes for the pictures whose size matters to the form. Other pictures that
    // the sheets name are still tested for being there, but with any size.
    const QMap<QString, QSize> sizes = {
        {":/ui/关闭按钮.png", {35, 35}},        {":/ui/icon_n.png", {26, 26}},
        {":/ui/icon_p.png", {26, 26}},          {":/ui/ShiMing.png", {450, 130}},
        {":/ui/Qdaobj.png", {401, 229}},        {":/ui/QdaoBtn.png", {200, 50}},
        {":/ui/icon_close_sm_3.png", {13, 14}}, {":/ui/Shi-you.png", {74, 14}},
        {":/ui/Shi-zuo.png", {74, 14}},         {":/ui/qdx.png", {15, 15}},
        {":/ui/buqiantixing.png", {42, 52}},    {":/ui/RW-X.png", {16, 16}},
        {":/ui/RW-wenhao.png", {18, 18}},       {":/ui/RW-bj.png", {230, 234}},
        {":/ui/RW_queding.png", {150, 40}},     {":/ui/bk168-52.png", {168, 52}}};
    // A picture listed with a size must also be named by some style sheet. Without this check a
    // picture dropped from the form would quietly lose its row.
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        QVERIFY2(seen.contains(it.key()), qPrintable(it.key()));
    // The set holds each path once, however many widgets use it, so row names do not repeat. A
    // path without a listed size gets a default QSize, which is invalid and switches the size
    // check off.
    for (const QString& path : seen)
        QTest::newRow(qPrintable(path)) << path << sizes.value(path);
}

void TestNoticeDialog::formPicturesExist()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // An image that is not compiled in and one that cannot be decoded both come out null.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    if (size.isValid())
        QCOMPARE(image.size(), size);
}

void TestNoticeDialog::buttonsShowPointingHand()
{
    LoginUseDialog dialog;
    QList<QAbstractButton*> buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons.append(b);
    for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
        buttons.append(b);
    // Guards the loop below: with an empty or much shorter list it would pass without having
    // checked the buttons.
    QVERIFY(buttons.size() >= 57);
    for (QAbstractButton* button : buttons) {
        // The two buttons of the page that asks for real-name verification keep the normal arrow;
        // all others must show the hand.
        const bool arrow = button->objectName() == "pushButton_37" || button->objectName() == "pushButton_39";
        QCOMPARE(button->cursor().shape(), arrow ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
}

void TestNoticeDialog::unlockChoicesAreExclusive()
{
    LoginUseDialog dialog;
    const QStringList names = {"radioButton_3", "radioButton_4", "radioButton_5"};
    QList<QRadioButton*> choices;
    for (const QString& name : names)
        choices.append(dialog.findChild<QRadioButton*>(name));
    for (QRadioButton* choice : choices)
        QVERIFY(choice && !choice->isChecked());
    // Picks each choice in turn and then looks at all three, so the case covers both that the
    // clicked one becomes checked and that the one picked before is released.
    for (int picked = 0; picked < choices.size(); ++picked) {
        choices[picked]->click();
        for (int i = 0; i < choices.size(); ++i)
            QCOMPARE(choices[i]->isChecked(), i == picked);
    }
}

void TestNoticeDialog::feedbackCounterLiesOverTheText()
{
    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(33);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* box = child(dialog, "widget_82");
    QWidget* counter = child(dialog, "sizeLabel");
    // Both rectangles are relative to widget_82 and can be compared directly. The counter at (320,
    // 215) with 41 by 20 ends at x 361 and y 235, inside the text box, which reaches to 368 and
    // 237.
    QVERIFY(child(dialog, "textEdit")->geometry().contains(counter->geometry()));
    // childAt() returns the topmost child at a point. If the text box were stacked above the
    // counter, it would be found here and the counter would be covered.
    QCOMPARE(box->childAt(counter->geometry().center()), counter);
}

void TestNoticeDialog::feedbackInputsSetUp()
{
    LoginUseDialog dialog;
    auto* contact = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QTextEdit* wish = feedbackBox(dialog);
    QCOMPARE(contact->placeholderText(), QStringLiteral("  填写您的微信/QQ"));
    QCOMPARE(wish->placeholderText(), QStringLiteral("  填写您想玩的游戏名称"));
    QCOMPARE(contact->font().pointSize(), 11);
    QCOMPARE(wish->font().pointSize(), 14);
    // family() gives the family that was asked for, not the one the system ends up using, so this
    // holds on a machine without that font.
    QCOMPARE(wish->font().family(), QStringLiteral("Microsoft YaHei"));
    QVERIFY(wish->toPlainText().isEmpty());

    // Letters and digits only, at most 20 of them.
    QTest::keyClicks(contact, QStringLiteral("wx-id_ab@12 Cd"));
    QCOMPARE(contact->text(), QStringLiteral("wxidab12Cd"));
    // The box already holds ten characters, so ten of these sixteen still fit: the digits 0 to 9
    // stay and A to F are refused.
    QTest::keyClicks(contact, QStringLiteral("0123456789ABCDEF"));
    QCOMPARE(contact->text(), QStringLiteral("wxidab12Cd0123456789"));
}

void TestNoticeDialog::feedbackLimit_data()
{
    // Each row puts "before" into the box, performs "action" with "input" at the end of the text,
    // and expects "after" in the box and "counter" in the label. Lengths are QString lengths, that
    // is UTF-16 units.
    QTest::addColumn<QString>("before"); // the box's text to start from
    QTest::addColumn<QString>("action"); // type, paste, insert, delete all, empty
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("counter");

    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAE"); // 🎮, two UTF-16 units
    const QString hanzi = QStringLiteral("云");
    // Seven characters eleven times are 77, and three more make 80, well over the limit of 50.
    const QString eighty = QStringLiteral("我想玩的游戏是").repeated(11) + QStringLiteral("abc");
    QVERIFY(eighty.size() == 80);

    QTest::newRow("typing") << ""
                            << "type"
                            << "Lumora"
                            << "Lumora"
                            << "6/50";
    QTest::newRow("typing up to the limit") << hanzi.repeated(45) << "type"
                                            << "abcde" << hanzi.repeated(45) + "abcde"
                                            << "50/50";
    // 48 characters leave room for two: a and b stay, while c, d and e are dropped.
    QTest::newRow("typing past the limit") << hanzi.repeated(48) << "type"
                                           << "abcde" << hanzi.repeated(48) + "ab"
                                           << "50/50";
    QTest::newRow("paste of 80") << ""
                                 << "paste" << eighty << eighty.left(50) << "50/50";
    // The emoji takes two units, so 48 + 2 reaches the limit exactly and is kept.
    QTest::newRow("emoji inside the limit")
        << hanzi.repeated(48) << "insert" << emoji << hanzi.repeated(48) + emoji << "50/50";
    // One unit is free but the emoji needs two. It has to go as a whole, because keeping its first
    // half would leave a broken surrogate pair; the text ends at 49, not 50.
    QTest::newRow("emoji across the limit")
        << hanzi.repeated(49) << "insert" << emoji << hanzi.repeated(49) << "49/50";
    // Thirty emojis are 60 units; the limit of 50 falls between two of them, so 25 stay.
    QTest::newRow("emojis pasted past the limit")
        << ""
        << "paste" << emoji.repeated(30) << emoji.repeated(25) << "50/50";
    // The leading letter shifts the pairs: 1 + 24 * 2 = 49, and the 25th emoji would lie across
    // the limit. Cutting plainly at 50 units would split it.
    QTest::newRow("emoji after an odd start")
        << "a"
        << "paste" << emoji.repeated(30) << "a" + emoji.repeated(24) << "49/50";
    QTest::newRow("delete all") << hanzi.repeated(30) << "delete all"
                                << ""
                                << ""
                                << "0/50";
    // Here the text is replaced through setText() by code and not by a key, and the counter must
    // follow that as well.
    QTest::newRow("emptied by its user") << hanzi.repeated(30) << "empty"
                                         << ""
                                         << ""
                                         << "0/50";
}

void TestNoticeDialog::feedbackLimit()
{
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(QString, input);
    QFETCH(QString, after);
    QFETCH(QString, counter);

    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(33);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextEdit* box = feedbackBox(dialog);
    box->setPlainText(before);
    // The counter must already be right after setPlainText(), before the action starts. That keeps
    // a wrong starting value from being mistaken for a fault of the action.
    QCOMPARE(counterOf(dialog), QStringLiteral("%1/50").arg(before.size()));
    box->setFocus();
    // setPlainText() leaves the cursor at the start, while the rows expect their input behind the
    // existing text.
    box->moveCursor(QTextCursor::End);

    if (action == "type") {
        QTest::keyClicks(box, input);
    } else if (action == "paste") {
        QApplication::clipboard()->setText(input);
        box->paste();
    } else if (action == "insert") {
        // Inserts in one step, as an input method commits text. It is the way to bring in an
        // emoji, which keyClicks() cannot type.
        box->insertPlainText(input);
    } else if (action == "delete all") {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        box->setText(QString());
    }

    QCOMPARE(box->toPlainText(), after);
    QCOMPARE(counterOf(dialog), counter);
    // Cutting the text back must not disturb the user's typing: nothing may stay selected and the
    // cursor has to be at the end of what is left. A cursor thrown back to the start would put the
    // next character in front of the text.
    QVERIFY(!box->textCursor().hasSelection());
    QCOMPARE(box->textCursor().position(), after.size());
}

void TestNoticeDialog::pageOperations_data()
{
    // "operation" is the name of a dialog method that pageOperations() translates into a call,
    // with "args" as its parameters in order. "index" is the page that the call must select, and
    // "texts" maps object names on that page to what they must show afterwards.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("gameMode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariantMap>("texts");

    const QString desktopLeave = QStringLiteral("下机后数据将会还原，请保存重要文件，是否下机？");
    const QString gameLeave = QStringLiteral("退出游戏请先存档，下次游戏自动加载");

    QTest::newRow("cost") << "showCostPage" << QStringList{"12", "1小时52分钟36秒"} << false << 0
                          << QVariantMap{{"label_12", "12云币"},
                                         {"label_14", "1小时52分钟36秒"},
                                         {"label_11", "本次消费金额"}};
    // The amount is shown as handed in: "0.60" keeps its last zero, which a detour through a
    // number would lose. An empty duration leaves its label empty.
    QTest::newRow("cost amount as passed") << "showCostPage" << QStringList{"0.60", ""} << false << 0
                                           << QVariantMap{{"label_12", "0.60云币"}, {"label_14", ""}};
    // The two reminder rows differ in game mode, which changes the title and the line above the
    // zone name. The note about the charge every six minutes is the same in both modes.
    QTest::newRow("reminder desktop") << "setGameReminder" << QStringList{"标准配置区", "云币"} << false << 1
                                      << QVariantMap{{"mian_label_3", "上机提醒"},
                                                     {"label_15", "上机区域为"},
                                                     {"label_16", "标准配置区"},
                                                     {"label_18", "云币"},
                                                     {"label_103", "*每6分钟扣除一次云币"}};
    QTest::newRow("reminder game") << "setGameReminder" << QStringList{"尊享配置区", "周期卡时长"} << true
                                   << 1
                                   << QVariantMap{{"mian_label_3", "游戏提醒"},
                                                  {"label_15", "推荐配置为"},
                                                  {"label_16", "尊享配置区"},
                                                  {"label_18", "周期卡时长"},
                                                  {"label_103", "*每6分钟扣除一次云币"}};
    QTest::newRow("period package") << "showGoOnlinePage" << QStringList{"专业配置区", "30", "12:00-15:00"}
                                    << false << 2
                                    << QVariantMap{{"label_6", "专业配置区"},
                                                   {"label_8", "30云币"},
                                                   {"label_10", "12:00-15:00"}};
    QTest::newRow("message") << "showMessagePage" << QStringList{"确定退出登录吗？"} << false << 3
                             << QVariantMap{{"label_19", "确定退出登录吗？"},
                                            {"pushButton_6", "确认"},
                                            {"pushButton_7", "取消"}};
    QTest::newRow("message with caption")
        << "showMessagePageWithButton" << QStringList{"是否充值？", "充值"} << false << 3
        << QVariantMap{{"label_19", "是否充值？"}, {"pushButton_6", "充值"}};
    // The bar is expected at 0 while the label reads 80%: the call sets up the page, and the two
    // values are independent of each other.
    QTest::newRow("restart") << "showRestartPage" << QStringList{} << false << 4
                             << QVariantMap{{"progressBar", 0}, {"label_21", "重启中80%"}};
    QTest::newRow("queue") << "showQueuePage" << QStringList{"1024"} << false << 6
                           << QVariantMap{{"label_26", "1024"},
                                          {"pushButton_8", "挂起"},
                                          {"pushButton_9", "放弃排队"}};
    QTest::newRow("queue front") << "showQueueReadyPage" << QStringList{} << false << 7
                                 << QVariantMap{{"label_29", "120"}, {"label_30", "秒后自动取消"}};
    QTest::newRow("billing switch") << "showBillingModePage" << QStringList{} << false << 8
                                    << QVariantMap{{"label_36", "包时计费"}, {"label_38", "普通计费"}};
    QTest::newRow("free time desktop")
        << "setGameReminderMinutes" << QStringList{"标准配置区", "30"} << false << 12
        << QVariantMap{{"mian_label_7", "上机提醒"},
                       {"label_58", "上机区域为"},
                       {"label_64", "免费时长剩余"},
                       {"label_59", "标准配置区"},
                       {"label_65", "30分钟"}};
    // With no minutes given, the unit is still appended, so the label shows 分钟 alone.
    QTest::newRow("free time game, no minutes")
        << "setGameReminderMinutes" << QStringList{"专业配置区", ""} << true << 12
        << QVariantMap{{"mian_label_7", "游戏提醒"},
                       {"label_58", "推荐配置为"},
                       {"label_64", "免费时长剩余"},
                       {"label_59", "专业配置区"},
                       {"label_65", "分钟"}};
    QTest::newRow("resume package")
        << "showResumePackagePage" << QStringList{} << false << 17
        << QVariantMap{{"label_97", "当前您正在包时上机，本次上机不重复扣费，是否恢复包时上机状态"}};
    // The arguments come in the order seconds, minutes, hours, the reverse of how they are
    // displayed: 3, 2, 1 reads as 1小时2分钟3秒. Callers that pass hours first would get a plausible
    // but wrong time.
    QTest::newRow("leave desktop") << "setExitTexts" << QStringList{"3", "2", "1"} << false << 18
                                   << QVariantMap{{"XiaJitimelabel", "1小时2分钟3秒"},
                                                  {"mian_label_12", "下机提醒"},
                                                  {"label_95", desktopLeave},
                                                  {"label_90", "本次连接时长："}};
    // Zero parts are written out rather than left out.
    QTest::newRow("leave game, zeros")
        << "setExitTexts" << QStringList{"0", "0", "0"} << true << 18
        << QVariantMap{
               {"XiaJitimelabel", "0小时0分钟0秒"}, {"mian_label_12", "退出游戏"}, {"label_95", gameLeave}};
    // Hours are not turned into days, so 123 hours stay 123.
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

    // Set before the dialog is built and the operation is called, so the mode is in place for
    // whichever of them reads it.
    qob::AsynMgr::instance()->setGameMode(gameMode);
    LoginUseDialog dialog;
    // value() returns an empty string for an argument that the row does not give, where at() would
    // assert. An operation name that the chain below does not know ends in QFAIL, so a misspelt
    // row cannot pass.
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
    // The operations only prepare a page; showing the dialog is left to the caller's show() or
    // exec().
    QVERIFY(dialog.isHidden());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QWidget* widget = child(dialog, it.key());
        QVERIFY2(widget, qPrintable(it.key()));
        // The widget must sit on the page the operation selected.
        QVERIFY2(stackOf(dialog)->widget(index)->isAncestorOf(widget), qPrintable(it.key()));
        // A progress bar also has a "text" property, which holds its formatted percentage, so it
        // is asked for its "value" instead. Both sides are then compared as strings, because the
        // row may hold a number where the widget gives a text.
        const QVariant shown =
            qobject_cast<QProgressBar*>(widget) ? widget->property("value") : widget->property("text");
        QCOMPARE(shown.toString(), it.value().toString());
    }
}

void TestNoticeDialog::captionStaysAfterPlainMessage()
{
    LoginUseDialog dialog;
    dialog.showMessagePageWithButton(QStringLiteral("是否充值？"), QStringLiteral("充值"));
    // The plain message replaces the text but leaves the confirm button's caption alone. A caller
    // that reuses one dialog therefore keeps the caption of the earlier call until it sets
    // another.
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
    // The form places a custom widget here, and scrollPre below is called by name on it, so the
    // class is checked first.
    QCOMPARE(notice->metaObject()->className(), "ScrollText");
    dialog.setScrollTexts({QStringLiteral("用户A插队成功"), QStringLiteral("用户B插队成功")});
    // Handing over the lines must not change the page, here still the queue page.
    QCOMPARE(stackOf(dialog)->currentIndex(), 6);

    // The lines show from the notice's next rotation on.
    QVERIFY(QMetaObject::invokeMethod(notice, "scrollPre"));
    QLabel* shown = nullptr;
    // The notice has several labels and the case does not know which one is in front. The dialog
    // is never shown, so isVisible() would be false throughout; isHidden() still tells which label
    // the notice itself has hidden.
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
    // Where an inner panel is named, it must fill the outer one completely.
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
    // The page is selected before showing, so that its layout is active when the rectangles are
    // read.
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
        // The inner panel's position is relative to its parent, so it starts at (0, 0): for the
        // points rules that gives (0, 0, 485, 620).
        QCOMPARE(innerPanel->geometry(), QRect(QPoint(0, 0), outerGeometry.size()));
    }
    // Nothing the layout holds spills out of the panel.
    const QRect area = outerPanel->rect();
    for (QWidget* w : outerPanel->findChildren<QWidget*>()) {
        // Hidden widgets take no part in the layout and their rectangles mean nothing; the error
        // label on the exchange page is one.
        if (w->isHidden())
            continue;
        // Widgets may be nested several levels deep, so their position is mapped to the outer
        // panel before it is compared with the panel's area.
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
    // The labels in the order in which they must appear from top to bottom, both headings
    // included. The numbers in the names do not give that order: label_100 stands between label_93
    // and label_92.
    const QStringList rows = {"label_42", "label_46",  "label_47", "label_48", "label_49",
                              "label_50", "label_52",  "label_53", "label_45", "label_91",
                              "label_93", "label_100", "label_92", "label_54"};
    // Starting at -1 lets the first label sit at the very top, since its top only has to be
    // greater. The first label also sets the indent that the others must share.
    int previousBottom = -1;
    int indent = -1;
    for (const QString& name : rows) {
        auto* label = dialog.findChild<QLabel*>(name);
        QVERIFY2(label, qPrintable(name));
        const QRect placed(label->mapTo(panel, QPoint(0, 0)), label->size());
        if (indent < 0)
            indent = placed.x();
        QCOMPARE(placed.x(), indent);
        // Each label must begin below the end of the one before, which rules out both overlapping
        // rows and a wrong order.
        QVERIFY2(placed.top() > previousBottom, qPrintable(name));
        QVERIFY(!label->wordWrap());
        // One line each: the whole text fits the label's width.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(name));
        previousBottom = placed.bottom();
    }
    // Equal positions alone would also hold with all labels stuck to the left edge.
    QVERIFY(indent >= 50);
}

void TestNoticeDialog::longClockInMessageWrapsInPanel()
{
    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(11);
    auto* message = dialog.findChild<QLabel*>(QStringLiteral("label_78"));
    // Set before the dialog is shown, so that the first layout already has to find room for a text
    // longer than the form's own.
    message->setText(QStringLiteral(
        "您已连续打卡12天,今日已获得15积分,额外获得60分钟免费时长,继续加油!明天再来打卡可以获得更多积分。"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* panel = child(dialog, "widget_17");
    QCOMPARE(panel->size(), QSize(420, 290));
    QVERIFY(message->width() >= 340);
    // A height of at least two font lines shows that the text was wrapped and not cut off at the
    // end of one line.
    QVERIFY(message->height() >= 2 * message->fontMetrics().height());
    QVERIFY(panel->rect().contains(QRect(message->mapTo(panel, QPoint(0, 0)), message->size())));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_22"));
    // The taller message must push the button down and not run into it.
    QVERIFY(QRect(ok->mapTo(panel, QPoint(0, 0)), ok->size()).top()
            > QRect(message->mapTo(panel, QPoint(0, 0)), message->size()).bottom());
}

void TestNoticeDialog::exchangeBoxTakesACode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("eight letters and digits") << "Ab3dE6g8"
                                              << "Ab3dE6g8";
    QTest::newRow("ninth refused") << "ABCD12345"
                                   << "ABCD1234";
    // Each refused key is skipped and the next one is tried: a, b, c, d and 1 stay, while the five
    // others vanish.
    QTest::newRow("signs and blanks refused") << "a-b c_d!1?"
                                              << "abcd1";
    // The full-width digits count as digits in Unicode, so a check that only asked for letters or
    // digits would let them through. Just the plain A and B may stay.
    QTest::newRow("wide letters refused") << "兑换AB１２"
                                          << "AB";
    QTest::newRow("fewer stays editable") << "x1"
                                          << "x1";
}

void TestNoticeDialog::exchangeBoxTakesACode()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    LoginUseDialog dialog;
    stackOf(dialog)->setCurrentIndex(15);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_3"));
    QVERIFY(box);
    // The text is sent as single key events, since QTest::keyClicks() could not produce the
    // Chinese and full-width characters of one row.
    typeInto(box, typed);
    QCOMPARE(box->text(), kept);

    // A paste goes through the same gate.
    box->clear();
    QApplication::clipboard()->setText(typed);
    box->paste();
    // For a paste only the rule is tested, not the exact text: at most eight characters, each an
    // ASCII letter or digit. A box that stays empty because the paste was refused satisfies it
    // too.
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
    // The label carries its text from the form, so it would be readable at once if it were not
    // hidden when the dialog is built.
    QVERIFY(error->isHidden());
    QVERIFY(child(dialog, "lineEdit_3")->isVisible());
    // The slot is called by name through the meta-object, which works without access to it in C++
    // and returns false if no such slot exists, so a renamed slot fails here.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "on_show_DuiHuan_error"));
    QVERIFY(error->isVisible());
    QCOMPARE(error->property("text").toString(), QStringLiteral("无效兑换码"));
}

void TestNoticeDialog::buttonsEndExec_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("button");
    // The value that exec() must return: 1 for QDialog::Accepted, 0 for Rejected. Callers decide
    // by it whether to go on, so a button that moves from one group to the other changes what they
    // do.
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
    // This button and the one on the clock-in page read 确定 but yield 0, because they only put the
    // notice away. Code that shows these pages cannot take 0 as a refusal.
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
    QTest::newRow("invite binding cancel") << 20 << "pushButton_33" << 0;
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
    // Clicking a button on another page would have no visible target, so the row's page and button
    // are checked to belong together before the dialog runs.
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
    // The first run ends with 1 and leaves that as the dialog's last result. The second run on the
    // same dialog is ended by hiding alone, and must return 0 and not the 1 from before.
    QCOMPARE(execWith(dialog, [ok] { QTest::mouseClick(ok, Qt::LeftButton); }), 1);
    QCOMPARE(execWith(dialog, [&dialog] { QMetaObject::invokeMethod(&dialog, "on_hide_mian"); }), 0);
    QVERIFY(dialog.isHidden());
}

void TestNoticeDialog::keys_data()
{
    QTest::addColumn<int>("key");
    // How often userKeyPress must be emitted for one press of the key: once for either Enter key,
    // not at all for others.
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
    // Watches for the dialog being ended by a key, which QDialog does by default for Escape.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_6"));
    QSignalSpy okClicked(ok, &QPushButton::clicked);

    // Once with the confirm button focused, once with the dialog itself.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key(key));
    QTest::keyClick(&dialog, Qt::Key(key));

    // Two keys were sent, so Return and Enter must give exactly two signals. More would mean that
    // the press on the button was reported both there and in the dialog; fewer, that the focused
    // button swallowed it.
    QCOMPARE(keySpy.count(), 2 * keyPresses);
    // Return must not press the confirm button, neither as the focused nor as a default button.
    // The press is only reported, and what follows is up to whoever listens to the signal.
    QCOMPARE(okClicked.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
}

void TestNoticeDialog::captionRectangleFromTheStart()
{
    // A dialog made for one notice never shows the message page, yet the
    // message panel's rectangle is the caption on its page too.
    LoginUseDialog dialog;
    // The message page has not been opened when the first rectangle is taken. Its layout must have
    // been worked out all the same, or the panel would still have some provisional place.
    dialog.showCostPage(QStringLiteral("12"), QStringLiteral("1小时"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* bar = child(dialog, "widget_4");
    const QRect before(bar->mapTo(&dialog, QPoint(0, 0)), bar->size());

    dialog.showMessagePage(QStringLiteral("重启云电脑？"));
    // Waits until the message page is on screen, so that the second rectangle comes from a
    // finished layout.
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(QRect(bar->mapTo(&dialog, QPoint(0, 0)), bar->size()), before);
    // Two equal rectangles could both be wrong; this makes sure that the panel has the extent of a
    // real caption and not that of a widget never laid out.
    QVERIFY(before.width() > 300 && before.height() > 150);
}

void TestNoticeDialog::captionOnEveryPage_data()
{
    QTest::addColumn<int>("page");
    // Each of the three pages is tried at a free spot, on a label and on a button. Only the free
    // spot may drag the window; a press on a label or button must stay with the page.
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
    // Taken in screen coordinates, because hitTest() is given a screen position. The panel has a
    // rectangle even when its page is not the current one.
    const QRect barGlobal(bar->mapToGlobal(QPoint(0, 0)), bar->size());

    // Twelve pixels in from the corner the panel is free of other widgets. Rows that name a widget
    // replace this point by the widget's centre.
    QPoint at = bar->mapToGlobal(QPoint(12, 12));
    if (!widget.isEmpty()) {
        QWidget* target = child(dialog, widget);
        QVERIFY(target && target->isVisible());
        at = target->mapToGlobal(target->rect().center());
    }
    // A point outside the panel would give HitNone for that reason alone, so the rows expecting no
    // caption prove something only if the point lies within it.
    QVERIFY(barGlobal.contains(at));
    QCOMPARE(dialog.hitTest(at), caption ? platform::HitCaption : platform::HitNone);

    // Below the rectangle nothing drags, whatever lies there.
    QCOMPARE(dialog.hitTest(barGlobal.bottomLeft() + QPoint(12, 12)), platform::HitNone);
}

// Creates the QApplication and runs the slots of the class. The moc output has to be included in
// this source file, since the class with Q_OBJECT is declared here and not in a header.
QTEST_MAIN(TestNoticeDialog)
#include "test_notice_dialog.moc"
