// The background file ("s_p%d_b.bcf") of a program with an animated background: the
// elements, icons and loci of the effect, every offset patched with its file position.
#pragma once

#include "core/cardfiles/BinaryFileBase.h"

class DynamicBinaryMatrixInfo;

class BCFBinaryFile : public BinaryFileBase
{
public:
    // The animated background's result (not owned); raises when there is none.
    explicit BCFBinaryFile(const DynamicBinaryMatrixInfo* matrix);
    const DynamicBinaryMatrixInfo* Matrix() const { return mMatrix; }

    // Not read back: raises "NotImplemented".
    void ReadBody(IBuffer&) override;

protected:
    void WriteBody(IBuffer& buffer) override;

private:
    const DynamicBinaryMatrixInfo* mMatrix;
};
