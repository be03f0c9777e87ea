// Server nodes: the choice by latency with fed round-trip times, the latency
// bands, both roads of the main window against the stand-in, and the real
// ICMP probe on the loopback address.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "mainwindow/Brevanta.h"
#include "mainwindow/NodeChoice.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "platform/IcmpSocket.h"
#include "ui_Brevanta.h"

#include "ClientWatch.h"
#include "GuiHold.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

using testsupport::DispatchedReplies;
using testsupport::ModalDriver;

namespace {

// Round trips by address; an address not listed never answers. Every probe
// is written down in order, and every round. The times are handed over at
// once.
struct FedProbe
{
    // Milliseconds by address text. A missing address means that no answer came, which is not the
    // same as a time of 0.
    QVariantMap times;
    // The results go through pointers because the window keeps its own copy of the probe and
    // operator() is const. Through them the copy still writes to the test's own list and counter.
    // rounds may stay null, as it does in choice(), which uses answers() alone.
    QStringList* probed;
    int* rounds = nullptr;
    // Returns one entry for each address, in the same order, with nullopt for silence. The list
    // carries no addresses, so position is what ties a time to its address.
    nodechoice::Latencies answers(const QStringList& addresses) const
    {
        nodechoice::Latencies answers;
        for (const QString& address : addresses) {
            probed->append(address);
            answers << (times.contains(address) ? std::optional<quint32>(times.value(address).toUInt())
                                                : std::nullopt);
        }
        return answers;
    }
    // Calls done before it returns, so a reply handler that uses this probe has chosen its node
    // and set its labels by the time it comes back. Tests with FedProbe can check the result
    // without running the event loop. The context object is not needed for that and is ignored.
    void operator()(const QStringList& addresses, QObject*, const nodechoice::LatenciesDone& done) const
    {
        if (rounds)
            ++*rounds;
        done(answers(addresses));
    }
};

// Keeps each round's addresses and its done, for the test to answer later
// in an order of its choosing.
struct HeldProbe
{
    struct Held
    {
        QStringList addresses;
        nodechoice::LatenciesDone done;
    };
    QList<Held>* held;
    // Stores the callback without calling it, so the round stays open until the test calls done
    // itself. A test can then finish two open rounds in the opposite order.
    void operator()(const QStringList& addresses, QObject*, const nodechoice::LatenciesDone& done) const
    {
        held->append({addresses, done});
    }
};

QList<NodeInfo> nodesOf(const QByteArray& json)
{
    return records::nodesFrom(QJsonDocument::fromJson(json).array());
}

// Wraps ready JSON text in the service's envelope. The data is inserted as it is and must be valid
// JSON itself, for example "[]" for a reply without nodes.
QByteArray success(const QByteArray& data)
{
    return R"({"status":"success","code":200,"message":"ok","data":)" + data + "}";
}

// The desktop and game labels use different strings for the same colours, and they are compared
// character by character, including the two semicolons in kGameGreen. There is no red for the
// game: its labels stay yellow where the desktop's turn red.
const char* const kGreen = "color: rgb(74, 211, 0);";
const char* const kYellow = "color: #ffff00;";
const char* const kRed = "color:#ff0000;";
const char* const kGameGreen = "color: rgb(74,211,0);;border-radius: 2px;background:#1F1D1B;";
const char* const kGameYellow = "color:#ffff00;border-radius: 2px;background:#1F1D1B;";

} // namespace

class TestBrevantaNodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void choice_data();
    void choice();
    void latencyBands_data();
    void latencyBands();

    void road_data();
    void road();
    void fullReply_data();
    void fullReply();
    void namesReplyFailureEmptiesTheSelector();
    void oneLastNameServesBothSelectors();

    void onlyTheLatestRoundChooses();
    void realProbeOnLoopback();
    void unansweredNodesHoldNothing_data();
    void unansweredNodesHoldNothing();

private:
    // Signals are blocked while the list changes. Without that, clearing and filling the box would
    // report a new current name, and the window could ask the service for full records in the
    // middle of a test's preparation.
    void fillSelector(QComboBox* selector, const QStringList& names)
    {
        const QSignalBlocker quiet(selector);
        selector->clear();
        selector->addItems(names);
    }
    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
    QStringList probed;
    int rounds = 0;
};

void TestBrevantaNodes::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<Brevanta>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestBrevantaNodes::init()
{
    fixture.service().clearScripts();
    fixture.service().clearRequests();
    probed.clear();
    rounds = 0;
    // A probe without times and with the test's own counters. It also replaces any probe left by
    // the case before, which matters because some cases install one that points to their local
    // variables.
    window->latencyProbe = FedProbe{{}, &probed, &rounds};
    // With the name forgotten, the first name of the next names reply counts as new and leads to a
    // request for the full records.
    window->lastSelectedNodeName.clear();
    auto* state = qob::AsynMgr::instance();
    state->setSessionToken(QStringLiteral("tok-nodes-3"));
    state->setNodeId(42);
    state->setNodeIp(QStringLiteral("10.9.9.9"));
    state->setProtocol(0);
    // Puts an old text into the labels of both roads, so a label that a reply should not touch can
    // be told from one that was set again.
    for (QLabel* label : {window->ui.yanchilabel, window->ui.zhuangtailabel, window->ui.jiedianlabel,
                          window->ui.label_135, window->ui.label_136, window->ui.label_131})
        label->setText(QStringLiteral("旧"));
}

