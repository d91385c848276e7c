// What a region needs of the control that shows it on the screen canvas, and of the player that
// runs its preview animation. The region talks to both through these narrow interfaces only, so
// the project model works (and is tested) without widgets or draw threads.
#pragma once

#include "core/types/TLedBitmap.h"
#include "render/preview/IRegionPlayer.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

// The preview control of a region: its geometry is in screen pixels (LED pixels times `Zoom`).
class IRegionPreview
{
public:
    struct Events
    {
        std::function<void()> Resized;  // the control's size changed
        std::function<void()> Selected; // pressed with the left button
        std::function<void()> Moved;    // moved by the mouse or pulled inside its limits
        std::function<void()> DblClick;
        // the control made its bitmaps anew (it keeps them only while it is shown): its
        // content bitmap is black until the region draws into it again
        std::function<void()> BitmapsMade;
    };

    virtual ~IRegionPreview() = default;

    virtual QRect Geometry() const = 0;
    virtual void SetGeometry(const QRect& rect) = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual void SetMinimumSize(int width, int height) = 0;
    virtual void SetMaximumSize(int width, int height) = 0;
    // The rectangle the region must stay in, in LED pixels, inclusive (left, top, right,
    // bottom); the control pulls itself inside it.
    virtual void SetLimitRect(const QRect& ledRect) = 0;
    virtual void SetZoom(int zoom) = 0;
    virtual bool Selected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual void SetPlaying(bool playing) = 0;
    virtual void SetFlashBorderVisible(bool visible) = 0;
    // The border pattern strip; a null image removes the pattern.
    virtual void SetFlashBorderBitmap(const QImage& strip) = 0;
    virtual void SetBorderSpeed(int speed) = 0;
    virtual void SetBorderMode(int direction) = 0;
    // Recomputes the size limits and the bitmaps from the control's size.
    virtual void UpdateBitmapSizes() = 0;
    // The region's content in LED pixels (the control less its border); the kinds' `Redraw`
    // draws into it on the UI thread, then calls `Repaint`. Null while the control holds no
    // bitmaps (a control that is hidden, or not yet painted, may give them back): drawing is
    // then skipped, and `BitmapsMade` asks for it when they are made again.
    virtual QImage& ContentBitmap() = 0;
    virtual void Repaint() = 0;
    // A frame of the region's player, handed over on the player's draw thread: the control
    // keeps the newest frame and paints it on the UI thread; it never waits for that thread.
    virtual void ShowFrame(const QImage& frame) = 0;

    virtual void SetEvents(Events events) = 0;
    // While off, size changes fire no `Resized`.
    virtual void SetResizeEventEnabled(bool enabled) = 0;

    // A new control with the same parent (for a copy of the region).
    virtual std::unique_ptr<IRegionPreview> CreateSibling() const = 0;
    // The region's player, made with its frame delay and stay time.
    virtual std::unique_ptr<IRegionPlayer> CreatePlayer(int frameDelay, int stayTime) = 0;
};
