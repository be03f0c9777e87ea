// The driver the main window's tests answer modal boxes with: it finds the
// box a blocking exec() shows, reads it and presses its buttons.
#include "dialogs/notice/LoginUseDialog.h"
#include "framework/MessageYesNoTooDialog.h"

#include "ModalDriver.h"

#include <QtTest>

using testsupport::ModalDriver;

class TestModalDriver : public QObject
{
    Q_OBJECT

private slots:
    void answersTheBoxExecShows_data();
    void answersTheBoxExecShows();
    void answersBoxesInTurn();
    void reportsABoxThatNeverCame();
    void pressRefusesHiddenAndMissingButtons();
};

void TestModalDriver::answersTheBoxExecShows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // The button column holds either the caption that setContent() gives the confirm button or an
    // object name, and press() must find a button by both. The result is what exec() returns: 1
    // for confirm, 0 for cancel.
    QTest::newRow("confirm by caption") << "去充值" << 1;
    QTest::newRow("close by name") << "pushButton_cancel" << 0;
}

void TestModalDriver::answersTheBoxExecShows()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    MessageYesNoTooDialog box;
    box.setContent("余额不足", "请先充值", "去充值");
    ModalDriver driver;
    QStringList seen;
    bool pressed = false;
    // The handler must be registered before exec(), which blocks until the box closes. It reads
    // the texts before the press and only records; the checks follow once exec() has returned.
    driver.onNextModal([&](QWidget* dialog) {
        seen = ModalDriver::texts(dialog);
        pressed = ModalDriver::press(dialog, button);
    });
    QCOMPARE(box.exec(), result);
    QVERIFY(driver.allHandled());
    QVERIFY(pressed);
    // Read top to bottom: both lines above the buttons.
    QVERIFY2(seen.indexOf("余额不足") >= 0 && seen.indexOf("余额不足") < seen.indexOf("请先充值")
                 && seen.indexOf("请先充值") < seen.indexOf("去充值"),
             qPrintable(seen.join('|')));
}

void TestModalDriver::answersBoxesInTurn()
{
    ModalDriver driver;
    QStringList order;
    // Both handlers are queued before either box is shown, and each looks for its own box's text,
    // so a swapped order fails.
    driver.onNextModal([&](QWidget* dialog) {
        order << "first";
        QVERIFY(ModalDriver::texts(dialog).contains("第一个"));
        ModalDriver::press(dialog, "pushButton_ok2");
    });
    driver.onNextModal([&](QWidget* dialog) {
        order << "second";
        QVERIFY(ModalDriver::texts(dialog).contains("第二个"));
        ModalDriver::press(dialog, "pushButton_cancel");
    });
    MessageYesNoTooDialog first;
    first.setContent("第一个", "", "确定");
    MessageYesNoTooDialog second;
    second.setContent("第二个", "", "确定");
    QCOMPARE(first.exec(), 1);
    QCOMPARE(second.exec(), 0);
    QCOMPARE(order, QStringList({"first", "second"}));
    QVERIFY(driver.allHandled());
}

void TestModalDriver::reportsABoxThatNeverCame()
{
    // No box is shown, so the limit of 200 has to run out within the five seconds QTRY_VERIFY
    // waits by default. The unused handler then still counts as unhandled.
    ModalDriver driver(200);
    driver.onNextModal([](QWidget*) {});
    QTRY_VERIFY(driver.timedOut());
    QVERIFY(!driver.allHandled());
}

void TestModalDriver::pressRefusesHiddenAndMissingButtons()
{
    // The notice dialog's message page; its other pages' buttons are hidden.
    LoginUseDialog notice;
    notice.showMessagePage("确定要退出登录吗？");
    // Unlike exec(), show() returns at once, so the test calls the static helpers itself and needs
    // no queued handler.
    notice.show();
    QVERIFY(ModalDriver::waitForModal());
    QVERIFY(ModalDriver::texts(&notice).contains("确定要退出登录吗？"));
    QVERIFY(!ModalDriver::press(&notice, "没有这个按钮"));
    QVERIFY(!ModalDriver::press(&notice, "pushButton_exchange_missing"));
    notice.hide();
    QVERIFY(!ModalDriver::activeModal());
}

// The boxes are widgets and need the QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestModalDriver)
#include "test_modaldriver.moc"
