#pragma once
#include "StandIn.h"

#include <QJsonArray>
#include <QJsonObject>

namespace standin {

// Default answers for products, top-up, account and home, games, payments,
// sign-in and tasks. path is the part after "/orvessa/"; known is set to
// false when the path is not one of these.
Reply catalogueReply(const Request& request, const QByteArray& path, bool* known);

// A file served under "/download/": a few kilobytes, sent in pieces so that a
// client sees its progress.
Reply downloadReply(const Request& request);

// The three zones, as the product list gives them.
QJsonArray products();
// The top-up offers: six tiers in whole yuan.
QJsonObject rechargeTiers();
// The period cards on sale.
QJsonArray cycleCards();
// The discount of a VIP level as the VIP rules list it; 0 (none) for level 0.
double vipDiscount(int level);
// The zone a game of the library runs in; 0 for an unknown game.
int gameZone(int gameId);

} // namespace standin
