// The main window's form as built: the home page with its feature cards, the
// inner-page header, the configuration detail page and the top-up page. Each
// row gives an object as the window's code and the user meet it: its class,
// its parent, its size limits, its place and its text.
#include "Painted.h"
#include "StylePictures.h"
#include "mainwindow/MainWindowResources.h"
#include "platform/Fonts.h"
#include "ui_Brevanta.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>

namespace {

// Qt's own ceiling for a widget's size and the value a widget has when no maximum was set, so a
// limit of kMax means that direction is open.
constexpr int kMax = QWIDGETSIZE_MAX;

// The size limits a row expects. A valid pair is compared in full by objects(); a
// default-constructed QSize is (-1, -1), which is invalid, and an invalid min switches off the
// comparison of both members.
struct Limits
{
    QSize min;
    QSize max;
};

// Equal minimum and maximum leave a layout no room to resize the widget, which is also what
// QWidget::setFixedSize() results in.
Limits fixedSize(int w, int h)
{
    return {QSize(w, h), QSize(w, h)};
}
// Only the height is pinned. The width may run from 0 to kMax, so fixedHeight(20) expects a
// minimum of 0x20 and a maximum of kMax x 20.
Limits fixedHeight(int h)
{
    return {QSize(0, h), QSize(kMax, h)};
}
Limits minimum(int w, int h)
{
    return {QSize(w, h), QSize(kMax, kMax)};
}
// This is still a real expectation: QSize(0, 0) is valid, so the row fails if the form sets a
// limit on the widget. Use QSize() instead where the limits are not to be checked.
Limits unbounded()
{
    return {QSize(0, 0), QSize(kMax, kMax)};
}

// Reads the text of labels and buttons, derived classes included, because qobject_cast follows
// inheritance. Other classes give a null string, so rows for a line edit or a combo box leave
// their text out.
QString shownText(QWidget* widget)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else
        return QString();
    // Rich text is laid out in a document and read back as plain words, so a row holds only what
    // the user reads and not the markup. Paragraphs come back joined by line breaks, which is why
    // the two-paragraph label_107 has no text in objects_data() and is checked in
    // richParagraphs().
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Builds the whole declaration, property and semicolon included: ":/ui/bg_vip.png" becomes
// "border-image: url(:/ui/bg_vip.png);". styleSheets() looks for it character by character. The
// path is read as UTF-8 because some picture names are Chinese.
QString picture(const char* path)
{
    return QStringLiteral("border-image: url(%1);").arg(QString::fromUtf8(path));
}

} // namespace

// Builds the generated form in a plain QMainWindow and checks it row by row. Qt Test runs the
// private slots in the order declared here: a _data slot fills the table, then its test runs once
// per row between init() and cleanup(). The four functions that only read the form stand first and
// next to each other, so one window serves them all; every later test gets a window of its own.
// The _data slots run outside init() and cleanup(), so they name widgets as strings and leave
// window and ui alone.
class TestMainFormHomeDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void objects_data();
    void objects();
    void richParagraphs_data();
    void richParagraphs();
    void styleSheets_data();
    void styleSheets();
    void widgetFonts_data();
    void widgetFonts();
    void everyPictureLoads();
    void initialPages();
    void overlapsAnswerClicks_data();
    void overlapsAnswerClicks();
    void layoutPlacesPanels();
    void regionChoice();
    void topupStartsUnchosen();
    void textButtonsDrawNoBox_data();
    void textButtonsDrawNoBox();

private:
    // Geometry and text are optional. The default null rectangle and null pointer tell objects()
    // to skip those two checks, while class and parent are compared for every row.
    void addRow(const char* name, const char* cls, const char* parent, Limits limits,
                QRect geometry = QRect(), const char* text = nullptr);
    QWidget* find(const QString& name) const;

    // Owned through this raw pointer and deleted in init(), cleanup() or cleanupTestCase(). The
    // two cleanup slots set it to null after deleting, since another delete follows later.
    QMainWindow* window = nullptr;
    // True while window was built for the read-only functions. cleanup() then leaves it standing
    // for the next row.
    bool windowShared = false;
    // Holds pointers to the widgets that setupUi() made inside window. They die with that window,
    // so ui may be used only between a setupUi() call and the next delete.
    Ui_BrevantaClass ui;
};

// Runs once, before the first init(). The form's style sheets name pictures by ":/ui/" resource
// paths and its fonts by family, so resources and substitutions are set up before a form is built.
void TestMainFormHomeDetail::initTestCase()
{
    ensureMainWindowResources();
    platform::installFontSubstitutions();
}

// Chooses between keeping the shared window and building a new one. On the first row of objects()
// the window is null, so a form is built and marked shared; the following read-only rows return
// early. When everyPictureLoads() comes up, reading is false, so the shared window is deleted and
// a fresh form takes its place.
void TestMainFormHomeDetail::init()
{
    // The checks that only read the form share one: building the whole form
    // for each of their hundreds of rows is what took the time.
    static const QStringList readOnly{"objects", "richParagraphs", "styleSheets", "widgetFonts"};
    // currentTestFunction() gives the function's name without the row's tag, so all rows of one
    // function match a single entry. A function listed here must not show, resize or otherwise
    // change the form, since the rows after it would meet the changed widgets.
    const bool reading = readOnly.contains(QString::fromLatin1(QTest::currentTestFunction()));
    if (reading && window && windowShared)
        return;
    // Clears away a shared window that cleanup() left standing. On the very first call the pointer
    // is null and delete does nothing.
    delete window;
    window = new QMainWindow;
    ui.setupUi(window);
    // Set only after the new form exists; cleanup() goes by this flag to decide whether the window
    // outlives the row.
    windowShared = reading;
}

// A window that is not shared ends with its row, so a palette, a shown state or a switched page
// cannot reach the next row. A shared one is kept and is deleted later by init() or
// cleanupTestCase().
void TestMainFormHomeDetail::cleanup()
{
    if (windowShared)
        return;
    delete window;
    window = nullptr;
}

// The tag of each row is also the object name looked up. The list mixes text links with
// viprulesbt, the clear button over the avatar.
void TestMainFormHomeDetail::textButtonsDrawNoBox_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"Free_time", "Free_time_2", "ChongZhi_vip", "pushButton", "agreementbtn", "pushButton_18",
          "agreementbtn_2", "pushButton_5", "agreementbtn_3", "pushButton_yuekashuoming", "viprulesbt"})
        QTest::newRow(name) << name;
}

// Empties the button and then measures what is still painted. An expected area of QRect() means no
// bevel, frame or background may remain.
void TestMainFormHomeDetail::textButtonsDrawNoBox()
{
    // On the window's dark palette, as the running window has it.
    QFETCH(QString, name);
    // QPalette derives its other roles from this one button colour, so a bevel would be drawn in
    // shades of the dark window. The change stays with this row's window, because this function is
    // not among those that share one.
    window->setPalette(QPalette(QColor(0x1d, 0x1b, 0x17)));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The common base class is asked for because the rows span several classes: Free_time is a
    // Handbtn, viprulesbt a QPushButton.
    auto* button = window->findChild<QAbstractButton*>(name);
    QVERIFY(button);
    // Its text and icon taken away, a text link has nothing left to draw; nor
    // has the clear button over the avatar, which a bevel would cover.
    const QSize size = button->size();
    button->setText(QString());
    button->setIcon(QIcon());
    // New text or a new icon changes the size hint, to which a layout may answer by shrinking the
    // button. Putting the size back has the check cover the area the button had when shown.
    button->resize(size);
    QCOMPARE(testsupport::paintedArea(*button), QRect());
}

