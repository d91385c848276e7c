// The temperature screen for the card: a face with the title, the unit sign, where the value
// starts, the correction and the digit glyphs; the card measures and draws the value itself.
#pragma once

#include "content/matrices/TempretureBinaryMatrixInfo.h"
#include "content/matrices/TimingMatrix.h"

class TempretureMatrix : public TimingMatrix
{
public:
    // The correction x 10, truncated toward zero; refused naming the region when it does not
    // fit the 16-bit field.
    static qint16 DeltField(double delt, const QString& regionName);

protected:
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;
};
