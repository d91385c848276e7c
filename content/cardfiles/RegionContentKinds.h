// The region kinds as the card data knows them: one row per type code with the matrix kind that
// turns a region into its result, what that matrix reads of the region, and the content file
// written from the result. The type codes are those of the model's kinds (RegionKinds); the
// program's table of kinds registers the rows at start-up.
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

    int TypeCode = 0;
    MatrixType Matrix{};
    // The region's result: hands `make` the source the kind's matrix reads. Raises a clear
    // error naming the region when the region is not of the kind's class.
    std::unique_ptr<BinaryMatrixInfo> (*MakeResult)(const TRegionInfo& region,
                                                    const ResultMaker& make) = nullptr;
    // The region's content file for its result (not owned); a result of another kind counts
    // as none, so each file raises its own missing-result error.
    std::unique_ptr<ACFBinaryFile> (*MakeContentFile)(const BinaryMatrixInfo* result) = nullptr;
};

namespace RegionContentKinds {

// Every kind the card takes, in type-code order.
const QList<TRegionContentKind>& All();
// The kind of a type code; raises "不支持的区域类型。" for a type the card lacks.
const TRegionContentKind& Get(int typeCode);
// Adds a kind, or puts it in place of the row of its type code.
void Register(const TRegionContentKind& kind);
void Unregister(int typeCode);

// Raises the clear error naming a region whose class is not the one its type code names; such
// a region would be read as no source and silently left out.
[[noreturn]] void RefuseRegion(const TRegionInfo& region);

// The result of a kind whose matrix reads the region itself, a region of class T.
template <typename T>
std::unique_ptr<BinaryMatrixInfo> ResultOf(const TRegionInfo& region,
                                           const TRegionContentKind::ResultMaker& make)
{
    const T* typed = dynamic_cast<const T*>(&region);
    if (!typed)
        RefuseRegion(region);
    return make(MatrixSource(typed));
}

// The content file of a kind whose file reads a result of class Result.
template <typename File, typename Result>
std::unique_ptr<ACFBinaryFile> FileOf(const BinaryMatrixInfo* result)
{
    return std::make_unique<File>(dynamic_cast<const Result*>(result));
}

// The flash text's: its matrix reads a value taken from the region, and a background result
// is no flash text's.
std::unique_ptr<BinaryMatrixInfo> FlashTextResult(const TRegionInfo& region,
                                                  const TRegionContentKind::ResultMaker& make);
std::unique_ptr<ACFBinaryFile> FlashTextFile(const BinaryMatrixInfo* result);

} // namespace RegionContentKinds
