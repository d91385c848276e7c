// A pixel rectangle of the screen: where a region lies. Inclusive in the sense of the project
// model: the last column is X + Width - 1, the last row Y + Height - 1.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

struct TLedRect
{
    qint32 X = 0;
    qint32 Y = 0;
    qint32 Width = 0;
    qint32 Height = 0;

    static constexpr TLedRect Create(qint32 x, qint32 y, qint32 width, qint32 height)
    {
        return TLedRect{x, y, width, height};
    }
    // From an inclusive rectangle (left, top, right, bottom); QRect counts the same way.
    static constexpr TLedRect CreateFromRect(const QRect& r)
    {
        return TLedRect{r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1};
    }
    static constexpr TLedRect CreateFromRect(qint32 left, qint32 top, qint32 right, qint32 bottom)
    {
        return TLedRect{left, top, right - left + 1, bottom - top + 1};
    }
    // The inclusive rectangle (X, Y) .. (X + Width - 1, Y + Height - 1).
    constexpr QRect ToRect() const { return QRect(QPoint(X, Y), QPoint(Right(), Bottom())); }

    constexpr qint32 Right() const { return X + Width - 1; }
    constexpr qint32 Bottom() const { return Y + Height - 1; }
    constexpr QPoint TopLeft() const { return QPoint(X, Y); }
    constexpr QPoint TopRight() const { return QPoint(Right(), Y); }
    constexpr QPoint BottomRight() const { return QPoint(Right(), Bottom()); }
    constexpr QPoint BottomLeft() const { return QPoint(X, Bottom()); }
    constexpr QSize GetSize() const { return QSize(Width, Height); }

    // True when the two rectangles share at least one pixel. Rectangles that only touch (one
    // ends in the column or row before the other starts) do not overlap; an empty rectangle
    // overlaps nothing.
    static constexpr bool Overlaps(const TLedRect& a, const TLedRect& b)
    {
        if (a.Width <= 0 || a.Height <= 0 || b.Width <= 0 || b.Height <= 0)
            return false;
        // Edges in 64 bits: X + Width - 1 may not fit 32 bits for hostile stored values.
        const qint64 aRight = qint64(a.X) + a.Width - 1;
        const qint64 aBottom = qint64(a.Y) + a.Height - 1;
        const qint64 bRight = qint64(b.X) + b.Width - 1;
        const qint64 bBottom = qint64(b.Y) + b.Height - 1;
        return a.X <= bRight && b.X <= aRight && a.Y <= bBottom && b.Y <= aBottom;
    }

    constexpr bool operator==(const TLedRect&) const = default;
};

using TLedRectDynArray = QList<TLedRect>;
using TPointDynArray = QList<QPoint>;