void TestBrevantaNodes::choice_data()
{
    // The rows describe the choice without a window: the nodes of a reply, the selector's text and
    // the fed times, then the expected node. The last column lists the addresses in the order they
    // must be probed, answered or not.
    QTest::addColumn<QByteArray>("nodes");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QVariantMap>("times");
    QTest::addColumn<int>("nodeId");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("probes");

    const QByteArray ab = R"([
        {"nodeId":5,"name":"华南一区","publicIp":"10.0.0.1","ydPublicIp":"10.0.0.2","isQueue":true},
        {"nodeId":6,"name":"华南一区","publicIp":"10.0.0.3"}])";
    // The node's best address counts, not its first: node 5 has 40 and 25 ms, and 25 beats node 6
    // with 30. In the next row node 6 drops to 24 and wins by one millisecond.
    QTest::newRow("a second address of the fastest node")
        << ab << "华南一区" << QVariantMap{{"10.0.0.1", 40}, {"10.0.0.2", 25}, {"10.0.0.3", 30}} << 5
        << "10.0.0.2"
        << "华南一区" << true << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"};
    QTest::newRow("a later node faster")
        << ab << "华南一区" << QVariantMap{{"10.0.0.1", 40}, {"10.0.0.2", 25}, {"10.0.0.3", 24}} << 6
        << "10.0.0.3"
        << "华南一区" << true << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"};
    QTest::newRow("equal times: the earlier node")
        << ab << "华南一区" << QVariantMap{{"10.0.0.1", 30}, {"10.0.0.3", 30}} << 5 << "10.0.0.1"
        << "华南一区" << true << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"};

    const QByteArray three = R"([{"nodeId":9,"name":"华东一区","publicIp":"10.1.0.1","ydPublicIp":"10.1.0.2",
                                  "ltPublicIp":"10.1.0.3"}])";
    QTest::newRow("equal times in one node: publicIp stays")
        << three << "华东一区" << QVariantMap{{"10.1.0.1", 20}, {"10.1.0.2", 20}, {"10.1.0.3", 20}} << 9
        << "10.1.0.1"
        << "华东一区" << true << QStringList{"10.1.0.1", "10.1.0.2", "10.1.0.3"};
    // With 20, 20 and 19 ms the third address wins, while three equal times in the row above keep
    // publicIp. Within a node, as between nodes, only a strictly lower time takes over.
    QTest::newRow("the third address fastest")
        << three << "华东一区" << QVariantMap{{"10.1.0.1", 20}, {"10.1.0.2", 20}, {"10.1.0.3", 19}} << 9
        << "10.1.0.3"
        << "华东一区" << true << QStringList{"10.1.0.1", "10.1.0.2", "10.1.0.3"};
    QTest::newRow("only the second answers")
        << three << "" << QVariantMap{{"10.1.0.2", 70}} << 9 << "10.1.0.2"
        << "华东一区" << true << QStringList{"10.1.0.1", "10.1.0.2", "10.1.0.3"};

    const QByteArray named = R"([{"nodeId":2,"name":"华东一区","publicIp":"10.2.0.1"},
                                 {"nodeId":3,"name":"华南一区","publicIp":"10.2.0.2"},
                                 {"nodeId":4,"name":"华南一区 ","publicIp":"10.2.0.3"}])";
    // Names are compared exactly. Node 4's name ends in a space, so it is left out although its 2
    // ms would have beaten the 80 ms of node 3; node 2 with 1 ms is left out for its other name.
    QTest::newRow("other names neither probed nor listed")
        << named << "华南一区" << QVariantMap{{"10.2.0.1", 1}, {"10.2.0.2", 80}, {"10.2.0.3", 2}} << 3
        << "10.2.0.2"
        << "华南一区" << true << QStringList{"10.2.0.2"};
    QTest::newRow("empty selector: every node")
        << named << "" << QVariantMap{{"10.2.0.1", 9}, {"10.2.0.2", 8}, {"10.2.0.3", 10}} << 3 << "10.2.0.2"
        << "华南一区" << true << QStringList{"10.2.0.1", "10.2.0.2", "10.2.0.3"};
    // When no node is left, nothing is probed. The result then has node id 1 with an empty address
    // and name, and found is false, which sets it apart from a real choice of node 1.
    QTest::newRow("no node of that name") << named << "华北一区" << QVariantMap{{"10.2.0.1", 9}} << 1 << ""
                                          << "" << false << QStringList{};

    const QByteArray withOne = R"([{"nodeId":2,"name":"甲","publicIp":"10.3.0.2"},
                                   {"nodeId":1,"name":"乙","publicIp":"10.3.0.1"}])";
    // Without any answer, node 1 is taken even though it is second in the list. The next row has
    // no node 1 and falls back to the first node.
    QTest::newRow("no answer: node 1 when listed") << withOne << "" << QVariantMap{} << 1 << "10.3.0.1"
                                                   << "乙" << true << QStringList{"10.3.0.2", "10.3.0.1"};
    QTest::newRow("no answer, node 1 not listed: the first")
        << named << "" << QVariantMap{} << 2 << "10.2.0.1"
        << "华东一区" << true << QStringList{"10.2.0.1", "10.2.0.2", "10.2.0.3"};
    // 10000 ms is the limit for taking the lead and is itself excluded. Node 2 with 10000 is
    // faster than node 1 with 20000, yet node 1 is chosen, just as if no answer had come.
    QTest::newRow("10000 ms or more never leads")
        << withOne << "" << QVariantMap{{"10.3.0.2", 10000}, {"10.3.0.1", 20000}} << 1 << "10.3.0.1"
        << "乙" << true << QStringList{"10.3.0.2", "10.3.0.1"};
    // The fallback to node 1 needs a name. The entry is still probed, as the list of probes shows,
    // but the first node is chosen.
    QTest::newRow("node 1 listed without a name: the first")
        << QByteArray(
               R"([{"nodeId":7,"name":"丙","publicIp":"10.4.0.7"},{"nodeId":1,"publicIp":"10.4.0.1"}])")
        << "" << QVariantMap{} << 7 << "10.4.0.7"
        << "丙" << true << QStringList{"10.4.0.7", "10.4.0.1"};
    // A publicIp that is present but empty keeps its place among the probes, while the absent
    // ydPublicIp adds none. The node can still win through its other address.
    QTest::newRow("empty main address still probed")
        << QByteArray(R"([{"nodeId":8,"name":"丁","publicIp":"","ltPublicIp":"10.5.0.1"}])") << ""
        << QVariantMap{{"10.5.0.1", 3}} << 8 << "10.5.0.1"
        << "丁" << true << QStringList{"", "10.5.0.1"};
    QTest::newRow("no nodes") << QByteArray("[]") << "" << QVariantMap{} << 1 << ""
                              << "" << false << QStringList{};
}

