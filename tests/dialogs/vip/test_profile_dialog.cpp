/*
 * Tests the profile dialog viprulesInfo: its window setup, the texts, styles and geometry of its
 * form, its keyboard and mouse behaviour, and the methods that read, clear and reset its contents.
 * Each case builds its own dialog, so typed text, the chosen page and hidden labels do not carry
 * over to the next. Form properties are read from an unshown dialog where possible; cases that
 * depend on layout, painting or hit testing go through showOnPage() first. Widgets are reached by
 * object name with child() or through the dialog's ui member, and InputFields and ValueLabels
 * define what counts as user data when it is cleared.
 */
#include "dialogs/vip/viprulesInfo.h"
#include "platform/Fonts.h"
#include "ui_vip_rules_info.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Finds a descendant by name and type, at any depth. The result is null when the name is unknown
// or the type does not fit, and most callers use it without a check, so a renamed widget needs its
// name changed in the tables here.
template <class T = QWidget>
T* child(viprulesInfo& dialog, const QString& name)
{
    return dialog.findChild<T*>(name);
}

// The editable fields: the first three are on page 0, the last two on page 2. fieldTexts() returns
// their contents in this order.
const QStringList InputFields = {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5"};
// Labels that show profile data rather than fixed captions. clearInputs() must keep their texts
// and resetProfile() must empty them, so a new value label belongs in this list.
const QStringList ValueLabels = {"label_93", "label_82", "label_84", "label_86", "label_88",
                                 "label_89", "label_95", "label_91", "label_96", "label_100"};

// Puts a distinct text into every field and value label, as a user and the
// main window would have left them.
void fillEverything(viprulesInfo& dialog)
{
    for (const QString& name : InputFields) {
        child<QLineEdit>(dialog, name)->setFocus();
        // The last character of the name makes the texts differ: "lineEdit" gets "ab12t" and
        // "lineEdit_2" gets "ab122". Real key events are used, so a field's own input rules apply
        // as they would to a user.
        QTest::keyClicks(child<QLineEdit>(dialog, name), "ab12" + name.right(1));
    }
    for (const QString& name : ValueLabels)
        child<QLabel>(dialog, name)->setText(QStringLiteral("值") + name);
}

QStringList fieldTexts(viprulesInfo& dialog)
{
    QStringList texts;
    for (const QString& name : InputFields)
        texts << child<QLineEdit>(dialog, name)->text();
    return texts;
}

// Selects the page before showing, so the first layout and paint are already those of the page
// under test. A failed check in here only leaves this helper; the test that called it goes on,
// with the failure recorded.
void showOnPage(viprulesInfo& dialog, int page)
{
    dialog.ui->stackedWidget->setCurrentIndex(page);
    dialog.move(200, 120);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

QImage shoot(viprulesInfo& dialog)
{
    QImage image(dialog.size(), QImage::Format_RGB32);
    // The dialog has a translucent background, so a dark colour is laid under it first. Without
    // the fill the pixels not painted by the dialog would be undefined.
    image.fill(QColor(18, 17, 15));
    // DrawChildren alone leaves out the dialog's own window background.
    dialog.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts pixels of a strong yellow tone inside the area, which must lie within the image. The
// form's #ffcf2d (255, 207, 45) passes each limit; white fails on its blue part, and the dark fill
// on its red part.
int goldPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence <= and not <.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() > 130 && c.blue() < 120 && c.red() > c.blue() + 100)
                ++n;
        }
    return n;
}

} // namespace

class TestProfileDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowSetup();
    void paintHoldsOpacity();
    void formTexts_data();
    void formTexts();
    void formStyles_data();
    void formStyles();
    void rowLayout_data();
    void rowLayout();
    void formGeometry();
    void buttonsCentred_data();
    void buttonsCentred();
    void picturesShow_data();
    void picturesShow();
    void escapeIgnored_data();
    void escapeIgnored();
    void returnNeverCloses_data();
    void returnNeverCloses();
    void gettersHandOutWhatWasTyped();
    void authNickNameFollowsLabel();
    void clearInputs();
    void resetProfile_data();
    void resetProfile();
    void captionOnlyOnCloseRow_data();
    void captionOnlyOnCloseRow();
};

