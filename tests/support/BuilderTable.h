#pragma once
// Table-driven checks of the web API request builders against the stand-in.
// One row = one builder call and what must (or must not) reach the service.

#include "StandIn.h"
#include "net/HttpMgr.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace testsupport {

using BuilderCall = std::function<int(qob::HttpMgr*)>;
using QueryPairs = QList<QPair<QString, QString>>;

struct Expected
{
    QByteArray verb;
    QByteArray path;
    QueryPairs query; // decoded, in order; keys with empty values stay
    QByteArray token; // header value; null: no "token" header at all
    int category = 0;
};

// Declares the columns "call", "result" and "expected".
void addBuilderColumns();
// A row whose call is handed on (result 0) and must arrive as expected.
void sent(const char* name, const BuilderCall& call, const Expected& expected);
// A row whose call must be refused (result 1) and send nothing.
void refused(const char* name, const BuilderCall& call);

// Runs the current row: calls the builder, then checks the request that the
// stand-in received and the category of the reply. A refused call is proved
// silent by a marker request that must arrive alone.
void checkBuilderRow(standin::StandIn& service);

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::BuilderCall)
Q_DECLARE_METATYPE(testsupport::Expected)
