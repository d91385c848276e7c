// The funnel by which worker threads use rich text: rich text is laid out and drawn only on
// the UI thread, so a worker hands each request to this object, which lives on the UI thread,
// and waits until it has been served. The UI thread serves requests in any event loop it runs,
// a modal dialog's included.
//
// A UI thread that no longer serves (its loop has ended) must not hang a worker for ever:
// a request waits a bounded time to be taken up; once taken up it is waited for to its end.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>

class RtfMakerMessageHandler : public QObject
{
    Q_OBJECT

public:
    // The request codes of the funnel.
    enum Request
    {
        kCreate = 0x801,
        kDestroy = 0x802,
        kLoadRtf = 0x803,
        kGetScrollPages = 0x804,
        kLoadFile = 0x805,
        kGetPages = 0x806,
        kGetTailWidth = 0x807,
        kGetTextHeight = 0x808,
    };

    // How long a request waits for the UI thread to take it up: freeing a maker, and every
    // other request (which then raises).
    static constexpr int kDestroyLimitMs = 5000;
    static constexpr int kRequestLimitMs = 60000;

    // The program's handler, made on first use and living on the application's thread.
    static RtfMakerMessageHandler& GetRtfMakerMessageHandler();

    // Runs the request on the handler's thread and returns when it has run; called on that
    // thread it runs at once. An exception of the request is raised again in the caller. A
    // request the UI thread did not take up within kRequestLimitMs (at once once the UI loop
    // has ended) raises, and is never run.
    void Send(Request request, const std::function<void()>& work);

    // Runs `work` on the handler's thread like Send, but never raises and never waits longer
    // than kDestroyLimitMs: when the UI thread does not take it up in time, it is left queued
    // (it runs if the UI thread serves again) and the time-out is logged. False then.
    bool Post(Request request, const std::function<void()>& work);

    // The code of the last request served (for the log and tests); readable from any thread.
    int LastRequest() const { return mLastRequest.load(); }

    // True once the application's event loop has ended: requests are no longer served.
    bool LoopEnded() const { return mLoopEnded.load(); }

    // For tests: the limits (0 or less restores the constants).
    static void SetLimitsMs(int destroyLimitMs, int requestLimitMs);

private:
    RtfMakerMessageHandler() = default;

    std::atomic<int> mLastRequest{0};
    std::atomic<bool> mLoopEnded{false};
};
