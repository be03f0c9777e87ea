// The main form's period-card, month-card, game library, game detail and
// loading pages as the form builds them, before the main window fills them:
// every named widget with its class, parent, size limits and text, the
// placed geometries, the laid-out sizes, the fonts, the pictures.
#include "StylePictures.h"
#include "framework/CycleRadioButton.h"
#include "framework/checkbtn.h"
#include "mainwindow/MainWindowResources.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// Qt's default maximum for a widget's side. In a maximum column it is compared like any other
// number: QSize(1000, Any) says that the width is capped at 1000 and that the height still has
// Qt's default, so a later height limit in the form fails the row.
constexpr int Any = QWIDGETSIZE_MAX;
// A default-made QSize is -1 by -1 and not valid, which is how widgets() knows to skip the
// comparison. QSize(0, 0) is valid and does get compared.
const QSize Unchecked;

// The nearest ancestor the form named (scroll areas put their content in an
// unnamed-by-us viewport).
QString namedParent(const QWidget* widget)
{
    // Starts at the parent, so a widget never names itself. Qt calls a scroll area's own helper
    // widgets qt_..., for example qt_scrollarea_viewport, so scrollAreaWidgetContents yields
    // scrollArea. An ancestor with an empty name is not passed over: its empty name is returned
    // and the row fails.
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().startsWith(QLatin1String("qt_")))
            return up->objectName();
    return QString();
}

// Labels and buttons share no base class with a text(), hence the two casts. Radio buttons, push
// buttons and the form's own button classes all go through the second one.
QString textOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    // Neither a label nor a button, for instance a line edit or a combo box. Their rows leave the
    // text out, so widgets() does not ask for it.
    return QString();
}

// A sheet without line breaks and blanks, so that declarations compare as the
// designer writes them whatever the layout of the sheet.
QString squeezed(QString sheet)
{
    // The sheet is taken by value, so the caller's string stays whole. Blanks inside a declaration
    // go as well and neighbouring values run together: "75 30pt" becomes "7530pt" and "1px solid
    // rgba(" becomes "1pxsolidrgba(". That explains the odd spellings in styleDeclarations_data.
    return sheet.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Adjacent literals join into one string. The last line ends with a line break too, and
// cardRulesAndPlaceholders counts on it: four breaks, the text ending in one. The label's text has
// to match to the character, full-width punctuation included.
const char* const CardRules =
    "1.支付购买：购买成功后立即生效，周期卡生效期间暂不支持叠加使用；\n"
    "2.使用规则：Windows/安卓/iOS端标配、专业版通用，不限制上机时间段，时长耗完或过期自动失效；\n"
    "3.计费规则：上机消费优先扣除免费时长、依次扣除周期卡时长；\n"
    "4.周期卡一经售出，非质量问题，概不退还。\n";

} // namespace

// Compares one built form with tables of expected values. The form is built once in initTestCase
// and shared, so what one test changes the next one sees. Qt Test runs the slots in the order
// declared here: placedGeometry reads the form before the window is first shown, and from
// laidOutSizes on, stackedWidget_4 stays on whichever page showInner() chose last. Tests after
// that may not rely on the form's own choice of page there.
class TestMainFormCardsGames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void widgets_data();
    void widgets();
    void placedGeometry_data();
    void placedGeometry();
    void laidOutSizes_data();
    void laidOutSizes();
    void styleDeclarations_data();
    void styleDeclarations();
    void fontsAndAlignment_data();
    void fontsAndAlignment();
    void cardRulesAndPlaceholders();
    void cardOffersFillTwoByTwoGrid();
    void layoutsKeepTheirSpacing_data();
    void layoutsKeepTheirSpacing();
    void agreementLinksTakeTheStretch();
    void nodeChooserStartsWithTwoOrders();
    void everyPictureIsAResource();
    void payPanelsPutTheirRowsInOrder();

private:
    QWidget* find(const QString& name) const;
    void showInner(QWidget* page);

    // Owns the widgets of the form. The ui member below holds plain pointers into this window, so
    // they are good only between initTestCase and cleanupTestCase.
    std::unique_ptr<QMainWindow> window;
    Ui_BrevantaClass ui;
};

void TestMainFormCardsGames::initTestCase()
{
    // Comes before any widget of the form exists, so that no font is resolved without the
    // substitutions. Laid-out sizes can depend on the font that is found.
    platform::installFontSubstitutions();
    // The form's pictures, as the main window registers them.
    ensureMainWindowResources();
    window = std::make_unique<QMainWindow>();
    // Builds the whole form under the window, after the pictures are registered, because the style
    // sheets name them by their :/ui/ resource paths.
    ui.setupUi(window.get());
}

void TestMainFormCardsGames::cleanupTestCase()
{
    // Destroys the window and with it the widgets. The pointers in ui dangle from here on.
    window.reset();
}

QWidget* TestMainFormCardsGames::find(const QString& name) const
{
    // Searches all levels below the window and returns the first match, or null when there is
    // none, so callers check the result before they use it. That a listed name occurs only once is
    // settled in widgets().
    return window->findChild<QWidget*>(name);
}

// Brings one page of stackedWidget_4 on screen and has it laid out. Sizes and positions that
// layouts decide are meaningful only after this, since a page that was never current may not have
// been laid out yet.
void TestMainFormCardsGames::showInner(QWidget* page)
{
    // The page at index 1 of the outer stack has to be the one that holds stackedWidget_4. If the
    // form's pages were reordered, the inner page would stay hidden and the visibility check in
    // laidOutSizes() would fail.
    ui.stackedWidget_3->setCurrentIndex(1);
    ui.stackedWidget_4->setCurrentWidget(page);
    window->show();
    // A failed QVERIFY is recorded and returns from this helper only; the calling test goes on
    // with its next line.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // On later calls the window is exposed already and the wait above can return at once. This
    // delivers the layout requests that the change of page has posted, so geometries are up to
    // date when the caller reads them.
    QCoreApplication::processEvents();
}

