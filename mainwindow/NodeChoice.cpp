/*
 * Picks a server node by ping time. roundFor filters the received nodes and lists their addresses,
 * icmpLatencies measures these, weigh gives the times back to the nodes, and choose takes the
 * winner's record. Times and addresses are matched by position alone, so weigh needs the same
 * round whose addresses were probed. latencyView turns a single time into label text, colours and
 * a transport.
 */
#include "mainwindow/NodeChoice.h"

#include "session/IcmpPing.h"

namespace nodechoice {

void icmpLatencies(const QStringList& addresses, QObject* context, const LatenciesDone& done)
{
    QList<QByteArray> texts;
    for (const QString& address : addresses)
        texts << address.toUtf8();
    // Its context's child: gone with it, and done with it.
    auto* round = new IcmpEchoRound(context);
    // round and done are captured by value because this function returns long before the answers
    // arrive.
    QObject::connect(round, &IcmpEchoRound::finished, context, [round, done](const PingAnswers& answers) {
        Latencies latencies;
        for (const std::optional<PingResult>& answer : answers)
            latencies << (answer ? std::optional<quint32>(answer->roundTripMs) : std::nullopt);
        // Freed later, as round is still emitting its signal here, and scheduled before done,
        // which may do anything.
        round->deleteLater();
        done(latencies);
    });
    round->start(texts, 100);
}

// Nodes can share an address, so it may have several probes: 40, no answer and 25 give 25.
std::optional<quint32> Measured::latencyOf(const QString& address) const
{
    std::optional<quint32> fastest;
    for (const auto& probe : probes)
        if (probe.first == address && probe.second && (!fastest || *probe.second < *fastest))
            fastest = probe.second;
    return fastest;
}

namespace {

// In the order they are weighed. The main address even when empty: its probe
// simply fails.
QStringList addressesOf(const NodeInfo& node)
{
    // roundFor and weigh both call this; the order must stay the same for both, or times would
    // land on the wrong addresses.
    QStringList addresses{node.publicIp};
    if (!node.ydPublicIp.isEmpty())
        addresses << node.ydPublicIp;
    if (!node.ltPublicIp.isEmpty())
        addresses << node.ltPublicIp;
    return addresses;
}

} // namespace

Round roundFor(const QList<NodeInfo>& received, const QString& selectorText)
{
    Round round;
    for (const NodeInfo& node : received) {
        if (!selectorText.isEmpty() && selectorText != node.name)
            continue;
        round.nodes << node;
        round.addresses << addressesOf(node);
    }
    return round;
}

// The best time runs across all nodes. If node 3 answers in 40 and 35 and node 5 in 38, node 3
// leads with its second address, and node 5 keeps its received one because 38 does not beat 35.
Measured weigh(const Round& round, const Latencies& times)
{
    Measured measured;
    quint32 best = 10000;
    for (NodeInfo node : round.nodes) {
        QString kept = node.publicIp;
        for (const QString& address : addressesOf(node)) {
            // The number of probes so far is the position in times; a missing time counts as no
            // answer.
            const int at = measured.probes.size();
            const std::optional<quint32> time = at < times.size() ? times[at] : std::nullopt;
            measured.probes.append({address, time});
            if (time && *time < best) {
                best = *time;
                measured.leaderId = node.nodeId;
                kept = address;
            }
        }
        node.publicIp = kept;
        measured.nodes.append(node);
    }
    return measured;
}

Chosen choose(const Measured& measured)
{
    Chosen chosen;
    // When nothing answered this is 1, so a listed node with id 1 is preferred to the first one.
    chosen.nodeId = measured.leaderId;
    for (const NodeInfo& node : measured.nodes) {
        if (node.nodeId == measured.leaderId) {
            chosen.address = node.publicIp;
            chosen.isQueue = node.isQueue;
            chosen.name = node.name;
            break;
        }
    }
    if (!chosen.address.isEmpty() && !chosen.name.isEmpty()) {
        chosen.found = true;
        return chosen;
    }
    if (measured.nodes.isEmpty())
        return chosen;
    const NodeInfo& first = measured.nodes.first();
    chosen.nodeId = first.nodeId;
    chosen.address = first.publicIp;
    chosen.isQueue = first.isQueue;
    chosen.name = first.name;
    chosen.found = true;
    return chosen;
}

LatencyView latencyView(std::optional<quint32> roundTripMs)
{
    LatencyView view;
    // No answer counts as slower than anything shown.
    const quint32 latency = roundTripMs ? *roundTripMs : 100;
    // 99 still reads "99ms" but already takes the slowest colours, as the middle band ends at 98.
    // 49 gives protocol 1, 50 gives 0.
    if (latency > 99)
        view.text = QStringLiteral("99+ms");
    else
        view.text = QStringLiteral("%1ms").arg(latency);
    if (latency < 50) {
        view.protocol = 1;
        view.desktopStyle = QStringLiteral("color: rgb(74, 211, 0);");
        view.gameStyle = QStringLiteral("color: rgb(74,211,0);;border-radius: 2px;background:#1F1D1B;");
    } else if (latency < 99) {
        view.desktopStyle = QStringLiteral("color: #ffff00;");
        view.gameStyle = QStringLiteral("color:#ffff00;border-radius: 2px;background:#1F1D1B;");
    } else {
        view.desktopStyle = QStringLiteral("color:#ff0000;");
        view.gameStyle = QStringLiteral("color:#ffff00;border-radius: 2px;background:#1F1D1B;");
    }
    return view;
}

} // namespace nodechoice
