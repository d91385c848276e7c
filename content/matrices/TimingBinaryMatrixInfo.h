// The result of timing regions: the label widths, the target date-time, the digit glyphs, the
// face and the label strip.
#pragma once

#include "content/matrices/BinaryMatrixInfo.h"
#include "core/types/DigitalsInfo.h"

#include <array>

class TimingBinaryMatrixInfo : public BinaryMatrixInfo
{
public:
    // The pixel widths of the day, hour, minute and second labels. A matrix refuses a label
    // wider than 255 pixels (MatrixBase::ToByteField) rather than cut it to a byte.
    const std::array<quint8, 4>& LabelWidths() const { return mLabelWidths; }
    void SetLabelWidths(const std::array<quint8, 4>& widths) { mLabelWidths = widths; }
    quint16 Flags() const { return mFlags; }
    void SetFlags(quint16 flags) { mFlags = flags; }
    // 16-bit year, then month, day, day of week (0 Sunday), hour, minute, second.
    const DATETIMEPARADCB& Target() const { return mTarget; }
    void SetTarget(const DATETIMEPARADCB& target) { mTarget = target; }
    DigitalsInfo& Digits() { return mDigits; }
    const DigitalsInfo& Digits() const { return mDigits; }
    WordList* FaceWords() const { return mFaceWords.get(); }
    void SetFaceWords(std::unique_ptr<WordList> words) { mFaceWords = std::move(words); }
    quint16 StripWidth() const { return mStripWidth; }
    void SetStripWidth(quint16 value) { mStripWidth = value; }
    quint16 StripHeight() const { return mStripHeight; }
    void SetStripHeight(quint16 value) { mStripHeight = value; }
    // Null when no unit is shown.
    WordList* StripWords() const { return mStripWords.get(); }
    void SetStripWords(std::unique_ptr<WordList> words) { mStripWords = std::move(words); }

    // 58 + W(face) + W(strip) + W(digit glyphs) + border.
    qint64 ComputeSize() const override
    {
        return 58 + MatrixWords::Size(mFaceWords.get()) + MatrixWords::Size(mStripWords.get()) +
               MatrixWords::Size(mDigits.Glyphs()) + BorderSize();
    }

private:
    std::array<quint8, 4> mLabelWidths{};
    quint16 mFlags = 0;
    DATETIMEPARADCB mTarget;
    DigitalsInfo mDigits;
    std::unique_ptr<WordList> mFaceWords;
    quint16 mStripWidth = 0;
    quint16 mStripHeight = 0;
    std::unique_ptr<WordList> mStripWords;
};
