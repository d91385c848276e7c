// The rich-text funnel when the UI thread does not serve: a worker's maker is freed without
// hanging it, a request that is not taken up raises and never runs, and the last request is
// read from the worker.
#include "render/richtext/SafeRtfMaker.h"

#include "core/Exception.h"
#include "render/richtext/RtfMakerMessageHandler.h"
#include "tests/support/EventWait.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

class SafeRtfMakerBoundsTest : public ::testing::Test
{
protected:
    void SetUp() override { RtfMakerMessageHandler::SetLimitsMs(100, 100); }
    void TearDown() override
    {
        RtfMakerMessageHandler::SetLimitsMs(0, 0);
        // Serve whatever was left queued, so no maker outlives the test.
        QCoreApplication::sendPostedEvents();
    }
};

TEST_F(SafeRtfMakerBoundsTest, AWorkerFreesItsMakerWithoutHangingWhenTheUiThreadStopsServing)
{
    std::atomic<bool> made{false};
    std::atomic<bool> uiBlocked{false};
    QSemaphore destroyed;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        auto maker = std::make_unique<SafeRtfMaker>(true, false, TColorFilter());
        made = true;
        while (!uiBlocked.load())
            QThread::usleep(200);
        maker.reset(); // the UI thread is not serving now
        destroyed.release();
    }));
    worker->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return made.load(); }, kEventWaitMs));
    // The UI thread waits for the worker without serving its events.
    uiBlocked = true;
    QElapsedTimer clock;
    clock.start();
    const bool done = destroyed.tryAcquire(1, kEventWaitMs);
    const qint64 elapsed = clock.elapsed();
    if (!done) { // serve the stuck request, so the test fails instead of hanging
        EXPECT_TRUE(QTest::qWaitFor([&] { return destroyed.tryAcquire(); }, kEventWaitMs));
    }
    EXPECT_TRUE(done) << "the worker hung in the maker's destructor";
    // It gives up after the limit set (100 ms), many times under the default one.
    EXPECT_GE(elapsed, 100);
    EXPECT_LT(elapsed, RtfMakerMessageHandler::kDestroyLimitMs);
    EXPECT_TRUE(worker->wait(10000));
    // The maker left behind is freed as soon as the UI thread serves again.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(RtfMakerMessageHandler::GetRtfMakerMessageHandler().LastRequest(),
              int(RtfMakerMessageHandler::kDestroy));
}

TEST_F(SafeRtfMakerBoundsTest, ARequestNotTakenUpInTimeRaisesAndNeverRuns)
{
    std::atomic<bool> ran{false};
    std::atomic<bool> raised{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            RtfMakerMessageHandler::GetRtfMakerMessageHandler().Send(
                RtfMakerMessageHandler::kGetTailWidth, [&] { ran = true; });
        } catch (const Exception&) {
            raised = true;
        }
    }));
    worker->start();
    const bool ended = worker->wait(3000);
    if (!ended) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, kEventWaitMs));
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(raised);
    // Served late, the request the worker gave up on does nothing: its stack is gone.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
}

TEST_F(SafeRtfMakerBoundsTest, TheLastRequestIsReadOnTheWorker)
{
    RtfMakerMessageHandler::SetLimitsMs(0, 0);
    std::atomic<int> seen{0};
    std::atomic<bool> done{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        SafeRtfMaker maker(true, true, TColorFilter());
        maker.GetTailWidth();
        seen = RtfMakerMessageHandler::GetRtfMakerMessageHandler().LastRequest();
        done = true;
    }));
    worker->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, kEventWaitMs));
    EXPECT_EQ(seen.load(), int(RtfMakerMessageHandler::kGetTailWidth));
}

} // namespace
