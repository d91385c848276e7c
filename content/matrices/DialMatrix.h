// The watch screen for the card: the dial face and every position of every hand as a small
// frame with its rectangle in the dial, from which the card composes the watch at its own time.
#pragma once

#include "content/matrices/DialBinaryMatrixInfo.h"
#include "content/matrices/MatrixBase.h"

class DialMatrix : public MatrixBase
{
public:
    // A frame made opaque on `background` (an image drawn with transparent pixels would
    // otherwise reach the conversion unfiltered).
    static QImage OpaqueOn(const QImage& frame, TLedColor background);
    // The frames of each hand the card reads: one a minute (or a fifth of an hour).
    static constexpr int kHandFrames = 60;

protected:
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;
};