void TestProfileDialog::initTestCase()
{
    // Done before any dialog is built, so the fonts named in the style sheets are resolved the
    // same way in each case.
    platform::installFontSubstitutions();
}

// Pins down what the constructor sets up, before the dialog is shown or used.
void TestProfileDialog::windowSetup()
{
    viprulesInfo dialog;
    // Compared as a whole, so an extra window flag fails just as a lost one does.
    QCOMPARE(dialog.windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(dialog.resizeableAreaWidth(), 8);
    QVERIFY(!dialog.isResizeable());
    QCOMPARE(dialog.titleBarWidget(), child(dialog, "widget"));
    QCOMPARE(dialog.windowOpacity(), 1.0);
    QCOMPARE(dialog.objectName(), QStringLiteral("vip_rules_info"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));

    const QMetaObject* mo = dialog.metaObject();
    QCOMPARE(mo->className(), "viprulesInfo");
    QCOMPARE(mo->superClass(), &CFramelessDialog::staticMetaObject);
    // methodOffset() is the number of methods inherited, so equality means the class declares no
    // signals, slots or invokable methods of its own. The next check says the same of properties.
    QCOMPARE(mo->methodCount(), mo->methodOffset());
    QCOMPARE(mo->propertyCount(), mo->propertyOffset());

    for (const char* name : {"pushButton_19", "pushButton_20", "pushButton_21", "pushButton_22"})
        QCOMPARE(child(dialog, name)->cursor().shape(), Qt::PointingHandCursor);
}

void TestProfileDialog::paintHoldsOpacity()
{
    viprulesInfo dialog;
    showOnPage(dialog, 0);
    // grab() makes the dialog paint itself, so the values read afterwards are those a paint event
    // leaves behind.
    dialog.grab();
    QCOMPARE(dialog.windowOpacity(), 1.0);
    QVERIFY(dialog.autoFillBackground());
}

// Lists each widget with its exact class and its text as the form sets it, before the main window
// fills in real values. The value labels therefore have sample texts here.
void TestProfileDialog::formTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");

    const QString error =
        QStringLiteral("<html><head/><body><p align=\"center\">验证码输入有误</p></body></html>");
    QTest::newRow("page 0 title") << "mian_label_12"
                                  << "QLabel" << QStringLiteral("完善资料");
    QTest::newRow("page 2 title") << "mian_label_11"
                                  << "QLabel" << QStringLiteral("完善资料");
    QTest::newRow("page 1 title") << "mian_label_10"
                                  << "QLabel" << QStringLiteral("查看资料");
    QTest::newRow("page 0 hint") << "label_2"
                                 << "QLabel" << QStringLiteral("全部完善后积分+50");
    QTest::newRow("page 2 hint") << "label"
                                 << "QLabel" << QStringLiteral("全部完善后积分+50");
    for (const char* b : {"pushButton_19", "pushButton_21", "pushButton_22"})
        QTest::newRow(b) << b << "QPushButton" << QStringLiteral("确定");
    QTest::newRow("close button") << "pushButton_20"
                                  << "QPushButton"
                                  << "";
    QTest::newRow("label_error") << "label_error"
                                 << "QLabel" << error;
    QTest::newRow("label_error_2") << "label_error_2"
                                   << "QLabel" << error;
    for (const char* l : {"label_91", "label_100", "label_88", "label_89", "label_95", "label_96"})
        QTest::newRow(l) << l << "QLabel" << QStringLiteral("中国广东");
    QTest::newRow("label_82") << "label_82"
                              << "QLabel" << QStringLiteral("云电脑用户");
    QTest::newRow("label_84") << "label_84"
                              << "QLabel"
                              << "4657456435435";
    QTest::newRow("label_86") << "label_86"
                              << "QLabel" << QStringLiteral("云电脑");
    QTest::newRow("label_93") << "label_93"
                              << "QLabel" << QStringLiteral("微信昵称");
    // Input fields must start empty; a sample text left in one would be handed out as typed by the
    // user.
    for (const QString& f : InputFields)
        QTest::newRow(qPrintable(f)) << f << "QLineEdit"
                                     << "";
    // These labels serve as icons or dividing lines and carry no text.
    for (const char* l : {"label_20", "label_69", "label_71", "label_92", "label_19", "label_66", "label_70",
                          "label_94", "label_63", "label_83", "label_85", "label_87", "label_67", "label_68",
                          "label_80", "label_81", "label_64", "label_65"})
        QTest::newRow(l) << l << "QLabel"
                         << "";
    // Plain containers have no text. The null string only fills the column, since formTexts() does
    // not compare it for a QWidget.
    for (const char* w : {"widget", "widget_21", "widget_27", "widget_13", "widget_14", "widget_15",
                          "widget_16", "layoutWidget_2", "widget_31", "widget_32", "widget_20", "widget_26",
                          "widget_5", "widget_6", "widget_7", "widget_9", "layoutWidget"})
        QTest::newRow(w) << w << "QWidget" << QString();
}