// Needed when the run ends on a read-only function, for instance when only objects() was chosen on
// the command line: cleanup() has then kept the shared window.
void TestMainFormHomeDetail::cleanupTestCase()
{
    delete window;
    window = nullptr;
}

// Looks an object up by name and insists that it is unique. Both no match and several matches give
// null, so a caller has to check the result before using it; objects() words its failure message
// for both cases.
QWidget* TestMainFormHomeDetail::find(const QString& name) const
{
    // The banner carousel names its own inner widgets; they are not the form's.
    QList<QWidget*> found = window->findChildren<QWidget*>(name);
    // Drops everything below widget_26 but keeps widget_26 itself, which has a row of its own in
    // objects_data(). The comparison with widget_26 stands first so that it stays in the list
    // whatever isAncestorOf() answers for the widget itself.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [this](QWidget* widget) {
                                   return widget != ui.widget_26 && ui.widget_26->isAncestorOf(widget);
                               }),
                found.end());
    return found.size() == 1 ? found.first() : nullptr;
}

// Streams one row in the order in which objects_data() declares its columns: name, class, parent,
// minimum, maximum, geometry, text. Qt Test matches values to columns by position and type, so a
// new column must be added in both places and fetched in objects().
void TestMainFormHomeDetail::addRow(const char* name, const char* cls, const char* parent, Limits limits,
                                    QRect geometry, const char* text)
{
    // The object name doubles as the row's tag, so a failure names the widget. Names are plain
    // ASCII, the texts are UTF-8. A text left out becomes a null string and is skipped, while an
    // empty but non-null one is still compared.
    QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls)
                        << QString::fromLatin1(parent) << limits.min << limits.max << geometry
                        << (text ? QString::fromUtf8(text) : QString());
}

