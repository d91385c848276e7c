// The common rules of the card command dialogs.
#include "ui/dialogs/card/TCardCommandLogic.h"

#include "core/helpers/StatusPoster.h"
#include "core/language/TLanguageHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "send/ScreenSendJob.h"
#include "ui/dialogs/card/CardStatusCodes.h"

// Finished is emitted from the runner's Deliver, which the queued call runs on the runner's
// thread, so OnFinished and every HandleResult run on the dialog's thread.
TCardCommandLogic::TCardCommandLogic(QObject* parent) : QObject(parent)
{
    connect(&mRunner, &TCardCommandRunner::Finished, this, &TCardCommandLogic::OnFinished);
}

void TCardCommandLogic::Send(quint8 command, TMonitorInfo* monitor)
{
    // A second Send while a command runs is dropped: busy means the runner still has an
    // undelivered result.
    if (IsBusy())
        return;
    StatusPoster::Post(CardStatus::kConnecting);
    mOutcome.Start();
    // Kept for WireOutcome, which reports the outcome under this name; with no screen it is empty.
    mScreenName = monitor ? monitor->Name() : QString();
    mRunner.Start(command, monitor);
    // Start has already counted the command as pending, so a handler reading IsBusy() here sees
    // true.
    emit BusyChanged(true);
}

void TCardCommandLogic::OnFinished(quint8 command, int,
                                   const TCardCommandRunner::TResultPtr& result)
{
    // The tag is ignored: this logic runs one command at a time with the default tag 0.
    mLastCommand = command;
    mLastResult = result;
    StatusPoster::Post(result->IsSuccess() ? CardStatus::kCommandSucceeded
                                                         : CardStatus::kCommandFailed);
    // Deliver lowered the pending count before emitting Finished, so IsBusy() is already false
    // here and the dialog's controls come back before the result is handled.
    emit BusyChanged(false);
    mOutcome.WorkerEnded();
    const TLanguageHandler& language = TLanguageHandler::Current();
    if (result->IsSuccess()) {
        mOutcome.Succeed(language.GetMessage(QStringLiteral("Comm.ProtocolSuccess"),
                                             QStringLiteral("连接控制卡成功。")));
    } else {
        // What the card did (or did not do), after the general advice.
        const QString reason = ScreenSendJob::FailureReason(*result);
        const QString advice =
            language.GetMessage(QStringLiteral("Comm.ProtocolFail"),
                                QStringLiteral("操作失败，请检查串口或网络是否正常。"));
        // Example: an empty reason gives just the advice; a reason R gives the advice, a line
        // break, then R.
        mOutcome.Fail(reason.isEmpty() ? advice : advice + QLatin1Char('\n') + reason);
    }
    emit OutcomeChanged();
    // Last, after OutcomeChanged, so a CloseRequested from HandleResult closes a dialog whose
    // outcome is already shown, and MayClose no longer refuses.
    HandleResult(command, *result);
}
