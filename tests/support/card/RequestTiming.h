// Checks on when a card received requests, read from the card's own records, and a watchdog
// that ends an exchange a test expects to be over long before its time-outs.
#pragma once

#include "tests/support/card/SimulatedCard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

// The other way round: the resend came without waiting out the reply wait. Half a wait is the
// bound, far more than any scheduling pause when the wait is long.
inline void ExpectResentWithoutWaiting(const ReceivedRequest& first,
                                       const ReceivedRequest& second, int waitMs)
{
    const qint64 gapMs = (second.receivedAtNs - first.receivedAtNs) / 1000000;
    EXPECT_LT(gapMs, waitMs / 2) << "a resend " << gapMs << " ms after the request before it";
}

// Calls `cancel` (from a thread of its own) when it is still alive after `limitMs`, so a test
// of an exchange that must end early fails in that time instead of sitting out long waits.
class ExchangeWatchdog
{
public:
    ExchangeWatchdog(std::function<void()> cancel, int limitMs)
        : mThread([this, cancel = std::move(cancel), limitMs] {
              std::unique_lock lock(mLock);
              if (!mDone.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return mOver; })) {
                  mFired = true;
                  cancel();
              }
          })
    {}

    ~ExchangeWatchdog()
    {
        {
            std::lock_guard lock(mLock);
            mOver = true;
        }
        mDone.notify_all();
        mThread.join();
    }

    ExchangeWatchdog(const ExchangeWatchdog&) = delete;
    ExchangeWatchdog& operator=(const ExchangeWatchdog&) = delete;

    bool Fired() const
    {
        std::lock_guard lock(mLock);
        return mFired;
    }

private:
    mutable std::mutex mLock;
    std::condition_variable mDone;
    bool mOver = false;
    bool mFired = false;
    std::thread mThread; // last: it starts once the members it uses are there
};

} // namespace simcard