// The tag of each row is the widget's object name, and widgets() looks the widget up by that tag.
// Renaming a widget in the form therefore means renaming its row, and also the parent column of
// the rows below it.
void TestMainFormCardsGames::widgets_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QString>("text"); // null: not a text widget

    // Leaving the text out gives a null string and no text check. Passing "" gives an empty string
    // that is not null, which demands that the label or button has no text. The texts are UTF-8,
    // hence fromUtf8.
    const auto row = [](const char* name, const char* cls, const char* parent, QSize min, QSize max,
                        const char* text = nullptr) {
        QTest::newRow(name) << cls << parent << min << max << (text ? QString::fromUtf8(text) : QString());
    };
    // For widgets whose minimum and maximum are the same, which pins their size in any layout.
    // label_115 with 90 and 1 expects 90 by 1 in both columns.
    const auto fixedRow = [&](const char* name, const char* cls, const char* parent, int w, int h,
                              const char* text = nullptr) {
        row(name, cls, parent, QSize(w, h), QSize(w, h), text);
    };

    // Period cards.
    row("page_19", "QWidget", "stackedWidget_4", Unchecked, Unchecked);
    row("layoutWidget6", "QWidget", "page_19", Unchecked, Unchecked);
    fixedRow("widget_33", "QWidget", "layoutWidget6", 687, 640);
    row("widget_38", "QWidget", "widget_33", QSize(301, 30), Unchecked);
    fixedRow("label_115", "QLabel", "widget_38", 90, 1, "");
    row("label_120", "QLabel", "widget_38", Unchecked, Unchecked, "选择周期卡");
    fixedRow("label_121", "QLabel", "widget_38", 90, 1, "");
    fixedRow("radioButton_3", "CycleRadioButton", "widget_33", 290, 200, "RadioButton");
    fixedRow("radioButton_4", "CycleRadioButton", "widget_33", 290, 200, "RadioButton");
    fixedRow("radioButton_6", "CycleRadioButton", "widget_33", 290, 200, "RadioButton");
    // The class check accepts derived classes, so this row alone would not tell a plain radio
    // button from a special one. cardOffersFillTwoByTwoGrid() settles that this fourth offer is no
    // CycleRadioButton.
    row("radioButton_7", "QRadioButton", "widget_33", Unchecked, Unchecked, "");
    // The minimum width of 616 is above the maximum of 611. Qt stores both as given and lets the
    // minimum win, so the box comes out 616 wide, as laidOutSizes() expects. label_22 with 110
    // over 95, and widget_7 with 40 over 30, work the same way.
    row("widget_42", "QWidget", "widget_33", QSize(616, 130), QSize(611, 130));
    row("label_5", "QLabel", "widget_42", Unchecked, Unchecked, CardRules);
    row("label_22", "QLabel", "widget_42", QSize(110, 18), QSize(95, 16), "【周期卡说明】");
    fixedRow("widget_43", "QWidget", "layoutWidget6", 390, 640);
    row("widget_44", "QWidget", "widget_43", QSize(301, 30), Unchecked);
    fixedRow("label_127", "QLabel", "widget_44", 90, 1, "");
    row("label_128", "QLabel", "widget_44", Unchecked, Unchecked, "支付方式");
    fixedRow("label_129", "QLabel", "widget_44", 90, 1, "");
    row("widget_45", "QWidget", "widget_43", QSize(0, 80), Unchecked);
    row("label_130", "QLabel", "widget_45", QSize(0, 30), Unchecked, "实际支付");
    // The blanks around the dashes belong to the text and are compared, as are the three that end
    // the text of label_179.
    row("money_3", "QLabel", "widget_45", Unchecked, Unchecked, "  ---  ");
    row("user_money_4", "QLabel", "widget_45", QSize(0, 30), Unchecked, "元");
    fixedRow("widget_46", "QWidget", "widget_45", 300, 70);
    // Two alternatives in one place: page_35 with the two payment buttons, page_36 with the notice
    // that a card is already running. The form starts on page_36, which cardRulesAndPlaceholders()
    // checks.
    row("stackedWidget_14", "QStackedWidget", "widget_43", QSize(165, 70), Unchecked);
    row("page_35", "QWidget", "stackedWidget_14", Unchecked, Unchecked);
    row("layoutWidget7", "QWidget", "page_35", Unchecked, Unchecked);
    row("radioButton_weixin_2", "QRadioButton", "layoutWidget7", QSize(164, 65), Unchecked, "");
    // The width is fixed at 165, while the height starts at 65 and has no cap. Its neighbour
    // radioButton_weixin_2 has a minimum only.
    row("radioButton_zhifubao_2", "QRadioButton", "layoutWidget7", QSize(165, 65), QSize(165, Any), "");
    row("page_36", "QWidget", "stackedWidget_14", Unchecked, Unchecked);
    row("label_41", "QLabel", "page_36", Unchecked, Unchecked, "周期卡生效中，不可叠加使用");
    fixedRow("Confirmprepaid_2", "QPushButton", "widget_43", 330, 50, "生效中");
    fixedRow("checkbottn_4", "checkbtn", "widget_43", 24, 24, "PushButton");
    row("pushButton_18", "QPushButton", "widget_43", Unchecked, QSize(1000, Any), "我已阅读并同意");
    row("agreementbtn_2", "QPushButton", "widget_43", QSize(122, 0), QSize(130, Any), "《Lumora充值协议》");

    // Month card.
    row("page_33", "QWidget", "stackedWidget_4", Unchecked, Unchecked);
    // A bar of fixed height and free width: 37 is both minimum and maximum height, and the width
    // runs from 0 to Qt's default.
    row("widget_53", "QWidget", "page_33", QSize(0, 37), QSize(Any, 37));
    fixedRow("pushButton_chongzhi", "QPushButton", "widget_53", 90, 37, "云币充值");
    fixedRow("pushButton_15", "QPushButton", "widget_53", 90, 37, "月卡购买");
    fixedRow("widget_40", "QWidget", "page_33", 687, 640);
    row("widget_51", "QWidget", "widget_40", QSize(301, 30), Unchecked);
    fixedRow("label_141", "QLabel", "widget_51", 72, 13, "");
    row("label_142", "QLabel", "widget_51", Unchecked, Unchecked, "购买月卡");
    fixedRow("label_143", "QLabel", "widget_51", 72, 13, "");
    row("widget_52", "QWidget", "widget_40", QSize(0, 18), QSize(Any, 18));
    fixedRow("pushButton_yuekashuoming", "QPushButton", "widget_52", 60, 15, "月卡说明");
    fixedRow("label_144", "QLabel", "widget_52", 13, 13, "");
    fixedRow("radioButton_10", "QRadioButton", "widget_40", 278, 185, "");
    fixedRow("widget_56", "QWidget", "page_33", 390, 640);
    row("widget_57", "QWidget", "widget_56", Unchecked, Unchecked);
    fixedRow("label_174", "QLabel", "widget_57", 72, 13, "");
    row("label_175", "QLabel", "widget_57", Unchecked, Unchecked, "支付方式");
    fixedRow("label_176", "QLabel", "widget_57", 72, 13, "");
    row("widget_58", "QWidget", "widget_56", QSize(0, 80), Unchecked);
    row("label_177", "QLabel", "widget_58", QSize(0, 30), Unchecked, "实际支付");
    row("money_4", "QLabel", "widget_58", Unchecked, Unchecked, "30");
    row("user_money_5", "QLabel", "widget_58", QSize(0, 30), Unchecked, "元");
    fixedRow("widget_59", "QWidget", "widget_58", 300, 70);
    row("label_178", "QLabel", "widget_59", Unchecked, Unchecked, "立即到账");
    row("label_179", "QLabel", "widget_59", Unchecked, Unchecked, "600云币   ");
    row("label_180", "QLabel", "widget_59", Unchecked, Unchecked, "剩余5400云币");
    row("label_181", "QLabel", "widget_59", Unchecked, Unchecked, "每天签到");
    row("label_182", "QLabel", "widget_59", Unchecked, Unchecked, "领取");
    fixedRow("radioButton_weixin_3", "QRadioButton", "widget_56", 165, 65, "");
    fixedRow("radioButton_zhifubao_3", "QRadioButton", "widget_56", 165, 65, "");
    fixedRow("label_183", "QLabel", "widget_56", 36, 36, "");
    row("label_184", "QLabel", "widget_56", Unchecked, Unchecked, "可用余额");
    row("user_money_2", "QLabel", "widget_56", Unchecked, Unchecked, "12元");
    fixedRow("Confirmprepaid_3", "QPushButton", "widget_56", 330, 50, "立即充值");
    fixedRow("checkbottn_5", "checkbtn", "widget_56", 24, 24, "PushButton");
    row("pushButton_5", "QPushButton", "widget_56", Unchecked, QSize(1000, Any), "我已阅读并同意");
    row("agreementbtn_3", "QPushButton", "widget_56", QSize(122, 0), QSize(130, Any), "《Lumora充值协议》");

    // Game library and the loading page.
    row("page_5", "QWidget", "stackedWidget_4", Unchecked, Unchecked);
    // A strip one pixel wide. Its radio button is placed at x 30, as placedGeometry_data has it,
    // so it lies wholly outside the strip and Qt clips it away: it exists but nothing of it shows.
    row("widget_6", "QWidget", "page_5", QSize(1, 0), QSize(1, Any));
    row("radioButton_2", "QRadioButton", "widget_6", Unchecked, Unchecked, "");
    row("widget_77", "QWidget", "page_5", QSize(1230, 700), Unchecked);
    row("widget_7", "QWidget", "widget_77", QSize(0, 40), QSize(Any, 30));
    row("layoutWidget_8", "QWidget", "widget_7", Unchecked, Unchecked);
    fixedRow("widget_47", "QWidget", "layoutWidget_8", 250, 28);
    fixedRow("lineEdit", "QLineEdit", "widget_47", 200, 28);
    row("radioButton_5", "QRadioButton", "widget_47", QSize(27, 27), QSize(27, Any), "");
    row("stackedWidget_8", "QStackedWidget", "widget_77", QSize(0, 580), Unchecked);
    row("page_21", "QWidget", "stackedWidget_8", Unchecked, Unchecked);
    row("widget_17", "QWidget", "page_21", QSize(1016, 580), Unchecked);
    row("scrollArea", "QScrollArea", "widget_17", QSize(1220, 630), Unchecked);
    row("scrollAreaWidgetContents", "QWidget", "scrollArea", QSize(1200, 0), Unchecked);
    // A minimum of 0 by 0 is a real expectation here, unlike Unchecked: the row fails once the
    // form gives this widget a minimum size.
    row("widget_23", "QWidget", "scrollAreaWidgetContents", QSize(0, 0), Unchecked);
    row("page_22", "QWidget", "stackedWidget_8", Unchecked, Unchecked);
    row("stackedWidget_16", "QStackedWidget", "page_22", QSize(1016, 580), Unchecked);
    // Despite its name this is a page of stackedWidget_16, not of stackedWidget_14. It is also the
    // page that stack starts on.
    row("stackedWidget_14Page1", "QWidget", "stackedWidget_16", Unchecked, Unchecked);
    fixedRow("label_50", "QLabel", "stackedWidget_14Page1", 100, 100, "");
    row("page_46", "QWidget", "stackedWidget_16", Unchecked, Unchecked);
    fixedRow("label_145", "QLabel", "page_46", 222, 222, "");
    row("label_146", "QLabel", "page_46", Unchecked, Unchecked, "暂无此游戏，告诉我你想玩的游戏");
    fixedRow("Fandedbt", "QPushButton", "page_46", 190, 30, "告诉我你想玩的游戏");
    row("page_41", "QWidget", "stackedWidget_8", Unchecked, Unchecked);
    row("widget_25", "QWidget", "page_41", QSize(1016, 580), Unchecked);
    row("scrollArea_3", "QScrollArea", "widget_25", QSize(1100, 680), Unchecked);
    row("scrollAreaWidgetContents_3", "QWidget", "scrollArea_3", Unchecked, Unchecked);
    row("widget_41", "QWidget", "scrollAreaWidgetContents_3", QSize(0, 0), Unchecked);
    row("page_43", "QWidget", "stackedWidget_4", Unchecked, Unchecked);
    row("widget_49", "QWidget", "page_43", QSize(1016, 580), Unchecked);
    fixedRow("label_134", "QLabel", "widget_49", 120, 20, "");

    // Game detail. The video's place is a slot that makes its web view on
    // first use, so that the web engine loads only when a video plays.
    row("page_37", "QWidget", "stackedWidget_4", Unchecked, Unchecked);
    row("scrollArea_2", "QScrollArea", "page_37", QSize(850, 0), QSize(850, Any));
    row("scrollAreaWidgetContents_2", "QWidget", "scrollArea_2", Unchecked, QSize(840, Any));
    row("widget_50", "QWidget", "scrollAreaWidgetContents_2", Unchecked, Unchecked);
    // Checked by class name alone, so the test needs no header for the class. The height is fixed
    // at 380 and the width may run from 675 to 830, which stays within the 840 allowed for the
    // scroll area's content.
    row("m_Video", "WebViewSlot", "widget_50", QSize(675, 380), QSize(830, 380));
    row("widget_video", "QWidget", "widget_50", Unchecked, Unchecked);
    row("widget_48", "QWidget", "page_37", QSize(341, 708), QSize(341, 709));
    row("widget_39", "QWidget", "widget_48", QSize(0, 120), QSize(Any, 120));
    fixedRow("label_126", "QLabel", "widget_39", 90, 28, "节点名称");
    fixedRow("label_132", "QLabel", "widget_39", 90, 28, "延时");
    fixedRow("label_133", "QLabel", "widget_39", 90, 28, "状态");
    fixedRow("pushButton_6", "QPushButton", "widget_39", 90, 28, "刷新");
    // TextLabel and sadsad are the texts the form itself holds. They are compared literally, so a
    // change to a placeholder in the form has to be made here as well.
    fixedRow("label_131", "QLabel", "widget_39", 210, 28, "TextLabel");
    fixedRow("label_135", "QLabel", "widget_39", 210, 28, "TextLabel");
    fixedRow("label_136", "QLabel", "widget_39", 210, 28, "TextLabel");
    fixedRow("comboBox_2", "QComboBox", "widget_39", 210, 28);
    row("stackedWidget_15", "QStackedWidget", "widget_48", Unchecked, QSize(Any, 60));
    row("page_38", "QWidget", "stackedWidget_15", Unchecked, Unchecked);
    fixedRow("label_151", "QLabel", "page_38", 90, 28, "价格");
    row("label_152", "QLabel", "page_38", QSize(210, 28), QSize(Any, 28), "sadsad");
    fixedRow("label_153", "QLabel", "page_38", 210, 28, "sadsad");
    fixedRow("label_154", "QLabel", "page_38", 90, 28, "折后价");
    fixedRow("label_155", "QLabel", "page_38", 210, 28, "sadsad");
    row("page_39", "QWidget", "stackedWidget_15", Unchecked, Unchecked);
    fixedRow("label_158", "QLabel", "page_39", 90, 28, "周期卡");
    fixedRow("label_159", "QLabel", "page_39", 210, 28, "sadsad");
    fixedRow("label_156", "QLabel", "page_39", 90, 28, "到期时间");
    fixedRow("label_157", "QLabel", "page_39", 210, 28, "sadsad");
    fixedRow("label_163", "QLabel", "widget_48", 90, 28, "余额");
    fixedRow("label_164", "QLabel", "widget_48", 210, 28, "TextLabel");
    // The two pages offer two different buttons in the same place, one to start the game and one
    // to reconnect. The form starts on page_42, the start button. stackedWidget_18 below swaps
    // my_game and delete_my_game in the same manner and starts on page_49.
    row("stackedWidget_17", "QStackedWidget", "widget_48", Unchecked, QSize(Any, 60));
    row("page_42", "QWidget", "stackedWidget_17", Unchecked, Unchecked);
    fixedRow("Solvane_pushConnectWI_2", "QPushButton", "page_42", 320, 40, "开始游戏");
    row("page_44", "QWidget", "stackedWidget_17", QSize(0, 60), Unchecked);
    fixedRow("Solvane_pushConnectWI_3", "QPushButton", "page_44", 320, 40, "闪退重连（若已下机会重新上机）");
    row("stackedWidget_18", "QStackedWidget", "widget_48", QSize(0, 30), QSize(Any, 30));
    row("page_48", "QWidget", "stackedWidget_18", QSize(0, 30), QSize(Any, 30));
    fixedRow("my_game", "QPushButton", "page_48", 100, 24, "");
    row("page_49", "QWidget", "stackedWidget_18", Unchecked, QSize(Any, 30));
    fixedRow("delete_my_game", "QPushButton", "page_49", 90, 24, "");
    fixedRow("label_168", "QLabel", "widget_48", 121, 121, "");
    fixedRow("label_169", "QLabel", "widget_48", 23, 24, "");
    row("label_170", "QLabel", "widget_48", Unchecked, Unchecked, "QQ群");
    fixedRow("label_171", "QLabel", "widget_48", 121, 121, "");
    fixedRow("label_172", "QLabel", "widget_48", 30, 24, "");
    row("label_173", "QLabel", "widget_48", Unchecked, Unchecked, "微信客服");
}

