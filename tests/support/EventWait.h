// How long a test waits for what must come: a thread's end, a reply on 127.0.0.1, a window's
// show. Many times what a fully loaded two-core machine takes, and well under the watchdog's
// limit of a case; the waits end as soon as it comes, so a passing test never waits it out.
#pragma once

constexpr int kEventWaitMs = 60'000;
