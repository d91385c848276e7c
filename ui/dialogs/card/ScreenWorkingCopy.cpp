// The copy of a screen a card dialog edits.
#include "ui/dialogs/card/ScreenWorkingCopy.h"

#include "core/settings/TMonitorInfo.h"

std::unique_ptr<TMonitorInfo> MakeWorkingCopy(const TMonitorInfo* monitor)
{
    auto copy = std::make_unique<TMonitorInfo>();
    if (monitor) {
        copy->Assign(*monitor);
        copy->SetCardId(monitor->CardId());
    }
    return copy;
}
