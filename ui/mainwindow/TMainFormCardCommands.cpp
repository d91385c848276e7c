// The main window's card commands that open a dialog on the selected screen: the screen
// parameters, the link settings, the card search, the card clock, brightness, model query and
// on/off dialogs, and the colony and GPRS colony dialogs, handed on to CardCommands, which is put
// together here. Each dialog is owned by the window, centred on it, shown modally and freed when
// it closes.
#include "ui/mainwindow/TMainForm.h"

#include "ui/mainwindow/CardCommands.h"
#include "ui/mainwindow/TMainCommandTable.h"

#include <QDialog>

void TMainForm::CreateCardCommands()
{
    // The card commands save through the project commands, made before them.
    CardCommands::View view;
    view.Owner = this;
    view.MessageTitle = [this] { return mMessageTitle; };
    view.RunDialog = [this](QDialog& dialog) { return ExecDialog(dialog); };
    view.RunSendDialog = [](QDialog& dialog) { return dialog.exec(); };
    view.ScreenParametersChanged = [this](TLedFactory& screen) {
        EnableAddActions();
        ShowScreen(&screen, -1, true, -1);
        ShowScreenInfo();
    };
    view.Screens = this;
    mCardCommands = std::make_unique<CardCommands>(*mDocument, *mConfig, *mCardModels,
                                                   *mProjectCommands, std::move(view));
    TMainCommandTable& commands = *mCommands;
    CardCommands& card = *mCardCommands;
    commands.SetHandler(TCommandId::ActionModifyMonitorParams,
                        [&card] { card.ModifyScreenParameters(); });
    commands.SetHandler(TCommandId::ActionNetworkSetting,
                        [this] { ActionNetworkSettingExecute(); });
    commands.SetHandler(TCommandId::ActionSearchCard, [this] { ToolButtonSearchCardClick(); });
    commands.SetHandler(TCommandId::ActionProtocolSetDateTime, [&card] { card.SetDateTime(); });
    commands.SetHandler(TCommandId::ActionProtocolSetLight, [&card] { card.SetLight(); });
    commands.SetHandler(TCommandId::ActionProtocolQueryModel, [&card] { card.QueryModel(); });
    commands.SetHandler(TCommandId::ActionProtocolOnOff, [&card] { card.OnOff(); });
    commands.SetHandler(TCommandId::ActionGprsColonySend, [&card] { card.GprsColonySend(); });
    commands.SetHandler(TCommandId::ActionGprsColonySetting, [&card] { card.GprsColonySetting(); });
    commands.SetHandler(TCommandId::ActionColonySend, [&card] { card.ColonySend(); });
}

void TMainForm::ActionModifyMonitorParamsExecute()
{
    mCardCommands->ModifyScreenParameters();
}

void TMainForm::ActionNetworkSettingExecute()
{
    mCardCommands->NetworkSetting();
    // "保存并退出" closes without OK, and "设置屏体参数" before the screen parameters, which may
    // be cancelled: either has written the link into the screen already.
    ShowScreenInfo();
}

void TMainForm::ToolButtonSearchCardClick()
{
    mCardCommands->SearchCard();
    // A card that answered has set the screen's serial link, whatever closed the search.
    ShowScreenInfo();
}