// Checks one widget per row. Its name comes from the row's tag, not from a column of its own.
void TestMainFormCardsGames::widgets()
{
    QFETCH(QString, cls);
    QFETCH(QString, parent);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(QString, text);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    // Collects every match instead of the first, so that a name used twice in the form fails. The
    // size check also guards the first() after it, which needs a list that is not empty.
    const QList<QWidget*> all = window->findChildren<QWidget*>(name);
    QCOMPARE(all.size(), 1);
    QWidget* widget = all.first();
    // Compares with the names of the class and its bases as Qt's meta-objects know them. A class
    // without its own Q_OBJECT goes by its base's name there, so it would fail a row that names
    // it. The message shows the class that was found.
    QVERIFY2(widget->inherits(cls.toLatin1()), widget->metaObject()->className());
    QCOMPARE(namedParent(widget), parent);
    // A size is valid when neither side is negative, so QSize(0, 80) is compared in full: the
    // width has to be exactly 0 as well.
    if (minimum.isValid())
        QCOMPARE(widget->minimumSize(), minimum);
    if (maximum.isValid())
        QCOMPARE(widget->maximumSize(), maximum);
    // Tests for null, not for empty: rows with "" have to reach the comparison.
    if (!text.isNull())
        QCOMPARE(textOf(widget), text);
}

