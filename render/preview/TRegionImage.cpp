// The region preview control: composition of content, border and grid, the frame mailbox, the
// border players and the mouse.
#include "render/preview/TRegionImage.h"

#include "core/Exception.h"
#include "core/helpers/CommonFunctions.h"
#include "core/log/TLogHandler.h"
#include "render/preview/AnimatorImagePlayer.h"
#include "render/preview/BorderSides.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMinimumLedSize = 8;
constexpr int kEdge = 5; // the width of the edge zones, in screen pixels

// Reads the low byte as red, the next as green and the third as blue, ignoring the top byte:
// 0x0000FF gives red 255, green 0, blue 0.
QColor FromWindowsColor(quint32 color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The image of `size` in `format`, made anew only when its size changes.
void EnsureImage(QImage& image, QSize size, QImage::Format format)
{
    // A negative size, as when the border is wider than the control, is clamped to zero, and an
    // empty size gives a null image. A new image starts black, while an unchanged one keeps its
    // pixels.
    size = size.expandedTo(QSize(0, 0));
    if (image.size() != size || image.format() != format) {
        image = size.isEmpty() ? QImage() : QImage(size, format);
        image.fill(Qt::black);
    }
}

// `content` filled black with `frame` drawn over it at (0, 0); 32-bit frames go row by row,
// without a painter, so a playing preview allocates nothing per frame.
void DrawFrameOnBlack(const QImage& frame, QImage& content)
{
    // Only the overlap of the two sizes is copied below, so any part of `content` beyond the frame
    // stays black.
    content.fill(Qt::black);
    const QImage::Format format = frame.format();
    if (format != QImage::Format_ARGB32 && format != QImage::Format_RGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        QPainter painter(&content);
        painter.drawImage(0, 0, frame);
        return;
    }
    const int w = std::min(frame.width(), content.width());
    const int h = std::min(frame.height(), content.height());
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(content.scanLine(y));
        // RGB32 pixels carry no meaningful alpha, so the top byte is forced to opaque.
        if (format == QImage::Format_RGB32) {
            for (int x = 0; x < w; ++x)
                out[x] = in[x] | 0xFF000000u;
            continue;
        }
        // In straight ARGB32, a red of 200 at alpha 128 becomes 200 * 128 / 255 = 100 over black.
        for (int x = 0; x < w; ++x) {
            const QRgb p = in[x];
            const uint a = qAlpha(p);
            if (a == 255) {
                out[x] = p;
            } else if (format == QImage::Format_ARGB32_Premultiplied) {
                out[x] = 0xFF000000u | (p & 0x00FFFFFFu); // over black: the colour as stored
            } else {
                // Over black: each channel times its alpha.
                out[x] = qRgb(qRed(p) * a / 255, qGreen(p) * a / 255, qBlue(p) * a / 255);
            }
        }
    }
}

