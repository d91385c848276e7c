// The funnel by which worker threads use rich text: rich text is laid out and drawn only on
// the UI thread, so a worker hands each request to this object, which lives on the UI thread,
// and waits until it has been served. The UI thread serves requests in any event loop it runs,
// a modal dialog's included.
#pragma once

#include <QObject>

#include <functional>

class RtfMakerMessageHandler : public QObject
{
    Q_OBJECT

public:
    // The request codes of the funnel.
    enum Request {
        kCreate = 0x801,
        kDestroy = 0x802,
        kLoadRtf = 0x803,
        kGetScrollPages = 0x804,
        kLoadFile = 0x805,
        kGetPages = 0x806,
        kGetTailWidth = 0x807,
        kGetTextHeight = 0x808,
    };

    // The program's handler, made on first use and living on the application's thread.
    static RtfMakerMessageHandler& GetRtfMakerMessageHandler();

    // Runs the request on the handler's thread and returns when it has run; called on that
    // thread it runs at once. An exception of the request is raised again in the caller.
    void Send(Request request, const std::function<void()>& work);

    // The code of the last request served (for the log and tests).
    int LastRequest() const { return mLastRequest; }

private:
    RtfMakerMessageHandler() = default;

    int mLastRequest = 0;
};
