#pragma once

#include "mainwindow/BrevantaRecords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class QObject;

// The choice of the server node by measured latency, apart from the window
// so that tests can feed the round-trip times.
namespace nodechoice {

// Round trips in milliseconds to the addresses, in their order; nothing for
// one that did not answer. All are measured at once.
using Latencies = QVector<std::optional<quint32>>;
using LatenciesDone = std::function<void(const Latencies& times)>;
// Measures the addresses and hands their times to done, once. done is not
// called once context is gone.
using LatencyProbe =
    std::function<void(const QStringList& addresses, QObject* context, const LatenciesDone& done)>;

// One ICMP echo to each address, all sent at once; done comes from the event
// loop when every answer is in or 100 ms after the requests left. The caller
// is held for nothing but the sends.
void icmpLatencies(const QStringList& addresses, QObject* context, const LatenciesDone& done);

// The nodes of a full reply that one round weighs, and the addresses it probes.
struct Round
{
    // The nodes named as the selector was (all nodes when it was empty), in
    // reply order.
    QList<NodeInfo> nodes;
    // Their addresses in the order they are weighed.
    QStringList addresses;
};
Round roundFor(const QList<NodeInfo>& received, const QString& selectorText);

struct Measured
{
    // The nodes that passed the name filter, in reply order; each publicIp
    // holds the address that answered fastest, or the received one.
    QList<NodeInfo> nodes;
    // The node of the fastest answer below 10000 ms; 1 when none answered.
    int leaderId = 1;
    // Every address probed, in the order weighed, with its round trip.
    QList<QPair<QString, std::optional<quint32>>> probes;
    // The fastest answer of that address; nothing when it never answered.
    std::optional<quint32> latencyOf(const QString& address) const;
};

// The round's nodes weighed by the times of its addresses, in the same
// order. Equal times keep the earlier probe: publicIp before ydPublicIp
// before ltPublicIp, an earlier node before a later one.
Measured weigh(const Round& round, const Latencies& times);

struct Chosen
{
    int nodeId = 1;
    QString address;
    bool isQueue = false;
    QString name;
    // False when nothing could be chosen: the kept node address stays.
    bool found = false;
};

// The leader's record, or the first listed node when the leader is not
// listed with both an address and a name.
Chosen choose(const Measured& measured);

// What the latency labels show for one probe and the transport it implies.
struct LatencyView
{
    QString text;     // "37ms"; "99+ms" for no answer or above 99
    int protocol = 0; // 1 tcp below 50 ms, else 0 udp
    QString desktopStyle;
    QString gameStyle;
};
LatencyView latencyView(std::optional<quint32> roundTripMs);

} // namespace nodechoice
