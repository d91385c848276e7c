// The watchdog's limit of each test case.
#include "tests/support/CaseLimits.h"

#include <fnmatch.h>

namespace {

// The journeys drive the whole main window through many steps; these start the office or kill
// saves at every step.
constexpr char kJourneysProgram[] = "journeys_tests";
constexpr const char* kLongCases[] = {"*Office*.*", "ProjectFileTest.*Killed*"};

} // namespace

int CaseLimitSeconds(std::string_view program, const std::string& name)
{
    const std::size_t slash = program.rfind('/');
    if (program.substr(slash == std::string_view::npos ? 0 : slash + 1) == kJourneysProgram)
        return kLongLimitSeconds;
    for (const char* pattern : kLongCases) {
        if (fnmatch(pattern, name.c_str(), 0) == 0)
            return kLongLimitSeconds;
    }
    return kOrdinaryLimitSeconds;
}
