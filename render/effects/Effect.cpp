// The effect base: pages, the reused output image and the pixel operations every kind uses.
#include "render/effects/Effect.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// A page as the row copies expect it: 32-bit ARGB.
void NormaliseFormat(TLedBitmap& page)
{
    // The conversion replaces the page object's contents, so pointers to it stay valid; pages
    // already in ARGB32 are left as they are, and every later copy relies on 4 bytes per pixel.
    if (!page.isNull() && page.format() != QImage::Format_ARGB32)
        page = TLedBitmap(page.convertToFormat(QImage::Format_ARGB32));
}

} // namespace

Effect::Effect() : mBackground(TColorFilter::DefaultBackgroundColor()) {}

Effect::~Effect() = default;

void Effect::SetBackgroundColor(TLedColor color)
{
    mBackground = color;
}

void Effect::SetSource(std::unique_ptr<TAutoFreeList<TLedBitmap>> source)
{
    // The checks run before anything is stored, so a rejected list leaves the previous source,
    // page and output untouched.
    if (!source || source->IsEmpty() || !source->First())
        throw Exception(QStringLiteral("An effect needs a first page"));
    mSource = std::move(source);
    // mPage points at the list's item 0, which mSource owns, so it stays valid for as long as this
    // source is held.
    mPage = mSource->First();
    NormaliseFormat(*mSource->First());
    mWidth = mPage->width();
    mHeight = mPage->height();
    // The output is remade at item 0's size on every SetSource; pages of another size from the
    // page event are clipped by DrawPage.
    mOutput = TLedBitmap(mWidth, mHeight, QImage::Format_ARGB32);
    mOutput.fill(Background());
}

int Effect::Advance()
{
    // Counter starts at 0, so with the default Step of 1 the first Advance returns 1; kinds test
    // Counter() == 1 to set up their state.
    mCounter += mStep;
    return mCounter;
}

Effect::PageRef Effect::PageRef::Lent(const TLedBitmap* page)
{
    PageRef ref;
    ref.mLent = page;
    return ref;
}

Effect::PageRef Effect::PageRef::Owned(std::unique_ptr<TLedBitmap> page)
{
    PageRef ref;
    ref.mOwned = std::move(page);
    return ref;
}

Effect::PageRef Effect::NextPage()
{
    if (!mOnGetBitmap)
        return PageRef::Lent(mPage);
    // A null result becomes an empty owned reference rather than a fallback to item 0.
    std::unique_ptr<TLedBitmap> page = mOnGetBitmap(nullptr, mChannel);
    if (page)
        NormaliseFormat(*page);
    return PageRef::Owned(std::move(page));
}

void Effect::ClearFrame()
{
    // Before SetSource the output is null, and then this does nothing.
    if (!mOutput.isNull())
        mOutput.fill(Background());
}

void Effect::BeginFrame()
{
    ClearFrame();
    Advance();
}

void Effect::DrawPage(const QImage& page, int x, int y)
{
    if (mOutput.isNull() || page.isNull())
        return;
    // Example: a page 10 wide drawn at x = -3 into a frame 8 wide gives left 0 and right 7, so 7
    // pixels are copied from page column 3.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + page.width(), mWidth);
    const int bottom = std::min(y + page.height(), mHeight);
    if (left >= right || top >= bottom)
        return;
    const std::size_t bytes = std::size_t(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        // Source rows and columns are offset by (x, y), so a clipped corner starts at page pixel
        // (left - x, row - y).
        const uchar* from = page.constScanLine(row - y) + std::size_t(left - x) * 4;
        std::memcpy(mOutput.scanLine(row) + std::size_t(left) * 4, from, bytes);
    }
}

void Effect::DrawPage()
{
    if (mPage)
        DrawPage(*mPage, 0, 0);
}

void Effect::Reveal(int x, int y, int width, int height)
{
    // Pixels are read from item 0 at the same coordinates, so this relies on item 0 having the
    // frame's size, which SetSource ensures.
    if (mOutput.isNull() || width <= 0 || height <= 0)
        return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, mWidth);
    const int bottom = std::min(y + height, mHeight);
    if (left >= right || top >= bottom)
        return;
    const std::size_t bytes = std::size_t(right - left) * 4;
    const std::size_t offset = std::size_t(left) * 4;
    for (int row = top; row < bottom; ++row)
        std::memcpy(mOutput.scanLine(row) + offset, mPage->constScanLine(row) + offset, bytes);
}

void Effect::Cover(int x, int y, int width, int height)
{
    if (mOutput.isNull() || width <= 0 || height <= 0)
        return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, mWidth);
    const int bottom = std::min(y + height, mHeight);
    if (left >= right || top >= bottom)
        return;
    const quint32 background = mBackground.Argb();
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<quint32*>(mOutput.scanLine(row));
        std::fill(line + left, line + right, background);
    }
}

