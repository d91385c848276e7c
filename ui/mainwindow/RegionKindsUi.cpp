// The window's registry of region kinds, filled at start-up by the program's table of kinds;
// it gives the insert commands of kinds the program names no id for their ids.
#include "ui/mainwindow/RegionKindsUi.h"

#include "model/regions/RegionKinds.h"

#include <algorithm>

namespace {

struct Registry
{
    QList<TRegionKindUi> kinds;
    int revision = 0;
};

Registry& Kinds()
{
    static Registry registry;
    return registry;
}

// The first id from TCommandId::FirstGivenId on that no registered kind's command has.
TCommandId NextGivenId(const QList<TRegionKindUi>& kinds)
{
    int next = int(TCommandId::FirstGivenId);
    for (const TRegionKindUi& kind : kinds)
        next = std::max(next, int(kind.InsertCommand.Id) + 1);
    return TCommandId(next);
}

} // namespace

namespace RegionKindsUi {

const QList<TRegionKindUi>& All()
{
    return Kinds().kinds;
}

const TRegionKindUi* Find(int typeCode)
{
    return RegionKinds::FindRow(All(), typeCode);
}

const TRegionKindUi& Register(TRegionKindUi kind, std::optional<TCommandId> namedCommand)
{
    Registry& registry = Kinds();
    if (namedCommand)
        kind.InsertCommand.Id = *namedCommand;
    else if (const TRegionKindUi* before = Find(kind.TypeCode))
        kind.InsertCommand.Id = before->InsertCommand.Id;
    else
        kind.InsertCommand.Id = NextGivenId(registry.kinds);
    kind.ToolButton.Command = kind.InsertCommand.Id;
    RegionKinds::PutRow(registry.kinds, kind);
    ++registry.revision;
    return *Find(kind.TypeCode);
}

void Unregister(int typeCode)
{
    Registry& registry = Kinds();
    RegionKinds::RemoveRow(registry.kinds, typeCode);
    ++registry.revision;
}

int Revision()
{
    return Kinds().revision;
}

} // namespace RegionKindsUi