// Position and size inside the widget's parent. In the rules box, for example, the title covers y
// 15 to 32 and the rules start at y 40 and end at 120, inside the box's height of 130.
void TestMainFormCardsGames::placedGeometry_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("layoutWidget6") << QRect(0, 10, 1300, 738);
    QTest::newRow("label_22") << QRect(20, 15, 110, 18);
    QTest::newRow("label_5") << QRect(30, 40, 561, 81);
    QTest::newRow("layoutWidget7") << QRect(0, 0, 331, 67);
    QTest::newRow("label_41") << QRect(40, 20, 241, 21);
    QTest::newRow("radioButton_2") << QRect(30, 690, 89, 16);
    QTest::newRow("layoutWidget_8") << QRect(940, 0, 252, 32);
    QTest::newRow("widget_17") << QRect(0, 0, 1231, 631);
    QTest::newRow("scrollArea") << QRect(0, 0, 1221, 630);
    QTest::newRow("stackedWidget_16") << QRect(0, 0, 1191, 580);
    QTest::newRow("widget_25") << QRect(0, 0, 1221, 598);
    QTest::newRow("scrollArea_3") << QRect(0, 0, 1221, 680);
}

void TestMainFormCardsGames::placedGeometry()
{
    QFETCH(QRect, geometry);
    QWidget* widget = find(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

// A negative side means that it is not checked, for sides that follow the window instead of a
// limit in the form.
void TestMainFormCardsGames::laidOutSizes_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // The minimum wins where the form sets a smaller maximum.
    QTest::newRow("rules box 616 wide") << "page_19"
                                        << "widget_42" << QSize(616, 130);
    QTest::newRow("rules title") << "page_19"
                                 << "label_22" << QSize(110, 18);
    // The height of 40 is the minimum, which beats the maximum of 30. The width is left out
    // because the form sets no limit on it.
    QTest::newRow("search row 40 high") << "page_5"
                                        << "widget_7" << QSize(-1, 40);
    QTest::newRow("card panel") << "page_19"
                                << "widget_33" << QSize(687, 640);
    QTest::newRow("card offer") << "page_19"
                                << "radioButton_3" << QSize(290, 200);
    QTest::newRow("period pay panel") << "page_19"
                                      << "widget_43" << QSize(390, 640);
    QTest::newRow("period pay button") << "page_19"
                                       << "Confirmprepaid_2" << QSize(330, 50);
    QTest::newRow("month card panel") << "page_33"
                                      << "widget_40" << QSize(687, 640);
    QTest::newRow("month card picture") << "page_33"
                                        << "radioButton_10" << QSize(278, 185);
    QTest::newRow("month pay panel") << "page_33"
                                     << "widget_56" << QSize(390, 640);
    QTest::newRow("search frame") << "page_5"
                                  << "widget_47" << QSize(250, 28);
    QTest::newRow("video column") << "page_37"
                                  << "scrollArea_2" << QSize(850, -1);
    // The width comes from the column around the table: widget_48 is fixed at 341 and the table
    // fills it from edge to edge, so a side margin added there would show up here. The height of
    // 120 is the table's own limit.
    QTest::newRow("node table") << "page_37"
                                << "widget_39" << QSize(341, 120);
    QTest::newRow("loading picture") << "page_43"
                                     << "label_134" << QSize(120, 20);
}

// Measures widgets on screen, unlike widgets(), which reads the limits they are laid out with.
void TestMainFormCardsGames::laidOutSizes()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    showInner(find(page));
    QWidget* widget = find(name);
    QVERIFY(widget);
    // A widget is visible only when all its ancestors are shown, so this also proves that both
    // outer stacks are on the right page. The macro keeps trying for a while before it fails.
    QTRY_VERIFY(widget->isVisible());
    if (size.width() >= 0)
        QCOMPARE(widget->width(), size.width());
    if (size.height() >= 0)
        QCOMPARE(widget->height(), size.height());
}

