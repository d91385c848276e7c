// The animation player.
#include "render/preview/AnimatorImage.h"

#include <QPointer>

#include <algorithm>

AnimatorImage::AnimatorImage(int frameDelay, int stayTime, QObject* parent)
    : AnimatorImage(-1, frameDelay, stayTime, parent)
{}

AnimatorImage::AnimatorImage(int channel, int frameDelay, int stayTime, QObject* parent)
    : QObject(parent), mChannel(channel), mFrameDelay(frameDelay), mStayTime(stayTime)
{}

std::unique_ptr<AnimatorImage> AnimatorImage::CreateChannel(int channel, QObject* parent)
{
    return std::unique_ptr<AnimatorImage>(new AnimatorImage(channel, 0, 0, parent));
}

AnimatorImage::~AnimatorImage()
{
    mThread = nullptr;
    for (auto& thread : mThreads)
        thread->RequestStop();
    for (auto& thread : mThreads)
        thread->wait();
    mThreads.clear(); // frees each thread's effect
}

int AnimatorImage::FrameSleepMsFor(int channel, int frameDelay)
{
    if (channel == -1)
        return std::max(1, frameDelay - 5);
    return std::max(0, frameDelay);
}

void AnimatorImage::Play(AnimateType type, const TLedBitmap* firstPage,
                         Effect::GetBitmapEvent pageSource)
{
    if (mThread)
        Stop();
    if (!firstPage) {
        QMetaObject::invokeMethod(this, &AnimatorImage::NotifyFinished, Qt::QueuedConnection);
        return;
    }
    std::unique_ptr<Effect> effect = CreateEffect(type);

    auto source = std::make_unique<TAutoFreeList<TLedBitmap>>();
    source->Add(std::make_unique<TLedBitmap>(firstPage->copy()));
    effect->SetSource(std::move(source));
    effect->SetOnGetBitmap(std::move(pageSource));
    effect->SetChannel(mChannel);
    mFrameSleepMs = FrameSleepMsFor(mChannel, mFrameDelay);
    effect->SetStep(1);

    TDrawBitmapThread::Settings settings;
    settings.channel = mChannel;
    settings.frameSleepMs = mFrameSleepMs;
    settings.stayTime = mStayTime;
    settings.onFrame = mOnFrame;
    settings.mailbox = &mMailbox;
    settings.clock = mClock;
    auto thread = std::make_unique<TDrawBitmapThread>(std::move(effect), std::move(settings));
    TDrawBitmapThread* raw = thread.get();
    connect(raw, &QThread::finished, this, [this, raw] { ThreadEnded(raw); },
            Qt::QueuedConnection);
    mThreads.push_back(std::move(thread));
    mThread = raw;
    raw->start();
}

void AnimatorImage::Stop()
{
    if (!mThread)
        return;
    mThread->RequestStop();
    mThread = nullptr;
}

void AnimatorImage::ThreadEnded(TDrawBitmapThread* thread)
{
    auto it = std::find_if(mThreads.begin(), mThreads.end(),
                           [thread](const auto& owned) { return owned.get() == thread; });
    if (it == mThreads.end())
        return;
    // A thread that ends while another play has already taken over is no finished play of
    // this player: reporting it would make the owner start a second chain of plays beside the
    // running one (a quick stop and start of a preview then restarted it for ever). Its end
    // is reported when it was the current thread, or when the player has nothing else running.
    const bool current = mThread == thread;
    if (current)
        mThread = nullptr;
    const bool report = current || !mThread;
    std::unique_ptr<TDrawBitmapThread> ended = std::move(*it);
    mThreads.erase(it);
    ended->wait();
    ended.reset(); // the effect this thread played, and only that one
    if (report)
        NotifyFinished();
}

void AnimatorImage::NotifyFinished()
{
    // The owner may start the next play or even destroy this player from either notification.
    QPointer<AnimatorImage> self(this);
    FinishedEvent onFinished = mOnFinished;
    emit Finished();
    if (self && onFinished)
        onFinished(this);
}