void TestBrevantaNodes::choice()
{
    QFETCH(QByteArray, nodes);
    QFETCH(QString, selector);
    QFETCH(QVariantMap, times);
    QFETCH(int, nodeId);
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QStringList, probes);

    QStringList seen;
    // The choice runs in three steps: roundFor() filters the nodes by name and lists their
    // addresses, weigh() joins the times to them, and choose() picks the node. The probing lies
    // between the first two, which is why the window can wait for it.
    const nodechoice::Round round = nodechoice::roundFor(nodesOf(nodes), selector);
    const nodechoice::Measured measured =
        nodechoice::weigh(round, FedProbe{times, &seen}.answers(round.addresses));
    const nodechoice::Chosen chosen = nodechoice::choose(measured);
    QCOMPARE(seen, probes);
    QCOMPARE(chosen.nodeId, nodeId);
    QCOMPARE(chosen.address, address);
    QCOMPARE(chosen.name, name);
    QCOMPARE(chosen.found, found);
    // Checks the filter on the nodes that remain. With an empty selector no name is filtered, so
    // the check lets them all pass.
    for (const NodeInfo& node : measured.nodes)
        QVERIFY(selector.isEmpty() || node.name == selector);
}

void TestBrevantaNodes::latencyBands_data()
{
    QTest::addColumn<int>("roundTrip"); // -1: no answer
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("game");

    // The limits differ by column. The protocol changes from 1 to 0 at 50 ms, together with green
    // to yellow. The desktop's red begins at 99, while the text changes to "99+ms" one step later,
    // at 100. So 99 shows "99ms" in red.
    QTest::newRow("0") << 0 << "0ms" << 1 << kGreen << kGameGreen;
    QTest::newRow("49") << 49 << "49ms" << 1 << kGreen << kGameGreen;
    QTest::newRow("50") << 50 << "50ms" << 0 << kYellow << kGameYellow;
    QTest::newRow("98") << 98 << "98ms" << 0 << kYellow << kGameYellow;
    QTest::newRow("99") << 99 << "99ms" << 0 << kRed << kGameYellow;
    QTest::newRow("100") << 100 << "99+ms" << 0 << kRed << kGameYellow;
    // The row uses -2 as a code because 4000000000 does not fit the int column. The test turns it
    // into the unsigned value, which must end in the top band and not wrap to a negative number.
    QTest::newRow("4000000000") << -2 << "99+ms" << 0 << kRed << kGameYellow;
    QTest::newRow("no answer") << -1 << "99+ms" << 0 << kRed << kGameYellow;
}

