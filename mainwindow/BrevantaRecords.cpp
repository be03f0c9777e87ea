/*
 * Turns the JSON objects of server replies into the plain records the window works with. Small
 * readers fetch one field each and replace a missing or wrongly typed one with a default, so the
 * builders above them need no error path. Each list builder walks the entries that
 * qob::listEntries yields and passes them one by one to the matching single-record builder.
 * Nothing is kept between calls, so the order of calls does not matter.
 */
#include "mainwindow/BrevantaRecords.h"

#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"

#include <QJsonArray>

namespace records {

// Only a JSON string counts: a field holding the number 5 gives an empty string, not "5".
QString text(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Keeps whole numbers as text, so ids beyond the int range survive: 3000000000 stays "3000000000".
// Whatever wholeValue refuses becomes "0", which callers cannot tell from a real zero.
QString numberText(const QJsonObject& object, const QString& key)
{
    // Doubles hold whole numbers exactly up to 2^53.
    constexpr double limit = 9007199254740992.0;
    double number = 0;
    if (!qob::wholeValue(object.value(key), -limit, limit, &number))
        return QStringLiteral("0");
    // The cast makes it print as an integer; a double of 1000000 would come out as "1e+06".
    return QString::number(static_cast<qint64>(number));
}

int number(const QJsonObject& object, const QString& key)
{
    return number(object.value(key));
}

int number(const QJsonValue& value)
{
    return qob::wholeNumber(value);
}

// Strict on type: 1 or "true" in the reply reads as false.
bool flag(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool();
}

GameButtonInfo gameFrom(const QJsonObject& element)
{
    GameButtonInfo game;
    game.kind = 1;
    game.gameId = numberText(element, QStringLiteral("id"));
    game.productId = numberText(element, QStringLiteral("productId"));
    game.iconUrl = text(element, QStringLiteral("iconImg"));
    game.imageUrl = text(element, QStringLiteral("imageUrl"));
    game.videoUrl = text(element, QStringLiteral("videoUrl"));
    // The reply gives one icon, which fills all four icon fields; iconUrl must be set before these
    // copies.
    game.iconUrl2 = game.iconUrl;
    game.iconUrl3 = game.iconUrl;
    game.iconUrl4 = game.iconUrl;
    game.gameName = text(element, QStringLiteral("gameName"));
    game.marker = QStringLiteral("2");
    return game;
}

DeployInfo deployFrom(const QJsonObject& element)
{
    DeployInfo deploy;
    deploy.id = numberText(element, QStringLiteral("id"));
    deploy.productId = numberText(element, QStringLiteral("productId"));
    deploy.cpu = text(element, QStringLiteral("cpu"));
    deploy.graphics = text(element, QStringLiteral("graphics"));
    deploy.ram = text(element, QStringLiteral("ram"));
    deploy.status = numberText(element, QStringLiteral("status"));
    return deploy;
}

NodeInfo nodeFrom(const QJsonObject& element)
{
    NodeInfo node;
    node.nodeId = number(element, QStringLiteral("nodeId"));
    node.publicIp = text(element, QStringLiteral("publicIp"));
    node.ydPublicIp = text(element, QStringLiteral("ydPublicIp"));
    node.ltPublicIp = text(element, QStringLiteral("ltPublicIp"));
    node.queueNumber = number(element, QStringLiteral("queueNumber"));
    node.name = text(element, QStringLiteral("name"));
    node.province = text(element, QStringLiteral("province"));
    node.isQueue = flag(element, QStringLiteral("isQueue"));
    return node;
}

// Overwrites the fields listed here in an existing record, even when the reply lacks them: texts
// become empty and numeric texts "0". Other fields of the record are left alone.
void fillProduct(ProductInfo& product, const QJsonObject& data)
{
    product.id = numberText(data, QStringLiteral("id"));
    product.productName = text(data, QStringLiteral("productName"));
    product.price = numberText(data, QStringLiteral("price"));
    product.discountPrice = numberText(data, QStringLiteral("discountPrice"));
    product.discountBeginTime = text(data, QStringLiteral("discountBeginTime"));
    product.discountEndTime = text(data, QStringLiteral("discountEndTime"));
    product.discountDuration = text(data, QStringLiteral("discountDuration"));
    product.balance = numberText(data, QStringLiteral("balance"));
    product.originalPrice = numberText(data, QStringLiteral("originalPrice"));
    product.cardType = number(data, QStringLiteral("cardType"));
    product.cycleDuration = numberText(data, QStringLiteral("cycleDuration"));
    product.useEndTime = text(data, QStringLiteral("useEndTime"));
}

// An entry that is not an object is read as an empty one, so it still adds a game, with gameId
// "0", and the count matches the entries.
QList<GameButtonInfo> gamesFrom(const QJsonObject& data)
{
    QList<GameButtonInfo> games;
    for (const QJsonValue element : qob::listEntries(data.value(QStringLiteral("list"))))
        games << gameFrom(element.toObject());
    return games;
}

QList<DeployInfo> deploysFrom(const QJsonObject& data)
{
    QList<DeployInfo> deploys;
    for (const QJsonValue element : qob::listEntries(data.value(QStringLiteral("deployList"))))
        deploys << deployFrom(element.toObject());
    return deploys;
}

// Takes the value itself instead of an object with a named list, since here the node list is the
// whole value.
QList<NodeInfo> nodesFrom(const QJsonValue& data)
{
    QList<NodeInfo> nodes;
    for (const QJsonValue element : qob::listEntries(data))
        nodes << nodeFrom(element.toObject());
    return nodes;
}

} // namespace records
