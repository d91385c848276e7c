// The animation player behind the preview's player interface.
#include "render/preview/AnimatorImagePlayer.h"

#include "core/Exception.h"

AnimatorImagePlayer::AnimatorImagePlayer(int frameDelay, int stayTime)
    : mPlayer(std::make_unique<AnimatorImage>(frameDelay, stayTime))
{}

AnimatorImagePlayer::AnimatorImagePlayer(std::unique_ptr<AnimatorImage> player)
    : mPlayer(std::move(player))
{}

std::unique_ptr<IRegionPlayer> AnimatorImagePlayer::CreateChannel(int channel)
{
    return std::unique_ptr<IRegionPlayer>(
        new AnimatorImagePlayer(AnimatorImage::CreateChannel(channel)));
}

void AnimatorImagePlayer::Play(int animateType, const TLedBitmap* firstPage, PageSource pageSource)
{
    // Checked before the cast so no value outside 0..255 becomes an AnimateType, and a value
    // inside without an effect is refused by AnimatorImage::Play.
    if (animateType < 0 || animateType > 255)
        throw EClassNotFound(QStringLiteral("AnimateType %1").arg(animateType));
    Effect::GetBitmapEvent source;
    // An empty source stays empty so the effect gets no page callback, and the wrapper drops the
    // sender argument.
    if (pageSource)
        source = [pageSource = std::move(pageSource)](QObject*, int index) {
            return pageSource(index);
        };
    mPlayer->Play(static_cast<AnimateType>(animateType), firstPage, std::move(source));
}

void AnimatorImagePlayer::SetOnFrame(FrameHandler handler)
{
    // An empty function is passed, not a wrapper around an empty handler, which would throw
    // std::bad_function_call on the draw thread at the first frame.
    if (!handler) {
        mPlayer->SetOnFrame({});
        return;
    }
    mPlayer->SetOnFrame([handler = std::move(handler)](QObject*, const TLedBitmap& frame,
                                                       int channel) { handler(frame, channel); });
}

void AnimatorImagePlayer::SetOnFinished(std::function<void()> handler)
{
    if (!handler) {
        mPlayer->SetOnFinished({});
        return;
    }
    // The sender is dropped because the interface's handler takes no arguments.
    mPlayer->SetOnFinished([handler = std::move(handler)](AnimatorImage*) { handler(); });
}