// Expected values are those that setupUi() leaves behind, design-time sample texts included. Most
// rows give no rectangle; where one is given, it is in the coordinates of the parent.
void TestMainFormHomeDetail::objects_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QSize>("minSize");
    QTest::addColumn<QSize>("maxSize");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // Home page: top strip, account panel, log-in panel, icons, band, tiles.
    addRow("widgetCarouselsss", "QWidget", "page_8", minimum(0, 350));
    // The strip spans the full 1280 of the window and is 115 high. layoutPlacesPanels() expects
    // stackedWidget_9 to start at y 115, so a change of this height has to be made there as well.
    addRow("widgetxxl", "QWidget", "widgetCarouselsss", fixedSize(1280, 115));
    addRow("widget_20", "QWidget", "widgetxxl", fixedSize(550, 115));
    // Limits are written out in braces where no helper fits: here the height is fixed at 84, while
    // the width has a floor of 516 and no ceiling.
    addRow("label_150", "QLabel", "widget_20", {QSize(516, 84), QSize(kMax, 84)}, QRect(0, 15, 550, 84), "");
    addRow("widget_29", "QWidget", "widget_20", {QSize(85, 115), QSize(85, kMax)}, QRect(0, 0, 85, 115));
    addRow("label_23", "QLabel", "widget_29", fixedSize(82, 82), QRect(2, 16, 82, 82), "");
    // The same rectangle as label_23 just above, so the button covers the picture exactly. The
    // "avatar" row of overlapsAnswerClicks() relies on it.
    addRow("viprulesbt", "QPushButton", "widget_29", fixedSize(82, 82), QRect(2, 16, 82, 82), "");
    // The badge starts at y 90 while the avatar runs from y 16 to 97, so the two share the rows 90
    // to 97. The "badge over avatar" click at (20, 95) lies in that strip.
    addRow("widget_30", "QWidget", "widget_29", fixedSize(61, 24), QRect(15, 90, 61, 24));
    addRow("m_pVipBt", "QPushButton", "widget_30", fixedSize(61, 24), QRect(0, 0, 61, 24), "");
    addRow("VIP_label", "QLabel", "widget_30", unbounded(), QRect(30, 2, 20, 16), "18");
    addRow("layoutWidget", "QWidget", "widget_20", unbounded(), QRect(100, 59, 451, 30));
    addRow("label_240", "QLabel", "layoutWidget", fixedSize(22, 22), QRect(), "");
    addRow("label_95", "QLabel", "layoutWidget", unbounded(), QRect(), "云币：");
    addRow("label_24", "QLabel", "layoutWidget", {QSize(70, 0), QSize(150, kMax)}, QRect(), "1000000000000");
    addRow("Free_time", "Handbtn", "layoutWidget", {QSize(80, 22), QSize(kMax, 22)}, QRect(), "免费时长");
    addRow("free_time_label", "QLabel", "layoutWidget", fixedSize(122, 24), QRect(), "");
    addRow("layoutWidget1", "QWidget", "widget_20", unbounded(), QRect(100, 25, 451, 27));
    addRow("widget_13", "QWidget", "layoutWidget1", fixedHeight(25));
    addRow("label_15", "QLabel", "widget_13", {QSize(0, 0), QSize(138, kMax)}, QRect(),
           "我就是个用户昵称000");
    addRow("pushButton_11", "QPushButton", "widget_13", fixedSize(13, 7), QRect(), "");
    addRow("Free_time_2", "Handbtn", "layoutWidget1", {QSize(80, 22), QSize(kMax, 22)}, QRect(), "免费时长");
    addRow("widget_15", "QWidget", "widgetxxl", minimum(294, 115));
    addRow("layoutWidget_3", "QWidget", "widget_15", unbounded(), QRect(0, 0, 296, 117));
    addRow("widget_150", "QWidget", "layoutWidget_3", fixedSize(294, 84));
    addRow("label_14", "QLabel", "widget_150", fixedSize(84, 84), QRect(), "");
    addRow("label_11", "QLabel", "widget_150", unbounded(), QRect(), "请");
    addRow("pushButton_3", "QPushButton", "widget_150", fixedSize(62, 26), QRect(), "登录");
    // Eight icons share one size and parent, so a loop gives each its own row, tagged with its own
    // name.
    for (const char* icon : {"ZhouKabt", "SC_bt", "RW_bt", "QianDaobt", "DuiHuanbt", "pushButton_13",
                             "pushButton_2", "pushButton_4"})
        addRow(icon, "QPushButton", "widgetxxl", fixedSize(40, 40), QRect(), "");
    addRow("btnMenu_Min", "QPushButton", "widgetxxl", fixedSize(20, 15), QRect(), "");
    addRow("btnMenu_Close", "QPushButton", "widgetxxl", fixedSize(20, 15), QRect(), "");
    addRow("stackedWidget_9", "QStackedWidget", "widgetCarouselsss", minimum(0, 340));
    // The carousel keeps a size of its own over the form's.
    addRow("widget_26", "BannaControl", "page_23", {QSize(), QSize()});
    for (const char* tile : {"With_low_bt", "professional_bt", "Honour_enjoy_bt", "game_library_bt"})
        addRow(tile, "QPushButton", "page_8", fixedSize(400, 160), QRect(), "");
    addRow("stackedWidget_2", "QStackedWidget", "page_8", {QSize(560, 160), QSize(480, 160)});
    addRow("pushButton_10", "QPushButton", "page", fixedSize(524, 100), QRect(), "");
    addRow("label_20", "QLabel", "page", unbounded(), QRect(), "最近登录的配置");
    addRow("label_2", "QLabel", "page_2", fixedSize(446, 90), QRect(), "");

    // Feature cards.
    addRow("widget_31", "QWidget", "page_24", {QSize(0, 340), QSize(kMax, 340)}, QRect(0, 0, 1280, 340));
    // Three cards of 400 take 1200 of the 1280 across, leaving 80 for the gaps and margins.
    for (const char* card : {"widget_vip", "widget_clockin", "widget__invitation"})
        addRow(card, "QWidget", "widget_31", fixedSize(400, 314));
    // Each card's heading strip is 320 wide at x 40 in a card of 400, which leaves 40 on either
    // side.
    addRow("widget", "QWidget", "widget_vip", fixedSize(320, 20), QRect(40, 20, 320, 20));
    addRow("widget_18", "QWidget", "widget_clockin", fixedSize(320, 20), QRect(40, 20, 320, 20));
    addRow("widget_32", "QWidget", "widget__invitation", fixedSize(320, 20), QRect(40, 20, 320, 20));
    for (const char* line : {"label_73", "label_77"})
        addRow(line, "QLabel", "widget", fixedSize(100, 1), QRect(), "");
    for (const char* line : {"label_78", "label_80"})
        addRow(line, "QLabel", "widget_18", fixedSize(100, 1), QRect(), "");
    for (const char* line : {"label_81", "label_83"})
        addRow(line, "QLabel", "widget_32", fixedSize(100, 1), QRect(), "");
    addRow("label_76", "QLabel", "widget", fixedSize(43, 16), QRect(), "");
    addRow("label_79", "QLabel", "widget_18", fixedSize(87, 20), QRect(), "");
    addRow("label_82", "QLabel", "widget_32", fixedSize(87, 20), QRect(), "");
    addRow("VIP_therules", "QPushButton", "widget_vip", fixedSize(71, 40), QRect(320, 60, 71, 40), "");
    addRow("clockin_therules", "QPushButton", "widget_clockin", fixedSize(71, 40), QRect(320, 60, 71, 40),
           "");
    addRow("invitation_therules", "QPushButton", "widget__invitation", fixedSize(71, 40),
           QRect(320, 60, 71, 40), "");
    // Centred in its card: (400 - 240) / 2 = 80.
    addRow("pushTopupx", "QPushButton", "widget_vip", fixedSize(240, 40), QRect(80, 245, 240, 40), "充值");
    addRow("layoutWidget2", "QWidget", "widget_vip", unbounded(), QRect(41, 61, 321, 152));
    for (const char* icon : {"label_90", "label_91", "label_92"})
        addRow(icon, "QLabel", "layoutWidget2", fixedSize(40, 40), QRect(), "");
    addRow("label_84", "QLabel", "layoutWidget2", unbounded(), QRect(), "当前等级：");
    addRow("label_87", "QLabel", "layoutWidget2", unbounded(), QRect(), "VIP18");
    addRow("label_88", "QLabel", "layoutWidget2", unbounded(), QRect(), "消费折扣：");
    addRow("label_89", "QLabel", "layoutWidget2", unbounded(), QRect(), "无");
    addRow("label_85", "QLabel", "layoutWidget2", unbounded(), QRect(), "距离下一级还需累计充值：");
    addRow("label_86", "QLabel", "layoutWidget2", unbounded(), QRect(), "1000元");
    addRow("progressBar", "VIPpar", "layoutWidget2", fixedSize(190, 12));
    addRow("parVIPlabel", "QLabel", "layoutWidget2", unbounded(), QRect(), "100%");
    addRow("layoutWidget3", "QWidget", "widget_clockin", unbounded(), QRect(40, 60, 304, 106));
    addRow("label_93", "QLabel", "layoutWidget3", fixedSize(40, 40), QRect(), "");
    addRow("label_105", "QLabel", "layoutWidget3", unbounded(), QRect(), "连续打卡满7天");
    addRow("label_96", "QLabel", "layoutWidget3", fixedSize(40, 40), QRect(), "");
    addRow("label_106", "QLabel", "layoutWidget3", unbounded(), QRect(), "共可获得300积分");
    addRow("label_98", "QLabel", "layoutWidget3", unbounded(), QRect(), "共可获得120分钟免费时长");
    addRow("stackedWidget_10", "QStackedWidget", "widget_clockin", unbounded(), QRect(10, 220, 381, 80));
    // The page lies in stackedWidget_10 at (10, 220), so (70, 25) here is (80, 245) in the card.
    // That is where the buttons of the other two cards stand, and the three line up only while
    // both offsets keep this sum.
    addRow("pushTopupx_2", "QPushButton", "page_25", fixedSize(240, 40), QRect(70, 25, 240, 40), "立即打卡");
    addRow("pushTopupx_4", "QPushButton", "page_26", fixedSize(240, 40), QRect(70, 25, 240, 40),
           "今日已打卡");
    addRow("pushTopupx_3", "QPushButton", "widget__invitation", fixedSize(240, 40), QRect(80, 245, 240, 40),
           "立即邀请");
    addRow("layoutWidget4", "QWidget", "widget__invitation", unbounded(), QRect(40, 60, 331, 97));
    addRow("label_99", "QLabel", "layoutWidget4", fixedSize(40, 40), QRect(), "");
    addRow("label_100", "QLabel", "layoutWidget4", unbounded(), QRect(), "我的邀请码：");
    addRow("label_101", "QLabel", "layoutWidget4", unbounded(), QRect(), "999999");
    addRow("pushButton_fuzhi", "QPushButton", "layoutWidget4", fixedSize(40, 27), QRect(), "复制");
    addRow("label_102", "QLabel", "layoutWidget4", fixedSize(40, 40), QRect(), "");
    addRow("stackedWidget_11", "QStackedWidget", "layoutWidget4", unbounded());
    addRow("label_103", "QLabel", "page_27", unbounded(), QRect(0, 5, 100, 31), "绑定邀请码：");
    // No text is given because shownText() reads only labels and buttons.
    addRow("textEdit", "QLineEdit", "page_27", fixedSize(100, 32), QRect(100, 4, 100, 32));
    addRow("pushButton_bangding", "QPushButton", "page_27", fixedSize(40, 27), QRect(215, 7, 40, 27), "绑定");
    addRow("label_122", "QLabel", "page_40", unbounded(), QRect(0, 5, 100, 31), "绑定邀请码：");
    addRow("label_125", "QLabel", "page_40", unbounded(), QRect(100, 0, 271, 41), "注册超过7天无法绑定");
    addRow("label_104", "QLabel", "page_28", unbounded(), QRect(0, 0, 100, 41), "已绑定好友：");
    // Its text is left to richParagraphs(), which checks the number and the empty paragraph after
    // it separately.
    addRow("label_107", "QLabel", "page_28", unbounded(), QRect(100, 10, 131, 21));
    addRow("layoutWidget_2", "QWidget", "widget__invitation", unbounded(), QRect(40, 170, 341, 42));
    addRow("label_109", "QLabel", "layoutWidget_2", fixedSize(40, 40), QRect(), "");
    addRow("stackedWidget_12", "QStackedWidget", "layoutWidget_2", unbounded());
    addRow("label_111", "QLabel", "page_29", unbounded(), QRect(0, 0, 271, 41),
           "好友充值：得免费时长或周期卡");
    addRow("label_112", "QLabel", "page_30", unbounded(), QRect(0, 0, 271, 41),
           "邀友注册：得120分钟上机特价时长");
    // Starts at y 210, while layoutWidget_2 runs from y 170 to 211, so the two share two rows of
    // pixels. overlapsAnswerClicks() clicks in the second of them.
    addRow("zhece_error_label", "QLabel", "widget__invitation", unbounded(), QRect(87, 210, 301, 16),
           "您的注册时间已超过7天，无法建立好友关系！");

    // Inner-page header.
    addRow("widget_36", "QWidget", "page_12", {QSize(0, 91), QSize(kMax, 91)});
    addRow("pzreturn", "QPushButton", "widget_36", fixedSize(52, 27), QRect(), "");
    addRow("stackedWidget_6", "QStackedWidget", "widget_36", minimum(900, 0));
    addRow("btnMenu_Min_pz", "QPushButton", "widget_36", fixedSize(20, 15), QRect(), "");
    addRow("btnMenu_Close_pz", "QPushButton", "widget_36", fixedSize(20, 15), QRect(), "");
    addRow("label_7", "QLabel", "page_9", minimum(110, 20), QRect(), "");
    addRow("label_10", "QLabel", "page_14", minimum(110, 20), QRect(), "");
    addRow("label_9", "QLabel", "page_13", minimum(43, 20), QRect(), "");
    addRow("label_8", "QLabel", "page_11", minimum(66, 20), QRect(), "");
    addRow("label_12", "QLabel", "page_15", minimum(110, 20), QRect(), "");
    addRow("label_37", "QLabel", "page_34", minimum(66, 20), QRect(), "");
    addRow("label_137", "QLabel", "page_45", minimum(90, 20), QRect(), "");
    addRow("stackedWidget_4", "QStackedWidget", "page_12", unbounded());

    // Configuration detail: the three panels.
    for (const char* panel : {"widget_4", "widget_3", "widget_9"})
        addRow(panel, "QWidget", "page_3", fixedSize(341, 421));
    addRow("widget_5", "QWidget", "widget_4", minimum(301, 30));
    addRow("widget_8", "QWidget", "widget_3", minimum(301, 30));
    addRow("widget_10", "QWidget", "widget_9", minimum(301, 30));
    for (const char* line : {"label_27", "label_4"})
        addRow(line, "QLabel", "widget_5", fixedSize(90, 1), QRect(), "");
    for (const char* line : {"label_29", "label_26"})
        addRow(line, "QLabel", "widget_8", fixedSize(90, 1), QRect(), "");
    for (const char* line : {"label_31", "label_33"})
        addRow(line, "QLabel", "widget_10", fixedSize(90, 1), QRect(), "");
    addRow("label_28", "QLabel", "widget_5", unbounded(), QRect(), "硬件配置");
    addRow("label_30", "QLabel", "widget_8", unbounded(), QRect(), "网络节点");
    addRow("label_32", "QLabel", "widget_10", unbounded(), QRect(), "消费说明");
    for (const char* icon : {"label_3", "label_34", "label_44"})
        addRow(icon, "QLabel", "widget_4", fixedSize(68, 67), QRect(), "");
    addRow("label_45", "QLabel", "widget_4", fixedHeight(20), QRect(), "CPU");
    addRow("label_47", "QLabel", "widget_4", unbounded(), QRect(), "显卡");
    addRow("label_49", "QLabel", "widget_4", unbounded(), QRect(), "内存");
    // These names differ only by their prefix from label_46, label_48 and label_50, of which the
    // first two are rows of widget_3 below. The lookup is by full name, so the prefix must stay.
    for (const char* value : {"m_label_46", "m_label_48", "m_label_50"})
        addRow(value, "ScrollText", "widget_4", minimum(100, 20));
    for (const char* icon : {"label_46", "label_71", "label_74"})
        addRow(icon, "QLabel", "widget_3", fixedSize(67, 65), QRect(), "");
    addRow("label_48", "QLabel", "widget_3", unbounded(), QRect(), "节点名称");
    addRow("jiedianlabel", "QLabel", "widget_3", unbounded(), QRect(), "华南一区");
    addRow("label_72", "QLabel", "widget_3", unbounded(), QRect(), "延迟");
    addRow("yanchilabel", "QLabel", "widget_3", unbounded(), QRect(), "0MS");
    addRow("label_75", "QLabel", "widget_3", unbounded(), QRect(), "状态");
    addRow("zhuangtailabel", "QLabel", "widget_3", unbounded(), QRect(), "排队中");
    // The entries of the box are checked in regionChoice().
    addRow("comboBox", "QComboBox", "widget_3", fixedSize(170, 34));
    addRow("updatebt", "QPushButton", "widget_3", fixedSize(84, 34), QRect(), "");
    addRow("label_51", "QLabel", "widget_9", fixedSize(68, 67), QRect(), "");
    addRow("stackedWidget_13", "QStackedWidget", "widget_9", minimum(200, 0));
    addRow("layoutWidget5", "QWidget", "page_31", unbounded(), QRect(0, 0, 201, 78));
    addRow("label_52", "QLabel", "layoutWidget5", unbounded(), QRect(), "价格：");
    addRow("label_53", "QLabel", "layoutWidget5", unbounded(), QRect(), "sadsad");
    addRow("label_113", "QLabel", "layoutWidget5", unbounded(), QRect(), "sadsad");
    addRow("label_94", "QLabel", "layoutWidget5", unbounded(), QRect(), "折后价：");
    addRow("label_97", "QLabel", "layoutWidget5", unbounded(), QRect(), "sadsad");
    addRow("label_123", "QLabel", "page_32", unbounded(), QRect(), "价格：");
    addRow("label_124", "QLabel", "page_32", unbounded(), QRect(), "sadsad");
    addRow("label_116", "QLabel", "page_32", unbounded(), QRect(), "周卡余额：");
    addRow("label_117", "QLabel", "page_32", unbounded(), QRect(), "sadsad");
    addRow("label_119", "QLabel", "page_32", unbounded(), QRect(), "截止时间：");
    addRow("label_118", "QLabel", "page_32", unbounded(), QRect(), "sadsad");
    addRow("label_54", "QLabel", "widget_9", fixedSize(68, 67), QRect(), "");
    addRow("label_55", "QLabel", "widget_9", unbounded(), QRect(), "余额");
    addRow("label_56", "QLabel", "widget_9", unbounded(), QRect(), "TextLabel");
    addRow("widget_24", "QWidget", "widget_9", minimum(0, 68));
    addRow("stackedWidget_7", "QStackedWidget", "widget_24", {QSize(260, 68), QSize(kMax, 68)});
    addRow("label_57", "QLabel", "page_17", fixedSize(68, 67), QRect(), "");
    addRow("label_58", "QLabel", "page_17", unbounded(), QRect(), "时间段");
    addRow("label_59", "QLabel", "page_17", unbounded(), QRect(), "TextLabel");
    // The minimum height is 34 and the maximum 33. objects() compares both as set, and
    // layoutPlacesPanels() finds the shown widget 34 high.
    addRow("widget_2", "QWidget", "widget_9", {QSize(281, 34), QSize(281, 33)});
    addRow("radioButton_8", "QRadioButton", "widget_2", minimum(0, 34), QRect(), "普通计费");
    addRow("radioButton_9", "QRadioButton", "widget_2", minimum(141, 34), QRect(), "包时计费");

    // Configuration detail: the bottom band.
    addRow("widget_11", "QWidget", "page_3", minimum(0, 210));
    addRow("label_35", "QLabel", "widget_11", fixedSize(121, 121), QRect(), "");
    addRow("label_60", "QLabel", "widget_11", fixedSize(23, 24), QRect(), "");
    addRow("label_36", "QLabel", "widget_11", unbounded(), QRect(), "QQ群");
    addRow("label_61", "QLabel", "widget_11", fixedSize(121, 121), QRect(), "");
    addRow("label_62", "QLabel", "widget_11", fixedSize(30, 24), QRect(), "");
    addRow("label_63", "QLabel", "widget_11", unbounded(), QRect(), "微信客服");
    addRow("stackedWidget_5", "QStackedWidget", "widget_11", minimum(800, 0));
    addRow("label_64", "QLabel", "page_6", {QSize(330, 30), QSize(kMax, 30)}, QRect(),
           "已为您推荐相应配置区，祝您上机愉快");
    addRow("Solvane_pushConnectWI", "QPushButton", "page_6", fixedSize(524, 100), QRect(), "");
    addRow("pushButton_7", "QPushButton", "page_7", fixedSize(204, 65), QRect(), "注销下机");
    addRow("pushButton_8", "QPushButton", "page_7", fixedSize(204, 65), QRect(), "最小化");
    addRow("pushButton_9", "QPushButton", "page_7", fixedSize(204, 65), QRect(), "重新连接");

    // Top-up: tabs and the amount panel.
    addRow("widget_54", "QWidget", "page_4", fixedHeight(37));
    addRow("pushButton_chongzhi_2", "QPushButton", "widget_54", fixedSize(90, 37), QRect(), "云币充值");
    addRow("pushButton_yueka", "QPushButton", "widget_54", fixedSize(90, 37), QRect(), "月卡购买");
    // Together with widget_21, 390 wide, this makes the two columns of the page. Its left edge at
    // 90 and the other's right edge at 1193 are checked in layoutPlacesPanels().
    addRow("widget_12", "QWidget", "page_4", fixedSize(687, 640));
    addRow("widget_19", "QWidget", "widget_12", minimum(301, 30));
    addRow("label_65", "QLabel", "widget_19", fixedSize(72, 13), QRect(), "");
    addRow("label_70", "QLabel", "widget_19", unbounded(), QRect(), "充值金额");
    addRow("label_66", "QLabel", "widget_19", fixedSize(72, 13), QRect(), "");
    addRow("widget_34", "QWidget", "widget_12", minimum(0, 20));
    addRow("label_108", "QLabel", "widget_34", fixedHeight(20), QRect(0, 0, 91, 20), "快速提升VIP");
    addRow("ChongZhi_vip", "QPushButton", "widget_34", {QSize(0, 0), QSize(152, kMax)},
           QRect(490, 0, 121, 21), "查看VIP等级权益");
    addRow("widget_28", "QWidget", "widget_12", unbounded());
    // Object names are case-sensitive, so the lower-case v of the last one has to stay as the form
    // spells it.
    for (const char* tier : {"radioButton_V1", "radioButton_V5", "radioButton_V9", "radioButton_v12"})
        addRow(tier, "VIPRadioButton", "widget_28", fixedSize(110, 40), QRect(), "");
    addRow("widget_35", "QWidget", "widget_28", minimum(0, 20));
    addRow("label_110", "QLabel", "widget_35", fixedHeight(20), QRect(0, 0, 171, 20),
           "普通充值（100云币=1元）");
    // The space at the end belongs to the expected text, because the comparison is exact.
    addRow("label_114", "QLabel", "widget_35", fixedHeight(20), QRect(190, 0, 421, 20),
           "上机价格为标准机型折算价格仅供参考。VIP用户畅玩更划算！ ");
    for (const char* tile : {"radioButton_30", "radioButton_50", "radioButton_100", "radioButton_200",
                             "radioButton_300", "radioButton_500"})
        addRow(tile, "moneyRadioButton", "widget_28", fixedSize(180, 90), QRect(), "");
    addRow("radioButton", "QRadioButton", "widget_28", fixedSize(240, 50), QRect(), "");
    addRow("stackedWidget", "QStackedWidget", "widget_28", {QSize(500, 24), QSize(kMax, 24)});
    addRow("label_13", "QLabel", "page_10", unbounded(), QRect(), "无法使用积分抵现");
    addRow("label_18", "QLabel", "page_10", unbounded(), QRect(), "（当前积分180分）");
    addRow("checkbottn_2", "checkbtn", "page_20", fixedSize(24, 24), QRect(), "PushButton");
    addRow("label_19", "QLabel", "page_20", unbounded(), QRect(), "使用积分抵现");
    addRow("label_21", "QLabel", "page_20", unbounded(), QRect(), "（当前积分180分）");
    addRow("widget_37", "QWidget", "widget_12", fixedSize(611, 113));
    addRow("label_16", "QLabel", "widget_37", unbounded(), QRect(), "温馨提示");
    addRow("label_17", "QLabel", "widget_37", unbounded(), QRect(),
           "1.档位首充：完成档位首笔充值后将恢复原价不再赠送云币，不可使用积分抵现；");
    addRow("label_138", "QLabel", "widget_37", unbounded(), QRect(),
           "2.每月首充：该档位充值在每个自然月均享受一次赠送云币奖励，不可使用积分抵现；");
    addRow("label_139", "QLabel", "widget_37", unbounded(), QRect(),
           "3.无赠送云币的档位充值可使用积分抵现，最高抵现充值金额的50%，50积分=1元；");
    addRow("label_140", "QLabel", "widget_37", unbounded(), QRect(),
           "4.累积充值云币可提升VIP等级，VIP等级越高排队越靠前，享受享受消费折扣越多。");

    // Top-up: the payment panel.
    addRow("widget_21", "QWidget", "page_4", fixedSize(390, 640));
    addRow("widget_22", "QWidget", "widget_21", minimum(301, 30));
    addRow("label_67", "QLabel", "widget_22", fixedSize(72, 13), QRect(), "");
    addRow("label_68", "QLabel", "widget_22", unbounded(), QRect(), "支付方式");
    addRow("label_69", "QLabel", "widget_22", fixedSize(72, 13), QRect(), "");
    addRow("widget_27", "QWidget", "widget_21", minimum(0, 80));
    addRow("label_43", "QLabel", "widget_27", minimum(0, 30), QRect(), "实际支付");
    addRow("money_2", "QLabel", "widget_27", unbounded(), QRect(), "30");
    addRow("user_money_3", "QLabel", "widget_27", minimum(0, 30), QRect(), "元");
    addRow("widget_16", "QWidget", "widget_27", fixedSize(300, 70));
    addRow("label_25", "QLabel", "widget_16", unbounded(), QRect(), "消耗积分");
    addRow("label_39", "QLabel", "widget_16", unbounded(), QRect(), "TextLabel");
    addRow("label_38", "QLabel", "widget_16", unbounded(), QRect(), "抵扣金额");
    addRow("label_42", "QLabel", "widget_16", unbounded(), QRect(), "TextLabel");
    addRow("label_40", "QLabel", "widget_16", unbounded(), QRect(), "元");
    addRow("radioButton_weixin", "QRadioButton", "widget_21", fixedSize(165, 65), QRect(), "");
    addRow("radioButton_zhifubao", "QRadioButton", "widget_21", fixedSize(165, 65), QRect(), "");
    addRow("label", "QLabel", "widget_21", fixedSize(36, 36), QRect(), "");
    addRow("label_6", "QLabel", "widget_21", unbounded(), QRect(), "可用余额");
    addRow("user_money", "QLabel", "widget_21", unbounded(), QRect(), "12元");
    addRow("Confirmprepaid", "QPushButton", "widget_21", fixedSize(330, 50), QRect(), "立即充值");
    addRow("checkbottn", "checkbtn", "widget_21", fixedSize(24, 24), QRect(), "PushButton");
    addRow("pushButton", "QPushButton", "widget_21", {QSize(0, 0), QSize(1000, kMax)}, QRect(),
           "我已阅读并同意");
    addRow("agreementbtn", "QPushButton", "widget_21", {QSize(122, 0), QSize(130, kMax)}, QRect(),
           "《Lumora充值协议》");
}