void TestBrevantaNodes::latencyBands()
{
    QFETCH(int, roundTrip);
    QFETCH(QString, text);
    QFETCH(int, protocol);
    QFETCH(QString, desktop);
    QFETCH(QString, game);
    const std::optional<quint32> time = roundTrip == -1   ? std::nullopt
                                        : roundTrip == -2 ? std::optional<quint32>(4000000000u)
                                                          : std::optional<quint32>(roundTrip);
    const nodechoice::LatencyView view = nodechoice::latencyView(time);
    QCOMPARE(view.text, text);
    QCOMPARE(view.protocol, protocol);
    QCOMPARE(view.desktopStyle, desktop);
    QCOMPARE(view.gameStyle, game);
}

void TestBrevantaNodes::road_data()
{
    QTest::addColumn<bool>("game");
    QTest::newRow("desktop") << false;
    QTest::newRow("game") << true;
}

void TestBrevantaNodes::road()
{
    QFETCH(bool, game);
    Ui_BrevantaClass& ui = window->ui;
    auto* state = qob::AsynMgr::instance();
    // Both ids are set before the names reply, as handling it sends the request for the full
    // records at once. The desktop request must carry the product id, the game request the game
    // id.
    state->setProductId(32);
    g_selectedGameId = QStringLiteral("9");
    QComboBox* selector = game ? ui.comboBox_2 : ui.comboBox;
    const QByteArray path =
        game ? "/orvessa/game_library/game_node_id_info" : "/orvessa/machine/getNetWorkServer";
    // Both the names request and the full request belong to the same path here, but only the full
    // reply is scripted; the names are handed to the window directly further down. The script has
    // to be there first because the request follows at once.
    fixture.service().script(path, standin::Reply::raw(success(R"([
        {"nodeId":7,"name":"华南一区","publicIp":"10.1.1.1","isQueue":true,"queueNumber":4,"province":"广东"},
        {"nodeId":8,"name":"华东一区","publicIp":"10.1.1.2","isQueue":false}])"),
                                                       "application/json"));
    // Node 8 is given 5 ms, far faster than node 7 with 37. It would win if the filter by the
    // selected name came after the probing or not at all.
    window->latencyProbe = FedProbe{{{"10.1.1.1", 37}, {"10.1.1.2", 5}}, &probed, &rounds};

    // Made before the names reply, so that the full reply which follows from it is counted. The
    // later wait for 2 counts from here, too.
    DispatchedReplies dispatched(window.get());
    const QByteArray names = success(R"([{"nodeId":7,"name":"华南一区"},{"nodeId":8,"name":"华东一区"}])");
    window->on_receiveUrlData(
        game ? qob::MsgGameLibraryGameNodeIdInfoNames : qob::MsgMachineNetWorkServerNames, names);

    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->itemText(0), QStringLiteral("华南一区"));
    QCOMPARE(selector->itemData(1).toInt(), 8);
    QCOMPARE(window->lastSelectedNodeName, QStringLiteral("华南一区"));
    // The first name asks for the full records at once.
    const qob::MessageCatetory full = game ? qob::MsgGameLibraryGameNodeIdInfo : qob::MsgMachineNetWorkServer;
    QVERIFY(dispatched.wait(full));
    const QList<standin::Request> sent = fixture.service().requestsFor(path);
    QCOMPARE(sent.size(), 1);
    if (game) {
        // The two roads ask in different ways: the game road sends a GET with the session token,
        // the desktop road a POST with no token header.
        QCOMPARE(sent.first().verb, QByteArray("GET"));
        QCOMPARE(sent.first().queryValue("gameId"), QStringLiteral("9"));
        QCOMPARE(sent.first().header("token"), QByteArray("tok-nodes-3"));
    } else {
        QCOMPARE(sent.first().verb, QByteArray("POST"));
        QCOMPARE(sent.first().queryValue("productId"), QStringLiteral("32"));
        QVERIFY(!sent.first().hasHeader("token"));
    }

    // The other name was filtered out before its probe; the labels show the
    // time of the same round.
    QCOMPARE(probed, QStringList({"10.1.1.1"}));
    // One round serves both the choice and the labels. A second round just for the label could
    // show another time than the one that decided.
    QCOMPARE(rounds, 1);
    QCOMPARE(window->nodes.size(), 1);
    QCOMPARE(window->nodes.first().queueNumber, 4);
    QCOMPARE(state->nodeId(), 7);
    QCOMPARE(state->nodeIp(), QStringLiteral("10.1.1.1"));
    // 37 ms is below 50 and therefore gives tcp, where init() had set the other protocol.
    QCOMPARE(state->protocolName(), QStringLiteral("tcp"));
    QLabel* latency = game ? ui.label_135 : ui.yanchilabel;
    QLabel* queue = game ? ui.label_136 : ui.zhuangtailabel;
    QLabel* node = game ? ui.label_131 : ui.jiedianlabel;
    QCOMPARE(latency->text(), QStringLiteral("37ms"));
    QCOMPARE(latency->styleSheet(), QString::fromLatin1(game ? kGameGreen : kGreen));
    QCOMPARE(latency->font().pixelSize(), 16);
    QCOMPARE(queue->font().pixelSize(), 16);
    QCOMPARE(queue->text(), QStringLiteral("排队中"));
    // A queue shows as red on the desktop and yellow in the game view, which fits the game styles
    // having no red.
    QCOMPARE(queue->styleSheet(), QString::fromLatin1(game ? kGameYellow : kRed));
    QCOMPARE(node->text(), QStringLiteral("华南一区"));
    QCOMPARE(selector->currentText(), QStringLiteral("华南一区"));
    // The other road's labels are not touched.
    QCOMPARE((game ? ui.jiedianlabel : ui.label_131)->text(), QStringLiteral("旧"));

    // The refresh button asks again, on its own road.
    (game ? ui.pushButton_6 : ui.updatebt)->click();
    QVERIFY(dispatched.wait(full, 2));
    QCOMPARE(fixture.service().requestsFor(path).size(), 2);
    QCOMPARE(rounds, 2);

    // The label slot on its own probes the chosen address once.
    window->latencyProbe = FedProbe{{{"10.1.1.1", 61}}, &probed, &rounds};
    probed.clear();
    if (game)
        window->on_updatebTwo();
    else
        window->on_updateb();
    QCOMPARE(probed, QStringList({"10.1.1.1"}));
    QCOMPARE(latency->text(), QStringLiteral("61ms"));
    QCOMPARE(state->protocolName(), QStringLiteral("udp"));
}