void TestProfileDialog::formTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);

    viprulesInfo dialog;
    QWidget* w = child(dialog, name);
    QVERIFY2(w, qPrintable(name));
    // className() gives the exact class, so a subclass put in place of a listed widget fails here,
    // although the casts below would accept it.
    QCOMPARE(QString(w->metaObject()->className()), className);
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QPushButton*>(w))
        QCOMPARE(button->text(), text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        QCOMPARE(edit->text(), text);
}

void TestProfileDialog::formStyles_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("style");
    // Three meanings share this column: a positive number is the exact QFont weight, 0 asks only
    // for a font that is not bold, and -1 skips the font checks altogether.
    QTest::addColumn<int>("weight"); // of the font shown; -1: not looked at, 0: not bold
    QTest::addColumn<int>("pointSize");

    // The selector names the widget by its id, so the border and background stay on the panel and
    // are not inherited by its children.
    const QString panel =
        QStringLiteral("#%1 {\n\n\tborder:1px solid  rgba(61, 58, 52,0.9);\n  \tborder-radius:3px;"
                       "\n\tbackground-color: rgba(46, 44, 39 ,0.9);\n}\n");
    const QString title = QStringLiteral("font: 900 22px \"微软雅黑\";color: rgb(255, 255, 255);");
    // An empty name stands for the dialog itself, which findChild() could not return because it
    // searches only below the dialog.
    QTest::newRow("dialog panel") << QStringList{""} << panel.arg("vip_rules_info") << -1 << -1;
    QTest::newRow("panel") << QStringList{"widget"} << panel.arg("widget") << -1 << -1;
    QTest::newRow("dividers") << QStringList{"label_67", "label_68", "label_80",
                                             "label_81", "label_64", "label_65"}
                              << "background-color: rgb(61, 58, 52);" << -1 << -1;
    // The style sheet's 900 is checked as 99, the top of the QFont weight scale used here.
    QTest::newRow("title, page 0") << QStringList{"mian_label_12"} << title << 99 << -1;
    // These two differ from the title of page 0 only by a line break at the end. The comparison is
    // exact, so they need a row of their own.
    QTest::newRow("titles, pages 1 and 2") << QStringList{"mian_label_10", "mian_label_11"} << title + "\n"
                                           << 99 << -1;
    QTest::newRow("hints") << QStringList{"label_2", "label"} << "color: rgb(255, 207, 45);\n" << 50 << 13;
    QTest::newRow("values") << ValueLabels
                            << QStringLiteral("font: 00 18px \"微软雅黑\";color: rgb(255, 255, 255);") << 0
                            << -1;
    QTest::newRow("errors") << QStringList{"label_error", "label_error_2"}
                            << QStringLiteral(
                                   "font: 00 14px \"微软雅黑\";background-color: rgba(25, 20,4,0.8);\n"
                                   "color: rgb(255, 255, 255);")
                            << 0 << -1;
    QTest::newRow("confirm buttons")
        << QStringList{"pushButton_19", "pushButton_21", "pushButton_22"}
        << QStringLiteral(
               "font: 900 22px \"微软雅黑\"; color: #ffcf2d;\n\tbackground-image: url(:/ui/btn_bg_login.png);"
               "\n  \tborder-radius:3px;")
        << 99 << -1;
}

