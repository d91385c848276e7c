// The shaped entry effects. Corner lists are (x, y); W/2.0 is the exact half of the width.
#include "render/effects/ShapedAnimators.h"

#include <algorithm>
#include <cmath>

const TLedBitmap* PageTurning::GetOutputBitmap()
{
    BeginFrame();
    const int w = Width();
    const int h = Height();
    // Set up on the first frame: the fold starts at the bottom edge, and the second fold starts at
    // the right edge in mode 1 and at the left edge otherwise.
    if (Counter() == 1) {
        mFoldA = h;
        mFoldB = mMode == 1 ? w : 0;
    }
    // In the first phase mFoldA runs from h - 1 down to 1, and the covered quadrilateral's slanted
    // lower edge rises on one side; for h = 4 that gives folds 3, 2 and 1.
    --mFoldA;
    StartFigure();
    if (mFoldA > 0) {
        if (mMode == 1)
            AddPolygon({{0, 0}, {double(w), 0}, {double(w), double(mFoldA)}, {0, double(h)}});
        else
            AddPolygon({{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(mFoldA)}});
    } else {
        // Once mFoldA reaches 0 it keeps falling, so every later call stays in this second phase.
        --mFoldA;
        if (mMode == 1) {
            // In mode 1 the triangle's top corner moves left from w and the effect ends when it
            // reaches 0; in the other mode it moves right and ends at w.
            if (--mFoldB <= 0)
                return nullptr;
            AddPolygon({{0, 0}, {double(mFoldB), 0}, {0, double(h)}});
        } else {
            if (++mFoldB >= w)
                return nullptr;
            AddPolygon({{double(mFoldB), 0}, {double(w), 0}, {double(w), double(h)}});
        }
    }
    // The polygon area becomes background and the rest shows the page.
    CoverFigure();
    return &OutputBitmap();
}

const TLedBitmap* Scallops::GetOutputBitmap()
{
    BeginFrame();
    const double w = Width();
    const double h = Height();
    // w2i is the integer half, so for an odd width such as 9 the two halves meet at x = 4.
    const int w2i = Width() / 2;
    const double w2 = w2i;
    if (Counter() == 1) {
        mFoldA = mMode == 1 ? 0 : Height();
        mFoldB = mMode == 1 ? w2i : 0;
    }
    StartFigure();
    if (mMode == 1) {
        // Mode 1 first narrows two quadrilaterals that meet at the bottom middle, then grows
        // mFoldA from 0 so two triangles shrink towards the bottom, ending at Height.
        --mFoldB;
        if (mFoldB > 0) {
            const double b = mFoldB;
            AddPolygon({{0, 0}, {b, 0}, {w2, h}, {0, h}});
            AddPolygon({{w - b, 0}, {w, 0}, {w, h}, {w2, h}});
        } else {
            if (++mFoldA >= Height())
                return nullptr;
            const double a = mFoldA;
            AddPolygon({{0, a}, {w2, h}, {0, h}});
            AddPolygon({{w, a}, {w, h}, {w2, h}});
        }
    } else {
        // The other mode lowers the covered edge from h, then moves mFoldB from 0 towards the
        // middle, ending at w2i.
        --mFoldA;
        if (mFoldA > 0) {
            const double a = mFoldA;
            AddPolygon({{0, 0}, {w2, 0}, {w2, h}, {0, a}});
            AddPolygon({{w2, 0}, {w, 0}, {w, a}, {w2, h}});
        } else {
            if (++mFoldB >= w2i)
                return nullptr;
            const double b = mFoldB;
            AddPolygon({{b, 0}, {w2, 0}, {w2, h}});
            AddPolygon({{w2, 0}, {w - b, 0}, {w2, h}});
        }
    }
    CoverFigure();
    return &OutputBitmap();
}

const TLedBitmap* Intersperse::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const int w = Width();
    const int h = Height();
    if (c > (mMode == 1 ? h : w))
        return nullptr;
    // a is the stripe thickness of twenty stripes: for h = 50 it is 3, and the stripes then span
    // 60 rows, the rest clipped.
    const int a = mMode == 1 ? w / 20 + 1 : h / 20 + 1;
    DrawPage();
    for (int i = 0; i < 20; ++i) {
        const bool odd = i % 2 != 0;
        // In mode 0 odd stripes show the page on [0, c) and even stripes on [w - c, w), so
        // neighbouring stripes come in from opposite sides.
        if (mMode == 0)
            Cover(odd ? c : 0, a * i, w - c, a);
        else
            Cover(a * i, odd ? c : 0, a, h - c);
    }
    return &OutputBitmap();
}

