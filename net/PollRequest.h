#pragma once

#include <QPointer>

#include <functional>

namespace qob {

class HttpMgr;

// The request of one poll while it is on its way: a tick that finds it still
// unanswered sends no other, so that a service that hangs is not met with a
// pile of requests that all arrive once it answers again. The mark goes with
// the answer (a reply or a transport error, the time bounds included), and
// with release(): a poll stopped or started anew is never held back by a
// request of its earlier run.
class PollRequest
{
public:
    // Calls send, one request builder, unless the poll's last request is
    // still unanswered; false when it was not called.
    bool send(const std::function<void()>& send);
    bool pending() const;
    void release();

private:
    QPointer<HttpMgr> m_http;
    quint64 m_request = 0;
};

} // namespace qob
