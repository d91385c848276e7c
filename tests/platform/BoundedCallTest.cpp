// Work handed to another thread with a bounded wait: run and waited for, given up on when the
// thread does not serve (and then never run), refused by a thread that has ended.
#include "platform/threads/BoundedCall.h"

#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(BoundedCallTest, RunsOnTheObjectsThreadOrGivesUpAndNeverRuns)
{
    QThread thread;
    QObject context; // freed after its thread has ended
    context.moveToThread(&thread);
    thread.start();

    // Served: the work runs there and is waited for.
    Qt::HANDLE ranOn = nullptr;
    ASSERT_TRUE(BoundedCall::Run(&context, [&] { ranOn = QThread::currentThreadId(); }, 5000));
    EXPECT_NE(ranOn, QThread::currentThreadId());

    // Held up: the caller gives up in time, and the work it gave up on never runs.
    QSemaphore holding;
    QSemaphore release;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            holding.release();
            release.acquire();
        },
        Qt::QueuedConnection);
    holding.acquire();
    std::atomic<bool> ran{false};
    EXPECT_FALSE(BoundedCall::Run(&context, [&] { ran = true; }, 50));
    release.release();
    ASSERT_TRUE(BoundedCall::Run(&context, [] {}, 5000)); // the thread has served past it
    EXPECT_FALSE(ran);

    // Ended: refused at once.
    thread.quit();
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_FALSE(BoundedCall::Run(&context, [&] { ran = true; }, 5000));
    EXPECT_FALSE(ran);

    // On the caller's own thread it runs at once.
    QObject here;
    bool direct = false;
    EXPECT_TRUE(BoundedCall::Run(&here, [&] { direct = true; }, 0));
    EXPECT_TRUE(direct);
}

} // namespace
