// The main window's card commands that open a dialog on the selected screen: the link
// settings, the card search, the card clock, brightness, model query and on/off dialogs, and the
// colony and GPRS colony dialogs. Each dialog is owned by the window, centred on it, shown
// modally and freed when it closes.
#include "ui/mainwindow/TMainForm.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/DorvessaHelper.h"
#include "ui/dialogs/link/TDlgNetworkSetting.h"
#include "ui/dialogs/card/TDlgProtocolOnOff.h"
#include "ui/dialogs/card/TDlgProtocolQueryModel.h"
#include "ui/dialogs/card/TDlgProtocolSetDateTime.h"
#include "ui/dialogs/card/TDlgProtocolSetLight.h"
#include "ui/dialogs/link/TDlgSearchCard.h"
#include "ui/dialogs/colony/TDlgColonySend.h"
#include "ui/dialogs/colony/TDlgColonyVerify.h"
#include "ui/dialogs/colony/TDlgGprsColony.h"
#include "ui/dialogs/colony/TDlgGprsColonySetting.h"
#include "ui/mainwindow/TMainCommandTable.h"

namespace
{
// Shows a dialog of the window modally and returns its result.
template <class Dialog, class... Args> int RunDialog(QWidget* owner, Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)..., owner);
    return dialog.exec();
}
} // namespace

bool TMainForm::ScreenReady() const
{
    return CurrentScreen() && !CurrentScreen()->Previewing();
}

void TMainForm::CreateCardCommands()
{
    TMainCommandTable& commands = *mCommands;
    commands.SetHandler(TCommandId::ActionNetworkSetting,
                        [this] { ActionNetworkSettingExecute(); });
    commands.SetHandler(TCommandId::ActionSearchCard, [this] { ToolButtonSearchCardClick(); });
    commands.SetHandler(TCommandId::ActionProtocolSetDateTime, [this] {
        if (ScreenReady())
            RunDialog<TDlgProtocolSetDateTime>(this, &CurrentScreen()->Settings());
    });
    commands.SetHandler(TCommandId::ActionProtocolSetLight, [this] {
        if (ScreenReady())
            RunDialog<TDlgProtocolSetLight>(this, &CurrentScreen()->Settings());
    });
    commands.SetHandler(TCommandId::ActionProtocolQueryModel, [this] {
        if (ScreenReady())
            RunDialog<TDlgProtocolQueryModel>(this, &CurrentScreen()->Settings());
    });
    commands.SetHandler(TCommandId::ActionProtocolOnOff, [this] {
        if (ScreenReady())
            RunDialog<TDlgProtocolOnOff>(this, &CurrentScreen()->Settings());
    });
    commands.SetHandler(TCommandId::ActionGprsColonySend, [this] {
        RunDialog<TDlgGprsColony>(this, *mConfig, DorvessaHelper::GetGprsColonySettings(),
                                  static_cast<const IScreenLookup*>(this));
    });
    commands.SetHandler(TCommandId::ActionGprsColonySetting, [this] {
        RunDialog<TDlgGprsColonySetting>(this, DorvessaHelper::GetGprsColonySettings(), *mConfig);
    });
    commands.SetHandler(TCommandId::ActionColonySend, [this] {
        ColonyClientInfo& client = mConfig->ColonyClient();
        if (RunDialog<TDlgColonyVerify>(this, client) != QDialog::Accepted)
            return;
        mConfig->SaveColonyClientInfo();
        RunDialog<TDlgColonySend>(this, client);
    });
}

void TMainForm::ActionNetworkSettingExecute()
{
    if (!ScreenReady())
        return;
    if (RunDialog<TDlgNetworkSetting>(this, &CurrentScreen()->Settings()) == QDialog::Accepted)
        ActionModifyMonitorParamsExecute();
}

void TMainForm::ToolButtonSearchCardClick()
{
    TMonitorInfo* monitor = CurrentScreen() ? &CurrentScreen()->Settings() : nullptr;
    const int result = RunDialog<TDlgSearchCard>(this, monitor);
    if (result == QDialog::Accepted)
        ActionModifyMonitorParamsExecute();
    else if (result == TDlgSearchCard::kResultRetry)
        ActionNetworkSettingExecute();
}
