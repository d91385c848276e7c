// The common rules of the card command dialogs.
#include "ui/dialogs/TCardCommandLogic.h"

#include "core/config/TSystemConfigHandler.h"
#include "ui/dialogs/CardStatusCodes.h"

TCardCommandLogic::TCardCommandLogic(QObject* parent) : QObject(parent)
{
    // Each finished run of the runner reaches OnFinished.
    connect(&mRunner, &TCardCommandRunner::Finished, this, &TCardCommandLogic::OnFinished);
}

void TCardCommandLogic::Send(quint8 command, TMonitorInfo* monitor)
{
    // A Send while a command runs is ignored, with no status posted.
    if (IsBusy())
        return;
    // "Connecting" is posted before the runner starts, and BusyChanged(true) after it.
    TSystemConfigHandler::PostStatus(CardStatus::kConnecting);
    mRunner.Start(command, monitor);
    emit BusyChanged(true);
}

void TCardCommandLogic::OnFinished(quint8 command, int, const TCardCommandRunner::TResultPtr& result)
{
    // The last command and result are stored before HandleResult so it can read them.
    mLastCommand = command;
    mLastResult = result;
    TSystemConfigHandler::PostStatus(result->IsSuccess() ? CardStatus::kCommandSucceeded
                                                         : CardStatus::kCommandFailed);
    // Dialogs hear that the command is no longer busy before they handle the result.
    emit BusyChanged(false);
    HandleResult(command, *result);
}
