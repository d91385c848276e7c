// The animation player: the delay rules, the stay pause after finished frames only, stop and
// play in every state, the latest-frame mailbox, and destruction while a frame is delivered.
#include "render/preview/AnimatorImage.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "render/effects/RegisterAnimators.h"
#include "tests/support/EventWait.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

TLedBitmap Page(int width, int height, quint32 argb = 0xFFFF0000u)
{
    TLedBitmap page(width, height);
    page.fill(argb);
    return page;
}

// A clock that never sleeps: it notes every wait in the log the frame receiver writes too.
class RecordingClock final : public PlayerClock
{
public:
    bool Wait(StopSignal& stop, qint64 ms) override
    {
        {
            std::lock_guard lock(mutex);
            log.push_back(ms);
        }
        return !stop.IsRaised();
    }
    void Frame()
    {
        std::lock_guard lock(mutex);
        log.push_back(-1);
    }
    std::vector<qint64> Log()
    {
        std::lock_guard lock(mutex);
        return log;
    }

    std::mutex mutex;
    std::vector<qint64> log; // -1 marks a frame
};

// The real clock, telling when a wait of at least `longMs` begins.
class SpyClock final : public PlayerClock
{
public:
    explicit SpyClock(qint64 longMs) : mLongMs(longMs) {}
    bool Wait(StopSignal& stop, qint64 ms) override
    {
        if (ms >= mLongMs)
            longWaitStarted = true;
        return PlayerClock::System()->Wait(stop, ms);
    }
    std::atomic<bool> longWaitStarted{false};

private:
    qint64 mLongMs;
};

class AnimatorImageTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterAnimators(); }
};

} // namespace

TEST_F(AnimatorImageTest, RegionDelayIsSpeedLessFiveAtLeastOneBorderDelayUnchanged)
{
    struct Case
    {
        int channel, delay, sleepMs;
    };
    const Case cases[] = {{-1, 0, 1},  {-1, 3, 1},   {-1, 6, 1},   {-1, 10, 5},
                          {-1, 105, 100}, {0, 30, 30}, {3, 250, 250}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channel) + " " + std::to_string(c.delay));
        EXPECT_EQ(AnimatorImage::FrameSleepMsFor(c.channel, c.delay), c.sleepMs);
    }

    auto clock = std::make_shared<RecordingClock>();
    AnimatorImage player(10, 0);
    player.SetClock(clock);
    bool finished = false;
    player.SetOnFinished([&](AnimatorImage*) { finished = true; });
    const TLedBitmap page = Page(3, 2);
    player.Play(AnimateType::Animator06, &page);
    EXPECT_EQ(player.FrameSleepMs(), 5);
    EXPECT_EQ(player.FrameDelay(), 10); // the owner's setting stays as it was
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kEventWaitMs));
    EXPECT_EQ(player.Thread(), nullptr);
    EXPECT_EQ(player.ThreadCount(), 0);

    auto border = AnimatorImage::CreateChannel(2);
    EXPECT_EQ(border->Channel(), 2);
    EXPECT_EQ(border->FrameDelay(), 0);
    EXPECT_EQ(border->StayTime(), 0);
}

TEST_F(AnimatorImageTest, StayPauseFollowsOnlyFinishedFrames)
{
    struct Case
    {
        AnimateType type;
        std::vector<qint64> log;
    };
    // Overlap on 3 px: four frames, then Finished as it ends; the blink and the laser: no pause.
    const Case cases[] = {
        {AnimateType::Animator06, {-1, 1, -1, 1, -1, 1, -1, 1, 700}},
        {AnimateType::Animator18, {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1}},
        {AnimateType::Animator19, {-1, 1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AnimateTypeName(c.type).toStdString());
        auto clock = std::make_shared<RecordingClock>();
        AnimatorImage player(0, 7);
        player.SetClock(clock);
        player.SetOnFrame([&](QObject* sender, const TLedBitmap& frame, int channel) {
            EXPECT_EQ(sender, nullptr);
            EXPECT_EQ(channel, -1);
            EXPECT_EQ(frame.size(), QSize(3, 1));
            clock->Frame();
        });
        int finished = 0;
        player.SetOnFinished([&](AnimatorImage* sender) {
            EXPECT_EQ(sender, &player);
            ++finished;
        });
        const TLedBitmap page = Page(3, 1);
        player.Play(c.type, &page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, kEventWaitMs));
        EXPECT_EQ(clock->Log(), c.log);
    }
}

