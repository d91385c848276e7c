// The program's one table of region kinds: per kind its type code and each layer's part (the
// model's, the card data's, the window's), handed to the layers' registries at start-up.
#pragma once

#include "content/cardfiles/RegionContentKinds.h"
#include "model/regions/RegionKinds.h"
#include "ui/mainwindow/RegionKindsUi.h"

#include <QList>

#include <optional>

struct TRegionKindRow
{
    // The code the project file and the card store; the parts' own type codes are left out,
    // the registration gives them this one.
    int TypeCode = 0;
    // The id the program names the kind's insert command by; none for a kind the command
    // table does not name, whose command is given an id at registration.
    std::optional<TCommandId> NamedCommand{};
    TRegionKind Model{};
    TRegionContentKind Content{};
    TRegionKindUi Window{};
};

namespace RegionKindTable {

// The program's kinds, in type-code order.
const QList<TRegionKindRow>& Rows();
// Hands each layer its part of a kind; registering a kind again puts it in place of itself.
void Register(const TRegionKindRow& row);
// Takes a kind out of every layer again.
void Unregister(int typeCode);

} // namespace RegionKindTable

// Registers every kind of the table; harmless when called again.
void RegisterRegionKinds();
