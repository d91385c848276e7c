/*
 * Runs the main window's card, send and colony commands against the document's current screen.
 * Each dialog is built through Run, or directly for the send dialogs, with the window as its
 * owner, and is shown through the View's runners. Its result decides what runs next: a confirmed
 * link or search dialog goes on to the screen parameters. The send commands reach the dialog only
 * after ScreenToSend passes and the project commands save the project. The batch send hands
 * TSendActions a set of callbacks into this class and the document.
 */
#include "ui/mainwindow/CardCommands.h"

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/language/TLanguageHandler.h"
#include "model/project/ProjectDocument.h"
#include "ui/dialogs/card/TDlgProtocolOnOff.h"
#include "ui/dialogs/card/TDlgProtocolQueryModel.h"
#include "ui/dialogs/card/TDlgProtocolSetDateTime.h"
#include "ui/dialogs/card/TDlgProtocolSetLight.h"
#include "ui/dialogs/colony/TDlgColonySend.h"
#include "ui/dialogs/colony/TDlgColonyVerify.h"
#include "ui/dialogs/colony/TDlgGprsColony.h"
#include "ui/dialogs/colony/TDlgGprsColonySetting.h"
#include "ui/dialogs/link/TDlgNetworkSetting.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/dialogs/link/TDlgSearchCard.h"
#include "ui/dialogs/screen/TdlgMonitorSetting.h"
#include "ui/dialogs/send/TDlgSend.h"
#include "ui/dialogs/send/TDlgUsbForm.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/TMainFormRules.h"
#include "ui/mainwindow/TSendActions.h"
#include "ui/services/MessageBoxService.h"

CardCommands::CardCommands(ProjectDocument& document, TSystemConfigHandler& config,
                           TCardModelInfoHandler& cardModels, ProjectCommands& project, View view)
    : mDocument(document), mConfig(config), mCardModels(cardModels), mProject(project),
      mView(std::move(view))
{}

// The dialog's constructor gets the forwarded arguments with the owner last. Its result comes from
// mView.RunDialog, so a test can answer it in place of the modal loop.
template <class Dialog, class... Args> int CardCommands::Run(Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)..., mView.Owner);
    return mView.RunDialog(dialog);
}

bool CardCommands::ScreenReady() const
{
    // Both conditions are needed: a screen that is being previewed is set but refuses these
    // commands.
    return mDocument.CurrentScreen() && !mDocument.Previewing();
}

void CardCommands::AskToSelectScreen() const
{
    // The text is looked up under the form and key given here; the literal is used when the
    // current language has no entry for it.
    ShowInformation(mView.Owner,
                    TLanguageHandler::Current().GetText(
                        QStringLiteral("TMainForm"), QStringLiteral("Messages.AskToSelectMonitor"),
                        QStringLiteral(u"请选择一个屏幕！")),
                    mView.MessageTitle());
}

TLedFactory* CardCommands::ScreenToSend() const
{
    // The checks run in order. With no screen the user is asked to pick one. A previewed screen
    // gives null without a message from here. The content check may tell the user itself.
    TLedFactory* screen = mDocument.CurrentScreen();
    if (!screen) {
        AskToSelectScreen();
        return nullptr;
    }
    if (screen->Previewing() ||
        !TSendActions::CheckSendContent(*screen, mView.Owner, mView.MessageTitle()))
        return nullptr;
    return screen;
}

void CardCommands::Send()
{
    TLedFactory* screen = ScreenToSend();
    if (!screen)
        return;
    // The save runs before the dialog is built, so what goes to the card is the project as saved.
    mProject.Save();
    TDlgSend dialog(screen, mView.Owner);
    dialog.SetScreen(screen);
    mView.RunSendDialog(dialog);
}

void CardCommands::ExportToUsb()
{
    TLedFactory* screen = ScreenToSend();
    if (!screen)
        return;
    mProject.Save();
    TDlgUsbForm dialog(screen, mView.Owner);
    mView.RunSendDialog(dialog);
}

TLedFactory* CardCommands::SelectScreen(int index)
{
    // An index outside 0..Count-1 clears the selection and yields null. For example, index 3 with
    // 3 screens ends the walk with nothing selected.
    if (index < 0 || index >= mDocument.Screens().Count()) {
        mDocument.Select(nullptr);
        return nullptr;
    }
    // The screen itself, not one of its programs or regions.
    TLedFactory* screen = mDocument.Screens().Items(index);
    // Selecting happens only when another screen is current, or a program (or region) under this
    // screen is. The screen already selected on its own is left alone.
    if (screen != mDocument.CurrentScreen() || mDocument.CurrentProgram())
        mDocument.Select(screen);
    // The result is whatever the document made current, not the pointer looked up above.
    return mDocument.CurrentScreen();
}

