#pragma once

#include <mutex>

namespace qob {

// The process-wide object of a singleton class: made on first use, under a
// lock so that two first uses cannot make two. Never deleted by the holder:
// whoever takes the object back deletes it.
template <class T>
class LazyInstance
{
public:
    template <class Make>
    T* get(Make make)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!object)
            object = make();
        return object;
    }

    T* take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        T* taken = object;
        object = nullptr;
        return taken;
    }

private:
    std::mutex mutex;
    T* object = nullptr;
};

} // namespace qob
