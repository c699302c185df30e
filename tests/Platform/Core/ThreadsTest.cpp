/*
 * Tests the threading helpers. Dispatch sends closures to the main thread, to a newly detached
 * thread or to the global pool, and PendingJob queues one closure on the pool and lets a caller
 * wait for it. WorkerThread runs posted work and repeating timers on a thread of its own.
 * waitUntil polls on the main thread while toMainThread closures arrive there, so it has to
 * process events while it waits.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <atomic>

#include "Platform/Core/Dispatch.h"
#include "Platform/Core/WorkerThread.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(DispatchTest, WorkHandedToTheMainThreadArrivesThere)
{
    QThread* main = QThread::currentThread();
    // These values are written on other threads and read here, hence atomics.
    std::atomic<QThread*> ranOn{nullptr};
    // Starts true, so the check below fails unless the worker actually stored false.
    std::atomic<bool> workerWasMain{true};
    Dispatch::detachThread([&] {
        workerWasMain = Dispatch::isMainThread();
        Dispatch::toMainThread([&] { ranOn = QThread::currentThread(); });
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), main);
    EXPECT_FALSE(workerWasMain.load());

    std::atomic<bool> pooled{false};
    std::atomic<bool> pooledWasMain{true};
    Dispatch::toWorkerPool([&] {
        pooledWasMain = Dispatch::isMainThread();
        pooled = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pooled.load(); }));
    EXPECT_FALSE(pooledWasMain.load());
}

TEST(DispatchTest, WorkForAReceiverThatWentAwayIsDropped)
{
    auto receiver = std::make_unique<QObject>();
    bool ran = false;
    bool keptRan = false;
    QObject kept;
    // Both closures are queued for the main thread before receiver is deleted; the one bound to
    // receiver is dropped, while kept's still runs.
    Dispatch::toMainThread(receiver.get(), [&] { ran = true; });
    Dispatch::toMainThread(&kept, [&] { keptRan = true; });
    receiver.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return keptRan; }));
    EXPECT_FALSE(ran);
}

TEST(DispatchTest, PendingJobRunsOnceAndAWaitNeverNeedsAFreeWorker)
{
    // Taken by a worker: the wait returns once it has run there.
    std::atomic<int> runs{0};
    std::atomic<bool> onMain{true};
    const Dispatch::PendingJob pooled([&] {
        onMain = Dispatch::isMainThread();
        ++runs;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pooled.isFinished(); }));
    // wait() on a finished job returns at once, and calling it twice does not run the job again,
    // so runs stays at 1.
    pooled.wait();
    pooled.wait();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_FALSE(onMain.load());

    // Every worker busy: the waiting thread runs it, and the worker that comes later does not.
    QThreadPool& pool = *QThreadPool::globalInstance();
    std::atomic<bool> release{false};
    std::atomic<int> blocked{0};
    const int workers = pool.maxThreadCount();
    // Every pool thread is filled with a task that spins until release, so no worker is free for
    // the next job.
    for (int i = 0; i < workers; ++i)
        pool.start([&] {
            ++blocked;
            while (!release.load())
                QThread::msleep(1);
        });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return blocked.load() == workers; }));
    std::atomic<int> queuedRuns{0};
    QThread* ranOn = nullptr;
    const Dispatch::PendingJob queued([&] {
        ranOn = QThread::currentThread();
        ++queuedRuns;
    });
    EXPECT_FALSE(queued.isFinished());
    // With no worker free, wait() runs the job on the calling thread itself.
    queued.wait();
    EXPECT_TRUE(queued.isFinished());
    EXPECT_EQ(ranOn, QThread::currentThread());
    release = true;
    // Once the blocking tasks end, the pool can reach the queued job, yet queuedRuns staying at 1
    // shows the job is not run a second time.
    pool.waitForDone();
    EXPECT_EQ(queuedRuns.load(), 1);

    // A default PendingJob holds no work: wait() returns at once and the job counts as finished.
    Dispatch::PendingJob().wait();  // nothing to wait for
    EXPECT_TRUE(Dispatch::PendingJob().isFinished());
}

TEST(WorkerThreadTest, TimerFiresOnTheWorkersOwnThreadUntilStopped)
{
    WorkerThread worker(QStringLiteral("keep-alive"));
    QMutex mutex;
    QList<QThread*> tickThreads;
    std::atomic<QThread*> finishedOn{nullptr};
    worker.setFinishedHandler([&] { finishedOn = QThread::currentThread(); });
    worker.start();

    // With fireNow true, the first tick comes at once instead of after the 20 ms interval.
    const int id = worker.scheduleRepeatingTimer(
        20,
        [&] {
            QMutexLocker lock(&mutex);
            tickThreads.append(QThread::currentThread());
        },
        /*fireNow=*/true);
    EXPECT_NE(id, 0);
    EXPECT_TRUE(worker.isTimerValid(id));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        QMutexLocker lock(&mutex);
        return tickThreads.size() >= 3;
    }));
    {
        QMutexLocker lock(&mutex);
        // Every tick ran on worker.thread(), and that thread is not the test's own.
        for (QThread* t : std::as_const(tickThreads))
            EXPECT_EQ(t, worker.thread());
        EXPECT_NE(worker.thread(), QThread::currentThread());
    }

    worker.invalidateTimer(id);
    EXPECT_FALSE(worker.isTimerValid(id));
    worker.quit();
    ASSERT_TRUE(worker.wait(5000));
    // The finished handler runs on the worker's thread once it quits.
    EXPECT_EQ(finishedOn.load(), worker.thread());
    const qsizetype ticks = tickThreads.size();
    worker.post([&] { tickThreads.append(nullptr); });  // after the end: dropped
    // processEvents gives a post queued on this thread a chance to run, and the count staying at
    // ticks shows it was dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(tickThreads.size(), ticks);
}

TEST(WorkerThreadTest, FireNowTicksOnceBeforeTheFirstInterval)
{
    WorkerThread worker;
    std::atomic<int> ticks{0};
    worker.start();
    const int id = worker.scheduleRepeatingTimer(
        35000, [&] { ++ticks; }, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ticks.load() == 1; }));
    worker.invalidateTimer(id);
    worker.quit();
    ASSERT_TRUE(worker.wait(5000));
    EXPECT_EQ(ticks.load(), 1);
}

}  // namespace
