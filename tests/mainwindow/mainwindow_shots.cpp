// Renders the main window's views into PNG files for a visual check: the
// signed-out home page, the signed-in home page with its feature cards, and
// every inner page under its title.
// Usage: mainwindow_shots <output folder>
#include "framework/CycleRadioButton.h"
#include "framework/ScrollText.h"
#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {
void save(Brevanta& window, const QString& name)
{
    QTest::qWait(50);
    window.grab().save(shotPath(name));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    Brevanta window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    save(window, "main_home_signed_out");

    Ui_BrevantaClass& ui = window.ui;
    ui.widget_15->hide();
    ui.widget_20->show();
    ui.free_time_label->show();
    for (QWidget* member : std::initializer_list<QWidget*>{ui.pushButton_2, ui.pushButton_13, ui.DuiHuanbt,
                                                           ui.RW_bt, ui.SC_bt, ui.QianDaobt, ui.ZhouKabt})
        member->show();
    ui.stackedWidget_9->setCurrentIndex(1);
    ui.stackedWidget_2->setCurrentIndex(0);
    save(window, "main_home_signed_in");
    ui.stackedWidget_11->setCurrentIndex(0);
    ui.stackedWidget_10->setCurrentIndex(1);
    ui.zhece_error_label->show();
    save(window, "main_home_cards_other_pages");

    const int titles[] = {1, 2, 3, 5, 6, 6, 2};
    ui.stackedWidget_3->setCurrentIndex(1);
    for (int page = 0; page < ui.stackedWidget_4->count(); ++page) {
        ui.stackedWidget_4->setCurrentIndex(page);
        ui.stackedWidget_6->setCurrentIndex(titles[page]);
        save(window, QStringLiteral("main_inner_%1_%2")
                         .arg(page)
                         .arg(ui.stackedWidget_4->currentWidget()->objectName()));
    }

    // The other pages of the inner pages' own stacks.
    ui.stackedWidget_4->setCurrentWidget(ui.page_19);
    ui.stackedWidget_6->setCurrentIndex(5);
    ui.stackedWidget_14->setCurrentIndex(0);
    // The three offers as the card list fills them.
    ui.radioButton_3->setCard(1, 2, QStringLiteral("19.9"), QStringLiteral("29.9"), QStringLiteral("0.6"),
                              QStringLiteral("30"));
    ui.radioButton_4->setCard(1, 3, QStringLiteral("59.9"), QStringLiteral("89.9"), QStringLiteral("0.5"),
                              QStringLiteral("120"));
    ui.radioButton_6->setCard(3, 4, QStringLiteral("159"), QStringLiteral("239"), QStringLiteral("0.4"),
                              QStringLiteral("360"));
    save(window, "main_period_cards_payment_choices");
    ui.stackedWidget_4->setCurrentWidget(ui.page_5);
    ui.stackedWidget_6->setCurrentIndex(3);
    ui.stackedWidget_8->setCurrentIndex(0);
    save(window, "main_game_library_list");
    ui.stackedWidget_8->setCurrentIndex(1);
    ui.stackedWidget_16->setCurrentIndex(1);
    save(window, "main_game_library_no_such_game");
    ui.stackedWidget_4->setCurrentWidget(ui.page_37);
    ui.stackedWidget_6->setCurrentIndex(6);
    ui.stackedWidget_15->setCurrentIndex(0);
    ui.stackedWidget_17->setCurrentIndex(1);
    ui.stackedWidget_18->setCurrentIndex(0);
    save(window, "main_game_detail_price_reconnect_favourite");

    // The configuration detail in session with a week card, and the top-up
    // page offering points.
    ui.stackedWidget_4->setCurrentIndex(0);
    ui.stackedWidget_6->setCurrentIndex(1);
    ui.stackedWidget_5->setCurrentIndex(1);
    ui.stackedWidget_13->setCurrentIndex(1);
    save(window, "main_inner_0_page_3_in_session");
    ui.stackedWidget_4->setCurrentIndex(1);
    ui.stackedWidget_6->setCurrentIndex(2);
    ui.stackedWidget->setCurrentIndex(1);
    save(window, "main_inner_1_page_4_points");

    // The zones as the replies fill them: a time package running in the
    // professional zone locks the home page; a zone's configuration page with
    // its hardware, discounted price and measured node.
    ui.stackedWidget->setCurrentIndex(0);
    ui.stackedWidget_5->setCurrentIndex(0);
    ui.stackedWidget_3->setCurrentIndex(0);
    window.on_receiveUrlData(qob::MsgProductProducts, R"({"status":"success","data":{"list":[
        {"id":31,"status":1},{"id":32,"status":3},{"id":33,"status":1}]}})");
    window.tickerLabel->setText(window.tickerText.mid(6));
    save(window, "main_home_zones_time_package");
    window.on_receiveUrlData(qob::MsgProductProducts, R"({"status":"success","data":{"list":[
        {"id":31,"status":1},{"id":32,"status":1},{"id":33,"status":1}]}})");
    save(window, "main_home_zones_unlocked");

    window.ui.stackedWidget_3->setCurrentIndex(1);
    window.ui.stackedWidget_4->setCurrentIndex(0);
    window.ui.stackedWidget_6->setCurrentIndex(4);
    window.ui.label_64->hide();
    window.on_receiveUrlData(qob::MsgProductDeployDetail, R"({"status":"success","data":{"price":10,
        "originalPrice":8,"discountPrice":6,"discountBeginTime":"20:00","discountEndTime":"23:00","cardType":0,
        "deployList":[{"id":1,"productId":32,"cpu":"Intel i7-12700 12核","graphics":"NVIDIA RTX 3060 12G",
        "ram":"32G DDR4","status":1}]}})");
    // Each list shows its line once, its own three-second turn held back.
    for (ScrollText* list : {ui.m_label_46, ui.m_label_48, ui.m_label_50}) {
        list->findChild<QTimer*>()->stop();
        list->scrollPre();
    }
    window.latencyProbe = [](const QStringList& addresses, QObject*, const nodechoice::LatenciesDone& done) {
        done(nodechoice::Latencies(addresses.size(), std::optional<quint32>(23)));
    };
    {
        const QSignalBlocker quiet(ui.comboBox);
        ui.comboBox->clear();
        ui.comboBox->addItems({QStringLiteral("华东一区"), QStringLiteral("华南一区")});
    }
    window.handleNetworkServerReply(R"({"status":"success","data":[{"nodeId":2,"name":"华东一区",
        "publicIp":"10.0.0.2","isQueue":false}]})");
    // The hardware lines slide in over a second.
    for (ScrollText* list : {ui.m_label_46, ui.m_label_48, ui.m_label_50})
        if (!QTest::qWaitFor([list] { return list->findChild<QLabel*>(QStringLiteral("inLabel"))->y() == 0; },
                             10000))
            return 1;
    save(window, "main_zone_page_priced_and_measured");
    window.on_receiveUrlData(qob::MsgProductUpdateBillModelPackage, R"({"status":"success","data":{
        "discountPrice":30,"discountBeginTime":"20:00","discountEndTime":"23:00"}})");
    ui.radioButton_9->setChecked(true);
    save(window, "main_zone_page_time_package");
    return 0;
}
