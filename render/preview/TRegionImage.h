// The preview control of one region on the screen canvas (or of a program's whole area behind
// its regions): the content magnified by the zoom with a grid of LED dots, the selection
// outline, the flash border with four side players, moving and resizing with the mouse inside
// the limit rectangle, and the frames of the preview animation. Frames arrive on draw threads
// through a latest-frame mailbox and are painted on the UI thread; no draw thread ever waits
// for the UI thread.
#pragma once

#include "core/types/TLedColor.h"
#include "render/preview/IRegionPlayer.h"
#include "render/preview/LatestFrameMailbox.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TRegionImage : public QWidget
{
    Q_OBJECT

public:
    // The players of the four border sides, made per channel (0 top, 1 bottom, 2 left,
    // 3 right); the animation player when none is given.
    using PlayerFactory = std::function<std::unique_ptr<IRegionPlayer>(int channel)>;

    static constexpr quint32 kSelectedOutline = 0x00FF00;
    static constexpr quint32 kDeselectedOutline = 0xA4A0A0;
    static constexpr QRgb kGridColor = 0xFF222222;

    // How a control keeps its bitmaps (see `SetBitmapsOnDemand`).
    enum class Bitmaps
    {
        Kept,
        OnDemand
    };

    explicit TRegionImage(QWidget* parent = nullptr, PlayerFactory sidePlayers = {},
                          Bitmaps bitmaps = Bitmaps::Kept);
    ~TRegionImage() override;

    // --- Geometry, in screen pixels. Each fires `OnResize` when the size changes (unless
    // detached).
    void SetBoundsRect(const QRect& rect);
    void SetControlLeft(int left);
    void SetControlTop(int top);
    void SetControlWidth(int width);
    void SetControlHeight(int height);
    void SetResizeEventEnabled(bool enabled) { mResizeEventEnabled = enabled; }

    // The rectangle the control stays in, in screen pixels, inclusive.
    const QRect& LimitRect() const { return mLimitRect; }
    // Takes the limits in LED pixels (left, top, right, bottom, inclusive): they become
    // screen pixels at the current zoom, the maximum size follows, the control is pulled
    // inside, and `OnMoved` fires.
    void SetLimitRect(const QRect& ledRect);
    // The limits in LED pixels as screen pixels at `zoom`, inclusive.
    static QRect ScreenLimit(const QRect& ledRect, int zoom);
    // The largest control the limits hold at `zoom` (at least 1 x 1).
    static QSize MaximumSize(const QRect& ledRect, int zoom);
    // `rect` moved inside `limit` (left and top first).
    static QRect PulledInside(QRect rect, const QRect& limit);
    bool Movable() const { return mMovable; }
    void SetMovable(bool movable) { mMovable = movable; }
    int Zoom() const { return mZoom; }
    void SetZoom(int zoom);
    bool Playing() const { return mPlaying; }
    void SetPlaying(bool on);
    bool Selected() const { return mSelected; }
    void SetSelected(bool on);
    bool ShowOutline() const { return mShowOutline; }
    void SetShowOutline(bool on) { mShowOutline = on; }
    quint32 OutlineColor() const { return mOutlineColor; }
    int OutlineWidth() const { return mOutlineWidth; }

    // --- The flash border.
    bool BorderVisible() const { return mBorderVisible; }
    void SetFlashBorderVisible(bool on);
    // The strip is copied and turned into the four side images; a null strip removes them.
    void SetFlashBorderBitmap(const QImage& strip);
    const QImage& BorderStrip() const { return mBorderStrip; }
    // Made from the strip when first asked for (a project sets thousands of strips at open).
    const std::array<QImage, 4>& SideImages() const;
    bool HasSideImages() const { return !mBorderStrip.isNull(); }
    int BorderDirection() const { return mBorderDirection; }
    void SetBorderDirection(int direction) { mBorderDirection = direction; }
    int BorderSpeed() const { return mBorderSpeed; }
    void SetBorderSpeed(int speed) { mBorderSpeed = speed; }
    // The entry effects of the four sides (top, bottom, left, right) for a direction 1..5;
    // empty for any other direction (a static border).
    static std::vector<int> SideEffects(int direction);
    IRegionPlayer* SidePlayer(int channel) const;

    // --- Bitmaps.
    // A control of its own keeps its bitmaps from its creation. One on demand (the screen
    // canvas's controls: a project holds thousands, and one screen is shown) has none until it
    // is first painted or starts playing; then it makes them at its size, fires
    // `OnBitmapsMade` so that its owner draws the content into them, and gives them back when
    // it is hidden. Without bitmaps the content bitmap is null and painting draws nothing.
    void SetBitmapsOnDemand(bool onDemand);
    bool BitmapsOnDemand() const { return mBitmapsOnDemand; }
    bool HoldsBitmaps() const { return mHoldsBitmaps; }
    void setVisible(bool visible) override;
    // The region's content in LED pixels; kinds draw into it, then call `update`.
    QImage& ContentBitmap() { return mContentBitmap; }
    const QImage& ControlBitmap() const { return mControlBitmap; }
    // What the control shows, at screen size.
    const QImage& ScreenImage() const { return mScreen; }
    // Size limits and bitmaps from the control's size.
    void UpdateBitmapSizes();
    // With a frame while playing: the frame stretched over the area inside the border, with
    // the grid, centred; the border bands are left to the side players. Otherwise the whole
    // control: content, border, grid and (not playing) the outline.
    void PaintContent(const QImage* frame);
    // One side (0..3, or all four for a negative side) with the frame or the side's image.
    void DrawBorderSide(int side, const QImage* frame);

    // --- Frame sinks, callable from any thread: the newest frame waits in the mailbox and
    // one queued call paints it. Frames that arrive while not playing are dropped.
    void ShowFrame(const QImage& frame);
    void BorderFrame(const QImage& frame, int channel);

    // --- Mouse feedback.
    // The hit zone at (x, y) of a control of size w x h (0 none, 1 move, 2..9 edges and
    // corners).
    static int FindHitZone(int x, int y, int w, int h);
    int HitZone() const { return mHitZone; }
    bool Dragging() const { return mDragging; }

    // Draws text on `bitmap`: lines split at line feeds (a carriage return cuts its line),
    // pieces at tabs, each piece in the colour of its entry in the line's colour list when
    // there is one, else the current colour. Multi-line stacks the lines centred with `gap`
    // between them; single line centres the text, or with line feeds sets the lines side by
    // side `gap` apart. `font` (may be null) gives the face, size and styles, `fontColor` the
    // current colour.
    static void DrawText(QImage& bitmap, const QString& text,
                         const QList<QList<TLedColor>>& colorLists, bool multiLine, int gap,
                         const QFont* font, TLedColor fontColor);

signals:
    void OnResize();
    void OnSelect();
    void OnMoved();
    void OnDblClick();
    // The bitmaps were made anew (on demand): the content bitmap is black until the owner
    // draws into it.
    void OnBitmapsMade();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ApplyGeometry(const QRect& rect);
    // The size limits from the control's size, and the bitmaps' sizes while it holds them.
    void SizeBitmaps();
    void MakeBitmaps();
    void ReleaseBitmaps();
    void UpdateLimits();
    void DeliverContent();
    void DeliverSide(int side);
    int StripHeight() const { return mBorderStrip.isNull() ? 0 : mBorderStrip.height(); }
    void Drag(int dx, int dy);
    void PressAt(const QPoint& at);
    // Draws `source` stretched over `target` of the screen image, nearest neighbour.
    void Stretch(const QImage& source, const QRect& target);
    void DrawGrid(const QRect& area);

    PlayerFactory mPlayerFactory;
    std::array<std::unique_ptr<IRegionPlayer>, 4> mPlayers;

    QRect mLedLimit;
    QRect mLimitRect;
    bool mMovable = true;
    int mZoom = 1;
    std::atomic<bool> mPlaying = false;
    bool mSelected = true;
    bool mShowOutline = true;
    int mOutlineWidth = 1;
    quint32 mOutlineColor = kSelectedOutline;
    bool mBorderVisible = false;
    QImage mBorderStrip;
    mutable std::array<QImage, 4> mSideImages;
    mutable bool mSideImagesMade = true;
    int mBorderDirection = 1;
    int mBorderSpeed = 5;
    bool mResizeEventEnabled = true;

    bool mBitmapsOnDemand = false;
    bool mHoldsBitmaps = true;
    // While a paint makes the bitmaps: the paint itself shows them, so composing asks for no
    // further paint.
    bool mPainting = false;
    // Compositions of the whole control, so a making of the bitmaps composes once.
    quint64 mCompositions = 0;
    QImage mContentBitmap;
    QImage mControlBitmap;
    QImage mScreen;
    std::vector<int> mColumnMap; // screen column -> source column of the last stretch
    std::vector<QRgb> mBandRow;  // one scaled row of a border band

    // The newest frames from the draw threads: the region's, and one per border side.
    LatestFrameMailbox mContentMail;
    LatestFrameMailbox mSideMail[4];

    bool mDragging = false;
    QPoint mDragStart;
    int mHitZone = 0;
    int mStartWidth = 0;
    int mStartHeight = 0;
    int mStartLeft = 0;
    int mStartTop = 0;
};