const TLedBitmap* RollingBlind::GetOutputBitmap()
{
    const int c = Advance();
    DrawPage();
    const int w = Width();
    const int h = Height();
    const int extent = mMode == 0 ? h : w;
    // Slats are 16 pixels when that gives at least ten; otherwise ten slats of extent / 10 + 1 are
    // used. For h = 64: n = 10, s = 7, q = 10/7.
    int n = extent / 16 + 1;
    int s = 16;
    if (n < 10) {
        n = 10;
        s = extent / 10 + 1;
    }
    const double q = double(n) / s;
    // With those numbers trunc(c / q) first reaches 8 at c = 12, which ends the effect; at c = 11
    // it is 7 and every cover height is at most 0.
    if (s - int(std::trunc(c / q)) < 0)
        return nullptr;
    for (int i = n; i >= 0; --i) {
        // Each slat i covers rows [i*s - d, i*s); lower i have larger n - i, so they open earlier.
        const int d = s - int(std::trunc((n - i + c) / q));
        if (d < 0)
            continue;
        if (mMode == 0)
            Cover(0, i * s - d, w, d);
        else
            Cover(i * s - d, 0, d, h);
    }
    return &OutputBitmap();
}

const TLedBitmap* Box::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const int w = Width();
    const int h = Height();
    const int m = std::max(w, h);
    if (mMode == 1) {
        // Mode 1 grows a centred square of side 2c over the background and ends once it exceeds
        // the longer side.
        if (m < 2 * c)
            return nullptr;
        StartFigure();
        AddRect(w / 2.0 - c, h / 2.0 - c, 2.0 * c, 2.0 * c);
        TextureFigure();
    } else {
        if (c > m / 2.0 + 1)
            return nullptr;
        DrawPage();
        // The inset rectangle shrinks by c on every side; once its width or height is 0 or less
        // Cover draws nothing, and the effect ends after c passes m / 2 + 1.
        Cover(c, c, w - 2 * c, h - 2 * c);
    }
    return &OutputBitmap();
}

const TLedBitmap* Rhombus::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const double w = Width();
    const double h = Height();
    StartFigure();
    if (mMode == 1) {
        if (c > std::max(Width(), Height()))
            return nullptr;
        // A diamond of radius c grows from the centre and ends once c exceeds the longer side.
        AddPolygon({{w / 2 - c, h / 2}, {w / 2, h / 2 - c}, {w / 2 + c, h / 2}, {w / 2, h / 2 + c}});
        TextureFigure();
    } else {
        if (c > std::min(Width(), Height()))
            return nullptr;
        // At c = 0 this diamond's edges pass exactly through the frame's four corners, so the
        // whole frame is covered; as c grows it shrinks, and it ends once c exceeds the shorter
        // side.
        AddPolygon({{c - w / 2, h / 2},
                    {w / 2, c - h / 2},
                    {1.5 * w - c, h / 2},
                    {w / 2, 1.5 * h - c}});
        CoverFigure();
    }
    return &OutputBitmap();
}

