/*
 * Checks that text posted through ToastHook from a worker thread waits in the main thread's event
 * queue and reaches the installed handler there. It also checks that replacing the handler with an
 * empty one before the queue runs drops the pending text.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <thread>

#include "Classes/Data/ToastHook.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ToastHookTest, TextPostedOnAWorkerThreadIsShownOnTheMainThread)
{
    QStringList shown;
    bool onMainThread = false;
    ToastHook::install([&](const QString& text) {
        shown.append(text);
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    std::thread worker([] { ToastHook::postToMainThread(QStringLiteral("异常啦")); });
    worker.join();
    EXPECT_TRUE(shown.isEmpty());  // queued, not shown from the worker
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, QStringList{QStringLiteral("异常啦")});
    EXPECT_TRUE(onMainThread);

    // Uninstalled before the queued text runs: nothing is shown, nothing crashes.
    ToastHook::postToMainThread(QStringLiteral("later"));
    // Installed after the post but before processEvents, so the queued text runs against the empty
    // handler.
    ToastHook::install({});
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);
}

}  // namespace
