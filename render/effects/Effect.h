// The base of every entry effect: it turns one page into the frames the preview shows (a wipe,
// a blind, a scroll, a blink ...), one frame per call, always in the same reused output image.
#pragma once

#include "core/ClassRegistry.h"
#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"
#include "core/types/TLedColor.h"
#include "render/effects/AnimateType.h"

#include <QObject>
#include <QPointF>

#include <array>

#include <functional>
#include <memory>

// Pixel rules of every effect, kept here in one place:
// - Frames are 32-bit ARGB of the first page's size. Drawing copies pixels (no blending, no
//   antialiasing), so every frame pixel is a page pixel or the background colour.
// - Integer rectangles (reveal, cover, page draws) are clipped to the frame; a rectangle with a
//   negative or zero width or height touches nothing.
// - Figures with fractional corners (polygons, scaled rectangles, crosses) are filled with the
//   non-zero winding rule, all polygons of a frame as one figure. A pixel belongs to a figure
//   when its centre (x + 0.5, y + 0.5) lies inside; a centre exactly on a left or top edge is
//   inside, on a right or bottom edge outside, so figures that share an edge never overlap.
// - Pages of another format are converted to 32-bit ARGB once, when the effect receives them.
class Effect
{
public:
    // The source of further pages: (sender, index) -> a new page or null. The sender is always
    // null and the index is the effect's Channel. A returned page belongs to the effect.
    using GetBitmapEvent = std::function<std::unique_ptr<TLedBitmap>(QObject* sender, int index)>;

    virtual ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Takes the list (item 0 is the first page); Width and Height become item 0's size and the
    // output image is made of that size. A missing list or item 0 raises Exception.
    void SetSource(std::unique_ptr<TAutoFreeList<TLedBitmap>> source);
    const TAutoFreeList<TLedBitmap>* Source() const { return mSource.get(); }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // -1 for a region's entry effect, 0..3 for the sides of a flash border.
    int Channel() const { return mChannel; }
    void SetChannel(int channel) { mChannel = channel; }
    // Set when the page has reached its final place; the player then pauses the stay time.
    bool Finished() const { return mFinished; }
    int Step() const { return mStep; }
    void SetStep(int step) { mStep = step; }
    int Counter() const { return mCounter; }
    const TLedBitmap& OutputBitmap() const { return mOutput; }

    const GetBitmapEvent& OnGetBitmap() const { return mOnGetBitmap; }
    void SetOnGetBitmap(GetBitmapEvent event) { mOnGetBitmap = std::move(event); }

    // The colour of unlit frame pixels; the installation's background colour unless set.
    TLedColor BackgroundColor() const { return mBackground; }
    void SetBackgroundColor(TLedColor color);

    // Counter := Counter + Step; returns the new value.
    int Advance();

    // The next frame, or null when the effect is over. The frame stays the effect's (usually
    // the output image, for one kind the first page itself) and is overwritten by the next
    // call: the caller shows or copies it before asking again, and never frees it.
    virtual const TLedBitmap* GetOutputBitmap() = 0;

protected:
    Effect();

    // A page the effect holds: either lent (item 0 of Source, never freed here) or owned (from
    // the page event, freed when the reference lets go of it). Empty when no page came.
    class PageRef
    {
    public:
        PageRef() = default;
        static PageRef Lent(const TLedBitmap* page);
        static PageRef Owned(std::unique_ptr<TLedBitmap> page);
        const TLedBitmap* get() const { return mOwned ? mOwned.get() : mLent; }
        const TLedBitmap* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }
        bool IsOwned() const { return bool(mOwned); }
        void Reset()
        {
            mOwned.reset();
            mLent = nullptr;
        }

    private:
        const TLedBitmap* mLent = nullptr;
        std::unique_ptr<TLedBitmap> mOwned;
    };

    void SetFinished(bool finished) { mFinished = finished; }

    // The first page (item 0 of Source).
    const TLedBitmap& Page() const { return *mPage; }
    TLedBitmap& Output() { return mOutput; }
    int Background() const { return int(mBackground.Argb()); }

    // The next page: from the page event when one is set (owned, may be empty), otherwise
    // item 0 again (lent).
    PageRef NextPage();

    // Clears the frame to the background colour.
    void ClearFrame();
    // Clears the frame and advances: the start of most frames.
    void BeginFrame();
    // Copies `page` unscaled with its top-left corner at (x, y), clipped to the frame.
    void DrawPage(const QImage& page, int x, int y);
    // Copies the first page over the whole frame.
    void DrawPage();
    // Shows the first page's pixels in the rectangle.
    void Reveal(int x, int y, int width, int height);
    // Fills the rectangle with the background colour.
    void Cover(int x, int y, int width, int height);

    // Figures: StartFigure empties the figure, AddPolygon and AddRect add to it (up to
    // kMaxFigureEdges edges in all; more are ignored), and one fill draws it.
    static constexpr int kMaxFigureEdges = 32;
    void StartFigure() { mEdgeCount = 0; }
    void AddPolygon(std::initializer_list<QPointF> corners);
    void AddRect(double x, double y, double width, double height);
    // Fills the figure with the first page in place (a texture from (0, 0)).
    void TextureFigure();
    // Draws the first page, then fills the figure with the background colour.
    void CoverFigure();

private:
    struct Edge
    {
        double x0, y0, x1, y1;
    };
    void AddEdge(QPointF from, QPointF to);
    // Fills the figure's pixels with the first page's (texture) or the background.
    void FillFigure(bool texture);

    std::unique_ptr<TAutoFreeList<TLedBitmap>> mSource;
    const TLedBitmap* mPage = nullptr;
    TLedBitmap mOutput;
    std::array<Edge, kMaxFigureEdges> mEdges{};
    int mEdgeCount = 0;
    GetBitmapEvent mOnGetBitmap;
    TLedColor mBackground;
    int mWidth = 0;
    int mHeight = 0;
    int mChannel = -1;
    int mStep = 1;
    int mCounter = 0;
    bool mFinished = false;
};

// Effects are made by class name.
using EffectRegistry = ClassRegistry<Effect>;

// A new effect of the type's class; Auto, or a type without a registered class, raises
// EClassNotFound.
std::unique_ptr<Effect> CreateEffect(AnimateType type);
