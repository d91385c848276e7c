// The model's registry of region kinds, filled at start-up by the program's table of kinds.
#include "model/regions/RegionKinds.h"

namespace {
QList<TRegionKind>& Kinds()
{
    static QList<TRegionKind> kinds;
    return kinds;
}
} // namespace

namespace RegionKinds {

const QList<TRegionKind>& All()
{
    return Kinds();
}

const TRegionKind* Find(int typeCode)
{
    return FindRow(All(), typeCode);
}

void Register(const TRegionKind& kind)
{
    PutRow(Kinds(), kind);
}

void Unregister(int typeCode)
{
    RemoveRow(Kinds(), typeCode);
}

} // namespace RegionKinds
