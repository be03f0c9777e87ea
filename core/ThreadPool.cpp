/*
 * Keeps one shared pool behind a mutex and runs its tasks on worker threads. enqueue() pushes
 * under queueLock and wakes one worker; a worker sleeps until hasWork() holds, takes the front
 * task and runs it with the lock released. The destructor raises the stop flag, wakes all the
 * workers and joins them.
 */
#include "core/ThreadPool.h"

namespace {
ThreadPool* g_pool = nullptr;
std::mutex g_poolMutex;

unsigned systemHardwareThreads()
{
    return std::thread::hardware_concurrency();
}
} // namespace

unsigned (*ThreadPool::hardwareThreads)() = systemHardwareThreads;

ThreadPool* ThreadPool::instance()
{
    std::lock_guard<std::mutex> lock(g_poolMutex);
    if (!g_pool)
        g_pool = new ThreadPool();
    return g_pool;
}

void ThreadPool::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_poolMutex);
    delete g_pool;
    // Null again, so that a later instance() builds a new pool.
    g_pool = nullptr;
}

ThreadPool::ThreadPool()
{
    const unsigned count = hardwareThreads();
    workerThreads.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        workerThreads.emplace_back(&ThreadPool::workerLoop, this);
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard<std::mutex> lock(queueLock);
        // Changed under queueLock, so that a worker between testing hasWork() and falling asleep
        // cannot miss it.
        stopping = true;
    }
    wakeUp.notify_all();
    for (std::thread& worker : workerThreads)
        worker.join();
}

void ThreadPool::enqueue(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(queueLock);
        taskQueue.push(std::move(task));
    }
    wakeUp.notify_one();
}

bool ThreadPool::isStopping()
{
    std::lock_guard<std::mutex> lock(queueLock);
    return stopping;
}

void ThreadPool::workerLoop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(queueLock);
            wakeUp.wait(lock, [this] { return hasWork(); });
            // A worker leaves only once the queue is empty: queued work still runs.
            if (stopping && taskQueue.empty())
                return;
            task = std::move(taskQueue.front());
            taskQueue.pop();
        }
        // Run without the lock, so that tasks overlap and can call enqueue(), which takes
        // queueLock itself.
        task();
    }
}