// Zones are those of FindHitZone: 2 and 7 are the bottom-right and top-left corners, 8 and 9 the
// top-right and bottom-left corners, 3 and 5 the right and left edges, 4 and 6 the bottom and top
// edges, and 1 moves the control. Zero and anything else keep the arrow.
Qt::CursorShape CursorOfZone(int zone)
{
    switch (zone) {
    case 2:
    case 7:
        return Qt::SizeFDiagCursor;
    case 8:
    case 9:
        return Qt::SizeBDiagCursor;
    case 1:
        return Qt::SizeAllCursor;
    case 3:
    case 5:
        return Qt::SizeHorCursor;
    case 4:
    case 6:
        return Qt::SizeVerCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

// The initial LED limit (0,0)-(64,17) is copied to mLimitRect unchanged, which equals ScreenLimit
// at zoom 1. No maximum size is set until SetLimitRect or SetZoom calls UpdateLimits.
TRegionImage::TRegionImage(QWidget* parent, PlayerFactory sidePlayers, Bitmaps bitmaps)
    : QWidget(parent), mPlayerFactory(std::move(sidePlayers)),
      mLedLimit(QPoint(0, 0), QPoint(64, 17)), mBitmapsOnDemand(bitmaps == Bitmaps::OnDemand),
      mHoldsBitmaps(!mBitmapsOnDemand)
{
    if (!mPlayerFactory)
        mPlayerFactory = &AnimatorImagePlayer::CreateChannel;
    // paintEvent covers every pixel it is asked for, from mScreen or with black, so Qt need not
    // clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a pressed button arrive too, which mouseMoveEvent uses to track the hit zone
    // and cursor.
    setMouseTracking(true);
    mLimitRect = mLedLimit;
    // Each side lambda captures its index, so each channel's delivery reads only its own mailbox.
    connect(&mContentMail, &LatestFrameMailbox::FrameArrived, this, &TRegionImage::DeliverContent);
    for (int i = 0; i < 4; ++i)
        connect(&mSideMail[i], &LatestFrameMailbox::FrameArrived, this,
                [this, i] { DeliverSide(i); });
    QWidget::setGeometry(0, 0, 65, 17);
    UpdateBitmapSizes();
}

TRegionImage::~TRegionImage()
{
    // The side players first: each waits for its draw thread, which never waits for us. The
    // frame handler is let go only after its thread has stopped: replacing it while a frame is
    // being delivered would race that call.
    mPlaying = false;
    for (auto& player : mPlayers) {
        if (player) {
            player->Stop();
            player->SetOnFrame({});
        }
        player.reset();
    }
}

// --- Geometry

void TRegionImage::ApplyGeometry(const QRect& rect)
{
    // A move alone changes no size, so bitmaps are resized and OnResize fires only when width or
    // height differ.
    const QSize before = size();
    QWidget::setGeometry(rect);
    if (size() != before) {
        UpdateBitmapSizes();
        if (mResizeEventEnabled)
            emit OnResize();
    }
}

void TRegionImage::SetBoundsRect(const QRect& rect)
{
    ApplyGeometry(rect);
}

void TRegionImage::SetControlLeft(int left)
{
    ApplyGeometry(QRect(QPoint(left, y()), size()));
}

void TRegionImage::SetControlTop(int top)
{
    ApplyGeometry(QRect(QPoint(x(), top), size()));
}

void TRegionImage::SetControlWidth(int width)
{
    ApplyGeometry(QRect(pos(), QSize(width, height())));
}

void TRegionImage::SetControlHeight(int height)
{
    ApplyGeometry(QRect(pos(), QSize(width(), height)));
}

// Each LED pixel covers `zoom` screen pixels, so the right and bottom edges end on the last screen
// pixel of the last LED. For example, LED (0,0)-(63,16) at zoom 4 gives (0,0)-(255,67). Products
// are taken in 64 bits before narrowing.
QRect TRegionImage::ScreenLimit(const QRect& ledRect, int zoom)
{
    const qint64 z = zoom;
    return QRect(QPoint(int(ledRect.left() * z), int(ledRect.top() * z)),
                 QPoint(int((qint64(ledRect.right()) + 1) * z - 1),
                        int((qint64(ledRect.bottom()) + 1) * z - 1)));
}

// Left and top are fixed first, then right and bottom. A rectangle larger than the limit therefore
// ends flush with the limit's right or bottom and sticks out on the left or top.
QRect TRegionImage::PulledInside(QRect r, const QRect& limit)
{
    if (r.left() < limit.left())
        r.moveLeft(limit.left());
    if (r.top() < limit.top())
        r.moveTop(limit.top());
    if (r.right() > limit.right())
        r.moveLeft(limit.right() - r.width() + 1);
    if (r.bottom() > limit.bottom())
        r.moveTop(limit.bottom() - r.height() + 1);
    return r;
}

// The width matches ScreenLimit's rectangle: a 64 x 17 LED limit at zoom 4 allows 256 x 68. The
// clamp keeps an empty limit at 1 x 1.
QSize TRegionImage::MaximumSize(const QRect& ledRect, int zoom)
{
    const qint64 z = zoom;
    return QSize(int(std::clamp<qint64>(ledRect.width() * z, 1, QWIDGETSIZE_MAX)),
                 int(std::clamp<qint64>(ledRect.height() * z, 1, QWIDGETSIZE_MAX)));
}

void TRegionImage::UpdateLimits()
{
    mLimitRect = ScreenLimit(mLedLimit, mZoom);
    setMaximumSize(MaximumSize(mLedLimit, mZoom));
}

void TRegionImage::SetLimitRect(const QRect& ledRect)
{
    mLedLimit = ledRect;
    UpdateLimits();
    // The size is bounded by the new maximum first, so PulledInside only has to move the
    // rectangle. OnMoved fires even when the position is unchanged.
    ApplyGeometry(PulledInside(QRect(pos(), size().boundedTo(maximumSize())), mLimitRect));
    emit OnMoved();
}

void TRegionImage::SetZoom(int zoom)
{
    // Zooms below 1 are ignored, which keeps the divisions by the zoom here and in SizeBitmaps
    // valid.
    if (zoom == mZoom || zoom < 1)
        return;
    const int old = mZoom;
    // OnResize is held back for the whole change, so a zoom sends no resize signal.
    const bool resizeEvents = std::exchange(mResizeEventEnabled, false);
    // Each value is divided by the old zoom before multiplying: from zoom 2 to 3, an x of 11
    // becomes 5 * 3 = 15.
    const auto scale = [&](int value) { return int(qint64(value / old) * zoom); };
    // The rectangle is taken before the new limits: a smaller maximum size shrinks the
    // control at once, and scaling that would lose the region's height.
    const QRect before = geometry();
    mZoom = zoom;
    UpdateLimits();
    ApplyGeometry(
        QRect(scale(before.x()), scale(before.y()), scale(before.width()), scale(before.height())));
    mResizeEventEnabled = resizeEvents;
    // This runs even when the size did not change, so the minimum size, which depends on the zoom,
    // and the composition follow the new zoom.
    UpdateBitmapSizes();
}

void TRegionImage::SetSelected(bool on)
{
    if (on == mSelected)
        return;
    mSelected = on;
    mOutlineColor = on ? kSelectedOutline : kDeselectedOutline;
    // A selected control is raised above its siblings; the composition below redraws the outline
    // in the new colour.
    if (on)
        raise();
    PaintContent(nullptr);
}

// --- Border

std::vector<int> TRegionImage::SideEffects(int direction)
{
    // Entries go to channels 0..3 in order. Direction 3 gives every side the same effect.
    switch (direction) {
    case 1:
        return {2, 3, 5, 4};
    case 2:
        return {3, 2, 4, 5};
    case 3:
        return {49, 49, 49, 49};
    case 4:
        return {50, 51, 53, 52};
    case 5:
        return {51, 50, 52, 53};
    default:
        return {};
    }
}

IRegionPlayer* TRegionImage::SidePlayer(int channel) const
{
    // Channels outside 0..3 give null instead of indexing the array.
    return channel >= 0 && channel < 4 ? mPlayers[std::size_t(channel)].get() : nullptr;
}

void TRegionImage::SetFlashBorderVisible(bool on)
{
    if (on == mBorderVisible)
        return;
    mBorderVisible = on;
    UpdateBitmapSizes();
    if (mResizeEventEnabled)
        emit OnResize();
}

void TRegionImage::SetFlashBorderBitmap(const QImage& strip)
{
    // The old side images are dropped, and SideImages rebuilds them only when next asked. The
    // strip height sets the band thickness, so the sizes are recomputed.
    mBorderStrip = strip.isNull() ? QImage() : strip.convertToFormat(QImage::Format_ARGB32);
    mSideImages = {};
    mSideImagesMade = false;
    UpdateBitmapSizes();
    if (mResizeEventEnabled)
        emit OnResize();
}

const std::array<QImage, 4>& TRegionImage::SideImages() const
{
    // mSideImagesMade starts true with four null images, which matches the null strip of a new
    // control.
    if (!mSideImagesMade) {
        mSideImages = BorderSideImages(mBorderStrip);
        mSideImagesMade = true;
    }
    return mSideImages;
}

void TRegionImage::SetPlaying(bool on)
{
    if (on == mPlaying)
        return;
    mPlaying = on;
    if (on) {
        // Frames are drawn into the bitmaps as they arrive.
        if (!mHoldsBitmaps)
            MakeBitmaps();
        // The mouse handlers neither move nor resize while playing, so any resize cursor is
        // dropped.
        unsetCursor();
        const std::vector<int> effects = SideEffects(mBorderDirection);
        // Side players run only with a visible border, a strip, a direction of 1..5 and a factory.
        // Otherwise the border stays as the composition below draws it.
        if (mBorderVisible && HasSideImages() && !effects.empty() && mPlayerFactory) {
            try {
                for (int i = 0; i < 4; ++i) {
                    auto& player = mPlayers[std::size_t(i)];
                    // A player is made once per channel and reused on later plays. A channel whose
                    // factory returns null is skipped.
                    if (!player)
                        player = mPlayerFactory(i);
                    if (!player)
                        continue;
                    // The speed times ten is the frame delay: the default speed 5 gives 50.
                    player->SetFrameDelay(mBorderSpeed * 10);
                    // Each side's frames go through BorderFrame into that side's own mailbox.
                    player->SetOnFrame(
                        [this, i](const TLedBitmap& frame, int) { BorderFrame(frame, i); });
                    const TLedBitmap side(SideImages()[std::size_t(i)]);
                    player->Play(effects[std::size_t(i)], &side, {});
                }
            } catch (const Exception& e) {
                // A failure stops every side player started so far. The content preview still
                // plays, and the border stays as composed.
                TLogHandler::Log(QStringLiteral("Flash border not animated: %1").arg(e.Message()));
                for (auto& player : mPlayers)
                    if (player)
                        player->Stop();
            }
        }
    } else {
        for (auto& player : mPlayers)
            if (player)
                player->Stop();
        // Frames still in the mail belong to the finished preview.
        mContentMail.Clear();
        for (LatestFrameMailbox& mail : mSideMail)
            mail.Clear();
    }
    // A full composition: playing drops the outline, and stopping restores it with the static
    // border.
    PaintContent(nullptr);
}

// --- Bitmaps and painting

void TRegionImage::SizeBitmaps()
{
    // For example, zoom 4, strip height 2 and a 256 x 68 control give LED size 64 x 17, a content
    // bitmap of 60 x 13, a control bitmap of 64 x 17 and a screen image of 256 x 68.
    const int z = mZoom;
    const int s = StripHeight();
    const int ledWidth = width() / z;
    const int ledHeight = height() / z;
    const int border = mBorderVisible ? s : 0;
    if (mBorderVisible) {
        // The minimum must hold both opposite bands: a strip of 2 at zoom 4 gives 16 x 16.
        const int minimum = std::max(1, 2 * s * z);
        setMinimumSize(minimum, minimum);
    } else {
        setMinimumSize(kMinimumLedSize * z, kMinimumLedSize * z);
    }
    // The minimum size is set even without bitmaps, so dragging a released control keeps it.
    if (!mHoldsBitmaps)
        return;
    EnsureImage(mContentBitmap, QSize(ledWidth - 2 * border, ledHeight - 2 * border),
                QImage::Format_RGB32);
    EnsureImage(mControlBitmap, QSize(ledWidth, ledHeight), QImage::Format_RGB32);
    EnsureImage(mScreen, size(), QImage::Format_RGB32);
}

void TRegionImage::UpdateBitmapSizes()
{
    SizeBitmaps();
    PaintContent(nullptr);
}

void TRegionImage::SetBitmapsOnDemand(bool onDemand)
{
    mBitmapsOnDemand = onDemand;
    if (onDemand)
        ReleaseBitmaps();
    else if (!mHoldsBitmaps)
        MakeBitmaps();
}

void TRegionImage::MakeBitmaps()
{
    mHoldsBitmaps = true;
    SizeBitmaps();
    // If a handler of OnBitmapsMade already composed the control, the counter has moved and the
    // composition here is skipped.
    const quint64 before = mCompositions;
    emit OnBitmapsMade();
    if (mCompositions == before)
        PaintContent(nullptr);
}

void TRegionImage::ReleaseBitmaps()
{
    mHoldsBitmaps = false;
    // With null images, PaintContent returns at once and paintEvent makes the bitmaps again.
    mContentBitmap = QImage();
    mControlBitmap = QImage();
    mScreen = QImage();
    mColumnMap = {};
    mBandRow = {};
}

void TRegionImage::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Only hiding releases the bitmaps; a shown control makes them at its next paint.
    if (!visible && mBitmapsOnDemand)
        ReleaseBitmaps();
}

// Nearest neighbour: screen column x reads source column (x - target.left) * sourceWidth /
// targetWidth, so with a 64-wide source over 256 columns, column 10 reads 2. Only the on-screen
// part is written, but the mapping stays relative to the whole target.
void TRegionImage::Stretch(const QImage& source, const QRect& target)
{
    const QRect area = target.intersected(mScreen.rect());
    if (source.isNull() || area.isEmpty() || target.width() <= 0 || target.height() <= 0)
        return;
    const qint64 sw = source.width();
    const qint64 sh = source.height();
    const qint64 tw = target.width();
    const qint64 th = target.height();
    mColumnMap.resize(std::size_t(area.width()));
    for (int x = area.left(); x <= area.right(); ++x)
        mColumnMap[std::size_t(x - area.left())] = int((x - target.left()) * sw / tw);
    int previousSource = -1;
    const QRgb* previousRow = nullptr;
    const std::size_t rowBytes = std::size_t(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int sy = int((y - target.top()) * sh / th);
        auto* out = reinterpret_cast<QRgb*>(mScreen.scanLine(y)) + area.left();
        // A screen row that maps to the same source row as the one above is copied from it. At
        // zoom 4, three of every four rows are copies.
        if (sy == previousSource && previousRow) {
            std::memcpy(out, previousRow, rowBytes);
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        const int* map = mColumnMap.data();
        for (int i = 0, n = area.width(); i < n; ++i)
            out[i] = in[map[i]] | 0xFF000000u;
        previousSource = sy;
        previousRow = out;
    }
}

// Lines fall on every zoom-th row and column, counted from the area's top-left, one pixel wide.
// Below zoom 2 no grid is drawn.
void TRegionImage::DrawGrid(const QRect& area)
{
    const int z = mZoom;
    const QRect clipped = area.intersected(mScreen.rect());
    if (z < 2 || clipped.isEmpty())
        return;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(mScreen.scanLine(y));
        if ((y - area.top()) % z == 0) {
            std::fill(row + clipped.left(), row + clipped.right() + 1, kGridColor);
            continue;
        }
        // This is the first column in the clip whose offset from area.left is a multiple of the
        // zoom: with area.left 0, a clip starting at 5 and zoom 4, it gives 5 + 3 = 8.
        int first = clipped.left() + ((z - (clipped.left() - area.left()) % z) % z);
        for (int x = first; x <= clipped.right(); x += z)
            row[x] = kGridColor;
    }
}

void TRegionImage::DrawBorderSide(int side, const QImage* frame)
{
    if (!mBorderVisible || !HasSideImages() || mScreen.isNull())
        return;
    // A negative side draws all four bands from their static images.
    if (side < 0) {
        for (int i = 0; i < 4; ++i)
            DrawBorderSide(i, nullptr);
        return;
    }
    if (side > 3)
        return;
    const int z = mZoom;
    const int b = StripHeight() * z;
    const int w = width();
    const int h = height();
    // Top and bottom bands span the full width, and left and right sit between them, so the
    // corners belong to the top and bottom bands. The thickness is the strip height times the
    // zoom.
    const QRect bands[4] = {QRect(0, 0, w, b), QRect(0, h - b, w, b), QRect(0, b, b, h - 2 * b),
                            QRect(w - b, b, b, h - 2 * b)};
    const QRect band = bands[side];
    const QRect area = band.intersected(mScreen.rect());
    // A null or absent frame falls back to the side's static image.
    const QImage& image = frame && !frame->isNull() ? *frame : SideImages()[std::size_t(side)];
    if (area.isEmpty() || image.isNull())
        return;
    // Any format other than 32-bit is converted for this call only.
    const QImage source =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32);
    const int iw = source.width();
    const int ih = source.height();
    // The image magnified by the zoom and tiled from the band's corner.
    mBandRow.resize(std::size_t(area.width()));
    // Screen pixel (x, y) reads source ((x - band.left) / zoom mod width, (y - band.top) / zoom
    // mod height), so the image repeats along the band at LED scale.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* in =
            reinterpret_cast<const QRgb*>(source.constScanLine(((y - band.top()) / z) % ih));
        auto* out = reinterpret_cast<QRgb*>(mScreen.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            out[x] = in[((x - band.left()) / z) % iw] | 0xFF000000u;
    }
    // While playing, a band is redrawn alone, so its grid must be laid here. A full composition
    // grids everything afterwards.
    if (mPlaying)
        DrawGrid(band);
}

