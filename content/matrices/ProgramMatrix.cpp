// The program's border into a plain result (its size: border + 10).
#include "content/matrices/ProgramMatrix.h"

#include "content/matrices/ClockMatrix.h"
#include "model/project/TProgramInfo.h"

std::unique_ptr<BinaryMatrixInfo> ProgramMatrix::Build(const MatrixSource& source, quint8 colorMode,
                                                       const QRect&)
{
    // When the source gives no program, null is returned and nothing is built.
    const TProgramInfo* program = MatrixSourceAs<TProgramInfo>(source);
    if (!program)
        return nullptr;
    auto result = std::make_unique<BinaryMatrixInfo>();
    // The program's border settings pass through ClockMatrix::BorderOf, and its name identifies it
    // in any error MakeBorder raises. SetRegionFrame is never called, so the result has no
    // rectangle.
    MakeBorder(ClockMatrix::BorderOf(program->FlashBorder()), *result, colorMode, program->Name());
    return result;
}
