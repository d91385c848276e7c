// The player of one entry effect as the preview uses it: the region's own player and the four
// players of a preview control's flash border. Frames are produced on the player's draw thread;
// `OnFinished` runs on the UI thread.
#pragma once

#include "core/types/TLedBitmap.h"

#include <functional>
#include <memory>

class IRegionPlayer
{
public:
    // Further pages of the animation: a new frame, or null when there is none.
    using PageSource = std::function<std::unique_ptr<TLedBitmap>(int index)>;
    using FrameHandler = std::function<void(const TLedBitmap& frame, int channel)>;

    virtual ~IRegionPlayer() = default;

    // The speed setting before `Play` (milliseconds per frame), and the stay time in 100 ms.
    virtual void SetFrameDelay(int frameDelay) = 0;
    virtual int FrameDelay() const = 0;
    virtual void SetStayTime(int stayTime) = 0;
    virtual int StayTime() const = 0;
    // Starts the entry effect `animateType` on a copy of `firstPage`; raises EClassNotFound for
    // a type without an effect. Without a first page the player finishes at once.
    virtual void Play(int animateType, const TLedBitmap* firstPage, PageSource pageSource) = 0;
    // Asks the draw thread to end; never waits for it.
    virtual void Stop() = 0;
    virtual void SetOnFrame(FrameHandler handler) = 0;
    virtual void SetOnFinished(std::function<void()> handler) = 0;
};
