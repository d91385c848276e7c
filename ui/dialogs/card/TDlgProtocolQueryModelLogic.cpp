// The rules of the card query dialog.
#include "ui/dialogs/card/TDlgProtocolQueryModelLogic.h"

#include "core/settings/TMonitorInfo.h"

TDlgProtocolQueryModelLogic::TDlgProtocolQueryModelLogic(TMonitorInfo* monitor, QObject* parent)
    : TCardCommandLogic(parent), mMonitor(monitor)
{}

void TDlgProtocolQueryModelLogic::Query()
{
    Send(6, mMonitor);
}

void TDlgProtocolQueryModelLogic::HandleResult(quint8, const TProtocolResult& result)
{
    if (!result.IsSuccess())
        return;
    // The command thread has put the reply into the screen's card settings already, on this
    // thread, before the result arrived.
    const TControlCardInfo& card = mMonitor->ControlCardInfo();
    mModel = card.Model();
    mVersion = card.Version();
    mSerialNumber = card.Id();
    if (mMonitor->CommunicationParameter().ProtocolType() != TCommunicationParameter::kGprs)
        mMonitor->SetCardId(card.Id());
    emit ValuesChanged();
}
