// Layout of the pieces of a timing screen (numbers and unit labels): in one row or stacked,
// always 5 pixels apart. Class operations only.
#pragma once

#include "render/makers/ClockMaker.h"

#include <QImage>
#include <QPoint>
#include <QSize>

class QPainter;

class TimingMaker
{
public:
    TimingMaker() = delete;

    static constexpr int kGap = 5;

    // The layout of a screen that stacks its pieces (`twoLine`) or puts them in a row.
    static PieceLayout Layout(bool twoLine, int regionWidth)
    {
        return PieceLayout{twoLine, kGap, regionWidth};
    }

    // For a non-null piece, AdvanceBySize with its size.
    static void AdvanceByImage(const QImage* piece, int& x, bool isLast, bool twoLine, int& y);
    // Stacked: y += cy, plus 5 unless last. In a row: x += cx, plus 5 unless last, and y = cy.
    static void AdvanceBySize(QSize size, int& x, bool isLast, bool twoLine, int& y);
    // Draws the piece where PlaceSize puts it; a null piece draws nothing and gives (0, 0).
    static QPoint PlacePiece(const QImage* piece, int& pos, int x0, int y0, QPainter& graphics,
                             bool twoLine, int regionWidth);
    // Stacked: ((regionWidth - cx) / 2, y0 + pos), pos += cy + 5; in a row: (x0 + pos, y0),
    // pos += cx + 5.
    static QPoint PlaceSize(QSize size, int& pos, int x0, int y0, bool twoLine, int regionWidth);

    // Over every non-null piece: width grows by its width and height becomes its height (so
    // it ends as the last non-null piece's height). Pieces are pointers to images.
    template <typename Pieces> static void MeasureRow(const Pieces& pieces, int& width, int& height)
    {
        for (const auto* piece : pieces) {
            if (!piece || piece->isNull())
                continue;
            width += piece->width();
            height = piece->height();
        }
    }
};
