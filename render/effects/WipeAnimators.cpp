// The wipes, curtains and blinds.
#include "render/effects/WipeAnimators.h"

#include <algorithm>

void Overlap::RevealBand(int lines)
{
    const int w = Width();
    const int h = Height();
    if (!mVertical)
        Reveal(mDirection > 0 ? 0 : w - lines, 0, lines, h);
    else
        Reveal(0, mDirection > 0 ? 0 : h - lines, w, lines);
}

const TLedBitmap* Overlap::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    // The band keeps widening up to Extent() + 1 lines; only the frame after that sets Finished
    // and returns no bitmap.
    if (Extent() + 1 < c) {
        SetFinished(true);
        return nullptr;
    }
    RevealBand(c);
    return &OutputBitmap();
}

const TLedBitmap* Laser::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const int extent = Extent();
    // Laser stops two frames earlier than Overlap, at c = extent - 1, and never sets Finished.
    if (c > extent - 1)
        return nullptr;
    RevealBand(c);

    // The front line: c lines from the start side. A beam runs from it to the far edge, both
    // ends included and clipped to the frame.
    const int front = mDirection > 0 ? c : extent - c;
    const int from = mDirection > 0 ? front : 0;
    const int to = mDirection > 0 ? extent - 1 : front;
    const quint32 background = quint32(Background());
    const TLedBitmap& page = Page();
    TLedBitmap& output = Output();
    if (!mVertical) {
        for (int row = 0; row < Height(); ++row) {
            const quint32 colour = reinterpret_cast<const quint32*>(page.constScanLine(row))[front];
            if (colour == background)
                continue;
            auto* line = reinterpret_cast<quint32*>(output.scanLine(row));
            std::fill(line + from, line + to + 1, colour);
        }
    } else {
        // Row by row, so every row is walked in memory order.
        const auto* frontLine = reinterpret_cast<const quint32*>(page.constScanLine(front));
        for (int row = from; row <= to; ++row) {
            auto* line = reinterpret_cast<quint32*>(output.scanLine(row));
            for (int column = 0; column < Width(); ++column)
                if (frontLine[column] != background)
                    line[column] = frontLine[column];
        }
    }
    return &OutputBitmap();
}

const TLedBitmap* CurtainUp::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const int w = Width();
    const int h = Height();
    const int a = mMode == 1 ? w : h;
    // Mode 1 opens 2c columns centred on w / 2, e.g. w = 64, c = 5 reveals columns 27..36.
    if (c > a / 2 + 1)
        return nullptr;
    if (mMode == 1)
        Reveal(w / 2 - c, 0, 2 * c, h);
    else
        Reveal(0, h / 2 - c, w, 2 * c);
    return &OutputBitmap();
}

const TLedBitmap* CurtainFall::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const int w = Width();
    const int h = Height();
    const int a = mMode == 1 ? w : h;
    if (c > a / 2 + 1)
        return nullptr;
    // The whole page is drawn first, and then a centred cover of w - 2c lines hides its middle, so
    // c lines show at each edge.
    DrawPage();
    if (mMode == 1)
        Cover(c, 0, w - 2 * c, h);
    else
        Cover(0, c, w, h - 2 * c);
    return &OutputBitmap();
}

const TLedBitmap* Blind::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const int w = Width();
    const int h = Height();
    const int extent = mVertical ? h : w;
    if (c > extent / 2 + 1)
        return nullptr;
    const int s = extent / 20 + 1;
    if (c > s)
        return nullptr;
    DrawPage();
    for (int b = 0; b < 20; ++b) {
        // Direction +1 leaves the first c lines of each slat uncovered, and -1 the last c lines.
        const int start = mDirection > 0 ? s * b + c : s * b;
        if (!mVertical)
            Cover(start, 0, s - c, h);
        else
            Cover(0, start, w, s - c);
    }
    return &OutputBitmap();
}
