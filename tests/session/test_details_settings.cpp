/*
 * Checks the settings half of DetailsDialog: what a click or slider move sends, what it stores,
 * and how the panel looks and folds. SettingsLog turns the four setting signals into one ordered
 * list of texts, so a test can compare both the values sent and the absence of any other signal.
 * The choices also touch two singletons, qob::AsynMgr and qob::DataMgr, which init() resets before
 * each row. The last tests cover status toasts, which the low-balance state of the pay-per-use
 * clock can suppress, and the closing of the panel.
 */
#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "net/HttpMgr.h"
#include "session/DetailsDialog.h"
#include "ui_DetailsDialog.h"

#include "TestSupport.h"
#include "Toasts.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Every signal a setting can send, as one log: "quality 1", "mouse 0",
// "transport 2", "sensitivity 5".
class SettingsLog
{
public:
    // Hears only what is sent after it is attached, so a test creates it right after the panel and
    // before the first click.
    explicit SettingsLog(DetailsDialog& panel)
    {
        QObject::connect(&panel, &DetailsDialog::m_restat_tessel,
                         [this](int v) { log.append(QStringLiteral("quality %1").arg(v)); });
        QObject::connect(&panel, &DetailsDialog::m_restat_tessel2,
                         [this](int v) { log.append(QStringLiteral("mouse %1").arg(v)); });
        QObject::connect(&panel, &DetailsDialog::m_connect_type,
                         [this](int v) { log.append(QStringLiteral("transport %1").arg(v)); });
        QObject::connect(&panel, &DetailsDialog::m_restat_tessel3, [this](char* v) {
            // The signal carries a bare char pointer; the text is copied into the log at once, so
            // later comparisons do not depend on what it points to.
            log.append(QStringLiteral("sensitivity ") + QString::fromLatin1(v));
            pointers.append(v);
        });
    }
    QStringList log;
    QList<char*> pointers;
};

// Finds a button at any depth by its object name, which lets data rows name their button as text.
// The result is null if the form has no such name. The base class covers radio buttons and tab
// buttons alike.
QAbstractButton* button(DetailsDialog& panel, const QString& name)
{
    return panel.findChild<QAbstractButton*>(name);
}

} // namespace

class TestDetailsSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionSignalsNothing_data();
    void constructionSignalsNothing();
    void formAtConstruction();
    void iconButtonsPaintNothingOverTheirCells();
    void clicksEmitTheirSetting_data();
    void clicksEmitTheirSetting();
    void qualityChoiceReachesTheStores();
    void sliderEmitsSensitivity_data();
    void sliderEmitsSensitivity();
    void tabsChoosePages_data();
    void tabsChoosePages();
    void settingsFoldAndUnfold();
    void closeButtonHides();
    void statusToasts_data();
    void statusToasts();
    void statusToastsSwallowedAfterLowBalance();
    void closeStopsTheClocks();

private:
    testsupport::ServiceFixture fixture;
};

void TestDetailsSettings::initTestCase()
{
    // Every panel asks the service for user info when it is built, so the service has to run even
    // for tests that look only at widgets.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
}

// Balance and price are not among the values reset here; a test that depends on them has to set
// them itself.
void TestDetailsSettings::init()
{
    qob::AsynMgr::instance()->setProtocol(0);
    qob::AsynMgr::instance()->setAutoQuality(true);
    qob::DataMgr::instance()->setQualityLevel(1);
}

void TestDetailsSettings::cleanup()
{
    // Several tests compare the complete list or number of visible toasts, so one left over would
    // make the next test fail.
    toasts::clear();
}

void TestDetailsSettings::constructionSignalsNothing_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("checkedTransport");
    QTest::newRow("udp") << 0 << "radioButton_7";
    QTest::newRow("tcp") << 1 << "radioButton_8";
    QTest::newRow("webrtc") << 2 << "radioButton_9";
    // The 7 is a protocol code outside 0 to 2. That the expected button also ends in 7 is a
    // coincidence.
    QTest::newRow("unknown reads as udp") << 7 << "radioButton_7";
}

void TestDetailsSettings::constructionSignalsNothing()
{
    QFETCH(int, protocol);
    QFETCH(QString, checkedTransport);
    qob::AsynMgr::instance()->setProtocol(protocol);
    // Both values differ from those in init() and from what the checked "自动" stands for, so a
    // panel that stored its initial choice would be noticed.
    qob::DataMgr::instance()->setQualityLevel(2);
    qob::AsynMgr::instance()->setAutoQuality(false);

    DetailsDialog panel;
    SettingsLog log(panel);
    // Delivers anything the constructor may have queued, so the empty log covers delayed signals
    // as well as direct ones.
    QCoreApplication::processEvents();
    QVERIFY(log.log.isEmpty());
    QVERIFY(button(panel, checkedTransport)->isChecked());
    // "自动" is checked whatever the stores hold, and no choice is sent or
    // stored on the user's behalf.
    QVERIFY(panel.ui->radioButton->isChecked());
    QVERIFY(panel.ui->radioButton_5->isChecked());
    QVERIFY(panel.ui->switch_Image->isChecked());
    QCOMPARE(panel.ui->horizontalSlider->value(), 50);
    QCOMPARE(qob::DataMgr::instance()->qualityLevel(), 2);
    QVERIFY(!qob::AsynMgr::instance()->isAutoQuality());
}

