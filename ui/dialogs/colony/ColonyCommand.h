// Runs one card command on the command thread and hands its one result to the UI thread: the
// colony dialogs wait for it with their controls disabled, never blocking their thread.
#pragma once

#include "comm/frames/TProtocolResult.h"
#include "comm/protocol/SendProtocolParams.h"

#include <QObject>

#include <functional>
#include <memory>

class TMonitorInfo;

namespace ColonyCommand {

using Done = std::function<void(std::unique_ptr<TProtocolResult> result)>;

// Starts the command; `done` runs on the UI thread with the result, unless `receiver` is gone
// by then. `monitor` is copied here (it must be the UI thread's object).
void Start(const SendProtocolParams& params, quint8 command, TMonitorInfo* monitor,
           QObject* receiver, Done done);

} // namespace ColonyCommand