// Checks run from the lookup to the text, and the first failure ends the row. The shared form has
// not been shown at this point, so rectangles are the ones set by setupUi() and not results of a
// layout pass.
void TestMainFormHomeDetail::objects()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QString, parent);
    QFETCH(QSize, minSize);
    QFETCH(QSize, maxSize);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    QWidget* widget = find(name);
    QVERIFY2(widget, "missing or named twice");
    // className() gives the name of the object's actual class, so a derived class in place of the
    // named one fails here although a cast would accept it.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), cls);
    // Checked first because the next line goes through the pointer.
    QVERIFY(widget->parentWidget());
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // Only the minimum decides whether the limits are compared. A row with a valid minimum
    // therefore needs a meaningful maximum too.
    if (minSize.isValid()) {
        QCOMPARE(widget->minimumSize(), minSize);
        QCOMPARE(widget->maximumSize(), maxSize);
    }
    // A default QRect has zero width and height and counts as null, which marks a row without
    // geometry.
    if (!geometry.isNull())
        QCOMPARE(widget->geometry(), geometry);
    // Asks for null and not for empty, so a row can also demand that a widget shows no words at
    // all.
    if (!text.isNull())
        QCOMPARE(shownText(widget), text);
}

// These labels hold markup whose alignment and paragraph count are lost in the plain text that
// objects() compares, so both are listed here.
void TestMainFormHomeDetail::richParagraphs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<int>("paragraphs");

    for (const char* name : {"label_84", "label_88", "label_85", "label_86", "label_100", "label_103",
                             "label_122", "label_104", "label_64"})
        QTest::newRow(name) << QString::fromLatin1(name) << true << 1;
    // The bound friend's number, then an empty paragraph.
    QTest::newRow("label_107") << QStringLiteral("label_107") << true << 2;
    // The labels whose single paragraph must not be centred.
    for (const char* name : {"label_125", "label_111", "label_112"})
        QTest::newRow(name) << QString::fromLatin1(name) << false << 1;
}