void CardCommands::BatchSend()
{
    // While previewing, the batch does nothing and says nothing.
    if (mDocument.Previewing())
        return;
    // With a current screen, its content is checked and the project saved once before the batch. A
    // failed check stops the whole batch. Without one, the batch still runs.
    if (TLedFactory* screen = mDocument.CurrentScreen()) {
        if (!TSendActions::CheckSendContent(*screen, mView.Owner, mView.MessageTitle()))
            return;
        mProject.Save();
    }
    TSendActions::BatchHost host;
    host.ScreenCount = [this] { return mDocument.Screens().Count(); };
    host.SelectScreen = [this](int index) { return SelectScreen(index); };
    host.CheckSendContent = [this](TLedFactory& screen) {
        return TSendActions::CheckSendContent(screen, mView.Owner, mView.MessageTitle());
    };
    // A sent screen gives no text. A failed one gives the headline of the dialog's shown outcome
    // back to TSendActions.
    host.Send = [this](TLedFactory& screen) -> std::optional<QString> {
        TDlgSend dialog(&screen, mView.Owner);
        dialog.SetScreen(&screen);
        dialog.SetBatchMode(true);
        mView.RunSendDialog(dialog);
        if (!dialog.Failed())
            return std::nullopt;
        return dialog.Shown().Headline();
    };
    host.AskToSelectScreen = [this] { AskToSelectScreen(); };
    host.Warn = [this](const QString& text) {
        ShowWarning(mView.Owner, text, mView.MessageTitle());
    };
    // Each send left its own line in the status bar; the batch's line takes its place, so
    // the last screen's outcome does not stand for the whole batch.
    const TSendActions::BatchResult result = TSendActions::BatchSend(host);
    // When no screen was tried, no batch line is posted.
    if (result.Tried() > 0)
        OutcomeRules::Post(OutcomeRules::BatchEntry(
            result.Tried(), result.FailedNames(), QStringLiteral("TMainForm"),
            QStringLiteral("ActionBatchSend.Caption"), QStringLiteral("发送所有屏幕")));
}

void CardCommands::ModifyScreenParameters()
{
    if (!ScreenReady())
        return;
    TLedFactory* screen = mDocument.CurrentScreen();
    const TLanguageHandler& language = TLanguageHandler::Current();
    // The dialog edits the screen's own settings through the pointer, so the old colour mode must
    // be read before it runs.
    TdlgMonitorSetting dialog(&screen->Settings(), true, mView.Owner, &mConfig, &mCardModels);
    dialog.setWindowTitle(
        language.GetFormCaption(&dialog, QStringLiteral(u"屏幕参数")) + QStringLiteral(" - ") +
        language.GetTextFmt(QStringLiteral("TMainForm"), QStringLiteral("Messages.MonitorName"),
                            QStringLiteral(u"显示屏%d"), {screen->ScreenId() + 1}));
    const quint8 colorMode = screen->Settings().ColorMode();
    if (mView.RunDialog(dialog) != QDialog::Accepted)
        return;
    // A smaller screen keeps its regions on it.
    TMainFormRules::FitRegionsToScreen(*screen);
    // The callback is optional; an empty one is skipped.
    if (mView.ScreenParametersChanged)
        mView.ScreenParametersChanged(*screen);
    if (screen->Settings().ColorMode() != colorMode)
        screen->RefreshGridEntries();
}

void CardCommands::NetworkSetting()
{
    if (!ScreenReady())
        return;
    // The link dialog edits the same settings. ModifyScreenParameters checks ScreenReady again
    // before showing its dialog.
    if (Run<TDlgNetworkSetting>(&mDocument.CurrentScreen()->Settings()) == QDialog::Accepted)
        ModifyScreenParameters();
}

void CardCommands::SearchCard()
{
    TLedFactory* screen = mDocument.CurrentScreen();
    // With no current screen, the search dialog gets null settings. Any result other than accepted
    // or retry does nothing further.
    const int result = Run<TDlgSearchCard>(screen ? &screen->Settings() : nullptr);
    if (result == QDialog::Accepted)
        ModifyScreenParameters();
    else if (result == TDlgSearchCard::kResultRetry)
        NetworkSetting();
}

void CardCommands::SetDateTime()
{
    if (ScreenReady())
        Run<TDlgProtocolSetDateTime>(&mDocument.CurrentScreen()->Settings());
}

void CardCommands::SetLight()
{
    if (ScreenReady())
        Run<TDlgProtocolSetLight>(&mDocument.CurrentScreen()->Settings());
}

void CardCommands::QueryModel()
{
    if (ScreenReady())
        Run<TDlgProtocolQueryModel>(&mDocument.CurrentScreen()->Settings());
}

void CardCommands::OnOff()
{
    if (ScreenReady())
        Run<TDlgProtocolOnOff>(&mDocument.CurrentScreen()->Settings());
}

void CardCommands::GprsColonySend()
{
    // The GPRS settings come from DorvessaHelper together with the configuration and the window's
    // screen lookup.
    Run<TDlgGprsColony>(mConfig, DorvessaHelper::GetGprsColonySettings(), mView.Screens);
}

void CardCommands::GprsColonySetting()
{
    Run<TDlgGprsColonySetting>(DorvessaHelper::GetGprsColonySettings(), mConfig);
}

void CardCommands::ColonySend()
{
    ColonyClientInfo& client = mConfig.ColonyClient();
    // The login dialog edits the configuration's own client record. That record is saved only when
    // accepted and is then handed, the same object, to the send dialog.
    if (Run<TDlgColonyVerify>(client) != QDialog::Accepted)
        return;
    mConfig.SaveColonyClientInfo();
    Run<TDlgColonySend>(client);
}