// Applies one row's expectations to each widget it names. Checking the resolved font besides the
// style text shows that the font declaration was really understood.
void TestProfileDialog::formStyles()
{
    QFETCH(QStringList, names);
    QFETCH(QString, style);
    QFETCH(int, weight);
    QFETCH(int, pointSize);

    viprulesInfo dialog;
    for (const QString& name : names) {
        QWidget* w = name.isEmpty() ? &dialog : child(dialog, name);
        QCOMPARE(w->styleSheet(), style);
        if (weight >= 0) {
            QCOMPARE(w->font().family(), QStringLiteral("微软雅黑"));
            if (weight > 0)
                QCOMPARE(w->font().weight(), weight);
            // Bold means heavier than Normal: the hints with weight 50 count as not bold, the
            // titles with 99 as bold.
            QCOMPARE(w->font().bold(), weight > QFont::Normal);
            QVERIFY(!w->font().italic());
        }
        if (pointSize > 0)
            QCOMPARE(w->font().pointSize(), pointSize);
    }
    // Does not depend on the data, and so is repeated with each row.
    for (const char* name :
         {"mian_label_10", "mian_label_11", "mian_label_12", "label_error", "label_error_2"})
        QCOMPARE(child<QLabel>(dialog, name)->alignment(), Qt::AlignCenter);
}

void TestProfileDialog::rowLayout_data()
{
    QTest::addColumn<QString>("row");
    // Tells whether the row draws its left, top and right borders as well; the bottom border is
    // 1px either way.
    QTest::addColumn<bool>("boxed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("picture"); // border image of an icon, else empty

    // The place shared by the input fields and the label that stands in for one on page 2. It
    // starts right of the icon and ends at 346, inside the 350 wide row.
    const QRect edit(55, 0, 291, 50);
    QTest::newRow("nickname icon") << "widget_13" << false << "label_20" << QRect(20, 14, 21, 22)
                                   << "icon_nickname";
    QTest::newRow("nickname") << "widget_13" << false << "lineEdit" << edit << "";
    QTest::newRow("ID card") << "widget_14" << false << "lineEdit_2" << edit << "";
    QTest::newRow("ID card icon") << "widget_14" << false << "label_69" << QRect(17, 14, 24, 22)
                                  << "icon_idcard";
    QTest::newRow("name") << "widget_15" << false << "lineEdit_3" << edit << "";
    QTest::newRow("name icon") << "widget_15" << false << "label_71" << QRect(18, 14, 20, 22) << "icon_name";
    QTest::newRow("address") << "widget_16" << false << "layoutWidget_2" << QRect(0, 0, 341, 52) << "";
    QTest::newRow("page 2 nickname icon")
        << "widget_5" << true << "label_19" << QRect(20, 14, 21, 22) << "icon_nickname";
    QTest::newRow("page 2 nickname") << "widget_5" << true << "label_93" << edit << "";
    QTest::newRow("page 2 ID card") << "widget_6" << true << "lineEdit_4" << edit << "";
    QTest::newRow("page 2 ID card icon")
        << "widget_6" << true << "label_66" << QRect(17, 14, 24, 22) << "icon_idcard";
    QTest::newRow("page 2 name") << "widget_7" << false << "lineEdit_5" << edit << "";
    QTest::newRow("page 2 name icon")
        << "widget_7" << false << "label_70" << QRect(18, 14, 20, 22) << "icon_name";
    QTest::newRow("page 2 address") << "widget_9" << true << "layoutWidget" << QRect(0, 0, 341, 52) << "";
}

// Checks a row's frame together with one of its children, so a row with an icon and a field
// appears twice in the data.
void TestProfileDialog::rowLayout()
{
    QFETCH(QString, row);
    QFETCH(bool, boxed);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, picture);

    viprulesInfo dialog;
    QWidget* rowWidget = child(dialog, row);
    QCOMPARE(rowWidget->minimumSize(), QSize(350, 50));
    QCOMPARE(rowWidget->maximumSize(), QSize(350, 50));
    // Without a layout the children keep the geometry given in the form, which is why it can be
    // compared here although the dialog was never shown.
    QVERIFY(!rowWidget->layout());
    const QString side = boxed ? "1px" : "0px";
    QCOMPARE(
        rowWidget->styleSheet(),
        QStringLiteral(
            "#%1\n\n{\n\tborder:1px solid  rgba(61, 58, 52,0.7);\n\tbackground-color: rgba(25, 20, 4,0.7);"
            "\n  \tborder-radius:3px;\nborder-left-width:%2;\nborder-top-width:%2;\n"
            "border-right-width:%2;\nborder-bottom-width:1px;\n}")
            .arg(row, side));

    QWidget* w = child(dialog, name);
    QCOMPARE(w->parentWidget(), rowWidget);
    QCOMPARE(w->geometry(), geometry);
    if (!picture.isEmpty())
        QCOMPARE(w->styleSheet(), QStringLiteral("border-image: url(:/ui/%1.png);").arg(picture));
}