void TestBrevantaNodes::fullReply_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QVariantMap>("times");
    QTest::addColumn<int>("nodeId");
    QTest::addColumn<QString>("nodeIp");
    // Empty: the labels keep their texts.
    QTest::addColumn<QString>("latency");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("listed");

    const QByteArray two = success(R"([{"nodeId":2,"name":"华东一区","publicIp":"10.0.1.2","isQueue":true},
                                       {"nodeId":1,"name":"华东一区","publicIp":"10.0.1.1"}])");
    // Node 2 comes first and has a queue, but without answers node 1 is chosen. The text for no
    // queue shows that the queue state is taken from the chosen node and not from the first one.
    QTest::newRow("every probe fails: node 1") << two << "华东一区" << QVariantMap{} << 1 << "10.0.1.1"
                                               << "99+ms"
                                               << "无需排队"
                                               << "udp" << 2;
    QTest::newRow("every probe fails, node 1 absent: the first")
        << success(R"([{"nodeId":4,"name":"A","publicIp":"10.0.1.4","isQueue":true},
                      {"nodeId":5,"name":"A","publicIp":"10.0.1.5"}])")
        << "" << QVariantMap{} << 4 << "10.0.1.4"
        << "99+ms"
        << "排队中"
        << "udp" << 2;
    // Node 5 leads with 7 ms but has no name, so node 4 is taken. The label must then show node
    // 4's own 60 ms, which also gives udp; the leader's 7 ms would have given tcp.
    QTest::newRow("leader without a name: the first, with its own time")
        << success(R"([{"nodeId":4,"name":"A","publicIp":"10.0.1.4"},{"nodeId":5,"publicIp":"10.0.1.5"}])")
        << "" << QVariantMap{{"10.0.1.4", 60}, {"10.0.1.5", 7}} << 4 << "10.0.1.4"
        << "60ms"
        << "无需排队"
        << "udp" << 2;
    QTest::newRow("50 ms: udp") << two << "华东一区" << QVariantMap{{"10.0.1.2", 50}} << 2 << "10.0.1.2"
                                << "50ms"
                                << "排队中"
                                << "udp" << 2;
    QTest::newRow("no node of the selected name")
        << two << "华北一区" << QVariantMap{{"10.0.1.2", 5}} << 1 << "10.9.9.9"
        << ""
        << ""
        << "udp" << 0;
    QTest::newRow("not JSON") << QByteArray("<html>") << "华东一区" << QVariantMap{} << 1 << "10.9.9.9"
                              << ""
                              << ""
                              << "udp" << 0;
    // A reply with a failed status leaves everything as it was, including the three nodes listed
    // before. An empty body does the same, while the unreadable "<html>" above is treated like a
    // reply without nodes.
    QTest::newRow("failed: nothing changes") << QByteArray(R"({"status":"fail","code":50007,"message":"忙"})")
                                             << "华东一区" << QVariantMap{{"10.0.1.2", 5}} << 42 << "10.9.9.9"
                                             << ""
                                             << ""
                                             << "udp" << 3;
    QTest::newRow("empty body: nothing changes")
        << QByteArray() << "华东一区" << QVariantMap{} << 42 << "10.9.9.9"
        << ""
        << ""
        << "udp" << 3;
}

