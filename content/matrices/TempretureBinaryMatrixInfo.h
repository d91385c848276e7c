// The result of temperature regions: the correction, the unit flag, the digit glyphs, the face
// and the unit sign.
#pragma once

#include "content/matrices/BinaryMatrixInfo.h"
#include "core/types/DigitalsInfo.h"

class TempretureBinaryMatrixInfo : public BinaryMatrixInfo
{
public:
    static constexpr quint16 kFahrenheitFlag = 0x8000;

    // The region's correction x 10, truncated toward zero.
    qint16 Delt() const { return mDelt; }
    void SetDelt(qint16 value) { mDelt = value; }
    quint16 Flags() const { return mFlags; }
    void SetFlags(quint16 flags) { mFlags = flags; }
    DigitalsInfo& Digits() { return mDigits; }
    const DigitalsInfo& Digits() const { return mDigits; }
    WordList* FaceWords() const { return mFaceWords.get(); }
    void SetFaceWords(std::unique_ptr<WordList> words) { mFaceWords = std::move(words); }
    quint16 UnitWidth() const { return mUnitWidth; }
    void SetUnitWidth(quint16 value) { mUnitWidth = value; }
    quint16 UnitHeight() const { return mUnitHeight; }
    void SetUnitHeight(quint16 value) { mUnitHeight = value; }
    // Null when the sign renders empty.
    WordList* UnitWords() const { return mUnitWords.get(); }
    void SetUnitWords(std::unique_ptr<WordList> words) { mUnitWords = std::move(words); }

    // 46 + W(face) + W(unit) + W(digit glyphs) + border.
    qint64 ComputeSize() const override
    {
        return 46 + MatrixWords::Size(mFaceWords.get()) + MatrixWords::Size(mUnitWords.get()) +
               MatrixWords::Size(mDigits.Glyphs()) + BorderSize();
    }

private:
    qint16 mDelt = 0;
    quint16 mFlags = 0;
    DigitalsInfo mDigits;
    std::unique_ptr<WordList> mFaceWords;
    quint16 mUnitWidth = 0;
    quint16 mUnitHeight = 0;
    std::unique_ptr<WordList> mUnitWords;
};