// Reads the fixed sizes and the page order first, then shows the dialog to measure where the
// layouts really put the close button.
void TestProfileDialog::formGeometry()
{
    viprulesInfo dialog;
    QCOMPARE(dialog.size(), QSize(420, 466));
    QCOMPARE(dialog.minimumSize(), QSize(420, 466));
    // The maximum is larger than the minimum, so the size of 420 by 466 is a starting value and
    // not a fixed one.
    QCOMPARE(dialog.maximumSize(), QSize(438, 513));
    QStackedWidget* stack = dialog.ui->stackedWidget;
    QCOMPARE(stack->count(), 3);
    QCOMPARE(stack->currentIndex(), 0);
    // Callers select pages by number, so the order matters: 0 to complete a profile, 1 to view it,
    // 2 for the real name. The object names do not follow that order.
    QCOMPARE(stack->widget(0)->objectName(), QStringLiteral("page_14"));
    QCOMPARE(stack->widget(1)->objectName(), QStringLiteral("page_15"));
    QCOMPARE(stack->widget(2)->objectName(), QStringLiteral("page"));
    QCOMPARE(dialog.ui->widget_21->geometry(), QRect(0, 0, 420, 435));
    QCOMPARE(dialog.ui->widget_31->minimumSize(), QSize(420, 465));
    QCOMPARE(dialog.ui->widget_20->minimumSize(), QSize(420, 435));

    showOnPage(dialog, 0);
    QPushButton* close = dialog.ui->pushButton_20;
    // The button lies several widgets deep, so its corner is mapped to dialog coordinates before
    // it is measured.
    const QRect closeRect(close->mapTo(&dialog, QPoint(0, 0)), close->size());
    QCOMPARE(closeRect.size(), QSize(20, 15));
    QCOMPARE(closeRect.top(), 9);
    // right() is the last column inside the rectangle, hence the extra 1. In a dialog 420 wide a
    // gap of 9 puts right() at 410.
    QCOMPARE(dialog.width() - closeRect.right() - 1, 9);
    QCOMPARE(close->styleSheet(), QStringLiteral("border-image: url(:/ui/icon_home_close.png);"));
}

void TestProfileDialog::buttonsCentred_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("complete profile") << 0 << "pushButton_19";
    QTest::newRow("view") << 1 << "pushButton_21";
    QTest::newRow("real name") << 2 << "pushButton_22";
}

void TestProfileDialog::buttonsCentred()
{
    QFETCH(int, page);
    QFETCH(QString, button);

    viprulesInfo dialog;
    showOnPage(dialog, page);
    auto* b = child<QPushButton>(dialog, button);
    QVERIFY(b->isVisible());
    const QRect r(b->mapTo(&dialog, QPoint(0, 0)), b->size());
    QCOMPARE(r.size(), QSize(350, 50));
    // Compares the free space on both sides: 420 - 350 leaves 35 and 35. A difference of one pixel
    // is accepted, as an odd remainder cannot be split evenly.
    QVERIFY2(qAbs(r.left() - (dialog.width() - r.right() - 1)) <= 1, qPrintable(QString::number(r.left())));
    QVERIFY(r.bottom() < dialog.height());
    // Asked again here because the dialog is now on screen; formStyles() reads the weight without
    // showing it.
    QCOMPARE(b->font().weight(), 99);
}

// The pictures come from the dialog's own resources and its style sheets:
// gold icons on the rows, a gold caption on the confirm button.
void TestProfileDialog::picturesShow_data()
{
    QTest::addColumn<int>("page");
    // Names of widgets on that page that must show gold, whether from an icon, a hint's text
    // colour or a button's caption.
    QTest::addColumn<QStringList>("drawn");
    QTest::newRow("complete profile")
        << 0 << QStringList{"label_20", "label_69", "label_71", "label_92", "pushButton_19", "label_2"};
    QTest::newRow("view") << 1
                          << QStringList{"label_63", "label_83", "label_85", "label_87", "pushButton_21"};
    QTest::newRow("real name") << 2 << QStringList{"label_19", "label_66",      "label_70",
                                                   "label_94", "pushButton_22", "label"};
}

