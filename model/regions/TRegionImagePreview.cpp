// The region's preview interface over the preview control, made when first shown.
#include "model/regions/TRegionImagePreview.h"

#include "model/regions/PreviewControlDeferral.h"
#include "render/preview/AnimatorImagePlayer.h"

#include <QVariant>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

// The smallest side of a control without a border, in LEDs.
constexpr int kMinimumLedSize = 8;
// The control's place among its canvas's controls, kept on the control.
const char* const kStackOrder = "dorvessaStackOrder";

std::atomic<qint64> gRaised{0};
std::atomic<qint64> gLowered{0};

qint64 Raised()
{
    return ++gRaised;
}

qint64 Lowered()
{
    return std::numeric_limits<qint64>::min() / 2 - ++gLowered;
}

} // namespace

TRegionImagePreview::TRegionImagePreview(QWidget* parent, RegionPlayerFactory regionPlayers,
                                         TRegionImage::PlayerFactory sidePlayers)
    : mParent(parent), mRegionPlayers(std::move(regionPlayers)),
      mSidePlayers(std::move(sidePlayers)), mStackOrder(Raised())
{
    if (!mRegionPlayers)
        mRegionPlayers = [](int frameDelay, int stayTime) -> std::unique_ptr<IRegionPlayer> {
            return std::make_unique<AnimatorImagePlayer>(frameDelay, stayTime);
        };
}

TRegionImagePreview::~TRegionImagePreview()
{
    PreviewControlDeferral::Withdraw(this);
    mEvents = {};
    mFrameSink = nullptr;
    delete mControl.data();
}

// --- The control

TRegionImage* TRegionImagePreview::Control()
{
    if (!mControl)
        MakeControl();
    return mControl;
}

void TRegionImagePreview::MakeControl()
{
    if (!mParent)
        return;
    // The control takes the held state before it is wired, so taking it reports nothing.
    // The canvas holds the bitmaps of the screen it shows, not of every screen of the project.
    auto* control = new TRegionImage(mParent, mSidePlayers, TRegionImage::Bitmaps::OnDemand);
    control->SetResizeEventEnabled(false);
    control->SetBorderSpeed(mHeld.BorderSpeed);
    control->SetBorderDirection(mHeld.BorderDirection);
    control->SetZoom(mHeld.Zoom);
    control->SetLimitRect(mHeld.LedLimit);
    if (!mHeld.BorderStrip.isNull())
        control->SetFlashBorderBitmap(mHeld.BorderStrip);
    control->SetFlashBorderVisible(mHeld.BorderVisible);
    // The size limits and the rectangle as they stand, whatever the steps above made of them.
    // The rectangle is never smaller than the minimum but may be larger than the maximum (a
    // maximum set while a larger minimum held it): it is pinned as the minimum while the
    // maximum is set, then the minimum is set.
    control->setMinimumSize(0, 0);
    control->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    control->setGeometry(mHeld.Rect);
    control->setMinimumSize(mHeld.Rect.size());
    control->setMaximumSize(mHeld.MaximumSize);
    control->setMinimumSize(mHeld.MinimumSize);
    control->SetSelected(mHeld.Selected);
    control->SetResizeEventEnabled(mHeld.ResizeEvents);
    mHeld.BorderStrip = QImage();
    mControl = control;
    mFrameSink = control;
    Restack(mStackOrder);

    QObject::connect(control, &TRegionImage::OnResize, [this] { Report(mEvents.Resized); });
    QObject::connect(control, &TRegionImage::OnSelect, [this] {
        // A press selects and raises the control itself.
        if (!mHeld.Selected) {
            mHeld.Selected = true;
            Restack(Raised());
        }
        Report(mEvents.Selected);
    });
    QObject::connect(control, &TRegionImage::OnMoved, [this] { Report(mEvents.Moved); });
    QObject::connect(control, &TRegionImage::OnDblClick, [this] { Report(mEvents.DblClick); });
    QObject::connect(control, &TRegionImage::OnBitmapsMade,
                     [this] { Report(mEvents.BitmapsMade); });
}

void TRegionImagePreview::ShowControl()
{
    if (mShown && Control())
        mControl->setVisible(true);
}

void TRegionImagePreview::Restack(qint64 order)
{
    mStackOrder = order;
    if (!mControl || !mParent)
        return;
    mControl->setProperty(kStackOrder, order);
    // Below the lowest control that is higher (at the very bottom when no control is lower);
    // on top when none is higher. The canvas's children lie in their stacking order, bottom
    // first.
    bool lowerSeen = false;
    for (QObject* child : mParent->children()) {
        auto* sibling = qobject_cast<TRegionImage*>(child);
        if (!sibling || sibling == mControl)
            continue;
        const QVariant other = sibling->property(kStackOrder);
        if (!other.isValid())
            continue;
        if (other.toLongLong() < order) {
            lowerSeen = true;
        } else {
            if (lowerSeen)
                mControl->stackUnder(sibling);
            else
                mControl->lower();
            return;
        }
    }
    mControl->raise();
}

