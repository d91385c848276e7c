// Checks on when a card received requests, read from the card's own records.
#pragma once

#include "tests/support/card/SimulatedCard.h"

#include <gtest/gtest.h>

namespace simcard {

// A resend follows a whole reply wait. Each request reaches the card a little after it left,
// later still on a busy machine, so the gap the card saw may be shorter than the wait by that
// lag: half a wait is allowed, which still tells a resend that never waited.
inline void ExpectResentAfterAWholeWait(const ReceivedRequest& first,
                                        const ReceivedRequest& second, int waitMs)
{
    const qint64 gapMs = (second.receivedAtNs - first.receivedAtNs) / 1000000;
    EXPECT_GE(gapMs, waitMs / 2) << "a resend " << gapMs << " ms after the request before it";
}

} // namespace simcard