// Parses the label's markup the way shownText() does, but looks at the paragraphs themselves. The
// label must hold rich text to begin with; plain text fails before it is parsed.
void TestMainFormHomeDetail::richParagraphs()
{
    QFETCH(QString, name);
    QFETCH(bool, centred);
    QFETCH(int, paragraphs);

    // find() may give null; qobject_cast passes that on as null, so the check below covers a
    // missing label, a doubled name and a wrong class alike.
    auto* label = qobject_cast<QLabel*>(find(name));
    QVERIFY(label);
    QVERIFY2(Qt::mightBeRichText(label->text()), qPrintable(label->text()));
    QTextDocument document;
    document.setHtml(label->text());
    // alignment() is a set of flags that can hold a vertical part too, so only the
    // horizontal-centre bit is tested. A document has at least one block even when empty, so the
    // loop body runs at least once.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        QCOMPARE(bool(block.blockFormat().alignment() & Qt::AlignHCenter), centred);
    QCOMPARE(document.blockCount(), paragraphs);
    // Holds only for the label_107 row: a sample number in the first paragraph, nothing visible in
    // the second.
    if (paragraphs == 2) {
        QCOMPARE(document.firstBlock().text(), QStringLiteral("19999999999"));
        // A line break inside a paragraph is stored as a line separator character, so separators
        // are taken out along with the blanks before the paragraph is called empty.
        QVERIFY(document.lastBlock().text().trimmed().remove(QChar::LineSeparator).isEmpty());
    }
}

