// The region's preview interface over the preview control.
#include "model/regions/TRegionImagePreview.h"

#include "render/preview/AnimatorImagePlayer.h"

TRegionImagePreview::TRegionImagePreview(QWidget* parent, RegionPlayerFactory regionPlayers,
                                         TRegionImage::PlayerFactory sidePlayers)
    // The canvas holds the bitmaps of the screen it shows, not of every screen of the project.
    : mParent(parent),
      mControl(new TRegionImage(parent, sidePlayers, TRegionImage::Bitmaps::OnDemand)),
      mRegionPlayers(std::move(regionPlayers)), mSidePlayers(std::move(sidePlayers))
{
    if (!mRegionPlayers)
        mRegionPlayers = [](int frameDelay, int stayTime) -> std::unique_ptr<IRegionPlayer> {
            return std::make_unique<AnimatorImagePlayer>(frameDelay, stayTime);
        };
    QObject::connect(mControl, &TRegionImage::OnResize, [this] {
        if (mEvents.Resized)
            mEvents.Resized();
    });
    QObject::connect(mControl, &TRegionImage::OnSelect, [this] {
        if (mEvents.Selected)
            mEvents.Selected();
    });
    QObject::connect(mControl, &TRegionImage::OnMoved, [this] {
        if (mEvents.Moved)
            mEvents.Moved();
    });
    QObject::connect(mControl, &TRegionImage::OnDblClick, [this] {
        if (mEvents.DblClick)
            mEvents.DblClick();
    });
    QObject::connect(mControl, &TRegionImage::OnBitmapsMade, [this] {
        if (mEvents.BitmapsMade)
            mEvents.BitmapsMade();
    });
}

TRegionImagePreview::~TRegionImagePreview()
{
    mEvents = {};
    delete mControl;
}

QRect TRegionImagePreview::Geometry() const
{
    return mControl->geometry();
}

void TRegionImagePreview::SetGeometry(const QRect& rect)
{
    mControl->SetBoundsRect(rect);
}

void TRegionImagePreview::SetLeft(int left)
{
    mControl->SetControlLeft(left);
}

void TRegionImagePreview::SetTop(int top)
{
    mControl->SetControlTop(top);
}

void TRegionImagePreview::SetWidth(int width)
{
    mControl->SetControlWidth(width);
}

void TRegionImagePreview::SetHeight(int height)
{
    mControl->SetControlHeight(height);
}

void TRegionImagePreview::SetMinimumSize(int width, int height)
{
    mControl->setMinimumSize(width, height);
}

void TRegionImagePreview::SetMaximumSize(int width, int height)
{
    mControl->setMaximumSize(std::max(1, width), std::max(1, height));
}

void TRegionImagePreview::SetLimitRect(const QRect& ledRect)
{
    mControl->SetLimitRect(ledRect);
}

void TRegionImagePreview::SetZoom(int zoom)
{
    mControl->SetZoom(zoom);
}

bool TRegionImagePreview::Selected() const
{
    return mControl->Selected();
}

void TRegionImagePreview::SetSelected(bool selected)
{
    mControl->SetSelected(selected);
}

bool TRegionImagePreview::IsShown() const
{
    return mShown;
}

void TRegionImagePreview::SetShown(bool shown)
{
    mShown = shown;
    mControl->setVisible(shown);
}

void TRegionImagePreview::SetPlaying(bool playing)
{
    mControl->SetPlaying(playing);
}

void TRegionImagePreview::SetFlashBorderVisible(bool visible)
{
    mControl->SetFlashBorderVisible(visible);
}

void TRegionImagePreview::SetFlashBorderBitmap(const QImage& strip)
{
    mControl->SetFlashBorderBitmap(strip);
}

void TRegionImagePreview::SetBorderSpeed(int speed)
{
    mControl->SetBorderSpeed(speed);
}

void TRegionImagePreview::SetBorderMode(int direction)
{
    mControl->SetBorderDirection(direction);
}

void TRegionImagePreview::UpdateBitmapSizes()
{
    mControl->UpdateBitmapSizes();
}

QImage& TRegionImagePreview::ContentBitmap()
{
    return mControl->ContentBitmap();
}

void TRegionImagePreview::Repaint()
{
    mControl->PaintContent(nullptr);
}

void TRegionImagePreview::ShowFrame(const QImage& frame)
{
    mControl->ShowFrame(frame);
}

void TRegionImagePreview::SetEvents(Events events)
{
    mEvents = std::move(events);
}

void TRegionImagePreview::SetResizeEventEnabled(bool enabled)
{
    mControl->SetResizeEventEnabled(enabled);
}

std::unique_ptr<IRegionPreview> TRegionImagePreview::CreateSibling() const
{
    return std::make_unique<TRegionImagePreview>(mParent.data(), mRegionPlayers, mSidePlayers);
}

std::unique_ptr<IRegionPlayer> TRegionImagePreview::CreatePlayer(int frameDelay, int stayTime)
{
    return mRegionPlayers ? mRegionPlayers(frameDelay, stayTime) : nullptr;
}