// Each row lists fragments that the widget's own sheet has to contain. The order does not matter,
// and further declarations in the sheet do not fail the test.
void TestMainFormCardsGames::styleDeclarations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("declarations");
    const auto row = [](const char* name, const QStringList& declarations) {
        QTest::newRow(name) << QString::fromLatin1(name) << declarations;
    };
    const QString panel = "background-color:rgba(46,44,39,0.7);";
    // The five panels share one look. The selector is part of the expectation, "#widget_33{" for
    // the first: a sheet without a selector would pass the background on to the widgets inside the
    // panel as well.
    for (const char* name : {"widget_33", "widget_43", "widget_40", "widget_56", "widget_48"})
        row(name, {QStringLiteral("#%1{").arg(QLatin1String(name)), panel, "border-radius:3px;"});
    row("widget_42", {"#widget_42{", "background-color:rgb(25,20,4);", "border-radius:3px;"});
    row("widget_77", {"#widget_77{", panel, "border-radius:5px;"});
    row("widget_49", {"#widget_49{", panel});
    row("widget_47", {"#widget_47{", "background-image:url(:/ui/25741.png);"});
    // Empty labels of 90 by 1 pixels: the background colour is all they show, which makes each a
    // thin line.
    for (const char* name : {"label_115", "label_121", "label_127", "label_129"})
        row(name, {"background-color:rgb(61,58,52);"});
    // An indicator of no width and no height takes the round mark away. radioButton_10 does the
    // same and shows its picture instead.
    row("radioButton_7", {"QRadioButton::indicator{", "width:0px;", "height:0px;"});
    row("label_5", {"color:#FFBB16;", "font:0012px\"微软雅黑\";"});
    row("label_22", {"color:#FFBB16;", "font:0016px\"微软雅黑\";"});
    row("money_3", {"font:7530pt\"微软雅黑\";", "color:rgb(255,207,45);"});
    row("money_4", {"font:7530pt\"微软雅黑\";", "color:#FFA800;"});
    row("label_41", {"font:0018px\"微软雅黑\";", "color:#524E46;"});
    row("Confirmprepaid_2",
        {"border-image:url(:/ui/btn_top-up.png);", "color:rgb(255,207,45);", "font:90020px\"微软雅黑\";",
         "QPushButton:pressed{padding-right:3px;padding-bottom:3px;}"});
    row("Confirmprepaid_3",
        {"border-image:url(:/ui/btn_top-up.png);", "color:#FFA800;", "font:90020px\"微软雅黑\";"});
    row("agreementbtn_2", {"color:rgb(255,207,45);"});
    row("agreementbtn_3", {"color:#CB5B00;"});
    row("pushButton_chongzhi", {"background-color:rgb(51,51,51);", "color:#666666;"});
    row("pushButton_15", {"background-color:#FFA800;", "color:#FFFFFF;"});
    row("label_179", {"color:#FFA800;", "font:00016px\"微软雅黑\";"});
    row("label_181", {"color:#FFA800;", "font:0017px\"微软雅黑\";"});
    row("radioButton_10",
        {"QRadioButton{border-image:url(:/ui/shi-yueka.png);}", "width:0px;", "height:0px;"});
    row("label_144", {"border-image:url(:/ui/shi-gantanhao.png);"});
    row("lineEdit", {"color:#FFFFFF;", "background-color:transparent;", "border-width:0;"});
    row("radioButton_5", {"QRadioButton::checked{border-image:url(:/ui/icon_search.png);color:#b6571a;}"});
    row("label_50", {"border-image:url(:/ui/游戏库加载动画.gif);"});
    row("label_134", {"border-image:url(:/ui/游戏库加载动画.gif);"});
    row("label_145", {"border-image:url(:/ui/Fanded.png);"});
    row("label_146", {"color:#666666;"});
    row("Fandedbt", {"color:#FFFFFF;", "border-radius:15px;", "background-color:#FFA800;"});
    row("label_126", {"color:rgb(174,166,150);", "background:#43403A;"});
    row("pushButton_6", {"color:rgb(174,166,150);", "background:#43403A;"});
    row("label_131", {"color:#5DAB32;", "background:#1F1D1B;"});
    row("label_135", {"color:#5DAB32;", "background:#1F1D1B;"});
    row("label_164", {"color:#AEA696;", "background:#1F1D1B;"});
    row("comboBox_2", {"color:#AEA696;", "selection-background-color:#544e43;", "QComboBox:on{}",
                       "image:url(:/ui/sanjiao.png);"});
    row("Solvane_pushConnectWI_2", {"background:#FFCF2D;", "QPushButton:hover{background:#FFA800;}"});
    row("my_game", {"border-radius:12px;", "background:#43403A;"});
    row("m_Video", {"border:1pxsolidrgba(85,79,68,0.9);", "border-radius:3px;"});
    row("label_168", {"border-image:url(:/ui/qq_6.jpg);"});
    row("label_171", {"border-image:url(:/ui/QR_qq.png);"});
    row("label_173", {"font:0016px\"微软雅黑\";", "color:rgb(247,243,234);"});
}