// Looks at the rendered pixels, because a style sheet can name a picture correctly and still draw
// nothing when the resource is not found.
void TestProfileDialog::picturesShow()
{
    QFETCH(int, page);
    QFETCH(QStringList, drawn);

    viprulesInfo dialog;
    showOnPage(dialog, page);
    const QImage image = shoot(dialog);
    for (const QString& name : drawn) {
        QWidget* w = child(dialog, name);
        const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        // Asks for roughly more than one pixel in a hundred. An icon of 21 by 22 has 462 pixels,
        // so 5 gold ones are enough; a button of 350 by 50 needs 176.
        QVERIFY2(goldPixels(image, r) * 10 > r.width() * r.height() / 10,
                 qPrintable(name + ": " + QString::number(goldPixels(image, r))));
    }
}

// Tries Escape from the fields, from the buttons and from the dialog itself, since the key reaches
// the dialog by a different path in each case.
void TestProfileDialog::escapeIgnored_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus"); // empty: the dialog itself
    QTest::newRow("nickname") << 0 << "lineEdit";
    QTest::newRow("ID card") << 0 << "lineEdit_2";
    QTest::newRow("name") << 0 << "lineEdit_3";
    QTest::newRow("confirm") << 0 << "pushButton_19";
    QTest::newRow("close button") << 0 << "pushButton_20";
    QTest::newRow("view confirm") << 1 << "pushButton_21";
    QTest::newRow("page 2 ID card") << 2 << "lineEdit_4";
    QTest::newRow("page 2 name") << 2 << "lineEdit_5";
    QTest::newRow("page 2 confirm") << 2 << "pushButton_22";
    QTest::newRow("dialog") << 2 << "";
}

void TestProfileDialog::escapeIgnored()
{
    QFETCH(int, page);
    QFETCH(QString, focus);

    viprulesInfo dialog;
    // Filled first, so the test can tell a dialog that stays open with its values from one that
    // stays open but was cleared.
    fillEverything(dialog);
    const QStringList before = fieldTexts(dialog);
    showOnPage(dialog, page);
    // QDialog normally answers Escape with reject(), which emits finished(). Counting the signal
    // catches that even if the dialog were visible again afterwards.
    QSignalSpy finished(&dialog, &QDialog::finished);
    QWidget* target = focus.isEmpty() ? static_cast<QWidget*>(&dialog) : child(dialog, focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    // Lets queued events run, so that a close posted for later would show up in the checks below.
    QCoreApplication::processEvents();
    QVERIFY(dialog.isVisible());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(fieldTexts(dialog), before);
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), page);
}

// Other keys keep QDialog's handling, but Return never reaches the close
// button, whose wiring throws the typed values away.
void TestProfileDialog::returnNeverCloses_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirm"); // clicked by Return, or empty
    QTest::newRow("nickname") << 0 << "lineEdit"
                              << "Gamer"
                              << "pushButton_19";
    QTest::newRow("ID card") << 0 << "lineEdit_2"
                             << "1234"
                             << "pushButton_19";
    QTest::newRow("name") << 0 << "lineEdit_3" << QStringLiteral("张三") << "pushButton_19";
    // Page 2 expects no confirm click: Return in its fields must have no effect on any of the
    // watched buttons.
    QTest::newRow("page 2 ID card") << 2 << "lineEdit_4"
                                    << "1234"
                                    << "";
    QTest::newRow("page 2 name") << 2 << "lineEdit_5" << QStringLiteral("张三") << "";
}

