// What a matrix hands to the card-file writers: the region's rectangle, its flash border, and
// the byte length of the body of the card file that will carry it. Each kind adds its own
// descriptor fields and word lists and states its body size by its own formula.
#pragma once

#include "content/matrices/MatrixWords.h"
#include "core/cardfiles/DataStruct.h"

#include <memory>

class BinaryMatrixInfo
{
public:
    BinaryMatrixInfo() = default;
    virtual ~BinaryMatrixInfo() = default;
    BinaryMatrixInfo(const BinaryMatrixInfo&) = delete;
    BinaryMatrixInfo& operator=(const BinaryMatrixInfo&) = delete;

    // The region's X, Y, Width and Height; all zero in a program's result.
    const RECTANGULARPARADCB& Rect() const { return mRect; }
    void SetRect(const RECTANGULARPARADCB& rect) { mRect = rect; }
    const BORDERPARADCB& Border() const { return mBorder; }
    void SetBorder(const BORDERPARADCB& border) { mBorder = border; }
    // The border pattern in its four orientations; null when the border is off.
    WordLists* BorderWords() const { return mBorderWords.get(); }
    void SetBorderWords(std::unique_ptr<WordLists> words) { mBorderWords = std::move(words); }

    // The body length in bytes of the card file that carries this result; the writer takes it
    // as its body size, and the file is refused when what it writes differs.
    qint32 Size() const { return mSize; }
    void SetSize(qint32 size) { mSize = size; }
    // The body length by this kind's formula; the matrix stores it in Size when the result
    // is complete.
    virtual qint64 ComputeSize() const;
    // ComputeSize into Size; raises when it does not fit the 32-bit field.
    void UpdateSize();

    qint64 BorderSize() const { return MatrixWords::Size(mBorderWords.get()); }

private:
    RECTANGULARPARADCB mRect;
    BORDERPARADCB mBorder;
    std::unique_ptr<WordLists> mBorderWords;
    qint32 mSize = 0;
};