void TRegionImage::PaintContent(const QImage* frame)
{
    if (mScreen.isNull())
        return;
    const int w = width();
    const int h = height();
    // A frame while playing changes only the area inside the border; the bands are left to
    // DeliverSide, and only that area is repainted.
    if (mPlaying && frame) {
        if (mContentBitmap.isNull())
            return;
        DrawFrameOnBlack(*frame, mContentBitmap);
        // `b` counts both bands, so the target starts at half of it: a strip of 2 at zoom 4 gives
        // b = 16 and a target at (8, 8) of w - 16 by h - 16.
        const int b = mBorderVisible ? 2 * StripHeight() * mZoom : 0;
        const QRect target((w - (w - b)) / 2, (h - (h - b)) / 2, w - b, h - b);
        Stretch(mContentBitmap, target);
        DrawGrid(target);
        update(target);
        return;
    }
    // MakeBitmaps reads this counter to avoid composing twice.
    ++mCompositions;
    if (!mControlBitmap.isNull()) {
        mControlBitmap.fill(Qt::black);
        if (!mContentBitmap.isNull()) {
            QPainter painter(&mControlBitmap);
            // The content is centred, leaving a border of strip height in black on each side.
            painter.drawImage((mControlBitmap.width() - mContentBitmap.width()) / 2,
                              (mControlBitmap.height() - mContentBitmap.height()) / 2,
                              mContentBitmap);
        }
        Stretch(mControlBitmap, mScreen.rect());
    } else {
        mScreen.fill(Qt::black);
    }
    DrawBorderSide(-1, nullptr);
    DrawGrid(mScreen.rect());
    if (!mPlaying && mShowOutline) {
        QPainter painter(&mScreen);
        // The colour is in the 0x00BBGGRR layout read by FromWindowsColor. Inclusive corners keep
        // the pen on the control's last pixel.
        painter.setPen(QPen(FromWindowsColor(mOutlineColor), mOutlineWidth));
        painter.drawRect(QRect(0, 0, w - 1, h - 1));
    }
    // Inside paintEvent, the paint under way shows mScreen, so no further update is requested.
    if (!mPainting)
        update();
}

