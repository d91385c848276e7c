// Blocking calls into the UI thread.
#include "render/richtext/RtfMakerMessageHandler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>

RtfMakerMessageHandler& RtfMakerMessageHandler::GetRtfMakerMessageHandler()
{
    static RtfMakerMessageHandler* handler = [] {
        auto* created = new RtfMakerMessageHandler();
        if (QCoreApplication::instance())
            created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *handler;
}

void RtfMakerMessageHandler::Send(Request request, const std::function<void()>& work)
{
    std::exception_ptr failure;
    auto serve = [this, request, &work, &failure] {
        mLastRequest = request;
        try {
            work();
        } catch (...) {
            failure = std::current_exception(); // no exception crosses the thread boundary
        }
    };
    if (QThread::currentThread() == thread())
        serve();
    else
        QMetaObject::invokeMethod(this, serve, Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}