TEST_F(AnimatorImageTest, PageAtOnceStaysAfterEveryPage)
{
    auto clock = std::make_shared<RecordingClock>();
    AnimatorImage player(0, 2);
    player.SetClock(clock);
    player.SetOnFrame([&](QObject*, const TLedBitmap&, int) { clock->Frame(); });
    bool finished = false;
    player.SetOnFinished([&](AnimatorImage*) { finished = true; });
    std::atomic<int> pages{0};
    const TLedBitmap page = Page(2, 2);
    player.Play(AnimateType::Animator01, &page, [&](QObject*, int) {
        return ++pages > 2 ? nullptr : std::make_unique<TLedBitmap>(Page(2, 2, 0xFF00FF00u));
    });
    // Pages run out but Animator01 shows background frames for ever: stop it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->Log().size() >= 9; }, kEventWaitMs));
    player.Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kEventWaitMs));
    const std::vector<qint64> log = clock->Log();
    const std::vector<qint64> head(log.begin(), log.begin() + 9);
    EXPECT_EQ(head, (std::vector<qint64>{-1, 200, 1, -1, 200, 1, -1, 200, 1}));
}

TEST_F(AnimatorImageTest, PlayWithoutPageFinishesWithNoFramesAndNoThread)
{
    AnimatorImage player(0, 0);
    int frames = 0;
    int finished = 0;
    player.SetOnFrame([&](QObject*, const TLedBitmap&, int) { ++frames; });
    player.SetOnFinished([&](AnimatorImage*) { ++finished; });
    player.Play(AnimateType::Animator06, nullptr);
    EXPECT_EQ(player.Thread(), nullptr);
    EXPECT_EQ(player.ThreadCount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, kEventWaitMs));
    player.Stop(); // nothing to detach, nothing leaks
    QTest::qWait(5);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(AnimatorImageTest, PlayOfAutoRaisesClassNotFoundAndStartsNothing)
{
    AnimatorImage player(0, 0);
    const TLedBitmap page = Page(2, 2);
    EXPECT_THROW(player.Play(AnimateType::Auto, &page), EClassNotFound);
    EXPECT_EQ(player.Thread(), nullptr);
    EXPECT_EQ(player.ThreadCount(), 0);
}

TEST_F(AnimatorImageTest, StopOnAnIdlePlayerDoesNothing)
{
    AnimatorImage player(0, 0);
    int finished = 0;
    player.SetOnFinished([&](AnimatorImage*) { ++finished; });
    player.Stop();
    QTest::qWait(5);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(player.Thread(), nullptr);
}

TEST_F(AnimatorImageTest, StopDuringTheStayPauseEndsTheThreadAtOnce)
{
    auto clock = std::make_shared<SpyClock>(1000);
    AnimatorImage player(0, 65535); // a pause of almost two hours
    player.SetClock(clock);
    bool finished = false;
    player.SetOnFinished([&](AnimatorImage*) { finished = true; });
    const TLedBitmap page = Page(1, 1);
    player.Play(AnimateType::Animator06, &page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->longWaitStarted.load(); }, kEventWaitMs));
    player.Stop();
    EXPECT_EQ(player.Thread(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, kEventWaitMs));
    EXPECT_EQ(player.ThreadCount(), 0);
}

TEST_F(AnimatorImageTest, StopThenPlayEndsOnlyTheOldThreadWithItsEffect)
{
    AnimatorImage player(0, 0);
    int finished = 0;
    player.SetOnFinished([&](AnimatorImage*) { ++finished; });
    const TLedBitmap page = Page(4, 2);
    player.Play(AnimateType::Animator888, &page);
    AnimatorImage::TDrawBitmapThread* first = player.Thread();
    Effect* firstEffect = player.CurrentEffect();
    ASSERT_NE(first, nullptr);
    player.Stop();
    EXPECT_EQ(player.CurrentEffect(), nullptr);
    player.Play(AnimateType::Animator888, &page);
    AnimatorImage::TDrawBitmapThread* second = player.Thread();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(player.CurrentEffect(), firstEffect);

    // The old thread's end leaves the new one alone and is no finished play: the new one runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.ThreadCount() == 1; }, kEventWaitMs));
    EXPECT_EQ(player.Thread(), second);
    EXPECT_EQ(finished, 0);
    const int delivered = second->FramesDelivered();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return second->FramesDelivered() > delivered + 2; }, kEventWaitMs));
    player.Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, kEventWaitMs));
    EXPECT_EQ(player.ThreadCount(), 0);
}

