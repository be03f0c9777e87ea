// The machine restart of the service: a bill whose machine restarts reports
// "restarting" for a few polls, then the machine as it came back.
#include "StandIn.h"

namespace standin {

QJsonObject StandIn::restartedMachine()
{
    return QJsonObject{{"ipAddress", "127.0.0.1"},
                       {"authToken", "machine-auth-restarted-7730"},
                       {"machineId", 2042},
                       {"productId", 26},
                       {"port", 8785}};
}

bool StandIn::restartAnswer(const Request& request, Reply* reply)
{
    const QString billNo = request.queryValue(QStringLiteral("billNo"));
    if (request.path == "/orvessa/bill/restart") {
        // Only recorded: the default answer accepts the restart.
        if (!billNo.isEmpty())
            m_restartsUnderWay.insert(billNo, 0);
        return false;
    }
    if (request.path != "/orvessa/bill/restart-status" || !m_restartsUnderWay.contains(billNo))
        return false;
    int& answered = m_restartsUnderWay[billNo];
    if (answered < m_restartPolls) {
        ++answered;
        *reply = Reply::raw(R"({"status":"restarting","code":200,"message":"重启中","data":null})",
                            "application/json");
        return true;
    }
    // Done: later polls get the same machine until the bill restarts again.
    *reply = Reply::success(restartedMachine());
    return true;
}

} // namespace standin