void TRegionImagePreview::Lower()
{
    Restack(Lowered());
}

void TRegionImagePreview::Report(const std::function<void()>& event) const
{
    if (event)
        event();
}

// --- The held state, by the control's rules (TRegionImage) and its widget's size limits

void TRegionImagePreview::HoldSize(QSize size)
{
    mHeld.Rect.setSize(size.boundedTo(mHeld.MaximumSize).expandedTo(mHeld.MinimumSize));
}

void TRegionImagePreview::HoldMinimumSize(int width, int height)
{
    width = std::clamp(width, 0, QWIDGETSIZE_MAX);
    height = std::clamp(height, 0, QWIDGETSIZE_MAX);
    if (mHeld.MinimumSize == QSize(width, height))
        return;
    mHeld.MinimumSize = QSize(width, height);
    // A widget grows at once to a larger minimum.
    if (width > mHeld.Rect.width() || height > mHeld.Rect.height())
        HoldSize(QSize(std::max(width, mHeld.Rect.width()), std::max(height, mHeld.Rect.height())));
}

void TRegionImagePreview::HoldMaximumSize(int width, int height)
{
    width = std::clamp(width, 0, QWIDGETSIZE_MAX);
    height = std::clamp(height, 0, QWIDGETSIZE_MAX);
    if (mHeld.MaximumSize == QSize(width, height))
        return;
    mHeld.MaximumSize = QSize(width, height);
    // ... and shrinks at once to a smaller maximum.
    if (width < mHeld.Rect.width() || height < mHeld.Rect.height())
        HoldSize(QSize(std::min(width, mHeld.Rect.width()), std::min(height, mHeld.Rect.height())));
}

void TRegionImagePreview::SizeLimits()
{
    const int z = mHeld.Zoom;
    if (mHeld.BorderVisible) {
        const int minimum = std::max(1, 2 * mHeld.BorderStrip.height() * z);
        HoldMinimumSize(minimum, minimum);
    } else {
        HoldMinimumSize(kMinimumLedSize * z, kMinimumLedSize * z);
    }
}

void TRegionImagePreview::UpdateLimits()
{
    const QSize maximum = TRegionImage::MaximumSize(mHeld.LedLimit, mHeld.Zoom);
    HoldMaximumSize(maximum.width(), maximum.height());
}

void TRegionImagePreview::ApplyGeometry(const QRect& rect)
{
    const QSize before = mHeld.Rect.size();
    mHeld.Rect.moveTopLeft(rect.topLeft());
    HoldSize(rect.size());
    if (mHeld.Rect.size() != before) {
        SizeLimits();
        if (mHeld.ResizeEvents)
            Report(mEvents.Resized);
    }
}

// --- The interface

QRect TRegionImagePreview::Geometry() const
{
    return mControl ? mControl->geometry() : mHeld.Rect;
}

void TRegionImagePreview::SetGeometry(const QRect& rect)
{
    if (mControl)
        mControl->SetBoundsRect(rect);
    else
        ApplyGeometry(rect);
}

void TRegionImagePreview::SetLeft(int left)
{
    if (mControl)
        mControl->SetControlLeft(left);
    else
        ApplyGeometry(QRect(QPoint(left, mHeld.Rect.y()), mHeld.Rect.size()));
}

void TRegionImagePreview::SetTop(int top)
{
    if (mControl)
        mControl->SetControlTop(top);
    else
        ApplyGeometry(QRect(QPoint(mHeld.Rect.x(), top), mHeld.Rect.size()));
}

void TRegionImagePreview::SetWidth(int width)
{
    if (mControl)
        mControl->SetControlWidth(width);
    else
        ApplyGeometry(QRect(mHeld.Rect.topLeft(), QSize(width, mHeld.Rect.height())));
}

void TRegionImagePreview::SetHeight(int height)
{
    if (mControl)
        mControl->SetControlHeight(height);
    else
        ApplyGeometry(QRect(mHeld.Rect.topLeft(), QSize(mHeld.Rect.width(), height)));
}

void TRegionImagePreview::SetMinimumSize(int width, int height)
{
    if (mControl)
        mControl->setMinimumSize(width, height);
    else
        HoldMinimumSize(width, height);
}

void TRegionImagePreview::SetMaximumSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (mControl)
        mControl->setMaximumSize(width, height);
    else
        HoldMaximumSize(width, height);
}

