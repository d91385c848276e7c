// The region's preview interface over the preview control on the screen canvas. The control, a
// widget, is made only when it is first shown or asked for: a project holds thousands of
// regions and one screen is shown. Until then the preview keeps what the control would hold
// (its rectangle, size limits, limit rectangle, zoom, border and selection) and answers and
// reports as the control would, so a region cannot tell the two apart.
#pragma once

#include "model/regions/IRegionPreview.h"
#include "render/preview/TRegionImage.h"

#include <QPointer>

#include <atomic>

class TRegionImagePreview : public IRegionPreview
{
public:
    // Makes the region's player with its frame delay and stay time (the animation player when
    // none is given).
    using RegionPlayerFactory =
        std::function<std::unique_ptr<IRegionPlayer>(int frameDelay, int stayTime)>;

    // A preview whose control goes on `parent` (owner and parent), its border players from
    // `sidePlayers`.
    TRegionImagePreview(QWidget* parent, RegionPlayerFactory regionPlayers = {},
                        TRegionImage::PlayerFactory sidePlayers = {});
    ~TRegionImagePreview() override;

    // The control, made now if it was not yet.
    TRegionImage* Control();
    bool HasControl() const { return !mControl.isNull(); }
    // The control lies under every other control of the canvas (a program's whole area lies
    // under its regions), also when it is made later.
    void Lower();

    QRect Geometry() const override;
    void SetGeometry(const QRect& rect) override;
    void SetLeft(int left) override;
    void SetTop(int top) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void SetMinimumSize(int width, int height) override;
    void SetMaximumSize(int width, int height) override;
    void SetLimitRect(const QRect& ledRect) override;
    void SetZoom(int zoom) override;
    bool Selected() const override;
    void SetSelected(bool selected) override;
    bool IsShown() const override;
    void SetShown(bool shown) override;
    void SetPlaying(bool playing) override;
    void SetFlashBorderVisible(bool visible) override;
    void SetFlashBorderBitmap(const QImage& strip) override;
    void SetBorderSpeed(int speed) override;
    void SetBorderMode(int direction) override;
    void UpdateBitmapSizes() override;
    QImage& ContentBitmap() override;
    void Repaint() override;
    void ShowFrame(const QImage& frame) override;
    void SetEvents(Events events) override;
    void SetResizeEventEnabled(bool enabled) override;
    std::unique_ptr<IRegionPreview> CreateSibling() const override;
    std::unique_ptr<IRegionPlayer> CreatePlayer(int frameDelay, int stayTime) override;

private:
    // What the control holds while there is none, changed by the rules the control and its
    // widget follow: a rectangle always within the size limits, the maximum size following
    // the limit rectangle and the zoom, the minimum size following the border and the zoom.
    struct Held
    {
        QRect Rect{0, 0, 65, 17};
        QSize MinimumSize{8, 8};
        QSize MaximumSize{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
        QRect LedLimit{QPoint(0, 0), QPoint(64, 17)};
        int Zoom = 1;
        bool Selected = true;
        bool BorderVisible = false;
        QImage BorderStrip;
        int BorderSpeed = 5;
        int BorderDirection = 1;
        bool ResizeEvents = true;
    };

    void MakeControl();
    void ShowControl();
    // The control's place among the canvas's controls, from the order they were made, raised
    // and lowered in.
    void Restack(qint64 order);
    void ApplyGeometry(const QRect& rect);
    void SizeLimits();
    void UpdateLimits();
    void HoldMinimumSize(int width, int height);
    void HoldMaximumSize(int width, int height);
    void HoldSize(QSize size);
    void Report(const std::function<void()>& event) const;

    QPointer<QWidget> mParent;
    QPointer<TRegionImage> mControl;
    // The control, for frames that arrive on the player's draw thread.
    std::atomic<TRegionImage*> mFrameSink{nullptr};
    RegionPlayerFactory mRegionPlayers;
    TRegionImage::PlayerFactory mSidePlayers;
    Events mEvents;
    bool mShown = false;
    Held mHeld;
    // Later made or raised is higher; lowered is below all.
    qint64 mStackOrder = 0;
    QImage mNoBitmap;
};