void TestMainFormCardsGames::styleDeclarations()
{
    QFETCH(QString, name);
    QFETCH(QStringList, declarations);
    QWidget* widget = find(name);
    QVERIFY(widget);
    // Only the sheet set on this widget itself; what it inherits from its parents is not in it.
    // The expected fragments are squeezed too, so a row may be written with blanks or without.
    const QString sheet = squeezed(widget->styleSheet());
    for (const QString& declaration : declarations)
        QVERIFY2(sheet.contains(squeezed(declaration)),
                 qPrintable(declaration + QLatin1String(" in ") + sheet));
}

void TestMainFormCardsGames::fontsAndAlignment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pointSize"); // -1: not set by the form
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("alignment"); // 0: not checked

    // The alignment flags are combined to plain ints, since the column holds an int.
    // fontsAndAlignment() turns the label's flags into an int for the comparison.
    const int centre = Qt::AlignCenter;
    const int bottomJustify = Qt::AlignBottom | Qt::AlignJustify;
    const int leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    // The weights follow the scale from 0 to 99 on which 50 is normal and 75 is bold. So 75 and 99
    // go with bold true, and the 9 of the two amounts below goes with bold false.
    for (const char* name : {"label_120", "label_128", "label_142", "label_175"})
        QTest::newRow(name) << QString(name) << 13 << true << 75 << centre;
    for (const char* name : {"money_3", "money_4"})
        QTest::newRow(name) << QString(name) << 30 << false << 9 << bottomJustify;
    for (const char* name : {"user_money_4", "user_money_5"})
        QTest::newRow(name) << QString(name) << 12 << true << 75 << leftMiddle;
    for (const char* name : {"Confirmprepaid_2", "Confirmprepaid_3", "user_money_2"})
        QTest::newRow(name) << QString(name) << -1 << true << 99 << 0;
    for (const char* name :
         {"label_130", "label_177", "label_178", "label_179", "label_180", "label_181", "label_182",
          "label_126", "label_131", "label_136", "label_152", "label_157", "label_164"})
        QTest::newRow(name) << QString(name) << -1 << false << int(QFont::Normal) << centre;
}

void TestMainFormCardsGames::fontsAndAlignment()
{
    QFETCH(QString, name);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(int, weight);
    QFETCH(int, alignment);
    QWidget* widget = find(name);
    QVERIFY(widget);
    // The widget font, not the one the style sheet draws with.
    const QFont font = widget->property("font").value<QFont>();
    // Rows with a point size also expect the font family. Its name needs only to start this way;
    // anything after it is accepted.
    if (pointSize > 0) {
        QCOMPARE(font.pointSize(), pointSize);
        QVERIFY(font.family().startsWith(QStringLiteral("微软雅黑")));
    }
    QCOMPARE(font.bold(), bold);
    // For rows that give the normal weight the exact number is not compared; the bold check above
    // is all they get.
    if (weight != QFont::Normal)
        QCOMPARE(font.weight(), weight);
    // Only labels have an alignment to read here. The two Confirmprepaid buttons therefore need 0
    // in this column: with anything else the cast would give null and the check after it would
    // fail.
    if (alignment) {
        auto* label = qobject_cast<QLabel*>(widget);
        QVERIFY(label);
        QCOMPARE(int(label->alignment()), alignment);
    }
}