void TRegionImage::paintEvent(QPaintEvent* event)
{
    // A control on demand makes its bitmaps at its first paint.
    if (!mHoldsBitmaps) {
        mPainting = true;
        MakeBitmaps();
        mPainting = false;
    }
    QPainter painter(this);
    if (mScreen.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    painter.drawImage(event->rect(), mScreen, event->rect());
}

// --- Mailbox

void TRegionImage::ShowFrame(const QImage& frame)
{
    // Draw threads call this: only the atomic mPlaying is read, and the mailbox holds the newest
    // frame.
    if (mPlaying && !frame.isNull())
        mContentMail.Put(frame);
}

void TRegionImage::BorderFrame(const QImage& frame, int channel)
{
    if (mPlaying && !frame.isNull() && channel >= 0 && channel < 4)
        mSideMail[channel].Put(frame, channel);
}

void TRegionImage::DeliverContent()
{
    // A delivery that comes after SetPlaying(false) paints nothing.
    if (!mPlaying)
        return;
    const QImage frame = mContentMail.Latest();
    if (!frame.isNull())
        PaintContent(&frame);
}

void TRegionImage::DeliverSide(int side)
{
    if (!mPlaying)
        return;
    const QImage frame = mSideMail[side].Latest();
    if (frame.isNull())
        return;
    // The band is redrawn in mScreen, then the whole control is scheduled for repainting.
    DrawBorderSide(side, &frame);
    update();
}

// --- Mouse

int TRegionImage::FindHitZone(int x, int y, int w, int h)
{
    // Corners are tested before edges and the interior before the thin edges. In a 100 x 50
    // control, (97, 48) is zone 2, (2, 2) is zone 7 and (10, 10) is zone 1. Column 0 and row 0
    // pass none of the left or top tests.
    if (x >= w - kEdge && y >= h - kEdge)
        return 2;
    if (x > 0 && x <= 4 && y > 0 && y <= 4)
        return 7;
    if (x > w - kEdge && x < w && y > 0 && y < kEdge)
        return 8;
    if (x > 0 && x < kEdge && y > h - kEdge && y < h)
        return 9;
    if (x > kEdge && x < w - kEdge && y > kEdge && y < h - kEdge)
        return 1;
    if (x > 0 && x <= 4)
        return 5;
    if (y > 0 && y <= 4)
        return 6;
    if (x >= w - kEdge)
        return 3;
    if (y >= h - kEdge)
        return 4;
    return 0;
}

void TRegionImage::PressAt(const QPoint& at)
{
    // A handler of OnSelect runs first and may deselect the control, and then no drag begins.
    SetSelected(true);
    emit OnSelect();
    if (mMovable && mSelected) {
        mDragging = true;
        mDragStart = at;
        // The starting size is kept because right and bottom edges measure the mouse from the
        // press point for the whole drag.
        mStartWidth = width();
        mStartHeight = height();
        mStartLeft = x();
        mStartTop = y();
        if (mHitZone == 0)
            setCursor(Qt::ClosedHandCursor);
    }
}

void TRegionImage::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // While playing, clicks neither select nor drag.
    if (mPlaying || event->button() != Qt::LeftButton)
        return;
    PressAt(event->position().toPoint());
}

void TRegionImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A double click reaches the owner even while the preview plays.
    if (receivers(SIGNAL(OnDblClick())) > 0) {
        emit OnDblClick();
        return;
    }
    if (!mPlaying)
        PressAt(event->position().toPoint());
}

// dx and dy come from widget-local positions. Dragging the left or top edge moves the widget with
// the mouse, so those deltas are steps applied to the current geometry. Right and bottom edges
// leave the origin fixed, so their deltas count from the press and are added to the starting size.
void TRegionImage::Drag(int dx, int dy)
{
    const int l = x();
    const int t = y();
    const int wd = width();
    const int ht = height();
    const int ll = mLimitRect.left();
    const int lt = mLimitRect.top();
    const int lr = mLimitRect.right();
    const int lb = mLimitRect.bottom();
    const int minW = minimumWidth();
    const int minH = minimumHeight();
    QRect r(l, t, wd, ht);

    const auto leftEdge = [&] {
        if (l + dx < ll) {
            r.setLeft(ll);
            // Clamped at the limit, the right edge stays put and the width takes up the
            // difference.
            r.setWidth(l + wd - ll);
        } else if (wd - dx < minW) {
            // At the minimum width, the right edge also stays fixed.
            r.moveLeft(l + wd - minW);
            r.setWidth(minW);
        } else {
            r.moveLeft(l + dx);
            r.setWidth(wd - dx);
        }
    };
    const auto topEdge = [&] {
        if (t + dy < lt) {
            r.setTop(lt);
            r.setHeight(t + ht - lt);
        } else if (ht - dy < minH) {
            r.moveTop(t + ht - minH);
            r.setHeight(minH);
        } else {
            r.moveTop(t + dy);
            r.setHeight(ht - dy);
        }
    };
    // The new size only while it keeps the minimum (compared with the minimum size, not with
    // a limit coordinate), cut at the limit.
    const auto rightEdge = [&] {
        const int w = mStartWidth + dx;
        // Below the minimum the edge does not move. Past the limit the width ends on the limit's
        // last column: with left 600 and limit right 639, the width is 40.
        if (w >= minW)
            r.setWidth(l + w > lr ? lr - l + 1 : w);
    };
    const auto bottomEdge = [&] {
        const int h = mStartHeight + dy;
        if (h >= minH)
            r.setHeight(t + h > lb ? lb - t + 1 : h);
    };

    switch (mHitZone) {
    case 1: {
        // A move keeps the size and clamps left to ll..lr - width + 1, so a 100-wide control in a
        // 0..639 limit stops at 540.
        int left = l + dx;
        if (left < ll || left > lr - wd + 1)
            left = left < ll ? ll : lr - wd + 1;
        int top = t + dy;
        if (top < lt || top > lb - ht + 1)
            top = top < lt ? lt : lb - ht + 1;
        r.moveTo(left, top);
        break;
    }
    case 2:
        rightEdge();
        bottomEdge();
        break;
    case 3:
        rightEdge();
        break;
    case 4:
        bottomEdge();
        break;
    case 5:
        leftEdge();
        break;
    case 6:
        topEdge();
        break;
    case 7:
        leftEdge();
        topEdge();
        break;
    case 8:
        topEdge();
        rightEdge();
        break;
    case 9:
        leftEdge();
        bottomEdge();
        break;
    default:
        return;
    }
    ApplyGeometry(r);
}

