// The animation player: runs one entry effect on a draw thread of its own and hands every frame
// to its owner. A region owns one for its preview; a preview control owns four more, one per
// side of its running flash border.
//
// Frames reach the UI through Mailbox() (the newest frame plus one queued FrameArrived()
// notification, see LatestFrameMailbox.h); OnFrame, when set, is also called with every frame on
// the draw thread. OnFinished and Finished() come on the UI thread once an animation has ended,
// was stopped, or could not start. Play, Stop and destruction belong to the UI thread.
#pragma once

#include "core/types/TLedBitmap.h"
#include "render/effects/AnimateType.h"
#include "render/effects/Effect.h"
#include "render/preview/LatestFrameMailbox.h"
#include "render/preview/PlayerClock.h"
#include "render/preview/TDrawBitmapThread.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class AnimatorImage : public QObject
{
    Q_OBJECT

public:
    using TDrawBitmapThread = ::TDrawBitmapThread;
    using FrameEvent = TDrawBitmapThread::FrameEvent;
    using FinishedEvent = std::function<void(AnimatorImage* sender)>;

    // A region's player: the owner's speed setting (see FrameSleepMs) and the stay time in
    // units of 100 ms; channel -1.
    AnimatorImage(int frameDelay, int stayTime, QObject* parent = nullptr);
    // A flash-border side's player (channel 0 top, 1 bottom, 2 left, 3 right); delay and stay 0.
    static std::unique_ptr<AnimatorImage> CreateChannel(int channel, QObject* parent = nullptr);
    // Stops every draw thread of this player, waits until they have ended, frees their effects.
    ~AnimatorImage() override;

    int Channel() const { return mChannel; }
    int StayTime() const { return mStayTime; }
    void SetStayTime(int stayTime) { mStayTime = stayTime; }
    // The owner's speed setting, stored before Play.
    int FrameDelay() const { return mFrameDelay; }
    void SetFrameDelay(int frameDelay) { mFrameDelay = frameDelay; }
    // The wait between frames in ms that the last Play took from FrameDelay: max(1, delay - 5)
    // for a region, the delay itself (never below 0) for a border side.
    int FrameSleepMs() const { return mFrameSleepMs; }
    static int FrameSleepMsFor(int channel, int frameDelay);

    // The current draw thread, or null when idle or stopped.
    TDrawBitmapThread* Thread() const { return mThread; }
    // The effect of the current draw thread, or null.
    Effect* CurrentEffect() const { return mThread ? mThread->PlayedEffect() : nullptr; }
    // Draw threads that have not ended yet (the current one and stopped ones still finishing).
    int ThreadCount() const { return int(mThreads.size()); }

    void SetOnFrame(FrameEvent event) { mOnFrame = std::move(event); }
    void SetOnFinished(FinishedEvent event) { mOnFinished = std::move(event); }
    LatestFrameMailbox& Mailbox() { return mMailbox; }
    // The clock of later plays' waits; null puts back the real clock.
    void SetClock(std::shared_ptr<PlayerClock> clock) { mClock = std::move(clock); }

    // Starts an animation of `type` on a copy of `firstPage` (the page stays the caller's).
    // `pageSource`, when set, gives further pages on the draw thread. Without a first page no
    // thread is made and OnFinished follows (queued) with no frame. Auto, or a type without a
    // registered class, raises EClassNotFound and nothing starts. A play while a thread runs
    // stops that thread first.
    void Play(AnimateType type, const TLedBitmap* firstPage,
              Effect::GetBitmapEvent pageSource = {});
    // Asks the draw thread to end and detaches it; does not wait. Nothing happens when idle.
    void Stop();

signals:
    // UI thread, with OnFinished.
    void Finished();

private:
    AnimatorImage(int channel, int frameDelay, int stayTime, QObject* parent);
    void ThreadEnded(TDrawBitmapThread* thread);
    void NotifyFinished();

    LatestFrameMailbox mMailbox;
    std::vector<std::unique_ptr<TDrawBitmapThread>> mThreads;
    TDrawBitmapThread* mThread = nullptr;
    std::shared_ptr<PlayerClock> mClock;
    FrameEvent mOnFrame;
    FinishedEvent mOnFinished;
    int mChannel;
    int mFrameDelay;
    int mStayTime;
    int mFrameSleepMs = 1;
};