// An owner that plays again whenever a play finishes (a region's preview) is not restarted by
// the end of a thread it stopped: a quick stop and start leaves the one new play running.
TEST_F(AnimatorImageTest, QuickStopAndStartKeepsTheNewPlayRunning)
{
    AnimatorImage player(0, 0);
    const TLedBitmap page = Page(4, 2);
    bool previewing = true;
    int plays = 0;
    const auto play = [&] {
        ++plays;
        player.Play(AnimateType::Animator06, &page);
    };
    player.SetOnFinished([&](AnimatorImage*) {
        if (previewing)
            play();
    });
    player.SetFrameDelay(1);
    player.SetStayTime(600); // a minute after the page: no play ends by itself in this test
    play();
    player.Stop();
    play();
    // The stopped thread ends within a step; before, its end started a play that stopped the
    // running one, whose end started the next, without end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.ThreadCount() == 1; }, kEventWaitMs));
    QTest::qWait(100);
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(player.ThreadCount(), 1);
    previewing = false;
    player.Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.ThreadCount() == 0; }, kEventWaitMs));
}

TEST_F(AnimatorImageTest, AFailingReceiverCostsOnlyItsFrame)
{
    auto clock = std::make_shared<RecordingClock>();
    AnimatorImage player(0, 0);
    player.SetClock(clock);
    std::atomic<int> calls{0};
    player.SetOnFrame([&](QObject*, const TLedBitmap&, int) {
        ++calls;
        throw Exception(QStringLiteral("receiver broke"));
    });
    bool finished = false;
    player.SetOnFinished([&](AnimatorImage*) { finished = true; });
    const TLedBitmap page = Page(5, 1);
    player.Play(AnimateType::Animator06, &page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kEventWaitMs));
    EXPECT_EQ(calls.load(), 6);
}

TEST_F(AnimatorImageTest, MailboxCoalescesNotificationsAndKeepsTheNewestFrame)
{
    LatestFrameMailbox mailbox;
    int notifications = 0;
    QObject::connect(&mailbox, &LatestFrameMailbox::FrameArrived, [&] { ++notifications; });
    EXPECT_TRUE(mailbox.Latest().isNull());
    EXPECT_EQ(mailbox.Sequence(), 0u);

    QImage frame(4, 2, QImage::Format_ARGB32);
    QThread* producer = QThread::create([&] {
        for (int i = 0; i < 50; ++i) {
            frame.fill(0xFF000000u | quint32(i));
            mailbox.Put(frame, 3);
        }
    });
    producer->start();
    producer->wait();
    delete producer;
    frame.fill(0xFFFFFFFFu); // the producer's image is its own again
    QCoreApplication::processEvents();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(mailbox.Sequence(), 50u);
    EXPECT_EQ(mailbox.LatestChannel(), 3);
    EXPECT_EQ(mailbox.Latest().pixel(0, 0), 0xFF000031u);

    const QImage held = mailbox.Latest(); // a frame the UI is painting is never changed
    frame.fill(0xFF123456u);
    mailbox.Put(frame, 3);
    EXPECT_EQ(held.pixel(0, 0), 0xFF000031u);
    EXPECT_EQ(mailbox.Latest().pixel(0, 0), 0xFF123456u);
    QCoreApplication::processEvents();
    EXPECT_EQ(notifications, 2);
}

TEST_F(AnimatorImageTest, PlayerFramesReachTheMailbox)
{
    AnimatorImage player(0, 0);
    int notifications = 0;
    QObject::connect(&player.Mailbox(), &LatestFrameMailbox::FrameArrived,
                     [&] { ++notifications; });
    bool finished = false;
    QObject::connect(&player, &AnimatorImage::Finished, [&] { finished = true; });
    const TLedBitmap page = Page(6, 2);
    player.Play(AnimateType::Animator06, &page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kEventWaitMs));
    QCoreApplication::processEvents();
    EXPECT_GE(notifications, 1);
    EXPECT_EQ(player.Mailbox().Sequence(), 7u);
    EXPECT_EQ(player.Mailbox().Latest(), page);
}

// Destroying a player on the UI thread while its draw thread is inside a frame delivery, over
// and over: it must neither deadlock nor touch freed memory (the sanitizers watch).
TEST_F(AnimatorImageTest, DestructionWhileAFrameIsDelivered)
{
    const TLedBitmap page = Page(64, 16);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QSemaphore delivering;
        auto player = std::make_unique<AnimatorImage>(0, 0);
        QObject receiver;
        QObject::connect(&player->Mailbox(), &LatestFrameMailbox::FrameArrived, &receiver,
                         [&] { (void)player->Mailbox().Latest(); });
        player->SetOnFrame([&](QObject*, const TLedBitmap& frame, int) {
            delivering.release();
            volatile quint32 sum = 0;
            for (int y = 0; y < frame.height(); ++y)
                sum = sum + frame.constScanLine(y)[0];
        });
        player->Play(round % 2 ? AnimateType::Animator888 : AnimateType::Animator50, &page);
        ASSERT_TRUE(delivering.tryAcquire(1 + round % 3, 5000));
        if (round % 4 == 0)
            QCoreApplication::processEvents();
        player.reset();
    }
}