void TestBrevantaNodes::fullReply()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, selector);
    QFETCH(QVariantMap, times);
    QFETCH(int, nodeId);
    QFETCH(QString, nodeIp);
    QFETCH(QString, latency);
    QFETCH(QString, queue);
    QFETCH(QString, transport);
    QFETCH(int, listed);

    // Three blank nodes give a count that none of the replies produces, as they lead to 0 or 2. A
    // list size of 3 afterwards means that the list was not touched.
    window->nodes = QList<NodeInfo>{NodeInfo(), NodeInfo(), NodeInfo()};
    fillSelector(window->ui.comboBox, {selector});
    window->lastSelectedNodeName = selector;
    window->latencyProbe = FedProbe{times, &probed, &rounds};

    // The probe answers within this call, so the checks below need no wait.
    window->handleNetworkServerReply(bytes);
    QVERIFY(rounds <= 1);

    auto* state = qob::AsynMgr::instance();
    QCOMPARE(state->nodeId(), nodeId);
    QCOMPARE(state->nodeIp(), nodeIp);
    QCOMPARE(state->protocolName(), transport);
    QCOMPARE(window->nodes.size(), listed);
    QCOMPARE(window->ui.yanchilabel->text(), latency.isEmpty() ? QStringLiteral("旧") : latency);
    QCOMPARE(window->ui.zhuangtailabel->text(), queue.isEmpty() ? QStringLiteral("旧") : queue);
    if (latency == "99+ms")
        QCOMPARE(window->ui.yanchilabel->styleSheet(), QString::fromLatin1(kRed));
    // Picks the rows in which nothing was found: node id 1 with the labels left alone. A real
    // choice of node 1 has a latency text and is not checked here. Address, zone and queue flag
    // must be cleared together.
    if (nodeId == 1 && latency.isEmpty()) {
        QVERIFY(window->nodeAddress.isEmpty());
        QVERIFY(window->zoneName.isEmpty());
        QVERIFY(!window->nodeQueued);
    }
}

void TestBrevantaNodes::namesReplyFailureEmptiesTheSelector()
{
    fillSelector(window->ui.comboBox_2, {"甲", "乙"});
    // An empty body leaves the two names in the selector, whereas the failed reply below empties
    // it.
    window->handleGameNodeNameReply(QByteArray());
    QCOMPARE(window->ui.comboBox_2->count(), 2);

    // The shared handling tells the service's words.
    ModalDriver driver;
    QStringList seen;
    // Has to be set up before the failed reply is handled: the message box is modal, so the call
    // does not return until it is closed. The texts are read first, then reject() closes the box
    // and lets the handler go on.
    driver.onNextModal([&](QWidget* box) {
        seen = ModalDriver::texts(box);
        qobject_cast<QDialog*>(box)->reject();
    });
    window->handleGameNodeNameReply(R"({"status":"fail","code":60003,"message":"忙"})");
    QVERIFY(driver.allHandled());
    QVERIFY2(seen.contains(QStringLiteral("忙")), qPrintable(seen.join('|')));
    QCOMPARE(window->ui.comboBox_2->count(), 0);

    window->handleNetworkServerNameReply("not json");
    QCOMPARE(window->ui.comboBox->count(), 0);
    QVERIFY(fixture.nothingSentToAny(
        {"/orvessa/machine/getNetWorkServer", "/orvessa/game_library/game_node_id_info"}));
}

void TestBrevantaNodes::oneLastNameServesBothSelectors()
{
    // Full replies without nodes: they choose nothing and ask for nothing.
    for (const QByteArray path :
         {"/orvessa/machine/getNetWorkServer", "/orvessa/game_library/game_node_id_info"})
        fixture.service().script(path, standin::Reply::raw(success("[]"), "application/json"));
    g_selectedGameId = QStringLiteral("9");
    // Made before the first reply, so the game road's reply can be waited for at the end.
    const DispatchedReplies dispatched(window.get());
    const QByteArray desktop = "/orvessa/machine/getNetWorkServer";
    const QByteArray game = "/orvessa/game_library/game_node_id_info";

    window->handleNetworkServerNameReply(success(R"([{"nodeId":3,"name":"华北一区"}])"));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(desktop).size(), 1, 30000);

    // The same name from the game selector, then again from the desktop one.
    window->handleGameNodeNameReply(
        success(R"([{"nodeId":3,"name":"华北一区"},{"nodeId":4,"name":"西南一区"}])"));
    // The name has not changed since the first desktop reply, whichever selector showed it in
    // between, so no road asks again. The desktop count stays at 1 and the game road has sent
    // nothing.
    window->handleNetworkServerNameReply(success(R"([{"nodeId":3,"name":"华北一区"}])"));
    QVERIFY(fixture.nothingSentTo(game));
    QCOMPARE(fixture.service().requestsFor(desktop).size(), 1);

    // Choosing another name by hand goes through the selector's signal, which is not blocked here.
    // The new name replaces the shared one, and this time the game road asks.
    window->ui.comboBox_2->setCurrentIndex(1);
    QCOMPARE(window->lastSelectedNodeName, QStringLiteral("西南一区"));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(game).size(), 1, 30000);
    // Its reply lands here, not in the next test.
    QVERIFY(dispatched.wait(qob::MsgGameLibraryGameNodeIdInfo));
}