void TestDetailsSettings::formAtConstruction()
{
    DetailsDialog panel;
    QCOMPARE(panel.size(), QSize(526, 350));
    QVERIFY(panel.ui->label_10->isHidden());
    QCOMPARE(panel.ui->stackedWidget->currentIndex(), 0);
    QCOMPARE(panel.ui->horizontalSlider->value(), 50);
    QCOMPARE(panel.ui->horizontalSlider->maximum(), 99);
    QCOMPARE(panel.ui->label_12->text(), QStringLiteral("50"));
    // The window type is a value spread over several bits, not a single flag, so it is masked out
    // and compared as a whole.
    QCOMPARE(int(panel.windowFlags() & Qt::WindowType_Mask), int(Qt::SplashScreen));
    QVERIFY(panel.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(panel.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(panel.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(panel.ui->bottnhide->size(), QSize(20, 20));
    QCOMPARE(panel.ui->myrestart->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(panel.ui->radioButton_9->cursor().shape(), Qt::PointingHandCursor);
    // The transparent button of each icon cell lies over the icon and caption.
    for (const char* cell : {"widget_2", "widget_3", "widget_4", "widget_5"}) {
        QWidget* w = panel.findChild<QWidget*>(QLatin1String(cell));
        QVERIFY(w);
        // childAt() returns the topmost child at a point. One point lies on the icon and one on
        // the caption; both must hit the button, or part of the cell would not react to clicks.
        QVERIFY(qobject_cast<QPushButton*>(w->childAt(40, 30)));
        QVERIFY(qobject_cast<QPushButton*>(w->childAt(40, 85)));
    }
}

// The clear button over each icon cell must leave the icon and caption as
// drawn: on this platform's style a button with only a clear background
// still paints its own face, black, over the cell.
void TestDetailsSettings::iconButtonsPaintNothingOverTheirCells()
{
    DetailsDialog panel;
    for (const char* name : {"leavewindow", "myrestart", "cancellation", "SZbotton"}) {
        auto* over = panel.findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(over, name);
        // Renders the cell twice, with the button shown and hidden. Any pixel the button paints
        // itself makes the two images differ.
        QWidget* cell = over->parentWidget();
        const QImage withButton = cell->grab().toImage();
        over->hide();
        const QImage without = cell->grab().toImage();
        over->show();
        // Two null images would be equal as well, so the first is checked to hold a picture.
        QVERIFY2(!withButton.isNull() && withButton == without, name);
    }
}

void TestDetailsSettings::clicksEmitTheirSetting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("signal");
    // The 1 is not fixed to this button: "自动" sends the level in the data store, and init() sets
    // that to 1. The other quality rows have numbers of their own, 1 being "超清" and 3 "标清".
    QTest::newRow("自动") << "radioButton"
                          << "quality 1";
    QTest::newRow("标清") << "radioButton_2"
                          << "quality 3";
    QTest::newRow("高清") << "radioButton_3"
                          << "quality 2";
    QTest::newRow("超清") << "radioButton_4"
                          << "quality 1";
    QTest::newRow("标准") << "radioButton_5"
                          << "mouse 0";
    QTest::newRow("兼容") << "radioButton_6"
                          << "mouse 1";
    QTest::newRow("UDP") << "radioButton_7"
                         << "transport 0";
    QTest::newRow("TCP") << "radioButton_8"
                         << "transport 1";
    QTest::newRow("WEBRTC") << "radioButton_9"
                            << "transport 2";
}

void TestDetailsSettings::clicksEmitTheirSetting()
{
    QFETCH(QString, name);
    QFETCH(QString, signal);
    DetailsDialog panel;
    SettingsLog log(panel);
    QAbstractButton* option = button(panel, name);
    QVERIFY(option);
    // Some of these buttons are checked from the start, such as "自动" and, with protocol 0, "UDP".
    // A click on them changes no state, so the setting has to hang on the click and not on a
    // toggle.
    option->click();
    QVERIFY(option->isChecked());
    // Already checked: a second click emits again.
    option->click();
    QCOMPARE(log.log, QStringList({signal, signal}));
}

void TestDetailsSettings::qualityChoiceReachesTheStores()
{
    DetailsDialog panel;
    SettingsLog log(panel);
    // A fixed level is written to the data store and switches automatic quality off. "自动" switches
    // it on again but leaves the level alone, which is why it sends 3 after this click and 1 after
    // "超清".
    panel.ui->radioButton_2->click();
    QCOMPARE(qob::DataMgr::instance()->qualityLevel(), 3);
    QVERIFY(!qob::AsynMgr::instance()->isAutoQuality());
    panel.ui->radioButton->click();
    QVERIFY(qob::AsynMgr::instance()->isAutoQuality());
    panel.ui->radioButton_4->click();
    panel.ui->radioButton->click();
    // "自动" sends the level the data store holds at that moment.
    QCOMPARE(log.log, QStringList({"quality 3", "quality 3", "quality 1", "quality 1"}));
    QCOMPARE(qob::DataMgr::instance()->qualityLevel(), 1);
}

void TestDetailsSettings::sliderEmitsSensitivity_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("label");
    // The bands end on the tens: 41 to 50 sends "4" and 51 to 60 sends "5", so going back from 52
    // to 50 changes the level.
    QTest::newRow("50 to 52 and back") << QList<int>({51, 52, 50}) << QStringList({"5", "5", "4"}) << "50";
    // The lowest band is one value wider than the others, 0 to 10, and 11 is the first to send
    // "1".
    QTest::newRow("bottom band") << QList<int>({0, 10, 11}) << QStringList({"0", "0", "1"}) << "11";
    QTest::newRow("band edges") << QList<int>({20, 21, 90, 91}) << QStringList({"1", "2", "8", "9"}) << "91";
    // The slider's maximum is 99, so 100 is cut to 99 and sends "9"; no value gives a two-digit
    // text.
    QTest::newRow("cannot reach 100") << QList<int>({100}) << QStringList({"9"}) << "99";
    // 50 is the value at construction. QSlider reports no change when it is set to the value it
    // has, so nothing is sent.
    QTest::newRow("same value") << QList<int>({50}) << QStringList() << "50";
}

void TestDetailsSettings::sliderEmitsSensitivity()
{
    QFETCH(QList<int>, values);
    QFETCH(QStringList, sent);
    QFETCH(QString, label);
    DetailsDialog panel;
    SettingsLog log(panel);
    for (int v : values)
        panel.ui->horizontalSlider->setValue(v);
    QStringList expected;
    for (const QString& s : sent)
        expected.append(QStringLiteral("sensitivity ") + s);
    QCOMPARE(log.log, expected);
    QCOMPARE(panel.ui->label_12->text(), label);
    // The texts outlive the panel: the same constant for the same level.
    if (log.pointers.size() == 2 && sent.value(0) == sent.value(1))
        QCOMPARE(log.pointers.at(0), log.pointers.at(1));
}

void TestDetailsSettings::tabsChoosePages_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("page");
    QTest::newRow("quality") << "switch_Image"
                             << "切换画质" << 0;
    QTest::newRow("mouse") << "cancellation_3"
                           << "兼容模式" << 1;
    QTest::newRow("transport") << "cancellation_4"
                               << "连接方式" << 2;
    QTest::newRow("sensitivity") << "cancellation_5"
                                 << "鼠标灵敏度" << 3;
}

void TestDetailsSettings::tabsChoosePages()
{
    QFETCH(QString, tab);
    QFETCH(int, page);
    DetailsDialog panel;
    SettingsLog log(panel);
    // Leaves page 0 first, as the row for that page would otherwise pass without its tab doing
    // anything. In the sensitivity row the same tab is clicked twice and must stay checked.
    panel.ui->cancellation_5->click();
    button(panel, tab)->click();
    QCOMPARE(panel.ui->stackedWidget->currentIndex(), page);
    int checkedTabs = 0;
    for (auto* t : {panel.ui->switch_Image, panel.ui->cancellation_3, panel.ui->cancellation_4,
                    panel.ui->cancellation_5})
        checkedTabs += t->isChecked() ? 1 : 0;
    // Exactly one tab may be checked, so choosing one has to release the one before it.
    QCOMPARE(checkedTabs, 1);
    QVERIFY(log.log.isEmpty());
}

void TestDetailsSettings::settingsFoldAndUnfold()
{
    DetailsDialog panel;
    // A position away from the origin, so a fold that also moved the window would show in the
    // geometry.
    panel.move(100, 80);
    // Page and option are chosen while the settings are still folded. click() does not need the
    // button to be visible, and the choice must survive the folding below.
    panel.ui->cancellation_4->click();
    panel.ui->radioButton_9->click();

    panel.ui->SZbotton->click();
    // Unfolding adds 140 to the height, 350 to 490; position and width stay as they are.
    QCOMPARE(panel.geometry(), QRect(100, 80, 526, 490));
    QVERIFY(!panel.ui->label_10->isHidden());
    QCOMPARE(panel.ui->label->styleSheet(), QStringLiteral("border-image: url(:/ui/S_p.png);"));
    QCOMPARE(panel.ui->label_8->styleSheet(), QStringLiteral("color: #ffcf2d;"));
    QCOMPARE(panel.ui->label_8->font().pixelSize(), 17);
    QCOMPARE(panel.ui->stackedWidget->currentIndex(), 2);

    panel.ui->SZbotton->click();
    QCOMPARE(panel.geometry(), QRect(100, 80, 526, 350));
    QVERIFY(panel.ui->label_10->isHidden());
    QCOMPARE(panel.ui->label->styleSheet(), QStringLiteral("border-image: url(:/ui/S_n.png);"));
    QCOMPARE(panel.ui->label_8->styleSheet(), QStringLiteral("color: #ffffff;"));

    panel.ui->SZbotton->click();
    QCOMPARE(panel.ui->stackedWidget->currentIndex(), 2);
    QVERIFY(panel.ui->radioButton_9->isChecked());
}

void TestDetailsSettings::closeButtonHides()
{
    // The panel is on the stack and has WA_DeleteOnClose set, so the button must only hide it: a
    // close would schedule the deletion of an object that was not created with new.
    DetailsDialog panel;
    panel.show();
    panel.ui->bottnhide->click();
    QVERIFY(panel.isHidden());
}

void TestDetailsSettings::statusToasts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("1") << 1 << QStringList({"游戏存档成功！"});
    QTest::newRow("2") << 2 << QStringList({"游戏存档失败！"});
    QTest::newRow("3") << 3 << QStringList({"云存档系统加载成功！"});
    QTest::newRow("4") << 4 << QStringList({"云存档系统加载失败！"});
    QTest::newRow("6") << 6 << QStringList({"长时间未登陆将自动下机"});
    // 5 lies between codes that have a text but has none itself. Like 0 and negative codes it
    // shows nothing, not even an empty toast.
    QTest::newRow("5") << 5 << QStringList();
    QTest::newRow("0") << 0 << QStringList();
    QTest::newRow("-1") << -1 << QStringList();
}

