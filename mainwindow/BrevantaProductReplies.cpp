// A zone's detail into its status holder, the discount-period bill check and
// the game detail by product.

#include "mainwindow/Brevanta.h"

#include "core/Amount.h"
#include "core/AsynMgr.h"
#include "core/StatusMgr.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"

#include <QJsonArray>

namespace {

// A figure may come as text or as a number; anything else is no figure.
QString figureText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return formatAmount(value.toDouble());
    return QString();
}

bool carriesNoData(const QJsonValue& data)
{
    if (data.isObject())
        return data.toObject().isEmpty();
    if (data.isArray())
        return data.toArray().isEmpty();
    if (data.isString())
        return data.toString().isEmpty();
    return data.isNull() || data.isUndefined();
}

} // namespace

void Brevanta::handleProductDetailReply(const QByteArray& bytes)
{
    const std::optional<QJsonObject> reply = replyObject(bytes);
    if (!reply)
        return;
    const QJsonObject& data = *reply;
    // A detail that names no product has no holder to fill.
    const int productId = records::number(data, QStringLiteral("id"));
    if (productId <= 0)
        return;
    qob::StatusMgr* holder = qob::AsynMgr::instance()->statusMgr(QString::number(productId));
    holder->setText1(records::text(data, QStringLiteral("title")));
    holder->setText2(records::text(data, QStringLiteral("description")));
    holder->setText3(records::text(data, QStringLiteral("pageUrl")));
    holder->setWidgetState(true);
    holder->setImage2(records::text(data, QStringLiteral("indexUrl")));
    holder->setImage3(records::text(data, QStringLiteral("indexChargingUrl")));
    const struct
    {
        const char* list;
        void (qob::StatusMgr::*setImage)(const QString&);
    } banners[] = {{"banner1List", &qob::StatusMgr::setImage4},
                   {"banner2List", &qob::StatusMgr::setImage5},
                   {"banner3List", &qob::StatusMgr::setImage6}};
    for (const auto& banner : banners)
        for (const QJsonValue entry : qob::listEntries(data.value(QLatin1String(banner.list))))
            (holder->*banner.setImage)(records::text(entry.toObject(), QStringLiteral("bannerUrl")));
}

void Brevanta::handleDiscountBillReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    if (carriesNoData(reply.data) && qob::AsynMgr::instance()->isDiscountConnect()) {
        showMessageDialog(QString(), QStringLiteral("很抱歉，优惠时段已过!"), QString());
        return;
    }
    const QJsonObject data = reply.data.toObject();
    userInfo[QStringLiteral("availableTime")] = figureText(data.value(QStringLiteral("availableTime")));
    userInfo[QStringLiteral("price")] = figureText(data.value(QStringLiteral("price")));
}

void Brevanta::handleProductGameDetailReply(const QByteArray& bytes)
{
    // Nothing shows a game's detail by product: only a failure has an effect.
    passOnFailure(qob::readEnvelope(bytes));
}