void TRegionImage::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (mPlaying) {
        unsetCursor();
        return;
    }
    if (!mMovable)
        return;
    const QPoint at = event->position().toPoint();
    // During a drag, the zone found before the press is kept; it is recomputed only while the
    // button is up.
    if (mDragging) {
        Drag(at.x() - mDragStart.x(), at.y() - mDragStart.y());
        return;
    }
    mHitZone = FindHitZone(at.x(), at.y(), width(), height());
    setCursor(CursorOfZone(mHitZone));
}

void TRegionImage::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (mPlaying)
        return;
    mDragging = false;
    unsetCursor();
    QRect r = geometry();
    const int z = mZoom;
    if (z >= 2) {
        // Sides snap up to the next multiple of the zoom ...
        const auto snap = [z](int value) { return value % z == 0 ? value : (value / z + 1) * z; };
        r = QRect(snap(r.left()), snap(r.top()), snap(r.width()), snap(r.height()));
        // ... and the result stays inside the limits.
        r.setWidth(std::min(r.width(), mLimitRect.width()));
        r.setHeight(std::min(r.height(), mLimitRect.height()));
        if (r.right() > mLimitRect.right())
            r.moveLeft(mLimitRect.right() - r.width() + 1);
        if (r.bottom() > mLimitRect.bottom())
            r.moveTop(mLimitRect.bottom() - r.height() + 1);
        if (r.left() < mLimitRect.left())
            r.moveLeft(mLimitRect.left());
        if (r.top() < mLimitRect.top())
            r.moveTop(mLimitRect.top());
        const bool resizeEvents = std::exchange(mResizeEventEnabled, false);
        ApplyGeometry(r);
        mResizeEventEnabled = resizeEvents;
    }
    // mStartLeft and mStartTop come from the press, so OnMoved needs a move that changed the
    // position.
    if (mHitZone == 1 && pos() != QPoint(mStartLeft, mStartTop))
        emit OnMoved();
    // This is sent on each release while enabled, whether or not the size changed.
    if (mResizeEventEnabled)
        emit OnResize();
}

