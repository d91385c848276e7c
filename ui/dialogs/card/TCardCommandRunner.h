// Runs card commands for a dialog on command threads and hands each result to the dialog on its
// own thread. The thread works on its own copies (of the screen and the link); the result comes
// back through a queued call that checks the runner still exists, so a runner freed while a
// thread still runs is never called.
#pragma once

#include "comm/frames/TProtocolResult.h"
#include "comm/protocol/SendProtocolParams.h"
#include "comm/protocol/TCancelToken.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class SendProtocolHelper;
class TMonitorInfo;

class TCardCommandRunner : public QObject
{
    Q_OBJECT

public:
    using TResultPtr = std::shared_ptr<TProtocolResult>;
    // Made for each new thread before it starts (tests give it a manager of their own).
    using TThreadHook = std::function<void(SendProtocolHelper*)>;

    explicit TCardCommandRunner(QObject* parent = nullptr);
    // Cancels what still runs; results arriving later are dropped.
    ~TCardCommandRunner() override;

    // Starts the command on a new thread. The thread copies the screen and the link settings
    // now; `tag` comes back with the result (the search gives each port its number).
    void Start(quint8 command, TMonitorInfo* monitor, const SendProtocolParams& params = {},
               int tag = 0);

    // Results not yet delivered.
    int Pending() const { return mPending; }
    bool IsRunning() const { return mPending > 0; }
    // Threads that have not ended yet (a thread ends a moment after its result).
    int ThreadsAlive() const { return mAlive; }
    // Cancels every thread whose result has not arrived, or all but the one with `exceptTag`.
    void CancelAll();
    void CancelOthers(int exceptTag);

    static void SetThreadHook(TThreadHook hook);

signals:
    // On the runner's thread, once per started command.
    void Finished(quint8 command, int tag, TCardCommandRunner::TResultPtr result);
    // On the runner's thread when a command thread has ended.
    void ThreadEnded(int tag);

private:
    struct Run
    {
        int tag = 0;
        TCancelTokenPtr token;
        bool delivered = false;
    };

    void Deliver(quint8 command, int tag, const TResultPtr& result);

    QList<Run> mRuns;
    int mPending = 0;
    int mAlive = 0;
};
