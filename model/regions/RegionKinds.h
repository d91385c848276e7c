// The region kinds as the model knows them: one row per type code with the default name of a
// new region, how an empty one is made and the card model's limits on it.
// The card data and the window keep rows of their own for the same type codes
// (RegionContentKinds, RegionKindsUi); a new kind is its own files plus one row in each.
#pragma once

#include "core/cardmodels/TCardModelInfo.h"
#include "model/regions/TRegionInfo.h"

#include <QList>

#include <cstdint>
#include <memory>

struct TRegionKind
{
    using Maker = std::unique_ptr<TRegionInfo> (*)(std::unique_ptr<IRegionPreview> preview,
                                                   int maxHeight, int maxWidth,
                                                   const TRegionBaseInfo* place);

    // The code the project file and the card store.
    int TypeCode;
    // The default name format of a new region ("字幕%d"), section "TMainForm".
    const char* NameKey;
    const char16_t* NameDefault;
    // A new empty region of the kind.
    Maker Create;
    // The card model's largest number of regions of the kind per program.
    std::int32_t TCardModelInfo::*MaxOfType;
    // The card model's switch for the kind's insert command; null for a kind it does not name.
    bool TCardModelInfo::*Enabled;
};

namespace RegionKinds {

// Every kind, in type-code order.
const QList<TRegionKind>& All();
// The kind of a type code; null for a code this program does not know.
const TRegionKind* Find(int typeCode);

// The row of a type code in one layer's table of kinds (each row has a `TypeCode`); null for a
// code the table lacks.
template <typename Row> const Row* FindRow(const QList<Row>& rows, int typeCode)
{
    for (const Row& row : rows)
        if (row.TypeCode == typeCode)
            return &row;
    return nullptr;
}

} // namespace RegionKinds
