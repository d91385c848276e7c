// The continuous moves. Positions are offsets of the two pages along the axis; a page at
// position 0 is aligned with the view and the frame is drawn one pixel ahead of the position.
#include "render/effects/ConsecutiveMoveAnimators.h"

void ConsecutiveMove::Move(int& position) const
{
    const int old = position;
    position += mDirection * Step();
    // A step never jumps over the aligned place or the place where the page leaves the view.
    if ((old > 0 && position < 0) || (old < 0 && position > 0)) {
        position = 0;
        return;
    }
    const int gone = -mSpan;
    if ((old > gone && position < gone) || (old < gone && position > gone))
        position = gone;
}

void ConsecutiveMove::DrawAt(const TLedBitmap& page, int offset)
{
    if (mVertical)
        DrawPage(page, 0, offset);
    else
        DrawPage(page, offset, 0);
}

const TLedBitmap* ConsecutiveMove::End()
{
    mEnded = true;
    mPageA.Reset();
    mPageB.Reset();
    return nullptr;
}

const TLedBitmap* ConsecutiveMove::GetOutputBitmap()
{
    if (mEnded)
        return nullptr;
    BeginFrame();
    if (mBlink && Counter() % 2 == 0)
        return &OutputBitmap();

    if (!mStarted) {
        mStarted = true;
        mPageA = PageRef::Lent(&Page());
        mPageB.Reset();
        const int extent = mVertical ? Height() : Width();
        mSpan = -extent * mDirection;
        if (Channel() >= 0) {
            mPosA = -mDirection;
            mPosB = mSpan - mDirection;
        } else {
            mPosA = mSpan;
            mPosB = 2 * mSpan;
        }
    }

    Move(mPosA);
    Move(mPosB);
    SetFinished(mPosA == 0 || mPosB == 0);

    if (mPosA <= 0 && !mPageB) {
        mPageB = NextPage();
        if (!mPageB)
            return End();
    } else if (mPosA == -mSpan) {
        mPosA = mSpan;
        mPageA = NextPage(); // the page that left is freed here unless it was lent
        if (!mPageA)
            return End();
    }
    if (mPosB == -mSpan) {
        mPosB = mSpan;
        mPageB = NextPage();
        if (!mPageB)
            return End();
    }

    if (mPageA && (!mPageB || mPosB != 0))
        DrawAt(*mPageA.get(), mPosA + mDirection);
    if (mPageB && (!mPageA || mPosA != 0))
        DrawAt(*mPageB.get(), mPosB + mDirection);
    return &OutputBitmap();
}
