/*
 * Drives three message dialogs through their real widgets and checks what a user would get from
 * them: page, texts, return code, signals, position and readable colours. Modal cases go through
 * execAndClick(), which queues a click, lets exec() block and hands back the return code for
 * comparison with signal spies attached beforehand. Other cases show the box, wait until it is
 * exposed, then send mouse events or render it into an image. Slots ending in _data supply the
 * rows for the slot of the same name. Every test builds its own dialog, so nothing but the font
 * setup carries over between tests.
 */
#include "framework/MessageDialog.h"
#include "framework/MessageYesNoDialog.h"
#include "framework/MessageYesNoTooDialog.h"
#include "ui_MessageDialog.h"
#include "ui_MessageYesNoDialog.h"
#include "ui_MessageYesNoTooDialog.h"

#include "platform/Fonts.h"

#include <QHash>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <utility>

namespace {

// Parses the label's text as HTML and keeps the words, so a comparison does not depend on markup
// the form puts around them.
QString plain(const QLabel* label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

// Runs exec() and presses the named button once the box is up. A box that
// does not end within five seconds ends with -1, so a fault fails the test
// instead of hanging it.
int execAndClick(QDialog& box, const QString& buttonName)
{
    // Queued before exec() because exec() blocks: the zero timer fires in the dialog's own event
    // loop, when the box is already shown. Passing the box as context drops the timer if the box
    // goes first.
    QTimer::singleShot(0, &box, [&box, buttonName] {
        auto* button = box.findChild<QPushButton*>(buttonName);
        // A failed check here returns from the lambda alone. The failure is recorded, but exec()
        // goes on until the five second timer ends it.
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    });
    // The box is the context here too, so a box destroyed after an early answer is not touched
    // when the five seconds are up.
    QTimer::singleShot(5000, &box, [&box] { box.done(-1); });
    return box.exec();
}

// Relative luminance and contrast ratio as the web's accessibility rules
// define them: 1 for equal colours, 21 for black on white.
double luminance(const QColor& c)
{
    // Turns a gamma-coded channel in 0..1 into linear light, so 0 stays 0 and 1 stays 1. The three
    // weights in the sum add up to 1, which keeps the luminance in 0..1 as well.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// How well a label's text stands out from what is behind it: the commonest
// colour in its rectangle is the background, the pixel furthest from it the
// text's own colour.
double textContrast(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops. An empty rectangle counts nothing and the result is 1.0.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // On a tie the colour met first wins, and QHash has no fixed order, so the result is
    // dependable when one colour clearly dominates the rectangle.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // 1.0 is the lowest contrast there is, so a label that paints nothing visible scores 1.0 and
    // fails a minimum set above it.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = qMax(best, contrast(QColor(background), QColor(it.key())));
    return best;
}

bool insideBox(QWidget* box, QWidget* child)
{
    // Applies a pending layout first, since the child's position could otherwise still be the one
    // from before the layout ran. The value of the expression is not used.
    box->layout() ? box->layout()->activate() : false;
    // mapTo() walks up through the parents, so the child may sit at any depth but must be a
    // descendant of the box. Touching the edge still counts as inside.
    const QRect inBox(child->mapTo(box, QPoint(0, 0)), child->size());
    return box->rect().contains(inBox);
}

} // namespace

class MessageBoxesTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once ahead of the other slots, so each dialog is built after the
    // substitutions are installed.
    void initTestCase() { platform::installFontSubstitutions(); }

    // MessageDialog

    void freshBoxShowsDefaults()
    {
        MessageDialog box;
        Ui_MessageDialog* ui = box.form();
        QCOMPARE(box.objectName(), QStringLiteral("MessageDialog"));
        QCOMPARE(box.size(), QSize(255, 119));
        QCOMPARE(ui->stackedWidget->currentIndex(), 0);
        QCOMPARE(plain(ui->label_yesno_content), QStringLiteral("内容"));
        QCOMPARE(ui->pushButton_ok2->text(), QStringLiteral("确定"));
        QCOMPARE(ui->pushButton_cancel->text(), QStringLiteral("取消"));
        // Compared for equality, so an extra window flag fails the test as much as a missing one.
        QCOMPARE(box.windowFlags(), Qt::FramelessWindowHint | Qt::ToolTip);
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
        for (exitbottn* close : {ui->btnMenu_Close_2, ui->btnMenu_Close_3, ui->btnMenu_Close_4}) {
            QVERIFY(close->text().isEmpty());
            QCOMPARE(close->size(), QSize(13, 14));
        }
        // The order is part of the contract: the tests below pick pages by index, for example 2
        // for "yes" and 5 for the blank "page".
        const QStringList pages{"yesno", "connecting", "yes", "nothing", "no", "page"};
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(ui->stackedWidget->widget(i)->objectName(), pages.at(i));
    }

    void pageOperations_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("labelName");
        // The row number becomes the operation number that the switch in pageOperations() works
        // on. Rows and cases must stay in the same order, and the bound of 8 must match the table.
        for (int op = 0; op < 8; ++op) {
            static const struct
            {
                const char* name;
                int page;
                const char* label;
            } rows[] = {
                {"showYesNo", 0, "label_yesno_content"},    {"showYesNoText", 0, "label_yesno_content"},
                {"setYesNoText", 0, "label_yesno_content"}, {"showConnecting", 1, "label_content"},
                {"setConnectingText", 1, "label_content"},  {"showYes", 2, "label_yes_content"},
                {"showPicture", 3, "label_pic_content"},    {"showNo", 4, "label_no_content"},
            };
            QTest::newRow(rows[op].name) << op << rows[op].page << QString::fromLatin1(rows[op].label);
        }
    }
    void pageOperations()
    {
        QFETCH(int, operation);
        QFETCH(int, page);
        QFETCH(QString, labelName);
        MessageDialog box;
        // Starts on page 5, which no row expects. A fresh box is already on page 0, so without
        // this the first three rows would pass even if the operation did not switch the page.
        box.form()->stackedWidget->setCurrentIndex(5);
        const QString title = QStringLiteral("标题文字");
        const QString content = QStringLiteral("余额不足，请充值");
        switch (operation) {
        case 0:
            box.showYesNo(title, content, QStringLiteral("去充值"));
            break;
        case 1:
            box.showYesNoText(title, content);
            break;
        case 2:
            box.setYesNoText(title, content);
            break;
        case 3:
            box.showConnecting(content);
            break;
        case 4:
            box.setConnectingText(content);
            break;
        case 5:
            box.showYes(title, content);
            break;
        case 6:
            box.showPicture(QStringLiteral(":/ui/floating.png"), title, content);
            break;
        case 7:
            box.showNo(title, content);
            break;
        }
        QCOMPARE(box.form()->stackedWidget->currentIndex(), page);
        // Read without plain(), so the content has to be stored in the label exactly as it was
        // passed in.
        QCOMPARE(box.findChild<QLabel*>(labelName)->text(), content);
        // The title shows nowhere except on the picture page.
        const auto labels = box.findChildren<QLabel*>();
        // Looks through the labels of all pages, hidden ones included, so a title written to a
        // page that is not showing is found too.
        const bool titleShown =
            std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == title; });
        QCOMPARE(titleShown, page == 3);
        if (operation == 0)
            QCOMPARE(box.form()->pushButton_ok2->text(), QStringLiteral("去充值"));
        if (page == 3) {
            QVERIFY(box.form()->logo->text().isEmpty());
            // ReturnByValue picks the overload that returns a QPixmap instead of a pointer. An
            // unset pixmap has size 0 x 0 and fails here.
            QCOMPARE(box.form()->logo->pixmap(Qt::ReturnByValue).size(), QSize(330, 100));
        }
    }

    void missingPictureLeavesLogoEmpty()
    {
        MessageDialog box;
        // A picture that does not load must leave a null pixmap, and the label must not fall back
        // to showing text in its place.
        box.showPicture(QStringLiteral(":/ui/none.png"), QStringLiteral("t"), QStringLiteral("c"));
        QVERIFY(box.form()->logo->text().isEmpty());
        QVERIFY(box.form()->logo->pixmap(Qt::ReturnByValue).isNull());
    }

    void blankPageDropsStackStyle()
    {
        MessageDialog box;
        // Plants a style first, so that the empty style sheet checked below shows that showBlank()
        // removed it.
        box.form()->stackedWidget->setStyleSheet(QStringLiteral("background: red;"));
        box.showBlank(QStringLiteral("t"), QStringLiteral("c"));
        QCOMPARE(box.form()->stackedWidget->currentIndex(), 5);
        QVERIFY(box.form()->stackedWidget->styleSheet().isEmpty());
        // A layout is a child object of its widget as well, so this asks for a page without
        // widgets and without a layout.
        QVERIFY(box.form()->stackedWidget->currentWidget()->children().isEmpty());
    }

    void setAllContentsFillsEveryPage()
    {
        MessageDialog box;
        box.setAllContents(QStringLiteral("全部"));
        for (QLabel* l :
             {box.form()->label_content, box.form()->label_yesno_content, box.form()->label_yes_content,
              box.form()->label_pic_content, box.form()->label_no_content})
            QCOMPARE(l->text(), QStringLiteral("全部"));
        // Filling the texts must not switch pages: the box stays on the page a fresh one starts
        // with.
        QCOMPARE(box.form()->stackedWidget->currentIndex(), 0);
    }

    void okButtonVisibility()
    {
        MessageDialog box;
        // The box has to be on screen, because isVisible() is false for a button whose window is
        // not shown.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setOkVisible(false);
        QVERIFY(box.form()->pushButton_ok2->isHidden());
        // The spacer stands in for the hidden button: it asks for 40 x 20 while OK is hidden and
        // for nothing once OK is back.
        QCOMPARE(box.form()->horizontalSpacer_okGap->sizeHint(), QSize(40, 20));
        QVERIFY(box.form()->pushButton_cancel->isVisible());
        box.setOkVisible(true);
        QVERIFY(box.form()->pushButton_ok2->isVisible());
        QCOMPARE(box.form()->horizontalSpacer_okGap->sizeHint(), QSize(0, 0));
    }

    void answers_data()
    {
        // Each button must lie on the page given with it, since execAndClick() insists that the
        // button is visible before it clicks.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("notice OK") << 2 << "pushButton_ok1" << 1;
        QTest::newRow("notice close") << 2 << "btnMenu_Close_2" << 0;
        QTest::newRow("question OK") << 0 << "pushButton_ok2" << 1;
        QTest::newRow("question cancel") << 0 << "pushButton_cancel" << 0;
        QTest::newRow("connecting close") << 1 << "btnMenu_Close_4" << 0;
        QTest::newRow("cancel notice button") << 4 << "pushButton_cancel_2" << 0;
        QTest::newRow("cancel notice close") << 4 << "btnMenu_Close_3" << 0;
    }
    void answers()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(int, result);
        MessageDialog box;
        box.form()->stackedWidget->setCurrentIndex(page);
        // Both spies are attached before exec() starts, because the signals are sent while exec()
        // is still blocking.
        QSignalSpy ok(&box, &MessageDialog::okMessage);
        QSignalSpy cancel(&box, &MessageDialog::cancelMessage);
        // A box that runs into the timeout returns -1, which matches neither 0 nor 1.
        QCOMPARE(execAndClick(box, button), result);
        // Exactly one of the two signals is expected per answer: result 1 means one okMessage and
        // no cancelMessage, result 0 the reverse.
        QCOMPARE(ok.count(), result == 1 ? 1 : 0);
        QCOMPARE(cancel.count(), result == 1 ? 0 : 1);
        QVERIFY(!box.isVisible());
    }

    void closeButtonsSitInsideTheBox_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::newRow("connecting") << 1 << "btnMenu_Close_4";
        QTest::newRow("notice") << 2 << "btnMenu_Close_2";
        QTest::newRow("cancel notice") << 4 << "btnMenu_Close_3";
    }
    void closeButtonsSitInsideTheBox()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        MessageDialog box;
        box.form()->stackedWidget->setCurrentIndex(page);
        box.show();
        // Geometry is compared after the window is exposed, when the shown page has been given its
        // size.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(insideBox(&box, box.findChild<QWidget*>(button)));
    }

    void dragByLabelMovesExactly()
    {
        MessageDialog box;
        box.showYes(QString(), QStringLiteral("拖动"));
        box.move(300, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QLabel* label = box.form()->label_yes_content;
        const QPoint at = label->mapTo(&box, label->rect().center());
        // Read back instead of assuming 300, 300, because the window system may put the box
        // somewhere else.
        const QPoint start = box.pos();
        // The events go to the window, not to a widget, so Qt itself picks the label under the
        // point. Sent to the box directly, they would bypass the label whose handling of the press
        // is the point here.
        QTest::mousePress(box.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(box.windowHandle(), at + QPoint(30, 20));
        // Retried for a while, since the new position may only arrive through the event loop.
        QTRY_COMPARE(box.pos(), start + QPoint(30, 20));
        // Once the box has followed by (30, 20), the pointer is over the same spot of the box
        // again, so the release is given at the starting point. It must not move the box any
        // further.
        QTest::mouseRelease(box.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(box.pos(), start + QPoint(30, 20));
    }

    // Every page's own text colours read on the panel under them, the box
    // seen over the dimmed (dark) main window.
    void textReadsOnEveryPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("label");
        QTest::newRow("question") << 0 << "label_yesno_content";
        QTest::newRow("connecting, animation") << 1 << "label_6";
        QTest::newRow("connecting, text") << 1 << "label_content";
        QTest::newRow("notice") << 2 << "label_yes_content";
        QTest::newRow("picture, title") << 3 << "label_pic_title";
        QTest::newRow("picture, text") << 3 << "label_pic_content";
        QTest::newRow("cancel notice") << 4 << "label_no_content";
    }
    void textReadsOnEveryPage()
    {
        QFETCH(int, page);
        QFETCH(QString, label);
        MessageDialog box;
        box.form()->stackedWidget->setCurrentIndex(page);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto* text = box.findChild<QLabel*>(label);
        QVERIFY(text && text->isVisible());
        // An empty label would have only background in its rectangle, and the contrast would say
        // nothing about the text colour.
        QVERIFY(!text->text().isEmpty());

        QImage image(box.size(), QImage::Format_RGB32);
        image.fill(QColor(18, 17, 15));
        // DrawChildren without DrawWindowBackground leaves out the box's own background, so the
        // dark fill shows wherever no child paints.
        box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The box is rendered at the image's origin, so box coordinates are image coordinates too.
        // The area is clipped to the image below, because a label may reach past it and pixel()
        // needs a point inside.
        const QRect area(text->mapTo(&box, QPoint(0, 0)), text->size());
        // On a white panel a ratio of 4.0 allows a text luminance of at most 1.05 / 4 - 0.05 =
        // 0.2125. On failure the measured ratio is printed.
        QVERIFY2(textContrast(image, area & image.rect()) >= 4.0,
                 qPrintable(QString::number(textContrast(image, area & image.rect()))));
    }

    void marginsTextReportsBaseMargins()
    {
        MessageDialog box;
        box.setContentsMargins(1, 2, 3, 4);
        // The last two numbers are the right and bottom edges, not a size. The box is 255 x 119,
        // so the content is 251 wide and 113 high, and the edges are 1 + 251 - 1 = 251 and 2 + 113
        // - 1 = 114.
        QCOMPARE(box.marginsText(), QStringLiteral("Current Margins:1,2,3,4; ContentRect:1,2,251,114"));
    }

    // MessageYesNoDialog

    void oneLineAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "pushButton_ok2" << 1;
        QTest::newRow("cancel") << "pushButton_cancel" << 0;
        QTest::newRow("close") << "btnMenu_Close" << 0;
    }
    void oneLineAnswers()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        MessageYesNoDialog box;
        box.setContent(QStringLiteral("排队超时，是否重新排队？"), QStringLiteral("重新排队"));
        QSignalSpy ok(&box, &MessageYesNoDialog::okMessage);
        QSignalSpy cancel(&box, &MessageYesNoDialog::cancelMessage);
        QCOMPARE(execAndClick(box, button), result);
        // The result doubles as the number of okMessage signals: 1 gives one OK and no cancel, 0
        // gives none and one.
        QCOMPARE(ok.count(), result);
        QCOMPARE(cancel.count(), 1 - result);
    }

    void oneLineBoxIsHiddenNotDestroyed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "pushButton_ok2";
        QTest::newRow("cancel") << "pushButton_cancel";
        QTest::newRow("close") << "btnMenu_Close";
    }
    void oneLineBoxIsHiddenNotDestroyed()
    {
        QFETCH(QString, button);
        // The QPointer turns null when the dialog is destroyed, which makes an unwanted deletion
        // visible below.
        QPointer<MessageYesNoDialog> box = new MessageYesNoDialog;
        // With this attribute a real close() would delete the box, so the test tells hiding from
        // closing.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setContent(QStringLiteral("第一次"), QStringLiteral("好"));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
        QTRY_VERIFY(!box->isVisible());
        // Carries out any deletion still queued by deleteLater(), so a box that was merely waiting
        // to be destroyed would be gone by the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box);

        // The same object is filled and shown again: the new texts must replace the old ones, and
        // the cancel caption stays as it was.
        box->setContent(QStringLiteral("第二次"), QStringLiteral("再来"));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->form()->label_yesno_content->text(), QStringLiteral("第二次"));
        QCOMPARE(box->form()->pushButton_ok2->text(), QStringLiteral("再来"));
        QCOMPARE(box->form()->pushButton_cancel->text(), QStringLiteral("取消"));
        // The box has no parent and must not have deleted itself, so the test frees it.
        delete box;
    }

    void oneLineBoxLayout()
    {
        MessageYesNoDialog box;
        // An empty caption is taken as given and leaves OK blank. It does not bring back a
        // default.
        box.setContent(QString(), QString());
        QVERIFY(box.form()->label_yesno_content->text().isEmpty());
        QVERIFY(box.form()->pushButton_ok2->text().isEmpty());
        QCOMPARE(box.form()->pushButton_cancel->text(), QStringLiteral("取消"));
        QCOMPARE(box.windowFlags(), Qt::FramelessWindowHint | Qt::ToolTip);
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.size(), QSize(300, 140));
        exitbottn* close = box.form()->btnMenu_Close;
        QCOMPARE(close->size(), QSize(13, 14));
        // Top right corner: 10 below the top, 13 from the right.
        const QPoint at = close->mapTo(&box, QPoint(0, 0));
        QCOMPARE(at.y(), 10);
        // Measured from the button's right edge: in a box 300 wide with a button of 13, x has to
        // be 274, as 300 - (274 + 13) = 13.
        QCOMPARE(box.width() - (at.x() + close->width()), 13);
    }

    void oneLineBoxDragsByFreeArea()
    {
        MessageYesNoDialog box;
        box.setContent(QStringLiteral("内容"), QStringLiteral("确定"));
        box.move(400, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy ok(&box, &MessageYesNoDialog::okMessage);
        const QPoint start = box.pos();
        // The point must have no button under it, or the press would start a click instead of a
        // drag.
        const QPoint freeArea(20, 20);
        QTest::mousePress(box.windowHandle(), Qt::LeftButton, {}, freeArea);
        QTest::mouseMove(box.windowHandle(), freeArea + QPoint(-50, 40));
        QTRY_COMPARE(box.pos(), start + QPoint(-50, 40));
        QTest::mouseRelease(box.windowHandle(), Qt::LeftButton, {}, freeArea);
        QCOMPARE(box.pos(), start + QPoint(-50, 40));
        // A drag must not count as an answer: no OK signal is sent and the box stays open.
        QCOMPARE(ok.count(), 0);
        QVERIFY(box.isVisible());
    }

    // MessageYesNoTooDialog

    void twoLineAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("okSignals");
        QTest::newRow("OK") << "pushButton_ok2" << 1 << 1;
        QTest::newRow("cancel gives 0 and no signal") << "pushButton_cancel" << 0 << 0;
    }
    void twoLineAnswers()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(int, okSignals);
        MessageYesNoTooDialog box;
        box.setContent(QStringLiteral("当前余额不足"), QStringLiteral("是否前往充值？"),
                       QStringLiteral("充值"));
        QSignalSpy ok(&box, &MessageYesNoTooDialog::okMessage);
        QSignalSpy cancel(&box, &MessageYesNoTooDialog::cancelMessage);
        QCOMPARE(execAndClick(box, button), result);
        QCOMPARE(ok.count(), okSignals);
        // Expected to be zero in both rows. The one-line box does send cancelMessage on cancel;
        // here the caller learns of it from the result 0.
        QCOMPARE(cancel.count(), 0);
        QCOMPARE(box.form()->label_yes_content->text(), QStringLiteral("当前余额不足"));
        QCOMPARE(box.form()->label_yes_content_2->text(), QStringLiteral("是否前往充值？"));
    }

    void twoLineBoxDeletesOnCloseAfterEitherButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "pushButton_ok2";
        QTest::newRow("cancel") << "pushButton_cancel";
    }
    void twoLineBoxDeletesOnCloseAfterEitherButton()
    {
        QFETCH(QString, button);
        // Created with new because the box deletes itself on closing, which a stack object could
        // not survive. That is also why no delete follows.
        QPointer<MessageYesNoTooDialog> box = new MessageYesNoTooDialog;
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->size(), QSize(330, 195));
        // A Tool window here, while the other two dialogs are checked for ToolTip.
        QCOMPARE(box->windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
        // The deletion happens later, in the event loop, so the check keeps that loop running
        // until the pointer turns null.
        QTRY_VERIFY(!box);
    }
};

// Supplies main() with an application object. The generated include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(MessageBoxesTest)
#include "test_messageboxes.moc"
