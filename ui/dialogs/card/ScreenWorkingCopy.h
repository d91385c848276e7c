// The copy of a screen a card dialog edits and sends from, so the screen itself changes only
// when the dialog copies a value back.
#pragma once

#include <memory>

class TMonitorInfo;

// Everything of `monitor` (Assign) and its card id, which Assign leaves out; an empty screen
// when there is none.
std::unique_ptr<TMonitorInfo> MakeWorkingCopy(const TMonitorInfo* monitor);