// The times of a round come when they come: a round asked for later (a
// second reply, the label slot) decides, and an earlier one's times, however
// late, change nothing.
void TestBrevantaNodes::onlyTheLatestRoundChooses()
{
    QList<HeldProbe::Held> held;
    // The probe points to the local list, so it must not be used after this case ends; init() sets
    // a new one before the next case.
    window->latencyProbe = HeldProbe{&held};
    // With both selectors empty no node is filtered by name, so each reply below leads to a round
    // of its own with one address.
    fillSelector(window->ui.comboBox, {});
    fillSelector(window->ui.comboBox_2, {});
    QSignalSpy shown(window.get(), &Brevanta::nodeLatencyShown);
    auto* state = qob::AsynMgr::instance();

    window->handleNetworkServerReply(success(R"([{"nodeId":5,"name":"甲","publicIp":"10.6.0.5"}])"));
    window->handleGameNodeInfoReply(success(R"([{"nodeId":6,"name":"乙","publicIp":"10.6.0.6"}])"));
    QCOMPARE(held.size(), 2);
    // Nothing is chosen while the probes are out.
    QCOMPARE(state->nodeId(), 42);
    QCOMPARE(window->ui.yanchilabel->text(), QStringLiteral("旧"));

    // The round asked for last is answered first and decides. The address and the game label
    // belong to its node.
    held[1].done({12});
    QCOMPARE(state->nodeId(), 6);
    QCOMPARE(state->nodeIp(), QStringLiteral("10.6.0.6"));
    QCOMPARE(window->ui.label_135->text(), QStringLiteral("12ms"));
    // The older round now brings 3 ms, better than the 12 ms that decided. It still changes
    // neither the node nor a label, and the signal count of 1 shows that it is dropped without
    // being reported.
    held[0].done({3});
    QCOMPARE(state->nodeId(), 6);
    QCOMPARE(window->nodes.size(), 1);
    QCOMPARE(window->nodes.first().nodeId, 6);
    QCOMPARE(window->ui.yanchilabel->text(), QStringLiteral("旧"));
    QCOMPARE(shown.size(), 1);

    // The label slot's own probe, then a reply: the reply decides.
    window->on_updatebTwo();
    window->handleNetworkServerReply(success(R"([{"nodeId":7,"name":"丙","publicIp":"10.6.0.7"}])"));
    QCOMPARE(held.size(), 4);
    QCOMPARE(held[2].addresses, QStringList{"10.6.0.6"});
    held[3].done({70});
    held[2].done({1});
    QCOMPARE(state->nodeId(), 7);
    QCOMPARE(window->ui.yanchilabel->text(), QStringLiteral("70ms"));
    QCOMPARE(window->ui.label_135->text(), QStringLiteral("12ms"));
    QCOMPARE(shown.size(), 2);
}

void TestBrevantaNodes::realProbeOnLoopback()
{
    window->latencyProbe = nodechoice::icmpLatencies;
    // Opened just to learn whether ICMP is allowed for this process. The expectations below depend
    // on it, since without a socket the loopback address cannot answer either.
    const platform::IcmpSocket socket;
    fillSelector(window->ui.comboBox, {});
    QSignalSpy shown(window.get(), &Brevanta::nodeLatencyShown);
    window->handleNetworkServerReply(success(R"([{"nodeId":3,"name":"本机","publicIp":"127.0.0.1"},
                                                 {"nodeId":4,"name":"本机","publicIp":"localhost"}])"));
    // The times come from the event loop.
    QCOMPARE(shown.size(), 0);
    QVERIFY(shown.wait(30000));
    auto* state = qob::AsynMgr::instance();
    // A host name is no address: its probe fails either way.
    QCOMPARE(state->nodeId(), 3);
    QCOMPARE(state->nodeIp(), QStringLiteral("127.0.0.1"));
    const QString text = window->ui.yanchilabel->text();
    if (!socket.isOpen()) {
        qInfo("no ICMP socket may be opened here: every probe fails");
        QCOMPARE(text, QStringLiteral("99+ms"));
        QCOMPARE(state->protocolName(), QStringLiteral("udp"));
        return;
    }
    // The pattern does not match "99+ms", so an open socket must give a real time below 100 ms.
    // The protocol is then compared with the same limit of 50 that latencyBands() uses.
    QRegularExpression latency(QStringLiteral("^(\\d+)ms$"));
    const QRegularExpressionMatch match = latency.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QCOMPARE(state->protocolName(),
             match.captured(1).toInt() < 50 ? QStringLiteral("tcp") : QStringLiteral("udp"));
}

