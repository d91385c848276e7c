// The region's preview interface over the preview control on the screen canvas.
#pragma once

#include "model/regions/IRegionPreview.h"
#include "render/preview/TRegionImage.h"

#include <QPointer>

class TRegionImagePreview : public IRegionPreview
{
public:
    // Makes the region's player with its frame delay and stay time (the animation player when
    // none is given).
    using RegionPlayerFactory =
        std::function<std::unique_ptr<IRegionPlayer>(int frameDelay, int stayTime)>;

    // A new control on `parent` (owner and parent), its border players from `sidePlayers`.
    TRegionImagePreview(QWidget* parent, RegionPlayerFactory regionPlayers = {},
                        TRegionImage::PlayerFactory sidePlayers = {});
    ~TRegionImagePreview() override;

    TRegionImage* Control() const { return mControl; }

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
    QPointer<QWidget> mParent;
    TRegionImage* mControl;
    RegionPlayerFactory mRegionPlayers;
    TRegionImage::PlayerFactory mSidePlayers;
    Events mEvents;
    bool mShown = false;
};