// Each row lists fragments that must all occur in the widget's own style sheet. They are compared
// as written, so spacing counts: "rgba(46, 44, 39 ,0.7)" would no longer match with its comma
// moved.
void TestMainFormHomeDetail::styleSheets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("declarations");

    const auto row = [](const char* name, const QStringList& declarations) {
        QTest::newRow(name) << QString::fromLatin1(name) << declarations;
    };
    // Fragments used for widgets of the same look. They are free to occur anywhere in the sheet,
    // so they do not tie a colour to one selector.
    const QString cardText = QStringLiteral("font: 00 17px \"微软雅黑\"");
    const QString caption = QStringLiteral("color: rgb(255, 207, 45)");
    const QString value = QStringLiteral("color: rgb(247, 243, 234)");

    row("label_150", {picture(":/ui/bg_home_data.png")});
    row("m_pVipBt", {picture(":/ui/bg_vip.png")});
    row("ZhouKabt", {picture(":/ui/周期卡.png")});
    row("pushButton_2", {picture(":/ui/icon_home_message.png")});
    // The "#widget_150" selector is checked as well as the picture because a style sheet without
    // one also applies to the child widgets, which would then draw the background again.
    row("widget_150", {QStringLiteral("#widget_150"), QStringLiteral("url(:/ui/bg_home_data_n.png)")});
    // Hover rule, picture and radius are looked for separately; the row shows that all three
    // occur, not that they stand in the same rule.
    row("With_low_bt",
        {QStringLiteral("QPushButton:hover"), QStringLiteral("url(:/ui/pic_home_configure1_p.png)"),
         QStringLiteral("border-radius:2px")});
    row("label_20", {QStringLiteral("color: rgb(142, 107, 57)")});
    // The blank belongs to the file name, here and in the label_102 row below. Without it the path
    // would name another resource.
    row("label_96", {picture(":/ui/icon_home_free 2.png")});
    row("label_102", {picture(":/ui/icon_home_free .png")});
    row("widget_vip", {QStringLiteral("#widget_vip"), QStringLiteral("url(:/ui/bg_vip2.png)")});
    row("label_86", {cardText, QStringLiteral("color: rgb(229, 226, 218)")});
    row("pushTopupx_4", {QStringLiteral("color: #636363"), QStringLiteral("background-color: #211f1b")});
    row("textEdit", {QStringLiteral("border: 1px solid #3E3A34")});
    row("zhece_error_label",
        {QStringLiteral("font: 75 14px \"微软雅黑\""), QStringLiteral("rgb(255, 208, 46)")});
    row("widget_36", {QStringLiteral("#widget_36"), QStringLiteral("rgba(46, 44, 39 ,0.7)")});
    row("label_7", {picture(":/ui/zxpzq.png")});
    row("label_137", {picture(":/ui/pic_ingots_2.png")});
    row("widget_9", {QStringLiteral("#widget_9"), QStringLiteral("border-radius: 3px")});
    row("label_28", {QStringLiteral("font: 900 18px \"微软雅黑\""), QStringLiteral("color: #f7f3ea")});
    row("label_4", {QStringLiteral("background-color: rgb(61, 58, 52)")});
    row("label_49", {QStringLiteral("font: 00 16px \"微软雅黑\""), caption});
    row("m_label_50", {value});
    row("yanchilabel", {QStringLiteral("color: rgb(74, 211, 0)")});
    row("zhuangtailabel", {QStringLiteral("color: rgb(205, 0, 0)")});
    row("label_113", {QStringLiteral("text-decoration: line-through")});
    row("label_97", {caption});
    row("label_3", {picture(":/ui/icon_1.png")});
    row("label_34", {picture(":/ui/icon_3.png")});
    row("label_44", {picture(":/ui/icon_2.png")});
    row("label_35", {picture(":/ui/qq_6.jpg")});
    row("label_64", {QStringLiteral("url(:/ui/btn_sjbg.png)"), QStringLiteral("font: 00 14px \"微软雅黑\"")});
    row("pushButton_9", {QStringLiteral("url(:/ui/bk205-67.png)"), caption});
    row("comboBox", {QStringLiteral("image: url(:/ui/sanjiao.png)"), QStringLiteral("height: 34px"),
                     QStringLiteral("selection-background-color: #ffffff")});
    row("widget_2", {QStringLiteral("#widget_2"), QStringLiteral("border: 2px solid #554f44"),
                     QStringLiteral("rgb(25, 22, 4)")});
    row("pushButton_chongzhi_2",
        {QStringLiteral("background-color: #FFA800"), QStringLiteral("color: #FFFFFF")});
    row("pushButton_yueka", {QStringLiteral("rgb(51, 51, 51)"), QStringLiteral("color: #666666")});
    row("widget_37", {QStringLiteral("#widget_37"), QStringLiteral("rgb(25, 20, 4)")});
    row("label_114", {QStringLiteral("color: #606060")});
    row("radioButton", {QStringLiteral("QRadioButton::indicator"), QStringLiteral("width: 120px"),
                        QStringLiteral("height: 52px")});
    row("label_18", {QStringLiteral("color: #CB5B00")});
    row("money_2", {QStringLiteral("font: 75 30pt \"微软雅黑\""), QStringLiteral("color: #FFA800")});
    row("label_39", {QStringLiteral("font: 900 14px \"微软雅黑\"")});
    row("user_money", {QStringLiteral("font: 900 17px \"微软雅黑\"")});
    row("Confirmprepaid", {QStringLiteral("url(:/ui/btn_top-up.png)"), QStringLiteral("QPushButton:pressed"),
                           QStringLiteral("padding-right: 3px"), QStringLiteral("padding-bottom: 3px")});
    row("agreementbtn", {QStringLiteral("color: #CB5B00")});
    row("label", {picture(":/ui/Recharge_ye.png")});
}

