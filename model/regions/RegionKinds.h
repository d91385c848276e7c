// The region kinds as the model knows them: one row per type code with the default name of a
// new region, how an empty one is made and the card model's limits on it.
// The card data and the window keep rows of their own for the same type codes
// (RegionContentKinds, RegionKindsUi); the program's table of kinds (ui/RegionKindTable)
// registers each kind's row in all three at start-up.
#pragma once

#include "core/cardmodels/TCardModelInfo.h"
#include "model/regions/TRegionInfo.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <memory>

struct TRegionKind
{
    using Maker = std::unique_ptr<TRegionInfo> (*)(std::unique_ptr<IRegionPreview> preview,
                                                   int maxHeight, int maxWidth,
                                                   const TRegionBaseInfo* place);

    // The code the project file and the card store.
    int TypeCode = 0;
    // The default name format of a new region ("字幕%d"), section "TMainForm".
    const char* NameKey = nullptr;
    const char16_t* NameDefault = nullptr;
    // A new empty region of the kind.
    Maker Create = nullptr;
    // The card model's largest number of regions of the kind per program.
    std::int32_t TCardModelInfo::*MaxOfType = nullptr;
    // The card model's switch for the kind's insert command; null for a kind it does not name.
    bool TCardModelInfo::*Enabled = nullptr;
};

namespace RegionKinds {

// Every kind registered, in type-code order.
const QList<TRegionKind>& All();
// The kind of a type code; null for a code this program does not know.
const TRegionKind* Find(int typeCode);
// Adds a kind, or puts it in place of the row of its type code, so registering again is
// harmless.
void Register(const TRegionKind& kind);
// Takes the kind of a type code out again (a kind known for a while only).
void Unregister(int typeCode);

// A new empty region of class T: the maker of a kind whose class takes the kinds' constructor
// arguments.
template <typename T>
std::unique_ptr<TRegionInfo> Make(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                  int maxWidth, const TRegionBaseInfo* place)
{
    return std::make_unique<T>(std::move(preview), maxHeight, maxWidth, place);
}

// The row of a type code in one layer's table of kinds (each row has a `TypeCode`); null for a
// code the table lacks.
template <typename Row> const Row* FindRow(const QList<Row>& rows, int typeCode)
{
    for (const Row& row : rows)
        if (row.TypeCode == typeCode)
            return &row;
    return nullptr;
}

// Puts a row into one layer's table, kept in type-code order: in place of the row of its type
// code, or as a new one.
template <typename Row> void PutRow(QList<Row>& rows, const Row& row)
{
    auto place = std::find_if(rows.begin(), rows.end(),
                              [&](const Row& other) { return other.TypeCode >= row.TypeCode; });
    if (place != rows.end() && place->TypeCode == row.TypeCode)
        *place = row;
    else
        rows.insert(place, row);
}

template <typename Row> void RemoveRow(QList<Row>& rows, int typeCode)
{
    rows.removeIf([typeCode](const Row& row) { return row.TypeCode == typeCode; });
}

} // namespace RegionKinds
