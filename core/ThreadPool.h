#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

// A process-wide pool of worker threads running parameterless tasks from a
// first-in first-out queue, one worker per hardware thread. Tasks start in
// queue order and may finish in any order. Destroying the pool runs every
// task queued before it, then joins the workers.
class ThreadPool
{
public:
    static ThreadPool* instance();
    static void destroyInstance();

    // Queues a task; a task may queue further ones, also while the pool
    // drains. A pool without workers never runs them.
    void enqueue(std::function<void()> task);

    std::size_t workerCount() const { return workerThreads.size(); }
    bool isStopping();

    // What the system reports as its number of hardware threads; tests
    // replace it before the pool is made.
    static unsigned (*hardwareThreads)();

private:
    ThreadPool();
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void workerLoop();
    bool hasWork() const { return stopping || !taskQueue.empty(); }

    std::vector<std::thread> workerThreads;
    std::queue<std::function<void()>> taskQueue;
    std::mutex queueLock;
    std::condition_variable wakeUp;
    bool stopping = false;
};