// Types a text, presses Return and Enter, and checks which buttons were clicked, that the dialog
// stays open and that the text is kept.
void TestProfileDialog::returnNeverCloses()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, confirm);

    viprulesInfo dialog;
    showOnPage(dialog, page);
    QSignalSpy closeClicked(dialog.ui->pushButton_20, &QPushButton::clicked);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Held by pointer because a QSignalSpy is a QObject and cannot be copied into a list.
    QList<QSignalSpy*> confirms;
    for (QPushButton* b : {dialog.ui->pushButton_19, dialog.ui->pushButton_21, dialog.ui->pushButton_22})
        confirms << new QSignalSpy(b, &QPushButton::clicked);

    auto* edit = child<QLineEdit>(dialog, field);
    edit->setFocus();
    QInputMethodEvent input;
    // The text is committed as an input method would do it, since keyClicks() cannot type the
    // Chinese names in the data.
    input.setCommitString(typed);
    QApplication::sendEvent(edit, &input);
    // The main Return key and the keypad's Enter are different key codes, so both are tried.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    QCoreApplication::processEvents();

    QCOMPARE(closeClicked.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(edit->text(), typed);
    const QStringList names = {"pushButton_19", "pushButton_21", "pushButton_22"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(confirms[i]->count(), names[i] == confirm ? 2 : 0);
    qDeleteAll(confirms);
}

// Gives each field its own value, so a getter that reads the wrong field is noticed. nickName(),
// idCardNumber() and realName() belong to page 0, the two auth getters checked here to page 2.
void TestProfileDialog::gettersHandOutWhatWasTyped()
{
    viprulesInfo dialog;
    QTest::keyClicks(dialog.ui->lineEdit, "Gamer_01");
    QTest::keyClicks(dialog.ui->lineEdit_2, "11010119900307663X");
    QTest::keyClicks(dialog.ui->lineEdit_4, "44030519851215002x");
    // Latin text goes in by key clicks; the Chinese names need a committed input method event.
    const auto commit = [](QLineEdit* edit, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    };
    commit(dialog.ui->lineEdit_3, QStringLiteral("王小明"));
    commit(dialog.ui->lineEdit_5, QStringLiteral("欧阳娜娜"));

    QCOMPARE(dialog.nickName(), QStringLiteral("Gamer_01"));
    QCOMPARE(dialog.idCardNumber(), QStringLiteral("11010119900307663X"));
    QCOMPARE(dialog.realName(), QStringLiteral("王小明"));
    QCOMPARE(dialog.authIdCardNumber(), QStringLiteral("44030519851215002x"));
    QCOMPARE(dialog.authRealName(), QStringLiteral("欧阳娜娜"));

    // Short and empty values are handed out too: the main window decides.
    dialog.clearInputs();
    QTest::keyClicks(dialog.ui->lineEdit, "ab");
    QTest::keyClicks(dialog.ui->lineEdit_4, "4403");
    QCOMPARE(dialog.nickName(), QStringLiteral("ab"));
    QCOMPARE(dialog.authIdCardNumber(), QStringLiteral("4403"));
    // Fields not typed into after clearInputs() come back empty, which shows that no getter keeps
    // an earlier value.
    QCOMPARE(dialog.idCardNumber(), QString());
    QCOMPARE(dialog.realName(), QString());
    QCOMPARE(dialog.authRealName(), QString());
}

// On page 2 the nickname is a label and not a field, so authNickName() returns what label_93 shows
// at that moment, the form's sample text included. clearInputs() leaves it alone, and only
// resetProfile() empties it.
void TestProfileDialog::authNickNameFollowsLabel()
{
    viprulesInfo dialog;
    QCOMPARE(dialog.authNickName(), QStringLiteral("微信昵称"));
    dialog.ui->label_93->setText(QStringLiteral("QQ用户_77"));
    QCOMPARE(dialog.authNickName(), QStringLiteral("QQ用户_77"));
    dialog.clearInputs();
    QCOMPARE(dialog.authNickName(), QStringLiteral("QQ用户_77"));
    dialog.resetProfile();
    QCOMPARE(dialog.authNickName(), QString());
}

// clearInputs() empties the five fields and nothing else: labels and the current page stay.
void TestProfileDialog::clearInputs()
{
    viprulesInfo dialog;
    fillEverything(dialog);
    // A page other than the initial 0, so that a jump back to the first page would be noticed.
    dialog.ui->stackedWidget->setCurrentIndex(2);
    dialog.clearInputs();
    QCOMPARE(fieldTexts(dialog), QStringList({"", "", "", "", ""}));
    for (const QString& name : ValueLabels)
        QCOMPARE(child<QLabel>(dialog, name)->text(), QStringLiteral("值") + name);
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 2);
    // The placeholders show again in the emptied fields.
    QCOMPARE(dialog.ui->lineEdit_4->placeholderText(), QStringLiteral("请输入身份证号"));
}

