// The animation player behind the preview's player interface: the region's own player and the
// four players of a preview control's flash border.
#pragma once

#include "render/preview/AnimatorImage.h"
#include "render/preview/IRegionPlayer.h"

class AnimatorImagePlayer : public IRegionPlayer
{
public:
    // A region's player.
    AnimatorImagePlayer(int frameDelay, int stayTime);
    // A border side's player on `channel` (0 top, 1 bottom, 2 left, 3 right).
    static std::unique_ptr<IRegionPlayer> CreateChannel(int channel);

    AnimatorImage& Player() { return *mPlayer; }

    void SetFrameDelay(int frameDelay) override { mPlayer->SetFrameDelay(frameDelay); }
    int FrameDelay() const override { return mPlayer->FrameDelay(); }
    void SetStayTime(int stayTime) override { mPlayer->SetStayTime(stayTime); }
    int StayTime() const override { return mPlayer->StayTime(); }
    // `animateType` is a member of AnimateType; one outside it raises EClassNotFound.
    void Play(int animateType, const TLedBitmap* firstPage, PageSource pageSource) override;
    void Stop() override { mPlayer->Stop(); }
    void SetOnFrame(FrameHandler handler) override;
    void SetOnFinished(std::function<void()> handler) override;

private:
    explicit AnimatorImagePlayer(std::unique_ptr<AnimatorImage> player);

    std::unique_ptr<AnimatorImage> mPlayer;
};
