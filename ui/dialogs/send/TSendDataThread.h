// The worker of the send dialog: runs one ScreenSendJob and reports to the dialog only through
// queued signals, so it never calls into a window. Its last signal is SendDone; the dialog
// joins the thread there and reads the outcome.
#pragma once

#include "send/ScreenSendJob.h"
#include "ui/dialogs/send/SendProgress.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class TSendDataThread : public QThread
{
    Q_OBJECT

public:
    // Not started; `input` comes from ScreenSendJob::Prepare on the UI thread.
    explicit TSendDataThread(ScreenSendJob::Input input, QObject* parent = nullptr);
    ~TSendDataThread() override;

    ScreenSendJob& Job() { return mJob; }
    // The clock of the remaining-time estimate (tests give their own).
    void SetProgressClock(SendProgress::Clock clock) { mClock = std::move(clock); }
    // Cancels the exchange in progress and the rest of the send; any thread.
    void Cancel() { mJob.Cancel(); }
    // The newest progress (the file's percentage and the seconds left, -1 while unknown);
    // any thread.
    SendProgress::Display TakeProgress();
    // The outcome, once SendDone came (the thread has finished).
    ScreenSendJob::Outcome& Outcome() { return mOutcome; }

signals:
    // A status text, in order.
    void StatusShown(const QString& text);
    // New progress is waiting in TakeProgress. Sent once until it is taken, however many
    // packets are acknowledged meanwhile, and only for reports due (at most about 30 a
    // second, SendProgress), so a fast link never floods the UI thread's queue or repaints
    // the dialog for every packet.
    void ProgressChanged();
    // The send is over; nothing follows it.
    void SendDone(bool success);

protected:
    void run() override;

private:
    ScreenSendJob mJob;
    SendProgress::Clock mClock;
    std::unique_ptr<SendProgress> mProgress;
    ScreenSendJob::Outcome mOutcome;
    QMutex mProgressLock;
    SendProgress::Display mLatest;
    std::atomic<bool> mProgressPending{false};
};
