// A program's own flash border round the whole screen for the card: the border's descriptor and
// words only; the result has no rectangle.
#pragma once

#include "content/matrices/MatrixBase.h"

class ProgramMatrix : public MatrixBase
{
protected:
    // The source is a TProgramInfo; the rectangle is not used.
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;
};
