// The common rules of a dialog that sends one card command at a time: while a command runs the
// dialog is busy (its input disabled, closing refused); the command's start posts "connecting",
// its end "succeeded" or "failed" to the main window's status bar, and the result is handled
// on the dialog's thread.
#pragma once

#include "ui/dialogs/OutcomeRules.h"
#include "ui/dialogs/card/TCardCommandRunner.h"

#include <QObject>

class TMonitorInfo;

class TCardCommandLogic : public QObject
{
    Q_OBJECT

public:
    explicit TCardCommandLogic(QObject* parent = nullptr);

    bool IsBusy() const { return mRunner.IsRunning(); }
    // Threads of this dialog that have not ended yet.
    int ThreadsAlive() const { return mRunner.ThreadsAlive(); }
    quint8 LastCommand() const { return mLastCommand; }
    const TCardCommandRunner::TResultPtr& LastResult() const { return mLastResult; }
    // The outcome of the last command (its reason when it failed), and its screen's name.
    const OutcomeRules& Outcome() const { return mOutcome; }
    const QString& ScreenName() const { return mScreenName; }

signals:
    void BusyChanged(bool busy);
    // The command ended and the dialog should close with this result.
    void CloseRequested(int result);
    // The last command ended: Outcome() tells how (sent before the result is handled).
    void OutcomeChanged();

protected:
    // Posts "connecting" and starts the command on a copy of `monitor`.
    void Send(quint8 command, TMonitorInfo* monitor);
    // The result of the last command, on the dialog's thread; the status code 4 or 5 is
    // already posted and the dialog is no longer busy.
    virtual void HandleResult(quint8 command, const TProtocolResult& result) = 0;

    TCardCommandRunner mRunner;

private:
    void OnFinished(quint8 command, int tag, const TCardCommandRunner::TResultPtr& result);

    quint8 mLastCommand = 0;
    TCardCommandRunner::TResultPtr mLastResult;
    OutcomeRules mOutcome;
    QString mScreenName;
};
