// How long the watchdog of the test programs (tests/support/TestMain.cpp) lets a case, or a step
// around the cases, run before it takes it for a hang. The limits are for hangs, never for
// slowness: several times the slowest case on a fully loaded two-core machine, and under ctest's
// limit of a suite (600 s), so a hang is named with its stack before ctest ends the program.
#pragma once

#include <string>
#include <string_view>

constexpr int kOrdinaryLimitSeconds = 300;
constexpr int kLongLimitSeconds = 540;

// The limit of the case <suite>.<name> of the test program named program (its file name, as
// journeys_tests): every case of the journeys program, and the office runs and the killed saves
// of any program, get the long limit; every other case gets the ordinary one.
int CaseLimitSeconds(std::string_view program, const std::string& name);
