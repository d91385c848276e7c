// The window's registry of region kinds, filled at start-up by the program's table of kinds.
#include "ui/mainwindow/RegionKindsUi.h"

#include "model/regions/RegionKinds.h"

namespace {
QList<TRegionKindUi>& Kinds()
{
    static QList<TRegionKindUi> kinds;
    return kinds;
}
} // namespace

namespace RegionKindsUi {

const QList<TRegionKindUi>& All()
{
    return Kinds();
}

const TRegionKindUi* Find(int typeCode)
{
    return RegionKinds::FindRow(All(), typeCode);
}

void Register(const TRegionKindUi& kind)
{
    RegionKinds::PutRow(Kinds(), kind);
}

void Unregister(int typeCode)
{
    RegionKinds::RemoveRow(Kinds(), typeCode);
}

} // namespace RegionKindsUi
