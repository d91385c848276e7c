// The continuous moves: a strip of pages moving through the view, the next page following the
// previous one without a gap; the blink variants show a background frame between every two
// steps. Used for regions and for the running flash borders.
#pragma once

#include "render/effects/Effect.h"

class ConsecutiveMove : public Effect
{
public:
    const TLedBitmap* GetOutputBitmap() override;

    bool Vertical() const { return mVertical; }
    int Direction() const { return mDirection; }
    bool Blink() const { return mBlink; }
    int PosA() const { return mPosA; }
    int PosB() const { return mPosB; }
    int Span() const { return mSpan; }

protected:
    ConsecutiveMove(bool vertical, int direction, bool blink)
        : mVertical(vertical), mDirection(direction), mBlink(blink)
    {}

private:
    void Move(int& position) const;
    void DrawAt(const TLedBitmap& page, int offset);
    const TLedBitmap* End();

    PageRef mPageA;
    PageRef mPageB;
    int mPosA = 0;
    int mPosB = 0;
    int mSpan = 0;
    bool mVertical;
    int mDirection;
    bool mBlink;
    bool mStarted = false;
    bool mEnded = false;
};

class Animator49 final : public ConsecutiveMove
{
public:
    Animator49() : ConsecutiveMove(false, +1, false) {}
};
class Animator50 final : public ConsecutiveMove
{
public:
    Animator50() : ConsecutiveMove(false, -1, false) {}
};
class Animator51 final : public ConsecutiveMove
{
public:
    Animator51() : ConsecutiveMove(true, +1, false) {}
};
class Animator52 final : public ConsecutiveMove
{
public:
    Animator52() : ConsecutiveMove(true, -1, false) {}
};
class Animator889 final : public ConsecutiveMove
{
public:
    Animator889() : ConsecutiveMove(false, +1, true) {}
};
class Animator890 final : public ConsecutiveMove
{
public:
    Animator890() : ConsecutiveMove(false, -1, true) {}
};
class Animator891 final : public ConsecutiveMove
{
public:
    Animator891() : ConsecutiveMove(true, +1, true) {}
};
class Animator892 final : public ConsecutiveMove
{
public:
    Animator892() : ConsecutiveMove(true, -1, true) {}
};