void TestMainFormCardsGames::cardRulesAndPlaceholders()
{
    // Four rule lines, each ended by a line break.
    QCOMPARE(ui.label_5->text().count(QLatin1Char('\n')), 4);
    QVERIFY(ui.label_5->text().endsWith(QLatin1Char('\n')));
    QCOMPARE(ui.money_3->text(), QStringLiteral("  ---  "));
    // The pages the form chooses in its inner stacks. These can be checked at this point because
    // showInner() changes only stackedWidget_3 and stackedWidget_4.
    QCOMPARE(ui.stackedWidget_14->currentWidget(), ui.page_36);
    // Asks whether the label itself was hidden, not whether it can be seen. In a full run
    // laidOutSizes() has left page_43 in front, so nothing on page_19 is visible now and
    // isVisible() would be false.
    QVERIFY(!ui.label_41->isHidden());
    QCOMPARE(ui.stackedWidget_8->currentWidget(), ui.page_22);
    QCOMPARE(ui.stackedWidget_16->currentWidget(), ui.stackedWidget_14Page1);
    QCOMPARE(ui.stackedWidget_15->currentWidget(), ui.page_39);
    QCOMPARE(ui.stackedWidget_17->currentWidget(), ui.page_42);
    QCOMPARE(ui.stackedWidget_18->currentWidget(), ui.page_49);
    // No offer and no way to pay is chosen in advance. The element type is spelled out because the
    // pointers are of different classes, from which a bare list could not deduce one.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             ui.radioButton_3, ui.radioButton_4, ui.radioButton_6, ui.radioButton_7, ui.radioButton_10,
             ui.radioButton_weixin_2, ui.radioButton_zhifubao_2, ui.radioButton_weixin_3,
             ui.radioButton_zhifubao_3})
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    QVERIFY(ui.scrollArea->widgetResizable());
    QVERIFY(ui.scrollArea_2->widgetResizable());
    QVERIFY(ui.scrollArea_3->widgetResizable());
    QCOMPARE(ui.scrollArea->widget(), ui.scrollAreaWidgetContents);
    QCOMPARE(ui.scrollArea_2->widget(), ui.scrollAreaWidgetContents_2);
    QCOMPARE(ui.scrollArea_3->widget(), ui.scrollAreaWidgetContents_3);
    QCOMPARE(ui.lineEdit->text(), QString());
    QCOMPARE(ui.lineEdit->focusPolicy(), Qt::StrongFocus);
    // The policy asks for all the room there is, but the fixed size of 330 by 50 still holds, as
    // laidOutSizes() finds for this button.
    QCOMPARE(ui.Confirmprepaid_2->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(ui.Confirmprepaid_3->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void TestMainFormCardsGames::cardOffersFillTwoByTwoGrid()
{
    // The grid is a form layout: the label role serves as the left column and the field role as
    // the right one. Two offers of 290, the spacing of 20 and the left margin of 5 make 605, which
    // fits the panel's 687.
    auto* grid = window->findChild<QFormLayout*>(QStringLiteral("formLayout"));
    QVERIFY(grid);
    QCOMPARE(grid->horizontalSpacing(), 20);
    QCOMPARE(grid->verticalSpacing(), 10);
    QCOMPARE(grid->contentsMargins().left(), 5);
    const struct
    {
        int row;
        QFormLayout::ItemRole role;
        QWidget* widget;
    } cells[] = {{0, QFormLayout::LabelRole, ui.radioButton_3},
                 {0, QFormLayout::FieldRole, ui.radioButton_4},
                 {1, QFormLayout::LabelRole, ui.radioButton_6},
                 {1, QFormLayout::FieldRole, ui.radioButton_7}};
    for (const auto& cell : cells) {
        QLayoutItem* item = grid->itemAt(cell.row, cell.role);
        QVERIFY(item);
        QCOMPARE(item->widget(), cell.widget);
    }
    // The first offer has to be the special class and the fourth must not be. The class check in
    // widgets() cannot express the second half.
    QVERIFY(qobject_cast<CycleRadioButton*>(ui.radioButton_3));
    QVERIFY(!qobject_cast<CycleRadioButton*>(ui.radioButton_7));
}

// The name serves as tag and as lookup key. For the two grid layouts listed, spacing() gives a
// number only when the horizontal and vertical spacing are equal, so 6 covers both. The offers'
// form layout has 20 and 10 and is therefore checked by its two separate values in
// cardOffersFillTwoByTwoGrid().
void TestMainFormCardsGames::layoutsKeepTheirSpacing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("spacing");
    const auto row = [](const char* name, int spacing) { QTest::newRow(name) << QString(name) << spacing; };
    for (const char* name :
         {"verticalLayout_74",    "horizontalLayout_104", "horizontalLayout_107", "horizontalLayout_109",
          "horizontalLayout_110", "verticalLayout_44",    "horizontalLayout_117", "verticalLayout_66",
          "verticalLayout_67",    "horizontalLayout_118", "horizontalLayout_120", "horizontalLayout_121",
          "horizontalLayout_124", "horizontalLayout_127", "verticalLayout_110",   "verticalLayout_109",
          "horizontalLayout_139", "horizontalLayout_115", "horizontalLayout_129", "horizontalLayout_131",
          "horizontalLayout_132", "horizontalLayout_143", "verticalLayout_101",   "horizontalLayout_146",
          "verticalLayout_102",   "verticalLayout_103",   "horizontalLayout_147", "horizontalLayout_156",
          "horizontalLayout_157", "horizontalLayout_159", "horizontalLayout_160", "horizontalLayout_161",
          "horizontalLayout_164", "verticalLayout_21",    "horizontalLayout_10",  "verticalLayout_31",
          "verticalLayout_20",    "verticalLayout_38",    "horizontalLayout_122", "horizontalLayout_123",
          "horizontalLayout_60",  "verticalLayout_78",    "verticalLayout_79",    "verticalLayout_64",
          "horizontalLayout_112", "verticalLayout_82",    "verticalLayout_76",    "horizontalLayout_133",
          "verticalLayout_91",    "verticalLayout_92",    "horizontalLayout_154", "horizontalLayout_114",
          "verticalLayout_93",    "verticalLayout_98",    "verticalLayout_99",    "horizontalLayout_158",
          "horizontalLayout_130", "verticalLayout_100",   "horizontalLayout_148", "verticalLayout_89",
          "horizontalLayout_149", "verticalLayout_90",    "horizontalLayout_151", "verticalLayout_86"})
        row(name, 0);
    for (const char* name : {"verticalLayout_72", "verticalLayout_75", "horizontalLayout_6",
                             "verticalLayout_77", "verticalLayout_84"})
        row(name, 1);
    for (const char* name :
         {"verticalLayout_61",    "verticalLayout_62",    "verticalLayout_63",    "horizontalLayout_119",
          "verticalLayout_68",    "verticalLayout_69",    "verticalLayout_70",    "verticalLayout_71",
          "horizontalLayout_125", "horizontalLayout_126", "horizontalLayout_134", "verticalLayout_83",
          "verticalLayout_85",    "verticalLayout_87",    "horizontalLayout_153", "verticalLayout_104",
          "verticalLayout_105",   "verticalLayout_106",   "verticalLayout_107",   "horizontalLayout_162",
          "horizontalLayout_163", "horizontalLayout_7",   "horizontalLayout_116", "gridLayout_7",
          "verticalLayout_73",    "horizontalLayout_145", "horizontalLayout_165", "horizontalLayout_166",
          "verticalLayout_80",    "gridLayout_9",         "verticalLayout_94",    "verticalLayout_65",
          "horizontalLayout_63",  "horizontalLayout_135", "horizontalLayout_136", "horizontalLayout_138",
          "horizontalLayout_137", "horizontalLayout_140", "horizontalLayout_155", "horizontalLayout_150",
          "horizontalLayout_152", "verticalLayout_88"})
        row(name, 6);
    row("verticalLayout_108", 9);
}

void TestMainFormCardsGames::layoutsKeepTheirSpacing()
{
    QFETCH(QString, name);
    QFETCH(int, spacing);
    // Nested layouts are children of the layout around them, so the search from the window reaches
    // them as well. Exactly one match is wanted, as in widgets().
    const QList<QLayout*> layouts = window->findChildren<QLayout*>(name);
    QCOMPARE(layouts.size(), 1);
    QCOMPARE(layouts.first()->spacing(), spacing);
}

void TestMainFormCardsGames::agreementLinksTakeTheStretch()
{
    for (const char* name : {"horizontalLayout_127", "horizontalLayout_164"}) {
        auto* row = window->findChild<QBoxLayout*>(QLatin1String(name));
        QVERIFY(row);
        // Checked first because the lines below count on it: item 0 is the check button, item 2
        // has the stretch factor of 3 and item 3 is the spacer that ends the row.
        QCOMPARE(row->count(), 4);
        QCOMPARE(row->stretch(2), 3);
        QVERIFY(qobject_cast<checkbtn*>(row->itemAt(0)->widget()));
        QVERIFY(row->itemAt(3)->spacerItem());
    }
    auto* outer = window->findChild<QBoxLayout*>(QStringLiteral("horizontalLayout_112"));
    QVERIFY(outer);
    // Equal factors at both ends share the spare width evenly, which keeps what lies between in
    // the middle. The last item is found by count, so more items in between do not break the
    // check.
    QCOMPARE(outer->stretch(0), 1);
    QCOMPARE(outer->stretch(outer->count() - 1), 1);
    QCOMPARE(outer->stretch(1), 0);
}

void TestMainFormCardsGames::nodeChooserStartsWithTwoOrders()
{
    QCOMPARE(ui.comboBox_2->count(), 2);
    // The order matters: the first entry is the one the chooser shows at the start, as the
    // currentText check below confirms.
    QCOMPARE(ui.comboBox_2->itemText(0), QStringLiteral("延迟优先"));
    QCOMPARE(ui.comboBox_2->itemText(1), QStringLiteral("状态优先"));
    QCOMPARE(ui.comboBox_2->currentText(), QStringLiteral("延迟优先"));
    QVERIFY(!ui.comboBox_2->isEditable());
    QCOMPARE(ui.comboBox_2->insertPolicy(), QComboBox::InsertAtCurrent);
    QCOMPARE(ui.comboBox_2->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Compared as the plain string in the form, which uses the font's English name here, while the
    // labels in fontsAndAlignment() carry the Chinese one.
    QCOMPARE(ui.comboBox_2->font().family(), QStringLiteral("Microsoft YaHei"));
    // Set by the form on the three headings and kept as they are. The size on screen comes from
    // their fixed 90 by 28, not from these values.
    for (QLabel* heading : {ui.label_126, ui.label_132, ui.label_133}) {
        QCOMPARE(heading->sizeIncrement(), QSize(90, 25));
        QCOMPARE(heading->baseSize(), QSize(90, 25));
    }
}

void TestMainFormCardsGames::everyPictureIsAResource()
{
    // The helper counts the pictures it looked at into this. Without the lower bound at the end, a
    // search that found no picture at all would return an empty list and pass.
    int pictures = 0;
    const QStringList unreadable =
        unreadableStylePictures({ui.page_19, ui.page_33, ui.page_5, ui.page_37, ui.page_43}, pictures);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String(", "))));
    // At least the pictures these pages name in their own rows.
    QVERIFY(pictures >= 20);
}

