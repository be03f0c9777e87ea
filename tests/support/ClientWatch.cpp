/*
 * Records what the client does: each class connects to a client signal in its constructor and
 * appends to a list that its other methods read. m_context is the receiver of the connection,
 * which therefore ends with the recorder.
 */
#include "ClientWatch.h"

#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"

#include <QTest>

namespace testsupport {

SentRequests::SentRequests()
{
    QObject::connect(qob::HttpMgr::instance(), &qob::HttpMgr::requestSent, &m_context,
                     [this](qob::MessageCatetory category) { m_sent << int(category); });
}

DispatchedReplies::DispatchedReplies(Brevanta* window)
{
    QObject::connect(window, &Brevanta::replyDispatched, &m_context,
                     [this](qob::MessageCatetory category, const QString& handler) {
                         m_dispatched.append({category, handler});
                     });
}

int DispatchedReplies::count(qob::MessageCatetory category) const
{
    int n = 0;
    for (const auto& dispatched : m_dispatched)
        n += dispatched.first == category ? 1 : 0;
    return n;
}

int DispatchedReplies::count(qob::MessageCatetory category, const QString& handler) const
{
    return m_dispatched.count({category, handler});
}

bool DispatchedReplies::wait(qob::MessageCatetory category, int times, int timeoutMs) const
{
    // Events are processed while waiting, so replies can still arrive; more than `times` also
    // counts as done.
    return QTest::qWaitFor([&] { return count(category) >= times; }, timeoutMs);
}

} // namespace testsupport
