// The result of clock regions: the face, three glyph sets (date, weekday, time) with the
// positions of their groups, the time offset and the display flags.
#pragma once

#include "content/matrices/BinaryMatrixInfo.h"

#include <array>

// A position of a glyph group inside the region: two unsigned 16-bit values.
struct MatrixPoint
{
    quint16 X = 0;
    quint16 Y = 0;
    bool operator==(const MatrixPoint&) const = default;
};

// The sign of a region's time offset and its hours, minutes and seconds.
using TimeOffsetBytes = std::array<quint8, 4>;

// One glyph set: the glyph cell (written twice) and one word list per glyph, in the order of
// the glyph texts.
class DateTimeCharactersInfo
{
public:
    DateTimeCharactersInfo() : mGlyphs(std::make_unique<WordLists>()) {}

    quint8 CellWidth() const { return mCellWidth; }
    void SetCellWidth(quint8 value) { mCellWidth = value; }
    quint8 CellHeight() const { return mCellHeight; }
    void SetCellHeight(quint8 value) { mCellHeight = value; }
    quint8 CellWidth2() const { return mCellWidth2; }
    void SetCellWidth2(quint8 value) { mCellWidth2 = value; }
    quint8 CellHeight2() const { return mCellHeight2; }
    void SetCellHeight2(quint8 value) { mCellHeight2 = value; }
    WordLists* Glyphs() const { return mGlyphs.get(); }
    qint64 GlyphsSize() const { return MatrixWords::Size(mGlyphs.get()); }

private:
    quint8 mCellWidth = 0;
    quint8 mCellHeight = 0;
    quint8 mCellWidth2 = 0;
    quint8 mCellHeight2 = 0;
    std::unique_ptr<WordLists> mGlyphs;
};

class ClockBinaryMatrixInfo : public BinaryMatrixInfo
{
public:
    // The two 16-bit values before the time offset, always 0.
    static constexpr quint16 kReserved1 = 0;
    static constexpr quint16 kReserved2 = 0;

    const TimeOffsetBytes& TimeOffset() const { return mTimeOffset; }
    void SetTimeOffset(const TimeOffsetBytes& offset) { mTimeOffset = offset; }
    quint16 Flags() const { return mFlags; }
    void SetFlags(quint16 flags) { mFlags = flags; }
    DateTimeCharactersInfo& DateGlyphs() { return mDateGlyphs; }
    const DateTimeCharactersInfo& DateGlyphs() const { return mDateGlyphs; }
    DateTimeCharactersInfo& WeekGlyphs() { return mWeekGlyphs; }
    const DateTimeCharactersInfo& WeekGlyphs() const { return mWeekGlyphs; }
    DateTimeCharactersInfo& TimeGlyphs() { return mTimeGlyphs; }
    const DateTimeCharactersInfo& TimeGlyphs() const { return mTimeGlyphs; }
    std::array<MatrixPoint, 4>& DatePositions() { return mDatePositions; }
    const std::array<MatrixPoint, 4>& DatePositions() const { return mDatePositions; }
    MatrixPoint& WeekPosition() { return mWeekPosition; }
    const MatrixPoint& WeekPosition() const { return mWeekPosition; }
    // The third stays 0 when the time shows no seconds.
    std::array<MatrixPoint, 3>& TimePositions() { return mTimePositions; }
    const std::array<MatrixPoint, 3>& TimePositions() const { return mTimePositions; }
    WordList* FaceWords() const { return mFaceWords.get(); }
    void SetFaceWords(std::unique_ptr<WordList> words) { mFaceWords = std::move(words); }

    // 90 + W(face) + W of the three glyph sets + border.
    qint64 ComputeSize() const override
    {
        return 90 + MatrixWords::Size(mFaceWords.get()) + mDateGlyphs.GlyphsSize() +
               mWeekGlyphs.GlyphsSize() + mTimeGlyphs.GlyphsSize() + BorderSize();
    }

private:
    TimeOffsetBytes mTimeOffset{};
    quint16 mFlags = 0;
    DateTimeCharactersInfo mDateGlyphs;
    DateTimeCharactersInfo mWeekGlyphs;
    DateTimeCharactersInfo mTimeGlyphs;
    std::array<MatrixPoint, 4> mDatePositions{};
    MatrixPoint mWeekPosition;
    std::array<MatrixPoint, 3> mTimePositions{};
    std::unique_ptr<WordList> mFaceWords;
};
