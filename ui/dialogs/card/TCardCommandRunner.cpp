// Command threads for the card dialogs, with their results handed back on the dialog's thread.
#include "ui/dialogs/card/TCardCommandRunner.h"

#include "comm/protocol/SendProtocolHelper.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

namespace {

// One hook shared by every runner; the lock orders SetThreadHook against the read in Start.
QMutex gHookLock;
TCardCommandRunner::TThreadHook gHook;

} // namespace

TCardCommandRunner::TCardCommandRunner(QObject* parent) : QObject(parent)
{
    // Registered by name so Finished can carry the shared result through queued connections.
    qRegisterMetaType<TCardCommandRunner::TResultPtr>("TCardCommandRunner::TResultPtr");
}

TCardCommandRunner::~TCardCommandRunner()
{
    // A result arriving after this finds the QPointer null and is dropped.
    CancelAll();
}

void TCardCommandRunner::SetThreadHook(TThreadHook hook)
{
    QMutexLocker lock(&gHookLock);
    gHook = std::move(hook);
}

void TCardCommandRunner::Start(quint8 command, TMonitorInfo* monitor,
                               const SendProtocolParams& params, int tag)
{
    SendProtocolHelper* helper = SendProtocolHelper::CreateWithParams(params, command, monitor);
    // The handler runs on the worker: it only queues the result to the application object,
    // whose call, on this thread, finds out whether the runner still exists.
    const QPointer<TCardCommandRunner> self(this);
    helper->OnResult = [self, tag](SendProtocolHelper*, quint8 number,
                                   std::unique_ptr<TProtocolResult> result) {
        // The result moves into a shared pointer so the queued lambda, which must be copyable, can
        // hold it.
        const TResultPtr shared(std::move(result));
        // Posted to the application object rather than to the runner, so the call survives the
        // runner's destruction; the QPointer check decides whether Deliver runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, number, tag, shared] {
                if (self)
                    self->Deliver(number, tag, shared);
            },
            Qt::QueuedConnection);
    };
    // With the runner as context this connection ends when the runner goes, and the count drops on
    // the runner's thread.
    connect(helper, &QThread::finished, this, [this, tag] {
        --mAlive;
        emit ThreadEnded(tag);
    });
    {
        QMutexLocker lock(&gHookLock);
        // The hook sees the helper before its thread starts, under the lock.
        if (gHook)
            gHook(helper);
    }
    // The record and both counters are set before Resume, so IsRunning() is true as soon as Start
    // returns.
    mRuns.append(Run{tag, helper->CancelToken(), false});
    ++mPending;
    ++mAlive;
    helper->Resume();
}

void TCardCommandRunner::CancelAll()
{
    for (const Run& run : std::as_const(mRuns)) {
        if (!run.delivered)
            run.token->Cancel();
    }
}

void TCardCommandRunner::CancelOthers(int exceptTag)
{
    for (const Run& run : std::as_const(mRuns)) {
        // Example: runs tagged 1, 2 and 3 with exceptTag 2 cancel the tokens of 1 and 3.
        if (!run.delivered && run.tag != exceptTag)
            run.token->Cancel();
    }
}

void TCardCommandRunner::Deliver(quint8 command, int tag, const TResultPtr& result)
{
    // Only the first undelivered run with this tag is removed, so runs sharing a tag are removed
    // one per result.
    for (int i = 0; i < mRuns.size(); ++i) {
        if (mRuns[i].tag == tag && !mRuns[i].delivered) {
            mRuns.removeAt(i);
            break;
        }
    }
    // Lowered before Finished, so a handler of the last result already sees IsRunning() false.
    --mPending;
    emit Finished(command, tag, result);
}