void TestMainFormCardsGames::payPanelsPutTheirRowsInOrder()
{
    // Top to bottom: title, amount, payment choice, (balance), pay button, agreement.
    showInner(ui.page_19);
    // The positions can be compared because these widgets all sit directly in widget_43;
    // geometry() is relative to the parent. The same holds for the month list further down, whose
    // widgets all sit in widget_56.
    const QList<QWidget*> period = {ui.widget_44, ui.widget_45, ui.stackedWidget_14, ui.Confirmprepaid_2,
                                    ui.checkbottn_4};
    // bottom() is the last row of pixels inside a widget, top plus height minus 1. A widget at top
    // 100 and 30 high has bottom 129, so one placed directly beneath it starts at 130 and passes.
    for (int i = 1; i < period.size(); ++i)
        QVERIFY2(period[i - 1]->geometry().bottom() <= period[i]->geometry().top(),
                 qPrintable(period[i]->objectName()));
    QVERIFY(ui.widget_33->geometry().right() < ui.widget_43->geometry().left());
    // The panel keeps its 87-pixel right gap inside the 1300-pixel row; the
    // window's 1280 pixels cut off the last 20.
    QCOMPARE(ui.layoutWidget6->width() - ui.widget_43->geometry().right() - 1, 87);

    // The month page has to be in front before its positions are read; the call for the period
    // page laid out that page only.
    showInner(ui.page_33);
    const QList<QWidget*> month = {ui.widget_57, ui.widget_58,        ui.radioButton_weixin_3,
                                   ui.label_183, ui.Confirmprepaid_3, ui.checkbottn_5};
    for (int i = 1; i < month.size(); ++i)
        QVERIFY2(month[i - 1]->geometry().bottom() <= month[i]->geometry().top(),
                 qPrintable(month[i]->objectName()));
    // All three labels sit in widget_59, so their y values compare directly: the first two share a
    // line and label_180 is below them.
    QCOMPARE(ui.label_178->y(), ui.label_179->y());
    QVERIFY(ui.label_180->y() > ui.label_178->y());
    // This strip is on page_5, which is not in front now. Its width holds all the same, because
    // its minimum and maximum width are both 1.
    QCOMPARE(ui.widget_6->width(), 1);
}

// Makes a full QApplication, which widgets need. The include after it brings in the meta-object
// code for the test class, which is needed because the class is declared in this source file and
// not in a header.
QTEST_MAIN(TestMainFormCardsGames)
#include "test_main_form_cards_games.moc"
