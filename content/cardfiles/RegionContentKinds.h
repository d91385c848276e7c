// The region kinds as the card data knows them: one row per type code with the matrix kind that
// turns a region into its result, what that matrix reads of the region, and the content file
// written from the result. The type codes are those of the model's kinds (RegionKinds).
#pragma once

#include "content/matrices/IMatrix.h"
#include "content/matrices/MatrixType.h"

#include <QList>

#include <functional>
#include <memory>

class ACFBinaryFile;
class BinaryMatrixInfo;
class TRegionInfo;

struct TRegionContentKind
{
    // Makes a result with the kind's matrix from the source given.
    using ResultMaker = std::function<std::unique_ptr<BinaryMatrixInfo>(const MatrixSource&)>;

    int TypeCode;
    MatrixType Matrix;
    // The region's result: hands `make` the source the kind's matrix reads. Raises a clear
    // error naming the region when the region is not of the kind's class.
    std::unique_ptr<BinaryMatrixInfo> (*MakeResult)(const TRegionInfo& region,
                                                    const ResultMaker& make);
    // The region's content file for its result (not owned); a result of another kind counts
    // as none, so each file raises its own missing-result error.
    std::unique_ptr<ACFBinaryFile> (*MakeContentFile)(const BinaryMatrixInfo* result);
};

namespace RegionContentKinds {

// Every kind the card takes, in type-code order.
const QList<TRegionContentKind>& All();
// The kind of a type code; raises "不支持的区域类型。" for a type the card lacks.
const TRegionContentKind& Get(int typeCode);

} // namespace RegionContentKinds