void TestBrevantaNodes::unansweredNodesHoldNothing_data()
{
    QTest::addColumn<bool>("loopbackAnswers");
    QTest::newRow("ten unanswered") << false;
    QTest::newRow("ten unanswered and the loopback address") << true;
}

// The probes of a reply go out and the window goes on: the reply is handled
// at once, the labels follow when the round ends, one bound later.
void TestBrevantaNodes::unansweredNodesHoldNothing()
{
    QFETCH(bool, loopbackAnswers);
    // Routed, never answered: four nodes, ten addresses.
    if (testsupport::unansweredAddress(1).isEmpty())
        QSKIP("no unanswered network here: run through run_in_netns.sh");
    // If the loopback address is expected to answer, an open socket is a condition and the row is
    // skipped without one. The row with no answers runs either way.
    const platform::IcmpSocket socket;
    if (loopbackAnswers && !socket.isOpen())
        QSKIP("no ICMP socket may be opened here: nothing answers");
    const auto at = [](int host) { return testsupport::unansweredAddress(host); };
    QStringList sent;
    // Passes the round on to the real probe and notes its addresses on the way. It captures a
    // local list, so it may be used only during this case.
    window->latencyProbe = [&sent](const QStringList& addresses, QObject* context,
                                   const nodechoice::LatenciesDone& done) {
        sent << addresses;
        nodechoice::icmpLatencies(addresses, context, done);
    };
    fillSelector(window->ui.comboBox, {});
    // The first arg() call fills %1 to %9 together and leaves %10 and %11, which are read as
    // two-digit markers, for the second. The last marker becomes either a second address for node
    // 5 or nothing, so that node has one or two addresses.
    const QByteArray nodes =
        success(QStringLiteral(R"([
        {"nodeId":2,"name":"远","publicIp":"%1","ydPublicIp":"%2","ltPublicIp":"%3"},
        {"nodeId":3,"name":"远","publicIp":"%4","ydPublicIp":"%5","ltPublicIp":"%6"},
        {"nodeId":4,"name":"远","publicIp":"%7","ydPublicIp":"%8","ltPublicIp":"%9"},
        {"nodeId":5,"name":"远","publicIp":"%10"%11}])")
                    .arg(at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9))
                    .arg(at(10), loopbackAnswers ? QStringLiteral(R"(,"ydPublicIp":"127.0.0.1")") : QString())
                    .toUtf8());
    QSignalSpy shown(window.get(), &Brevanta::nodeLatencyShown);
    testsupport::GuiHold hold(QStringLiteral("round"));
    QElapsedTimer clock;
    clock.start();
    // The clock is read right after this call, before any event loop runs, so handledMs is the
    // time the handler itself took. The old label text checked below shows that it did not wait
    // for the probes.
    window->handleNetworkServerReply(nodes);
    const qint64 handledMs = clock.elapsed();
    // Three nodes with three addresses each and one with a single address make 10. The loopback
    // address as node 5's second makes 11.
    QCOMPARE(sent.size(), loopbackAnswers ? 11 : 10);
    QCOMPARE(window->ui.yanchilabel->text(), QStringLiteral("旧"));
    QVERIFY(shown.wait(30000));
    // Includes the waiting. With an open socket it must reach at least 90 ms, because the
    // unanswered probes have to run to their bound; the 30 seconds above are just the limit for
    // the test.
    const qint64 roundMs = clock.elapsed();
    hold.step(QStringLiteral("after"));
    qInfo("reply handled in %lld ms, times shown after %lld ms, the GUI thread's longest hold %lld ms "
          "(%d addresses, ICMP socket %s)",
          handledMs, roundMs, hold.holds().first().second, int(sent.size()),
          socket.isOpen() ? "open" : "refused");

    auto* state = qob::AsynMgr::instance();
    if (loopbackAnswers) {
        // Node 5 is last in the list, so it can be chosen only because its loopback address
        // answered while the ten others stayed silent. The round still has to be complete before
        // that choice is shown.
        QCOMPARE(state->nodeId(), 5);
        QCOMPARE(state->nodeIp(), QStringLiteral("127.0.0.1"));
        QVERIFY2(window->ui.yanchilabel->text() != QStringLiteral("99+ms"),
                 qPrintable(window->ui.yanchilabel->text()));
    } else {
        // Nothing answered and node 1 is not in the list, so the first node is taken with its
        // publicIp, as in the matching row of choice_data().
        QCOMPARE(state->nodeId(), 2);
        QCOMPARE(state->nodeIp(), at(1));
        QCOMPARE(window->ui.yanchilabel->text(), QStringLiteral("99+ms"));
        QCOMPARE(state->protocolName(), QStringLiteral("udp"));
    }
    // The unanswered ones are waited for one bound, all together.
    if (socket.isOpen())
        QVERIFY2(roundMs >= 90, qPrintable(QString::number(roundMs)));
}

QTEST_MAIN(TestBrevantaNodes)
#include "test_brevanta_nodes.moc"
