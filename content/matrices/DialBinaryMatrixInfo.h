// The result of watch regions: the dial face and, for each hand, one rectangle and one word
// list per hand frame.
#pragma once

#include "content/matrices/ClockBinaryMatrixInfo.h"

#include <QList>

class DialBinaryMatrixInfo : public BinaryMatrixInfo
{
public:
    // The three hand word lists exist from construction, so the Hour, Minute and Second word
    // getters are never null on a new object and DialMatrix can dereference them. The face words
    // stay null until SetFaceWords.
    DialBinaryMatrixInfo()
        : mHourWords(std::make_unique<WordLists>()), mMinuteWords(std::make_unique<WordLists>()),
          mSecondWords(std::make_unique<WordLists>())
    {}

    const TimeOffsetBytes& TimeOffset() const { return mTimeOffset; }
    void SetTimeOffset(const TimeOffsetBytes& offset) { mTimeOffset = offset; }
    // The non-const overloads let DialMatrix pass these lists to the watch maker to fill.
    QList<RECTANGULARPARADCB>& HourRects() { return mHourRects; }
    const QList<RECTANGULARPARADCB>& HourRects() const { return mHourRects; }
    QList<RECTANGULARPARADCB>& MinuteRects() { return mMinuteRects; }
    const QList<RECTANGULARPARADCB>& MinuteRects() const { return mMinuteRects; }
    QList<RECTANGULARPARADCB>& SecondRects() { return mSecondRects; }
    const QList<RECTANGULARPARADCB>& SecondRects() const { return mSecondRects; }
    WordList* FaceWords() const { return mFaceWords.get(); }
    void SetFaceWords(std::unique_ptr<WordList> words) { mFaceWords = std::move(words); }
    // Parallel to the rectangle lists.
    WordLists* HourWords() const { return mHourWords.get(); }
    WordLists* MinuteWords() const { return mMinuteWords.get(); }
    WordLists* SecondWords() const { return mSecondWords.get(); }

    // 32 + W(face) + 12 a hand frame + W of the three hand lists + border.
    qint64 ComputeSize() const override
    {
        // Each hand frame costs 12 bytes of rectangle, so 60 frames per hand (180 frames) add
        // 2160.
        const qint64 frames = mHourRects.size() + mMinuteRects.size() + mSecondRects.size();
        return 32 + MatrixWords::Size(mFaceWords.get()) + 12 * frames +
               MatrixWords::Size(mHourWords.get()) + MatrixWords::Size(mMinuteWords.get()) +
               MatrixWords::Size(mSecondWords.get()) + BorderSize();
    }

private:
    // Zero-initialised until SetTimeOffset is called.
    TimeOffsetBytes mTimeOffset{};
    QList<RECTANGULARPARADCB> mHourRects;
    QList<RECTANGULARPARADCB> mMinuteRects;
    QList<RECTANGULARPARADCB> mSecondRects;
    std::unique_ptr<WordList> mFaceWords;
    std::unique_ptr<WordLists> mHourWords;
    std::unique_ptr<WordLists> mMinuteWords;
    std::unique_ptr<WordLists> mSecondWords;
};
