/*
 * Reads the common fields of a web API reply without ever failing: a missing field or one of the
 * wrong type becomes an empty or zero value. The overload for bytes parses first and then uses the
 * one for objects, so both follow the same rules.
 */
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
    // toString() gives an empty text for anything but a JSON text, so such a status leaves both
    // failed and succeeded false.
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
    // Compared as doubles before any conversion: casting one beyond int is undefined.
    double number = 0;
    if (!wholeValue(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &number))
        return 0;
    return static_cast<int>(number);
}

bool wholeValue(const QJsonValue& value, double low, double high, double* out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // 200 passes and 200.5 does not, as trunc() makes it 200. *out is written only on success.
    if (!std::isfinite(number) || std::trunc(number) != number || number < low || number > high)
        return false;
    *out = number;
    return true;
}

} // namespace qob
