#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <type_traits>

namespace standin {

// Runs f where object lives and waits for its result; at once when the caller
// is there already. A stand-in may run on a thread of its own, so that what
// it does is not counted in the GUI thread's holds of the client it serves.
template <class F>
auto onThreadOf(const QObject* object, F f) -> decltype(f())
{
    using Result = decltype(f());
    auto* target = const_cast<QObject*>(object);
    if (QThread::currentThread() == object->thread()) {
        return f();
    } else if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(target, f, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(target, f, Qt::BlockingQueuedConnection, &result);
        return result;
    }
}

} // namespace standin