const TLedBitmap* TwoBladeSweep::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const double w = Width();
    const double h = Height();
    // Each blade sweeps along one edge while c < w2i, then down the sides, then across the
    // opposite edge, and the effect ends after c passes Width + Height.
    if (c > Width() + Height())
        return nullptr;
    const int w2i = Width() / 2;
    StartFigure();
    if (mClockwise) {
        const double w2 = w2i;
        // The clockwise centre uses integer halves of both width and height; the other direction
        // uses the exact half width.
        const QPointF centre(w2, Height() / 2);
        if (c < w2i) {
            const QPointF p1(w2 - c, h), p2(w2 + c, 0);
            // Repeated corners give zero-length edges, which AddEdge drops as level, so the
            // five-corner lists hold three to five real edges.
            AddPolygon({centre, {w2, h}, p1, p1, p1});
            AddPolygon({centre, {w2, 0}, p2, p2, p2});
        } else if (c < w2i + Height()) {
            AddPolygon({centre, {w2, h}, {0, h}, {0, w2 + h - c}, {0, w2 + h - c}});
            AddPolygon({centre, {w2, 0}, {w, 0}, {w, c - w2}, {w, c - w2}});
        } else {
            const double d = c - w2 - h;
            AddPolygon({centre, {w2, h}, {0, h}, {0, 0}, {d, 0}});
            AddPolygon({centre, {w2, 0}, {w, 0}, {w, h}, {w - d, h}});
        }
    } else {
        const double hw = w / 2;
        const QPointF centre(hw, h / 2);
        if (c < w2i) {
            const QPointF p1(hw - c, 0), p2(hw + c, h);
            AddPolygon({centre, {hw, 0}, p1, p1, p1});
            AddPolygon({centre, {hw, h}, p2, p2, p2});
        } else if (c < hw + h) {
            AddPolygon({centre, {hw, 0}, {0, 0}, {0, c - hw}, {0, c - hw}});
            AddPolygon({centre, {hw, h}, {w, h}, {w, h + hw - c}, {w, h + hw - c}});
        } else {
            const double d = c - hw - h;
            AddPolygon({centre, {hw, 0}, {0, 0}, {0, h}, {d, h}});
            AddPolygon({centre, {hw, h}, {w, h}, {w, 0}, {w - d, 0}});
        }
    }
    TextureFigure();
    return &OutputBitmap();
}

void CrossReveal::AddCross(double scale)
{
    const QPointF centre(Width() / 2.0, Height() / 2.0);
    // Two centred rectangles, 6 by 2 and 2 by 6 times scale; where they overlap the winding is 2
    // and is still filled.
    AddRect(centre.x() - 3 * scale, centre.y() - 1 * scale, 6 * scale, 2 * scale);
    AddRect(centre.x() - 1 * scale, centre.y() - 3 * scale, 2 * scale, 6 * scale);
}

const TLedBitmap* CrossReveal::GetOutputBitmap()
{
    const int m = std::max(Width(), Height());
    StartFigure();
    if (mGrowing) {
        BeginFrame();
        const int c = Counter();
        if (m < 2 * c)
            return nullptr;
        AddCross(c);
        TextureFigure();
    } else {
        // The shrinking cross only advances, since CoverFigure redraws the whole page; its scale
        // m/3 - c stays positive until the effect ends at 3c > m.
        const int c = Advance();
        if (m < 3 * c)
            return nullptr;
        AddCross(m / 3.0 - c);
        CoverFigure();
    }
    return &OutputBitmap();
}

const TLedBitmap* CornerReveal::GetOutputBitmap()
{
    BeginFrame();
    const int c = Counter();
    const int least = std::min(Width(), Height());
    if (c > least)
        return nullptr;
    // k runs from 1/least to 1; for 20 by 10 at c = 5 it is 0.5, so the rectangle is 10 by 5.
    const double k = double(c) / least;
    const double w = Width();
    const double h = Height();
    StartFigure();
    if (!mTriangle) {
        const double sw = w * k;
        const double sh = h * k;
        // Corners 2 and 3 anchor at the right, corners 0 and 2 at the bottom.
        const double x = mCorner >= 2 ? w - sw : 0.0;
        const double y = mCorner == 0 || mCorner == 2 ? h - sh : 0.0;
        AddRect(x, y, sw, sh);
    } else {
        // With legs of 2w·k and 2h·k the slanted side passes through the opposite frame corner at
        // k = 1, so the last frame shows the whole page.
        const double lw = 2 * w * k;
        const double lh = 2 * h * k;
        switch (mCorner) {
        case 0:
            AddPolygon({{0, h}, {0, h - lh}, {lw, h}});
            break;
        case 1:
            AddPolygon({{0, 0}, {lw, 0}, {0, lh}});
            break;
        case 2:
            AddPolygon({{w, h}, {w - lw, h}, {w, h - lh}});
            break;
        // Corner 3 and any other value use the top-right corner.
        default:
            AddPolygon({{w, 0}, {w - lw, 0}, {w, lh}});
            break;
        }
    }
    TextureFigure();
    return &OutputBitmap();
}