void TestDetailsSettings::statusToasts()
{
    QFETCH(int, code);
    QFETCH(QStringList, shown);
    DetailsDialog panel;
    panel.showToast(code);
    QCOMPARE(toasts::texts(), shown);
    // The toast's own look: no wrapping, centred.
    if (!shown.isEmpty())
        QVERIFY(!toasts::shown().first()->ui.label->wordWrap());
}

void TestDetailsSettings::statusToastsSwallowedAfterLowBalance()
{
    // With no balance at all, the charge minutes 6 to 24 do not warn. The first warning comes from
    // the check at minute 30, so the loop below has to run 30 * 60 ticks and leaves exactly one
    // toast.
    qob::AsynMgr::instance()->setBalance(QStringLiteral("0"));
    qob::AsynMgr::instance()->setPrice(QStringLiteral("60"));
    DetailsDialog panel;
    panel.startPayPerUseClock(QStringLiteral("1"));
    for (int i = 0; i < 30 * 60; ++i)
        panel.showtime();
    QCOMPARE(toasts::texts(), QStringList({"您的余额已不足，请及时充值"}));
    // The low-balance memory stays: every status toast is swallowed ...
    panel.showToast(1);
    // The second call shows that a swallowed status toast does not use up the low-balance state,
    // unlike the minors' notice, which is held back just once.
    panel.showToast(3);
    QCOMPARE(toasts::shown().size(), 1);
    // ... until a start clears it.
    panel.startPayPerUseClock(QStringLiteral("1"));
    panel.showToast(1);
    QCOMPARE(toasts::shown().size(), 2);
}

void TestDetailsSettings::closeStopsTheClocks()
{
    // Created with new because closing deletes it. The QPointer turns null when that happens, so
    // the test can watch for the deletion without touching the panel.
    auto* panel = new DetailsDialog;
    QPointer<DetailsDialog> alive(panel);
    panel->startPayPerUseClock(QStringLiteral("1"));
    // Two clocks run at the same time, so stopping just the one started last would not be enough.
    panel->startPackageClock(QStringLiteral("1"), 100);
    panel->show();
    panel->close();
    // WA_DeleteOnClose deletes through the event loop, so directly after close() the panel still
    // exists and its timers can be read. The wait below lets the deletion happen; after it the raw
    // pointer must not be used.
    for (QTimer* timer : panel->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(!timer->isActive());
    QTRY_VERIFY(alive.isNull());
}

QTEST_MAIN(TestDetailsSettings)
#include "test_details_settings.moc"
