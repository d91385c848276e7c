// The direct kinds that show whole pages.
#include "render/effects/DirectAnimators.h"

#include <cmath>

const TLedBitmap* Animator01::GetOutputBitmap()
{
    // The frame is cleared and Counter advanced before the event check, so even the ending call
    // moves Counter.
    BeginFrame();
    if (!OnGetBitmap())
        return nullptr;
    PageRef page = NextPage();
    // A page event that yields null leaves a background frame, which is still returned and marked
    // Finished; an owned page is freed when page goes out of scope.
    if (page)
        DrawPage(*page.get(), 0, 0);
    SetFinished(true);
    return &OutputBitmap();
}

const TLedBitmap* Animator18::GetOutputBitmap()
{
    // No clear is needed here: DrawPage rewrites the whole frame and ClearFrame fills it. With
    // Step 1, counters 1 to 9 alternate page and background and 10 ends; another Step changes
    // which counters occur and their parity.
    const int c = Advance();
    if (c >= 10)
        return nullptr;
    if (c % 2 != 0)
        DrawPage();
    else
        ClearFrame();
    return &OutputBitmap();
}

const TLedBitmap* Animator888::GetOutputBitmap()
{
    const int c = Advance();
    if (c % 2 != 0)
        DrawPage();
    else
        ClearFrame();
    return &OutputBitmap();
}

const TLedBitmap* Animator33::GetOutputBitmap()
{
    BeginFrame();
    DrawPage();
    if (Counter() == 1) {
        // Set up on the first frame: a 64-wide page gives cells of 7, so covers of 5, 3, 1 and -1
        // are drawn (the last touches nothing) and the next call, at -3, ends.
        mCellWidth = Width() / 10 + 1;
        mCoverSize = mCellWidth;
        mCellHeight = Height() / 10 + 1;
    }
    mCoverSize -= 2;
    if (mCoverSize < -1)
        return nullptr;
    // With cell 7 and cover 5, odd rows start at b*7+1 and even rows at b*7-3, which gives the
    // brick offset; b runs to 10, one column past the ten cells, and Cover clips whatever falls
    // outside the frame.
    const int oddShift = int(std::ceil((mCellWidth - mCoverSize) / 2.0));
    const int evenShift = int(std::ceil(mCoverSize / 2.0));
    for (int b = 0; b <= 10; ++b) {
        for (int i = 0; i < 10; ++i) {
            const int x = i % 2 != 0 ? b * mCellWidth + oddShift : b * mCellWidth - evenShift;
            Cover(x, i * mCellHeight, mCoverSize, mCellHeight);
        }
    }
    return &OutputBitmap();
}

quint32 Animator34::SwapColour(quint32 argb, quint32 background)
{
    constexpr quint32 kRgb = 0x00FFFFFFu;
    const quint32 rgb = argb & kRgb;
    if (rgb == (background & kRgb))
        return 0xFFFFFF00u; // yellow
    switch (rgb) {
    case 0xFF0000u: // red
        return 0xFF00FF00u;
    case 0x00FF00u: // LED green
    case 0x008000u: // dark green
        return 0xFFFF0000u;
    default:
        return 0xFF000000u;
    }
}

const TLedBitmap* Animator34::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    if (c > mFrameLimit)
        return nullptr;
    // Even counters return the first page itself, not the output image; with Step 1 that happens
    // for 2, 4, ..., 10, and counter 11 ends.
    if (c % 2 == 0)
        return &Page();
    // The swapped page is written straight into the frame, row by row.
    const quint32 background = quint32(Background());
    const TLedBitmap& page = Page();
    TLedBitmap& output = Output();
    // Pages hold long runs of one colour: the last answer is kept.
    quint32 lastIn = page.isNull() ? 0 : ~*reinterpret_cast<const quint32*>(page.constBits());
    quint32 lastOut = 0;
    for (int row = 0; row < Height(); ++row) {
        const auto* from = reinterpret_cast<const quint32*>(page.constScanLine(row));
        auto* to = reinterpret_cast<quint32*>(output.scanLine(row));
        for (int x = 0; x < Width(); ++x) {
            if (from[x] != lastIn) {
                lastIn = from[x];
                lastOut = SwapColour(lastIn, background);
            }
            to[x] = lastOut;
        }
    }
    return &OutputBitmap();
}
