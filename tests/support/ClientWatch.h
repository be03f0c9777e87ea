#pragma once
// What the client did, seen through its own signals: the web API requests it
// sent and the replies its main window handed to their handlers.

#include "net/MessageCatetory.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class Brevanta;

namespace testsupport {

// The categories of the web API requests sent while it lives (or since
// clear()), in sending order: parallel links may bring them to the stand-in
// in another order.
class SentRequests
{
public:
    SentRequests();
    QList<int> categories() const { return m_sent; }
    void clear() { m_sent.clear(); }

private:
    QObject m_context;
    QList<int> m_sent;
};

// The replies the window handed to their handlers while it lives (or since
// clear()), in order.
class DispatchedReplies
{
public:
    explicit DispatchedReplies(Brevanta* window);
    int count(qob::MessageCatetory category) const;
    // How many went to this handler under this category.
    int count(qob::MessageCatetory category, const QString& handler) const;
    // Until `times` replies of the category have been handed on; a handler
    // has returned by then.
    bool wait(qob::MessageCatetory category, int times = 1, int timeoutMs = 30000) const;
    bool isEmpty() const { return m_dispatched.isEmpty(); }
    void clear() { m_dispatched.clear(); }

private:
    QObject m_context;
    QList<QPair<qob::MessageCatetory, QString>> m_dispatched;
};

} // namespace testsupport
