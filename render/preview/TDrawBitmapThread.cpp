// The draw thread's loop: frame, deliver, stay pause when the page is in place, frame delay.
#include "render/preview/TDrawBitmapThread.h"

#include "render/preview/LatestFrameMailbox.h"

TDrawBitmapThread::TDrawBitmapThread(std::unique_ptr<Effect> effect, Settings settings)
    : mEffect(std::move(effect)), mSettings(std::move(settings))
{
    if (!mSettings.clock)
        mSettings.clock = PlayerClock::System();
}

TDrawBitmapThread::~TDrawBitmapThread()
{
    RequestStop();
    wait();
}

void TDrawBitmapThread::RequestStop()
{
    mStop.Raise();
}

void TDrawBitmapThread::run()
{
    PlayerClock& clock = *mSettings.clock;
    const qint64 stayMs = qint64(mSettings.stayTime) * 100;
    while (!mStop.IsRaised()) {
        bool over = false;
        try {
            const TLedBitmap* frame = mEffect->GetOutputBitmap();
            if (!frame) {
                over = true;
            } else {
                if (mSettings.onFrame)
                    mSettings.onFrame(nullptr, *frame, mSettings.channel);
                if (mSettings.mailbox)
                    mSettings.mailbox->Put(*frame, mSettings.channel);
                ++mFramesDelivered;
            }
        } catch (...) {
            // A failing effect or receiver costs this frame only; the animation goes on.
        }
        if (mEffect->Finished() && stayMs > 0 && !clock.Wait(mStop, stayMs))
            break;
        if (over || mStop.IsRaised())
            break;
        if (!clock.Wait(mStop, mSettings.frameSleepMs))
            break;
    }
}
