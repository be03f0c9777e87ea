// Server nodes: the names in the selectors, the choice by latency and the
// latency, queue and node labels. Two twin roads: the desktop road on the
// configuration page and the game road on the game detail page.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLoggingCategory>

void Brevanta::on_updateb_netserver()
{
    qob::HttpMgr::instance()->postMachineGetNetWorkServer(
        QString::number(qob::AsynMgr::instance()->productId()));
}

void Brevanta::on_updateb_netserverTWO(bool)
{
    qob::HttpMgr::instance()->getGameLibraryGameNodeIdInfo(qob::AsynMgr::instance()->sessionToken(),
                                                           g_selectedGameId);
}

void Brevanta::on_setSelectType()
{
    selectNodeName(ui.comboBox->currentText(), false);
}

void Brevanta::on_setSelectTypeTwo()
{
    selectNodeName(ui.comboBox_2->currentText(), true);
}

void Brevanta::selectNodeName(const QString& text, bool gameRoad)
{
    // One name serves both selectors: a name just asked for on either road
    // is not asked for again.
    if (text.isEmpty() || text == lastSelectedNodeName)
        return;
    lastSelectedNodeName = text;
    if (gameRoad)
        on_updateb_netserverTWO();
    else
        on_updateb_netserver();
}

void Brevanta::handleNetworkServerNameReply(const QByteArray& bytes)
{
    fillNodeNames(ui.comboBox, bytes);
}

void Brevanta::handleGameNodeNameReply(const QByteArray& bytes)
{
    fillNodeNames(ui.comboBox_2, bytes);
}

void Brevanta::fillNodeNames(QComboBox* selector, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // Cleared before anything is read: a failed reply leaves it empty.
    selector->clear();
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    for (const QJsonValue element : qob::listEntries(reply.data)) {
        const QJsonObject node = element.toObject();
        selector->addItem(records::text(node, QStringLiteral("name")),
                          records::number(node, QStringLiteral("nodeId")));
    }
}

void Brevanta::handleNetworkServerReply(const QByteArray& bytes)
{
    chooseNode(ui.comboBox, bytes, false);
}

void Brevanta::handleGameNodeInfoReply(const QByteArray& bytes)
{
    chooseNode(ui.comboBox_2, bytes, true);
}

void Brevanta::chooseNode(QComboBox* selector, const QByteArray& bytes, bool gameRoad)
{
    if (bytes.isEmpty())
        return;
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    const nodechoice::Round round =
        nodechoice::roundFor(records::nodesFrom(reply.data), selector->currentText());
    const quint64 asked = ++nodeRound;
    if (round.addresses.isEmpty()) {
        applyNodeChoice(gameRoad, nodechoice::weigh(round, {}));
        return;
    }
    // The window goes on while the probes are out; only the latest round of
    // either road chooses, the nodes being one choice for both.
    latencyProbe(round.addresses, this, [this, round, gameRoad, asked](const nodechoice::Latencies& times) {
        if (asked == nodeRound)
            applyNodeChoice(gameRoad, nodechoice::weigh(round, times));
    });
}

void Brevanta::applyNodeChoice(bool gameRoad, const nodechoice::Measured& measured)
{
    nodes = measured.nodes;
    const nodechoice::Chosen chosen = nodechoice::choose(measured);
    auto* state = qob::AsynMgr::instance();
    state->setNodeId(chosen.nodeId);
    nodeAddress = chosen.address;
    nodeQueued = chosen.isQueue;
    zoneName = chosen.name;
    qCDebug(lcNodes) << "node" << chosen.nodeId << "of" << nodes.size()
                     << (chosen.found ? "chosen" : "none listed");
    if (!chosen.found)
        return;
    state->setNodeIp(nodeAddress);
    // The chosen address was probed a moment ago in the same round; a second
    // probe would only wait again.
    showNodeLabels(gameRoad, measured.latencyOf(nodeAddress));
}

void Brevanta::on_updateb()
{
    probeChosenNode(false);
}

void Brevanta::on_updatebTwo()
{
    probeChosenNode(true);
}

void Brevanta::probeChosenNode(bool gameRoad)
{
    const quint64 asked = ++nodeRound;
    latencyProbe({nodeAddress}, this, [this, gameRoad, asked](const nodechoice::Latencies& times) {
        if (asked == nodeRound)
            showNodeLabels(gameRoad, times.value(0));
    });
}

void Brevanta::showNodeLabels(bool gameRoad, std::optional<quint32> latency)
{
    QLabel* latencyLabel = gameRoad ? ui.label_135 : ui.yanchilabel;
    QLabel* queueLabel = gameRoad ? ui.label_136 : ui.zhuangtailabel;
    QLabel* nodeLabel = gameRoad ? ui.label_131 : ui.jiedianlabel;
    QComboBox* selector = gameRoad ? ui.comboBox_2 : ui.comboBox;

    const nodechoice::LatencyView view = nodechoice::latencyView(latency);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(16);
    latencyLabel->setFont(font);
    queueLabel->setFont(font);
    qob::AsynMgr::instance()->setProtocol(view.protocol);
    latencyLabel->setStyleSheet(gameRoad ? view.gameStyle : view.desktopStyle);
    if (nodeQueued) {
        queueLabel->setText(QStringLiteral("排队中"));
        queueLabel->setStyleSheet(gameRoad
                                      ? QStringLiteral("color:#ffff00;border-radius: 2px;background:#1F1D1B;")
                                      : QStringLiteral("color:#ff0000;"));
    } else {
        queueLabel->setText(QStringLiteral("无需排队"));
        queueLabel->setStyleSheet(
            gameRoad ? QStringLiteral("color:rgb(74,211,0);border-radius: 2px;background:#1F1D1B;")
                     : QStringLiteral("color: rgb(74, 211, 0);"));
    }
    latencyLabel->setText(view.text);
    nodeLabel->setText(zoneName);
    // May select another item, which runs the selection slot.
    selector->setCurrentText(zoneName);
    emit nodeLatencyShown(gameRoad);
}
