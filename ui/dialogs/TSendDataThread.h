// The worker of the send dialog: runs one ScreenSendJob and reports to the dialog only through
// queued signals, so it never calls into a window. Its last signal is SendDone; the dialog
// joins the thread there and reads the outcome.
#pragma once

#include "ui/dialogs/ScreenSendJob.h"
#include "ui/dialogs/SendProgress.h"

#include <QString>
#include <QThread>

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
    // The outcome, once SendDone came (the thread has finished).
    ScreenSendJob::Outcome& Outcome() { return mOutcome; }

signals:
    // A status text, in order.
    void StatusShown(const QString& text);
    // A content packet: the file's percentage and the seconds left for the download (-1 while
    // unknown).
    void ProgressShown(int percent, int remainingSeconds);
    // The send is over; nothing follows it.
    void SendDone(bool success);

protected:
    void run() override;

private:
    ScreenSendJob mJob;
    SendProgress::Clock mClock;
    std::unique_ptr<SendProgress> mProgress;
    ScreenSendJob::Outcome mOutcome;
};