void TRegionImagePreview::SetLimitRect(const QRect& ledRect)
{
    if (mControl) {
        mControl->SetLimitRect(ledRect);
        return;
    }
    mHeld.LedLimit = ledRect;
    UpdateLimits();
    ApplyGeometry(TRegionImage::PulledInside(
        QRect(mHeld.Rect.topLeft(), mHeld.Rect.size().boundedTo(mHeld.MaximumSize)),
        TRegionImage::ScreenLimit(ledRect, mHeld.Zoom)));
    Report(mEvents.Moved);
}

void TRegionImagePreview::SetZoom(int zoom)
{
    if (mControl) {
        mControl->SetZoom(zoom);
        return;
    }
    if (zoom == mHeld.Zoom || zoom < 1)
        return;
    const int old = mHeld.Zoom;
    const bool resizeEvents = std::exchange(mHeld.ResizeEvents, false);
    const auto scale = [&](int value) { return int(qint64(value / old) * zoom); };
    // The rectangle is taken before the new limits, as the control takes it.
    const QRect before = mHeld.Rect;
    mHeld.Zoom = zoom;
    UpdateLimits();
    ApplyGeometry(
        QRect(scale(before.x()), scale(before.y()), scale(before.width()), scale(before.height())));
    mHeld.ResizeEvents = resizeEvents;
    SizeLimits();
}

bool TRegionImagePreview::Selected() const
{
    return mControl ? mControl->Selected() : mHeld.Selected;
}

void TRegionImagePreview::SetSelected(bool selected)
{
    if (selected == Selected())
        return;
    mHeld.Selected = selected;
    if (mControl)
        mControl->SetSelected(selected); // raises it when selected
    if (selected)
        Restack(Raised());
}

bool TRegionImagePreview::IsShown() const
{
    return mShown;
}

void TRegionImagePreview::SetShown(bool shown)
{
    mShown = shown;
    if (mControl) {
        mControl->setVisible(shown);
        return;
    }
    if (!shown)
        PreviewControlDeferral::Withdraw(this);
    else if (PreviewControlDeferral::Active())
        PreviewControlDeferral::Add(this, [this] { ShowControl(); });
    else
        ShowControl();
}

void TRegionImagePreview::SetPlaying(bool playing)
{
    // A preview plays on the control: only a shown program plays.
    if (playing)
        Control();
    if (mControl)
        mControl->SetPlaying(playing);
}

void TRegionImagePreview::SetFlashBorderVisible(bool visible)
{
    if (mControl) {
        mControl->SetFlashBorderVisible(visible);
        return;
    }
    if (visible == mHeld.BorderVisible)
        return;
    mHeld.BorderVisible = visible;
    SizeLimits();
    if (mHeld.ResizeEvents)
        Report(mEvents.Resized);
}

void TRegionImagePreview::SetFlashBorderBitmap(const QImage& strip)
{
    if (mControl) {
        mControl->SetFlashBorderBitmap(strip);
        return;
    }
    mHeld.BorderStrip = strip;
    SizeLimits();
    if (mHeld.ResizeEvents)
        Report(mEvents.Resized);
}

void TRegionImagePreview::SetBorderSpeed(int speed)
{
    mHeld.BorderSpeed = speed;
    if (mControl)
        mControl->SetBorderSpeed(speed);
}

void TRegionImagePreview::SetBorderMode(int direction)
{
    mHeld.BorderDirection = direction;
    if (mControl)
        mControl->SetBorderDirection(direction);
}

void TRegionImagePreview::UpdateBitmapSizes()
{
    if (mControl)
        mControl->UpdateBitmapSizes();
    else
        SizeLimits();
}

QImage& TRegionImagePreview::ContentBitmap()
{
    // Without a control there are no bitmaps: drawing is skipped until the control makes them.
    if (!mControl) {
        mNoBitmap = QImage();
        return mNoBitmap;
    }
    return mControl->ContentBitmap();
}

void TRegionImagePreview::Repaint()
{
    if (mControl)
        mControl->PaintContent(nullptr);
}

void TRegionImagePreview::ShowFrame(const QImage& frame)
{
    // Frames come only while playing, and a playing preview has its control. This runs on the
    // player's draw thread: the control is read through its own pointer, set once.
    if (TRegionImage* control = mFrameSink.load())
        control->ShowFrame(frame);
}

void TRegionImagePreview::SetEvents(Events events)
{
    mEvents = std::move(events);
}

void TRegionImagePreview::SetResizeEventEnabled(bool enabled)
{
    mHeld.ResizeEvents = enabled;
    if (mControl)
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
