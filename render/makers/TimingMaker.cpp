// Layout of the pieces of a timing screen.
#include "render/makers/TimingMaker.h"

void TimingMaker::AdvanceByImage(const QImage* piece, int& x, bool isLast, bool twoLine, int& y)
{
    // A null or empty image leaves x and y as they were, so a missing piece adds no width and no
    // gap.
    if (!piece || piece->isNull())
        return;
    AdvanceBySize(piece->size(), x, isLast, twoLine, y);
}

void TimingMaker::AdvanceBySize(QSize size, int& x, bool isLast, bool twoLine, int& y)
{
    // The region width is passed as 0: stepping past a piece depends only on the direction and the
    // 5-pixel gap.
    ClockMaker::AdvanceBySize(size, x, y, Layout(twoLine, 0), isLast);
}

QPoint TimingMaker::PlacePiece(const QImage* piece, int& pos, int x0, int y0, QPainter& graphics,
                               bool twoLine, int regionWidth)
{
    // ClockMaker both draws the piece and advances pos, with this screen's gap and direction.
    return ClockMaker::PlaceClockPiece(piece, pos, x0, y0, graphics, Layout(twoLine, regionWidth));
}

QPoint TimingMaker::PlaceSize(QSize size, int& pos, int x0, int y0, bool twoLine, int regionWidth)
{
    return ClockMaker::PlaceSize(size, pos, x0, y0, Layout(twoLine, regionWidth));
}
