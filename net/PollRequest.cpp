#include "net/PollRequest.h"

#include "net/HttpMgr.h"

namespace qob {

bool PollRequest::send(const std::function<void()>& send)
{
    if (pending())
        return false;
    auto* http = HttpMgr::instance();
    const quint64 before = http->lastRequest();
    send();
    // A builder that refused sent nothing and numbered nothing.
    m_http = http;
    m_request = http->lastRequest() != before ? http->lastRequest() : 0;
    return true;
}

bool PollRequest::pending() const
{
    // Numbers start again with a new web API client.
    return m_request != 0 && m_http && m_http->awaitsAnswer(m_request);
}

void PollRequest::release()
{
    m_request = 0;
}

} // namespace qob
