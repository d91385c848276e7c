// Bounded calls into the UI thread.
#include "render/richtext/RtfMakerMessageHandler.h"

#include "core/Exception.h"
#include "core/log/TLogHandler.h"
#include "platform/threads/BoundedCall.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>

namespace {

// The limits are atomic, so a test can change them while workers on other threads read them. Each
// call reads its limit once.
std::atomic<int> gDestroyLimitMs{RtfMakerMessageHandler::kDestroyLimitMs};
std::atomic<int> gRequestLimitMs{RtfMakerMessageHandler::kRequestLimitMs};

} // namespace

RtfMakerMessageHandler& RtfMakerMessageHandler::GetRtfMakerMessageHandler()
{
    // The static local is made once, on the first call, in a thread-safe way under the language's
    // rules, and is never deleted. If no application exists yet, it stays on the thread that made
    // it and is never told that a loop has ended.
    static RtfMakerMessageHandler* handler = [] {
        auto* created = new RtfMakerMessageHandler();
        if (QCoreApplication* app = QCoreApplication::instance()) {
            created->moveToThread(app->thread());
            // A direct connection sets the flag at once, in the emitting thread, and does not
            // queue it to a loop that is ending.
            QObject::connect(
                app, &QCoreApplication::aboutToQuit, created,
                [created] { created->mLoopEnded.store(true); }, Qt::DirectConnection);
        }
        return created;
    }();
    return *handler;
}

void RtfMakerMessageHandler::SetLimitsMs(int destroyLimitMs, int requestLimitMs)
{
    // Values of 0 or less restore the constants. Example: SetLimitsMs(0, 200) gives 5000 ms and
    // 200 ms.
    gDestroyLimitMs.store(destroyLimitMs > 0 ? destroyLimitMs : kDestroyLimitMs);
    gRequestLimitMs.store(requestLimitMs > 0 ? requestLimitMs : kRequestLimitMs);
}

void RtfMakerMessageHandler::Send(Request request, const std::function<void()>& work)
{
    std::exception_ptr failure;
    // work and failure are captured by reference. The exception stored on the UI thread is
    // therefore read here once Run has returned.
    const std::function<void()> serve = [this, request, &work, &failure] {
        mLastRequest.store(request);
        try {
            work();
        } catch (...) {
            failure = std::current_exception(); // no exception crosses the thread boundary
        }
    };
    const bool onUiThread = QThread::currentThread() == thread();
    const int limitMs = gRequestLimitMs.load();
    // Only a worker is refused once the loop has ended; a call on the UI thread goes on to Run.
    if (!onUiThread && mLoopEnded.load()) {
        throw Exception(QStringLiteral("The rich-text request 0x%1 cannot be served: the "
                                       "program's window loop has ended.")
                            .arg(int(request), 0, 16));
    }
    // A time-out is logged and raised with the request code in hex; kLoadFile, for example, shows
    // as 0x805.
    if (!BoundedCall::Run(this, serve, limitMs)) {
        const QString text = QStringLiteral("The rich-text request 0x%1 was not served within "
                                            "%2 ms.")
                                 .arg(int(request), 0, 16)
                                 .arg(limitMs);
        TLogHandler::Log(text);
        throw Exception(text);
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool RtfMakerMessageHandler::Post(Request request, const std::function<void()>& work)
{
    // work is copied into serve, not referenced, because on a time-out serve is queued and can run
    // after Post has returned. Only std::exception is caught and logged.
    const std::function<void()> serve = [this, request, work] {
        mLastRequest.store(request);
        try {
            work();
        } catch (const std::exception& e) {
            TLogHandler::Log(QString::fromUtf8(e.what()));
        }
    };
    const int limitMs = gDestroyLimitMs.load();
    if (QThread::currentThread() != thread() && mLoopEnded.load()) {
        TLogHandler::Log(QStringLiteral("The rich-text request 0x%1 was left: the program's "
                                        "window loop has ended.")
                             .arg(int(request), 0, 16));
        return false;
    }
    if (BoundedCall::Run(this, serve, limitMs))
        return true;
    TLogHandler::Log(QStringLiteral("The rich-text request 0x%1 was not served within %2 ms; "
                                    "it runs when the UI thread serves again.")
                         .arg(int(request), 0, 16)
                         .arg(limitMs));
    // The queued copy runs only if the handler's thread processes events again.
    QMetaObject::invokeMethod(this, serve, Qt::QueuedConnection);
    return false;
}