// The search covers only the sheet set on the widget itself, not what it inherits from its
// parents. A failure prints the whole sheet, which shows how the wording differs.
void TestMainFormHomeDetail::styleSheets()
{
    QFETCH(QString, name);
    QFETCH(QStringList, declarations);

    QWidget* widget = find(name);
    QVERIFY(widget);
    for (const QString& declaration : declarations)
        QVERIFY2(widget->styleSheet().contains(declaration), qPrintable(widget->styleSheet()));
}

// The widget fonts the form sets, read before a style sheet takes over on show.
void TestMainFormHomeDetail::widgetFonts_data()
{
    // The order of the columns is the order in which the row helper below streams its arguments.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize"); // -1: inherited
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("weight"); // -1: what bold implies

    const QString yahei = QStringLiteral("微软雅黑");
    const auto row = [](const char* name, const QString& family, int pointSize, bool bold, int weight) {
        QTest::newRow(name) << QString::fromLatin1(name) << family << pointSize << bold << weight;
    };
    // Weights are on the 0 to 99 scale with 50 as normal and 75 as bold. A weight of 99 therefore
    // goes with bold true, and 9 with bold false.
    row("VIP_label", yahei, 11, true, 75);
    row("label_15", yahei, -1, false, 9);
    row("pushButton_3", yahei, -1, false, 9);
    row("label_84", yahei, -1, false, -1);
    row("pushTopupx_4", yahei, -1, false, -1);
    row("label_28", yahei, -1, true, 99);
    // The family is compared as the name the form asked for, not as the font the system finds for
    // it. The English and the Chinese name are different strings here even if they lead to the
    // same font.
    row("comboBox", QStringLiteral("Microsoft YaHei"), -1, false, 50);
    row("pushButton_8", yahei, 16, false, 50);
    row("label_70", yahei, 13, true, 75);
    row("label_68", yahei, 13, true, 75);
    row("money_2", yahei, 30, false, 9);
    row("user_money_3", QStringLiteral("微软雅黑 Light"), 12, true, 75);
    row("user_money", yahei, -1, true, 99);
    row("Confirmprepaid", yahei, -1, true, 99);
}

void TestMainFormHomeDetail::widgetFonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(int, weight);

    QWidget* widget = find(name);
    QVERIFY(widget);
    const QFont font = widget->font();
    // The resolve mask records which attributes were set explicitly. Without this check a family
    // that merely came from the defaults could pass if it happened to have the same name.
    QVERIFY(font.resolve() & QFont::FamilyResolved);
    QCOMPARE(font.family(), family);
    // Rows with -1 skip the size, and in the same way the weight below; bold and the absence of
    // italics are compared in every row.
    if (pointSize > 0)
        QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.bold(), bold);
    if (weight >= 0)
        QCOMPARE(font.weight(), weight);
    QVERIFY(!font.italic());
}

// A picture that is not among the resources leaves its widget blank.
void TestMainFormHomeDetail::everyPictureLoads()
{
    // Filled by the helper with the number of pictures it came across under the four roots: home
    // page, header, detail page and top-up page.
    int pictures = 0;
    const QStringList missing =
        unreadableStylePictures({ui.page_8, ui.widget_36, ui.page_3, ui.page_4}, pictures);
    // Guards against an empty search. If no picture were found at all, the missing list would be
    // empty too and the next check would pass without having looked at anything.
    QVERIFY(pictures > 80);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
}

// Checks which page each stack opens on and the position of pages that are chosen by number. It
// needs a form on which no page was switched, which init() gives it.
void TestMainFormHomeDetail::initialPages()
{
    QCOMPARE(ui.stackedWidget_3->currentWidget(), ui.page_8);
    QCOMPARE(ui.stackedWidget_9->currentWidget(), ui.page_23);
    QCOMPARE(ui.stackedWidget_10->currentWidget(), ui.page_25);
    QCOMPARE(ui.stackedWidget_11->currentWidget(), ui.page_40);
    QCOMPARE(ui.stackedWidget_12->currentWidget(), ui.page_29);
    QCOMPARE(ui.stackedWidget_2->currentWidget(), ui.page);
    QCOMPARE(ui.stackedWidget_6->currentWidget(), ui.page_45);
    QCOMPARE(ui.stackedWidget_13->currentWidget(), ui.page_31);
    QCOMPARE(ui.stackedWidget_7->currentWidget(), ui.page_17);
    QCOMPARE(ui.stackedWidget_5->currentWidget(), ui.page_6);
    QCOMPARE(ui.stackedWidget->currentWidget(), ui.page_10);

    // The position in this list is the page's index in stackedWidget_6. Moving a page in the form
    // changes the index of its neighbours and breaks code that switches by number.
    const QList<QWidget*> titles{ui.page_9,  ui.page_14, ui.page_13, ui.page_11,
                                 ui.page_15, ui.page_34, ui.page_45};
    QCOMPARE(ui.stackedWidget_6->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(ui.stackedWidget_6->widget(i), titles.at(i));
    QCOMPARE(ui.stackedWidget_5->count(), 3);
    QCOMPARE(ui.stackedWidget_5->widget(2), ui.page_16);
    // Both pages are expected to have no widgets at all, so adding one to either fails here.
    QVERIFY(ui.page_16->findChildren<QWidget*>().isEmpty());
    QVERIFY(ui.page_18->findChildren<QWidget*>().isEmpty());
    // layoutPlacesPanels() reaches the detail page as index 0 and the top-up page as index 1, so
    // it depends on these two lines.
    QCOMPARE(ui.stackedWidget_4->widget(0), ui.page_3);
    QCOMPARE(ui.stackedWidget_4->widget(1), ui.page_4);
}

// Each point is in the container's coordinates and lies where widgets overlap. For "level on
// badge", (55, 100) less the badge's corner (15, 90) is (40, 10), inside VIP_label's rectangle
// (30, 2, 20, 16). The point (20, 95) becomes (5, 5), left of that label, so the badge's button
// answers.
void TestMainFormHomeDetail::overlapsAnswerClicks_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("topmost");

    // The avatar button lies over the avatar, the VIP badge over both.
    QTest::newRow("avatar") << "widget_29" << QPoint(40, 50) << "viprulesbt";
    QTest::newRow("badge over avatar") << "widget_29" << QPoint(20, 95) << "m_pVipBt";
    QTest::newRow("level on badge") << "widget_29" << QPoint(55, 100) << "VIP_label";
    // The rules buttons lie over the cards' text blocks.
    QTest::newRow("vip rules") << "widget_vip" << QPoint(330, 70) << "VIP_therules";
    // The text block of this card spans x 40 to 343 and the button starts at x 320, so x 330 lies
    // in both. The same point falls in the overlap on the other two cards as well.
    QTest::newRow("clock-in rules") << "widget_clockin" << QPoint(330, 70) << "clockin_therules";
    QTest::newRow("invitation rules") << "widget__invitation" << QPoint(330, 70) << "invitation_therules";
    QTest::newRow("error line over text") << "widget__invitation" << QPoint(100, 211) << "zhece_error_label";
}

