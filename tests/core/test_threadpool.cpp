// The worker-thread pool: one instance however many threads ask, queued
// tasks all run before destruction returns, and no workers on a system that
// reports no hardware threads.
#include "core/ThreadPool.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>

namespace {
// Waits without a fixed sleep; false when the condition did not come within the bound.
template <class Condition>
bool waitFor(Condition condition, std::chrono::seconds bound = std::chrono::seconds(30))
{
    // The deadline is on the steady clock, so a change of the system time while waiting neither
    // cuts the wait short nor stretches it.
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

unsigned noHardwareThreads()
{
    return 0;
}
unsigned threeHardwareThreads()
{
    return 3;
}
} // namespace

class TestThreadPool : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void concurrentFirstUsesShareOnePool();
    void workersFollowHardwareThreads();
    void destructionRunsEveryQueuedTask();
    void tasksRunInParallel();
    void noHardwareThreadsNoWorkers();
};

void TestThreadPool::cleanup()
{
    // Runs after each test function. Dropping the pool before the hook is put back means the next
    // test's first instance() call builds a new pool, with the machine's real thread count unless
    // that test sets its own hook.
    ThreadPool::destroyInstance();
    ThreadPool::hardwareThreads = [] { return std::thread::hardware_concurrency(); };
}

void TestThreadPool::concurrentFirstUsesShareOnePool()
{
    // The race exists only while no pool is there, so each round ends by destroying it and the
    // next starts from nothing.
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::future<ThreadPool*>> results;
        results.reserve(4);

        // The async launch policy is required: a deferred task would not start before get(), and
        // ready would never reach 4.
        for (int i = 0; i < 4; ++i)
            results.push_back(std::async(std::launch::async, [&] {
                ++ready;
                // The threads are held here so that all four call instance() as close together as
                // possible.
                while (!go)
                    std::this_thread::yield();
                return ThreadPool::instance();
            }));
        QVERIFY(waitFor([&] { return ready == 4; }));
        go = true;
        ThreadPool* first = results[0].get();
        QVERIFY(first);
        for (std::size_t i = 1; i < results.size(); ++i)
            QCOMPARE(results[i].get(), first);
        QCOMPARE(ThreadPool::instance(), first);
        ThreadPool::destroyInstance();
    }
}

void TestThreadPool::workersFollowHardwareThreads()
{
    QCOMPARE(ThreadPool::instance()->workerCount(), std::size_t(std::thread::hardware_concurrency()));
    // Without this, the next instance() would hand back the pool already built and the new hook
    // would not show in the count.
    ThreadPool::destroyInstance();
    ThreadPool::hardwareThreads = threeHardwareThreads;
    QCOMPARE(ThreadPool::instance()->workerCount(), std::size_t(3));
}

void TestThreadPool::destructionRunsEveryQueuedTask()
{
    ThreadPool::hardwareThreads = threeHardwareThreads;
    ThreadPool* pool = ThreadPool::instance();
    // Every worker held, so the counting tasks wait in the queue.
    std::promise<void> gate;
    // Three tasks wait on one promise, so each lambda takes its own copy of a shared future; a
    // plain future cannot be copied.
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int> held{0};
    for (int i = 0; i < 3; ++i)
        pool->enqueue([&held, opened] {
            ++held;
            opened.wait();
        });
    // Once held is 3, each worker sits inside a gate task and none is free to start the counting
    // tasks.
    QVERIFY(waitFor([&] { return held == 3; }));
    std::atomic<int> ran{0};
    std::vector<int> order;
    std::mutex orderLock;
    for (int i = 0; i < 200; ++i)
        pool->enqueue([&, i] {
            // Up to three workers append at once after the gate opens, and a vector needs a lock
            // for that.
            std::lock_guard<std::mutex> lock(orderLock);
            order.push_back(i);
            ++ran;
        });

    // Destruction blocks until the queue is empty, while the gate is opened from this thread.
    // Calling it here directly would deadlock.
    auto destroyed = std::async(std::launch::async, [] { ThreadPool::destroyInstance(); });
    // The pool pointer is still valid at this point because destruction cannot finish while the
    // workers are held at the gate. Seeing the stop flag first proves that the 200 tasks run after
    // stopping began.
    QVERIFY(waitFor([&] { return pool->isStopping(); }));
    QCOMPARE(ran.load(), 0);
    gate.set_value();
    QCOMPARE(destroyed.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    QCOMPARE(ran.load(), 200);
    // Every task ran exactly once.
    std::sort(order.begin(), order.end());
    // A task run twice in place of another would shift the sorted list: with 5 twice and no 6,
    // order[6] would be 5.
    for (int i = 0; i < 200; ++i)
        QCOMPARE(order[std::size_t(i)], i);
}

void TestThreadPool::tasksRunInParallel()
{
    ThreadPool::hardwareThreads = threeHardwareThreads;
    ThreadPool* pool = ThreadPool::instance();
    // Each task waits for the others: only parallel workers let them all finish.
    std::atomic<int> arrived{0};
    std::atomic<int> finished{0};
    for (int i = 0; i < 3; ++i)
        pool->enqueue([&] {
            ++arrived;
            // With one worker, the first task would sit here alone with arrived at 1 until its
            // bound ran out.
            waitFor([&] { return arrived == 3; });
            ++finished;
        });
    QVERIFY(waitFor([&] { return finished == 3; }));
}

void TestThreadPool::noHardwareThreadsNoWorkers()
{
    ThreadPool::hardwareThreads = noHardwareThreads;
    ThreadPool* pool = ThreadPool::instance();
    QCOMPARE(pool->workerCount(), std::size_t(0));
    bool ran = false;
    pool->enqueue([&ran] { ran = true; });
    // With no worker to empty the queue, a destructor that waited for it would hang; the time
    // limit catches that.
    const auto start = std::chrono::steady_clock::now();
    ThreadPool::destroyInstance();
    QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(5));
    // The queued task is dropped, not run on the destroying thread.
    QVERIFY(!ran);
}

QTEST_GUILESS_MAIN(TestThreadPool)
#include "test_threadpool.moc"