// --- Text

void TRegionImage::DrawText(QImage& bitmap, const QString& text,
                            const QList<QList<TLedColor>>& colorLists, bool multiLine, int gap,
                            const QFont* font, TLedColor fontColor)
{
    if (bitmap.isNull())
        return;
    QPainter painter(&bitmap);
    QFont drawFont = font ? *font : painter.font();
    // Without antialiasing, each glyph pixel is either drawn in the pen colour or left untouched.
    drawFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(drawFont);
    const QFontMetrics metrics(drawFont, &bitmap);
    const QRect r = bitmap.rect();
    // The current colour stays until an entry of a colour list replaces it, as a pen does.
    QColor current = fontColor.ToQColor();
    // A missing list or entry keeps the previous colour, even from an earlier line, so one entry
    // colours all of a line's pieces. Entries count only non-empty pieces.
    const auto colorOf = [&](int line, int piece) {
        if (line < colorLists.size() && piece < colorLists[line].size())
            current = colorLists[line][piece].ToQColor();
        return current;
    };
    const auto withoutTabs = [](QString line) { return line.remove(QLatin1Char('\t')); };
    const auto overhang = [&](const QString& s) { return GetItalicOverhang(s, drawFont, &bitmap); };

    // Text after a carriage return is dropped, so CR LF endings leave no stray character.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const qsizetype cr = line.indexOf(QLatin1Char('\r'));
        if (cr >= 0)
            line.truncate(cr);
    }
    const int lineHeight = metrics.height();
    const int ascent = metrics.ascent();
    const auto drawPiece = [&](int x, int top, const QString& piece, const QColor& color) {
        painter.setPen(color);
        painter.drawText(QPoint(x, top + ascent), piece);
    };

    if (multiLine) {
        int block = 0;
        int visible = 0;
        // Only lines with text after tabs are removed count towards the height and the gaps.
        for (const QString& line : lines)
            if (!withoutTabs(line).isEmpty()) {
                block += lineHeight;
                ++visible;
            }
        block += gap * std::max(0, visible - 1);
        int top = (r.height() - block) / 2;
        for (int j = 0; j < lines.size(); ++j) {
            const QString& line = lines[j];
            const QString plain = withoutTabs(line);
            if (plain.isEmpty())
                continue;
            // A line without tabs is centred by the painter. With tabs, the pieces run left to
            // right from a start centred on the whole line's width.
            if (!line.contains(QLatin1Char('\t'))) {
                const QColor color = colorOf(j, 0);
                painter.setPen(color);
                painter.drawText(QRect(0, top, r.width(), lineHeight),
                                 Qt::AlignHCenter | Qt::AlignTop, line);
            } else {
                int x = (r.width() - (metrics.horizontalAdvance(plain) + overhang(plain)) + 1) / 2;
                int k = 0;
                // Empty pieces are skipped, so repeated tabs neither advance x nor use up a colour
                // entry.
                for (const QString& piece : line.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
                    drawPiece(x, top, piece, colorOf(j, k));
                    x += metrics.horizontalAdvance(piece);
                    ++k;
                }
            }
            top += lineHeight + gap;
        }
        return;
    }

    // A single line ignores the colour lists and is drawn centred in the current colour.
    if (lines.size() == 1) {
        painter.setPen(current);
        painter.drawText(r, Qt::AlignCenter, lines.front());
        return;
    }

    // One row: the lines side by side, `gap` apart, each centred vertically.
    QString joined;
    for (const QString& line : lines)
        joined += withoutTabs(line);
    const int rowWidth =
        metrics.horizontalAdvance(joined) + overhang(joined) + gap * int(lines.size() - 1);
    int x = (r.width() - rowWidth) / 2;
    const int top = (r.height() - lineHeight) / 2;
    for (int j = 0; j < lines.size(); ++j) {
        const QString& line = lines[j];
        const QString plain = withoutTabs(line);
        if (!line.contains(QLatin1Char('\t'))) {
            drawPiece(x, top, line, colorOf(j, 0));
        } else {
            int pieceX = x;
            int k = 0;
            for (const QString& piece : line.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
                drawPiece(pieceX, top, piece, colorOf(j, k));
                // Unlike the multi-line layout, each piece here also adds its overhang.
                pieceX += metrics.horizontalAdvance(piece) + overhang(piece);
                ++k;
            }
        }
        x += metrics.horizontalAdvance(plain) + overhang(plain) + gap;
    }
}
