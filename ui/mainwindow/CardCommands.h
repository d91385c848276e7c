// The main window's card and send commands on the selected screen: the send, the batch send
// and the USB export after the content check and a save of the project (through the project
// commands), the screen parameters, the link settings, the card search, the card's clock,
// brightness, model query and on/off, and the colony dialogs. Each dialog is made here, owned by
// the window and shown through the window's runners (modal unless a test answers it).
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class IScreenLookup;
class ProjectCommands;
class ProjectDocument;
class QWidget;
class TCardModelInfoHandler;
class TLedFactory;
class TSystemConfigHandler;

class CardCommands
{
public:
    struct View
    {
        QWidget* Owner = nullptr;
        std::function<QString()> MessageTitle;
        // Shows a dialog and gives its result.
        std::function<int(QDialog&)> RunDialog;
        // Shows the send or USB export dialog and gives its result.
        std::function<int(QDialog&)> RunSendDialog;
        // The screen's parameters were confirmed: the window shows the screen anew (the
        // canvas's size and colours, the screen information, the add commands' limits).
        std::function<void(TLedFactory& screen)> ScreenParametersChanged;
        // The screens by name, for the GPRS colony.
        const IScreenLookup* Screens = nullptr;
    };

    // The project commands save the project before its content leaves for the card.
    CardCommands(ProjectDocument& document, TSystemConfigHandler& config,
                 TCardModelInfoHandler& cardModels, ProjectCommands& project, View view);

    // The current screen is set and not being previewed: the commands on it may run.
    bool ScreenReady() const;
    // The current screen's content to its card, or to a USB drive, after the content check
    // and a save; without a current screen the user is asked to select one.
    void Send();
    void ExportToUsb();
    // Every screen in the tree's order, each after its content check.
    void BatchSend();
    // The screen-parameter dialog on the current screen when it is ready; once confirmed,
    // every program takes the screen's size with its regions kept on it, the window shows the
    // screen anew, and a changed colour mode draws the grid entries again.
    void ModifyScreenParameters();
    // The link settings; confirmed, they go on to the screen parameters.
    void NetworkSetting();
    // Searches the card of the current screen (of none, when none is selected); a card found
    // goes on to the screen parameters, a retry to the link settings.
    void SearchCard();
    void SetDateTime();
    void SetLight();
    void QueryModel();
    void OnOff();
    void GprsColonySend();
    void GprsColonySetting();
    // The colony login, then the colony send once it is accepted.
    void ColonySend();

private:
    template <class Dialog, class... Args> int Run(Args&&... args);
    void AskToSelectScreen() const;
    // The batch send's screen at `index` selected in the document (the tree follows), which
    // makes it current; null when no screen is there.
    TLedFactory* SelectScreen(int index);
    // The current screen when it may be sent (selected, not previewed, its content checked);
    // null otherwise, the user told why.
    TLedFactory* ScreenToSend() const;

    ProjectDocument& mDocument;
    TSystemConfigHandler& mConfig;
    TCardModelInfoHandler& mCardModels;
    ProjectCommands& mProject;
    View mView;
};
