// The draw thread of an animation player: it asks its effect for frames, hands each to the
// frame receiver and the player's latest-frame mailbox, and waits between frames. It never
// waits on the UI thread, and every wait ends as soon as the thread is asked to stop.
#pragma once

#include "core/types/TLedBitmap.h"
#include "render/effects/Effect.h"
#include "render/preview/PlayerClock.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class LatestFrameMailbox;

class TDrawBitmapThread : public QThread
{
    Q_OBJECT

public:
    // (sender, frame, channel), on the draw thread; the sender is always null. The receiver
    // must finish with the frame before it returns and never frees it.
    using FrameEvent = std::function<void(QObject* sender, const TLedBitmap& frame, int channel)>;

    struct Settings
    {
        int channel = -1;
        int frameSleepMs = 1;       // the wait after every frame
        int stayTime = 0;           // in 100 ms, after every frame that leaves Finished set
        FrameEvent onFrame;         // may be empty
        LatestFrameMailbox* mailbox = nullptr; // may be null; must outlive the thread
        std::shared_ptr<PlayerClock> clock;    // null: the real clock
    };

    // The thread plays `effect` (which it owns and frees) and is not started yet.
    TDrawBitmapThread(std::unique_ptr<Effect> effect, Settings settings);
    // Asks the thread to end and waits until it has.
    ~TDrawBitmapThread() override;

    // Any thread: the loop ends after its current step; a wait in progress ends at once.
    void RequestStop();
    bool StopRequested() const { return mStop.IsRaised(); }

    Effect* PlayedEffect() const { return mEffect.get(); }
    int FramesDelivered() const { return mFramesDelivered.load(); }

protected:
    void run() override;

private:
    std::unique_ptr<Effect> mEffect;
    Settings mSettings;
    StopSignal mStop;
    std::atomic<int> mFramesDelivered{0};
};
