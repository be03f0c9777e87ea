#include "mainwindow/NodeChoice.h"

#include "session/IcmpPing.h"

namespace nodechoice {

std::optional<quint32> icmpLatency(const QString& address)
{
    IcmpPing probe;
    PingResult result;
    if (!probe.ping(address.toUtf8().constData(), &result, 100))
        return std::nullopt;
    return result.roundTripMs;
}

Measured measure(const QList<NodeInfo>& received, const QString& selectorText, const LatencyProbe& probe)
{
    Measured measured;
    quint32 best = 10000;
    for (NodeInfo node : received) {
        if (!selectorText.isEmpty() && selectorText != node.name)
            continue;
        QString kept = node.publicIp;
        const auto tryAddress = [&](const QString& address) {
            const std::optional<quint32> time = probe(address);
            if (time && *time < best) {
                best = *time;
                measured.leaderId = node.nodeId;
                kept = address;
            }
        };
        // The main address is probed even when empty: it simply fails.
        tryAddress(node.publicIp);
        if (!node.ydPublicIp.isEmpty())
            tryAddress(node.ydPublicIp);
        if (!node.ltPublicIp.isEmpty())
            tryAddress(node.ltPublicIp);
        node.publicIp = kept;
        measured.nodes.append(node);
    }
    return measured;
}

Chosen choose(const Measured& measured)
{
    Chosen chosen;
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
