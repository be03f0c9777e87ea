#pragma once

#include <QString>

// Plain value records the main window fills from the replies about games,
// configurations, nodes and the selected product. Fields are in the service's
// order; texts start empty, numbers at 0.

// One game of the game library.
struct GameButtonInfo
{
    int kind = 0;
    QString gameId;
    QString productId;
    QString spare;
    QString iconUrl;
    QString imageUrl;
    QString videoUrl;
    QString iconUrl2;
    QString iconUrl3;
    QString iconUrl4;
    QString gameName;
    QString marker;
};

// One machine configuration of a product.
struct DeployInfo
{
    QString id;
    QString productId;
    QString cpu;
    QString graphics;
    QString ram;
    QString status;
};

// One server node.
struct NodeInfo
{
    int nodeId = 0;
    QString publicIp;
    QString ydPublicIp;
    QString ltPublicIp;
    int queueNumber = 0;
    QString name;
    QString province;
    bool isQueue = false;
};

// The deployment detail of the selected product.
struct ProductInfo
{
    QString id;
    QString productName;
    QString price;
    QString discountPrice;
    QString discountBeginTime;
    QString discountEndTime;
    QString discountDuration;
    QString balance;
    QString originalPrice;
    int cardType = 0;
    QString cycleDuration;
    QString useEndTime;
};

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

// How reply keys become record fields, the same rule at every fill site.
namespace records {

// A JSON string; anything else is empty.
QString text(const QJsonObject& object, const QString& key);
// A whole JSON number in decimal; a missing key, a non-number (digits in a
// string included) or a fraction gives "0".
QString numberText(const QJsonObject& object, const QString& key);
// A whole JSON number that fits an int; otherwise 0.
int number(const QJsonObject& object, const QString& key);
int number(const QJsonValue& value);
// A JSON boolean; otherwise false.
bool flag(const QJsonObject& object, const QString& key);

GameButtonInfo gameFrom(const QJsonObject& element);
DeployInfo deployFrom(const QJsonObject& element);
NodeInfo nodeFrom(const QJsonObject& element);
// Overwrites every field from the deployment reply's "data".
void fillProduct(ProductInfo& product, const QJsonObject& data);

// One record per element of "list" in the games replies' "data".
QList<GameButtonInfo> gamesFrom(const QJsonObject& data);
// One record per element of "deployList" in the deployment reply's "data".
QList<DeployInfo> deploysFrom(const QJsonObject& data);
// One record per element of the node replies' "data" array.
QList<NodeInfo> nodesFrom(const QJsonValue& data);

} // namespace records