// Asks the shown window which widget lies on top at a point. What decides is the stacking order of
// the siblings, which follows the order in which the form creates or raises them.
void TestMainFormHomeDetail::overlapsAnswerClicks()
{
    QFETCH(QString, container);
    QFETCH(QPoint, point);
    QFETCH(QString, topmost);

    // The cards stand on the second page, while the form opens on the carousel. childAt() passes
    // over hidden widgets, so the card rows need this switch; the avatar rows lie outside this
    // stack and are not affected.
    ui.stackedWidget_9->setCurrentIndex(1);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget* parent = find(container);
    QVERIFY(parent);
    // childAt() goes down to the innermost visible widget, so a button inside the badge is
    // reported and not the badge's container.
    QWidget* hit = parent->childAt(point);
    QVERIFY(hit);
    QCOMPARE(hit->objectName(), topmost);
}

// Where the layouts put things: the fixed gaps and the centring the pages give.
void TestMainFormHomeDetail::layoutPlacesPanels()
{
    // Positions are settled by the layouts only once the window is shown, so nothing is measured
    // before it is exposed.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Gives a widget's top left corner in window coordinates, so widgets with different parents
    // can be compared directly.
    const auto at = [this](QWidget* widget) { return widget->mapTo(window, QPoint(0, 0)); };

    QCOMPARE(at(ui.widgetxxl), QPoint(0, 0));
    // Directly below the strip, which is 115 high.
    QCOMPARE(at(ui.stackedWidget_9), QPoint(0, 115));
    QCOMPARE(ui.stackedWidget_9->height(), 340);
    QCOMPARE(at(ui.With_low_bt).x(), 30);
    // The tile is 400 wide, so its right edge lies at 1250 and leaves the same margin of 30 as on
    // the left.
    QCOMPARE(at(ui.Honour_enjoy_bt).x() + 400, 1280 - 30);
    QCOMPARE(at(ui.game_library_bt).x(), 30);
    // The form gives this stack a minimum width of 560 and a maximum of 480; on screen the minimum
    // is the one that holds.
    QCOMPARE(ui.stackedWidget_2->width(), 560);

    // From here on the inner pages are measured. The outer stack goes to the page with the header,
    // the inner one to the configuration detail.
    ui.stackedWidget_3->setCurrentIndex(1);
    ui.stackedWidget_4->setCurrentIndex(0);
    // Keeps the event loop running until the page is visible, so the pending layout work is done
    // before positions are read.
    QTRY_VERIFY(ui.page_3->isVisible());
    QCOMPARE(ui.widget_36->geometry(), QRect(0, 0, 1280, 91));
    QCOMPARE(at(ui.stackedWidget_4), QPoint(0, 91));
    // The window is 830 high; less the header of 91, the stack gets 739.
    QCOMPARE(ui.stackedWidget_4->height(), 830 - 91);
    QCOMPARE(at(ui.pzreturn).x(), 50);
    QCOMPARE(at(ui.widget_4).y(), 91 + 75);
    // The three panels stand centred, 40 apart.
    const int left = at(ui.widget_4).x();
    // The free space to the right of the last panel, 341 being the panel's width.
    const int right = 1280 - (at(ui.widget_9).x() + 341);
    // Three panels and two gaps take 3 * 341 + 2 * 40 = 1103, which leaves 177 of the 1280. That
    // is odd, so the sides come out as 88 and 89 and a difference of one pixel must be allowed.
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    QCOMPARE(at(ui.widget_3).x(), left + 341 + 40);
    // The band may start lower than the panels' bottom edge, but must not run into them; 421 is
    // the panel's height.
    QVERIFY(at(ui.widget_11).y() >= at(ui.widget_4).y() + 421);
    QCOMPARE(ui.widget_2->height(), 34);

    ui.stackedWidget_4->setCurrentIndex(1);
    QTRY_VERIFY(ui.page_4->isVisible());
    // The left column runs from 90 to 777 and the right one starts at 1280 - 87 - 390 = 803, so 26
    // lie between them.
    QCOMPARE(at(ui.widget_12).x(), 90);
    QCOMPARE(at(ui.widget_21).x() + 390, 1280 - 87);
    QCOMPARE(at(ui.pushButton_chongzhi_2).x(), 120);
    // The second tab follows the first, which is 90 wide, after a gap of 6, and so starts at 216.
    QCOMPARE(at(ui.pushButton_yueka).x(), 120 + 90 + 6);
    QVERIFY(ui.widget_16->isVisibleTo(window));
    QVERIFY(ui.stackedWidget->isVisibleTo(window));
}

// Both the order and the first choice matter: the entry shown at the start is the same region that
// jiedianlabel holds in objects_data().
void TestMainFormHomeDetail::regionChoice()
{
    QCOMPARE(ui.comboBox->count(), 2);
    QCOMPARE(ui.comboBox->itemText(0), QStringLiteral("华南一区"));
    QCOMPARE(ui.comboBox->itemText(1), QStringLiteral("华东一区"));
    QCOMPARE(ui.comboBox->currentText(), QStringLiteral("华南一区"));
    QVERIFY(!ui.comboBox->isEditable());
    // The policy takes effect only in an editable box, which this one is not. It is compared as a
    // plain property of the form.
    QCOMPARE(ui.comboBox->insertPolicy(), QComboBox::InsertAtCurrent);
}

// Covers every button on the page, from tiers and amounts to payment methods and check boxes, so
// nothing is bought or agreed to before the user chooses. Radio buttons allow this: a group may
// start with none checked.
void TestMainFormHomeDetail::topupStartsUnchosen()
{
    for (QAbstractButton* button : ui.page_4->findChildren<QAbstractButton*>())
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    // Default and auto-default are separate properties, so both are read; the first one being off
    // says nothing about the second.
    QVERIFY(!ui.m_pVipBt->isDefault());
    QVERIFY(!ui.m_pVipBt->autoDefault());
    QVERIFY(ui.pushButton_fuzhi->isDefault());
    QVERIFY(ui.pushButton_bangding->isDefault());
}

// Makes the application object that widgets need and runs the slots of the class. The class is
// declared in a .cpp file, so its generated meta-object code has to be included below.
QTEST_MAIN(TestMainFormHomeDetail)
#include "test_main_form_home_detail.moc"