void Effect::AddEdge(QPointF from, QPointF to)
{
    if (from.y() == to.y() || mEdgeCount >= kMaxFigureEdges)
        return; // a level edge never crosses a row's centre line
    mEdges[std::size_t(mEdgeCount++)] = {from.x(), from.y(), to.x(), to.y()};
}

void Effect::AddPolygon(std::initializer_list<QPointF> corners)
{
    if (corners.size() < 3)
        return;
    // previous starts at the last corner, so the closing edge from the last corner back to the
    // first is added first.
    const QPointF* previous = corners.end() - 1;
    for (const QPointF& corner : corners) {
        AddEdge(*previous, corner);
        previous = &corner;
    }
}

void Effect::AddRect(double x, double y, double width, double height)
{
    // A rectangle with no area adds no edges, so it leaves the figure unchanged.
    if (width <= 0 || height <= 0)
        return;
    AddPolygon({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
}

void Effect::TextureFigure()
{
    FillFigure(true);
}

void Effect::CoverFigure()
{
    // The page is drawn first, so the figure ends up as background and everything outside it shows
    // the page.
    DrawPage();
    FillFigure(false);
}

void Effect::FillFigure(bool texture)
{
    if (mOutput.isNull() || mEdgeCount == 0)
        return;
    // Only sloped edges are stored, so the vertical range of all of them bounds every row that can
    // be filled.
    double top = mEdges[0].y0;
    double bottom = top;
    for (int e = 0; e < mEdgeCount; ++e) {
        const Edge& edge = mEdges[std::size_t(e)];
        top = std::min({top, edge.y0, edge.y1});
        bottom = std::max({bottom, edge.y0, edge.y1});
    }
    // Rows whose centre line y + 0.5 lies in [top, bottom).
    const int firstRow = std::max(0, int(std::ceil(top - 0.5)));
    // Example: top 2.0 and bottom 5.0 give rows 2 to 4, whose centres 2.5, 3.5 and 4.5 lie in [2,
    // 5); row 5, centre 5.5, is left out.
    const int endRow = std::min(mHeight, int(std::ceil(bottom - 0.5)));
    const quint32 background = mBackground.Argb();

    // Each edge crosses a row's centre line at most once, so kMaxFigureEdges slots always suffice.
    std::array<std::pair<double, int>, kMaxFigureEdges> crossings;
    for (int row = firstRow; row < endRow; ++row) {
        const double centre = row + 0.5;
        int count = 0;
        for (int e = 0; e < mEdgeCount; ++e) {
            const Edge& edge = mEdges[std::size_t(e)];
            // Downward edges count +1 and upward ones -1; the running sum is the non-zero winding
            // number.
            const bool down = edge.y1 > edge.y0;
            const double low = down ? edge.y0 : edge.y1;
            const double high = down ? edge.y1 : edge.y0;
            // The half-open range [low, high) counts a corner shared by two edges once, and puts
            // the centre line on a figure's top inside and its bottom outside.
            if (centre < low || centre >= high)
                continue;
            const double x = edge.x0 + (centre - edge.y0) * (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
            crossings[std::size_t(count++)] = {x, down ? 1 : -1};
        }
        // Crossings are sorted by x, with ties ordered by direction, so each span lies between
        // neighbouring crossings.
        std::sort(crossings.begin(), crossings.begin() + count);

        auto* line = reinterpret_cast<quint32*>(mOutput.scanLine(row));
        const auto* pageLine = reinterpret_cast<const quint32*>(mPage->constScanLine(row));
        int winding = 0;
        // After crossing k is added, a non-zero winding means the span up to crossing k + 1 is
        // inside; overlapping polygons with the same orientation reach winding 2 and are still
        // filled.
        for (int k = 0; k + 1 < count; ++k) {
            winding += crossings[std::size_t(k)].second;
            if (winding == 0)
                continue;
            // Pixels whose centre x + 0.5 lies in [from, to).
            const int left = std::max(0, int(std::ceil(crossings[std::size_t(k)].first - 0.5)));
            const int right =
                std::min(mWidth, int(std::ceil(crossings[std::size_t(k + 1)].first - 0.5)));
            // A span too narrow to hold a pixel centre is skipped.
            if (left >= right)
                continue;
            if (texture)
                std::memcpy(line + left, pageLine + left, std::size_t(right - left) * 4);
            else
                std::fill(line + left, line + right, background);
        }
    }
}

std::unique_ptr<Effect> CreateEffect(AnimateType type)
{
    // The lookup is by the name AnimateTypeName gives, so it finds only kinds registered under
    // exactly that string.
    return EffectRegistry::Instance().Create(AnimateTypeName(type));
}
