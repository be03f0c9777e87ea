#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace qob {

// The envelope every web API reply comes in, {"status", "code", "message",
// "data"}, read by one rule for every handler: a body that is no JSON object
// reads as an empty one, which is neither failed nor successful.
struct ReplyEnvelope
{
    // Whether "status" is a JSON text at all: some handlers take a reply
    // without one for a broken reply.
    bool statusIsText = false;
    // The text of "status"; empty when it is none.
    QString status;
    bool failed = false;    // "status" is the text "fail"
    bool succeeded = false; // "status" is the text "success"
    int code = 0;           // by wholeNumber()
    QString message;        // a JSON text; otherwise empty
    QJsonValue data;
};

ReplyEnvelope readEnvelope(const QByteArray& body);
ReplyEnvelope readEnvelope(const QJsonObject& reply);

// A JSON number with no fraction that fits an int; anything else (a missing
// key, digits in a text, a fraction, a number beyond int) is 0.
int wholeNumber(const QJsonValue& value);

// Whether the value is a JSON number with no fraction within [low, high];
// if so, *out is that number.
bool wholeValue(const QJsonValue& value, double low, double high, double* out);

} // namespace qob
