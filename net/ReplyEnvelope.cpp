#include "net/ReplyEnvelope.h"

#include "net/HttpMgr.h"

#include <cmath>
#include <limits>

namespace qob {

ReplyEnvelope readEnvelope(const QByteArray& body)
{
    return readEnvelope(HttpMgr::toJsonObject(body));
}

ReplyEnvelope readEnvelope(const QJsonObject& reply)
{
    ReplyEnvelope envelope;
    const QJsonValue status = reply.value(QLatin1String("status"));
    envelope.statusIsText = status.isString();
    envelope.status = status.toString();
    envelope.failed = envelope.status == QLatin1String("fail");
    envelope.succeeded = envelope.status == QLatin1String("success");
    envelope.code = wholeNumber(reply.value(QLatin1String("code")));
    const QJsonValue message = reply.value(QLatin1String("message"));
    envelope.message = message.isString() ? message.toString() : QString();
    envelope.data = reply.value(QLatin1String("data"));
    return envelope;
}

int wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    // Compared as doubles before any conversion: casting one beyond int is undefined.
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

} // namespace qob