// Mixes visibility, page and error labels, so that a reset which forces one of them to a fixed
// state fails in at least one row.
void TestProfileDialog::resetProfile_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("errorsHidden");
    QTest::newRow("hidden, page 0, errors shown") << false << 0 << false;
    QTest::newRow("hidden, page 2, errors hidden") << false << 2 << true;
    QTest::newRow("visible, page 1, errors hidden") << true << 1 << true;
    QTest::newRow("visible, page 2, errors shown") << true << 2 << false;
}

// resetProfile() empties fields and value labels, but must not change the page, the dialog's
// visibility or the error labels. Those are put into a known state first and compared afterwards.
void TestProfileDialog::resetProfile()
{
    QFETCH(bool, visible);
    QFETCH(int, page);
    QFETCH(bool, errorsHidden);

    viprulesInfo dialog;
    fillEverything(dialog);
    dialog.ui->label_error->setVisible(!errorsHidden);
    dialog.ui->label_error_2->setVisible(!errorsHidden);
    // Differs from the form's own error text, so putting the original text back would count as a
    // change.
    dialog.ui->label_error->setText(QStringLiteral("身份证号码格式不正确"));
    dialog.ui->stackedWidget->setCurrentIndex(page);
    if (visible)
        showOnPage(dialog, page);

    dialog.resetProfile();

    QCOMPARE(fieldTexts(dialog), QStringList({"", "", "", "", ""}));
    for (const QString& name : ValueLabels)
        QVERIFY2(child<QLabel>(dialog, name)->text().isEmpty(), qPrintable(name));
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), page);
    QCOMPARE(dialog.isVisible(), visible);
    // isHidden() reports the label's own setting. isVisible() would also be false when the dialog
    // is closed or another page is in front, and could not tell these cases apart.
    QCOMPARE(dialog.ui->label_error->isHidden(), errorsHidden);
    QCOMPARE(dialog.ui->label_error_2->isHidden(), errorsHidden);
    QCOMPARE(dialog.ui->label_error->text(), QStringLiteral("身份证号码格式不正确"));
    // Titles and hints are not values.
    QCOMPARE(dialog.ui->mian_label_10->text(), QStringLiteral("查看资料"));
    QCOMPARE(dialog.ui->label->text(), QStringLiteral("全部完善后积分+50"));
}

// Only the free part of the top row may act as a caption for moving the window. Controls and
// labels must report no hit, or pressing them would drag the dialog instead of reaching them.
void TestProfileDialog::captionOnlyOnCloseRow_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("widget"); // pressed at its centre; empty: the close row's free part
    QTest::addColumn<bool>("caption");
    QTest::newRow("close row") << 0 << "" << true;
    QTest::newRow("close row, page 2") << 2 << "" << true;
    QTest::newRow("close button") << 0 << "pushButton_20" << false;
    QTest::newRow("nickname field") << 0 << "lineEdit" << false;
    QTest::newRow("title") << 0 << "mian_label_12" << false;
    QTest::newRow("view value") << 1 << "label_84" << false;
    QTest::newRow("page 2 confirm") << 2 << "pushButton_22" << false;
}

void TestProfileDialog::captionOnlyOnCloseRow()
{
    QFETCH(int, page);
    QFETCH(QString, widget);
    QFETCH(bool, caption);

    viprulesInfo dialog;
    showOnPage(dialog, page);
    // hitTest() takes screen coordinates, and (100, 12) lies in the close row well away from the
    // button at its right end.
    QPoint at = dialog.mapToGlobal(QPoint(100, 12));
    if (!widget.isEmpty()) {
        QWidget* target = child(dialog, widget);
        // The widget must be on the page shown, otherwise its centre would be mapped to a spot
        // where something else is displayed.
        QVERIFY(target->isVisible());
        at = target->mapToGlobal(target->rect().center());
    }
    QCOMPARE(dialog.hitTest(at), caption ? platform::HitCaption : platform::HitNone);
}

QTEST_MAIN(TestProfileDialog)
#include "test_profile_dialog.moc"
