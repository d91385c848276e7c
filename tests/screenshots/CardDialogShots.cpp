// Pictures of the card dialogs: the four command dialogs, the link settings wizard page by page,
// the card search's three pages, and the screen parameter and scan-set dialogs. Every card they
// talk to is the simulated card on 127.0.0.1 or on a pseudo-terminal.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "comm/transports/LinkTiming.h"
#include "content/cardfiles/SCFBinaryFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "tests/support/card/SimulatedUdpCard.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/dialogs/link/SerialPortNames.h"
#include "ui/dialogs/link/TDlgNetworkSetting.h"
#include "ui/dialogs/card/TDlgProtocolOnOff.h"
#include "ui/dialogs/card/TDlgProtocolQueryModel.h"
#include "ui/dialogs/card/TDlgProtocolSetDateTime.h"
#include "ui/dialogs/card/TDlgProtocolSetLight.h"
#include "ui/dialogs/screen/TDlgScanSet.h"
#include "ui/dialogs/link/TDlgSearchCard.h"
#include "ui/dialogs/screen/TdlgMonitorSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The card-info reply shared by the UDP card in CardScreen and the serial card in the
// TDlgSearchCard-found shot, so both paths show the same card.
const char kCardInfo[] = "PMA2,V7.3,D8192,S201612160001,c2,g0,";

// Puts back what a shot changed for the whole program.
struct Globals
{
    // Each shot that keeps a Globals runs with a link delay unit of 60 ms; the destructor below
    // sets it to 0 once the context lets the object go.
    Globals() { LinkTiming::SetDelayUnitMs(60); }
    ~Globals()
    {
        // An empty source drops the fixed port lists that NetworkPage and the search shots
        // install, so they don't reach later shots.
        SetSerialPortSource({});
        // Undoes the direct target that CardScreen points at the simulated card's port.
        TDlgNetworkSettingLogic::ResetDirectNetworkTarget();
        LinkTiming::SetDelayUnitMs(0);
    }
};

// The installation's handlers, as the main window makes them.
struct Handlers
{
    // The members are built in declaration order, config before models; the model handler reads
    // CardModels.dll from the installation's config folder.
    Handlers()
        : config(std::make_unique<TSystemConfigHandler>()),
          models(std::make_unique<TCardModelInfoHandler>(InstallFolders::ConfigPath() +
                                                         QStringLiteral("CardModels.dll")))
    {
        // The scan sets must be loaded before the count below is taken, or the check would see
        // none and append on every run.
        config->LoadScanSets();
        // The shot's own scan set is appended only while fewer than two sets exist, so index 1 is
        // filled for the advanced monitor shot and TDlgScanSet-own; e.g. with one stored set the
        // list grows to two, and with two or more nothing is added, so repeated passes don't keep
        // appending.
        TScanSetInfo own = TScanSetInfo::CreateFull(QStringLiteral("P10-1/4"), 4, false, 1, 0,
                                                    0x8000, 16, 4);
        if (config->ScanSets().size() < 2)
            config->SaveScanSetInfo(own, -1, TSystemConfigHandler::ssaAppend);
    }
    std::unique_ptr<TSystemConfigHandler> config;
    std::unique_ptr<TCardModelInfoHandler> models;
};

// A screen whose network link reaches a simulated card on 127.0.0.1.
TMonitorInfo* CardScreen(ShotContext& context, bool silent = false)
{
    // Each call keeps its own Globals, so a shot built on CardScreen always runs with the 60 ms
    // delay unit and has the direct target reset afterwards.
    context.Keep(std::make_unique<Globals>());
    // The card is started before its port is read for the link and the direct target below.
    auto* card = context.Keep(std::make_unique<simcard::SimulatedUdpCard>());
    card->Start();
    card->Card().SetCardInfoText(kCardInfo);
    // Only the TDlgNetworkSetting-5-test-failed shot passes true, so that its link test meets a
    // silent card.
    card->Card().SetSilent(silent);
    auto* screen = context.Keep(std::make_unique<TMonitorInfo>());
    screen->SetName(QStringLiteral("Screen 1"));
    // A reference into the screen: the protocol, address and delay set below land in the screen
    // the dialog is given.
    TCommunicationParameter& link = screen->CommunicationParameter();
    link.SetProtocolType(TCommunicationParameter::kNetWork);
    link.NetWork().SetIp(QStringLiteral("127.0.0.1"));
    link.NetWork().SetPort(card->Port());
    link.SetDelay(5);
    // The direct-network page is pointed at the same port as the network link, so both pages lead
    // to the one simulated card.
    TDlgNetworkSettingLogic::SetDirectNetworkTarget(QStringLiteral("127.0.0.1"), card->Port());
    return screen;
}

// option must be the object name of a radio button in the dialog, since the findChild result is
// used without a check.
TDlgNetworkSetting* NetworkPage(ShotContext& context, int page, const char* option)
{
    TMonitorInfo* screen = CardScreen(context);
    // The serial page lists these two fixed names whatever ports the host has, which keeps the
    // picture the same on every machine.
    SetSerialPortSource([](QStringList& names) {
        names = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
        return true;
    });
    auto* dialog = new TDlgNetworkSetting(screen);
    // The link type is chosen before any page is shown, so the page reflects that choice.
    dialog->findChild<QRadioButton*>(QString::fromLatin1(option))->setChecked(true);
    // The ID and GPRS address are filled in here so that the GPRS page shows values.
    dialog->findChild<QLineEdit*>(QStringLiteral("edtId"))->setText(QStringLiteral("860123456789"));
    dialog->findChild<QLineEdit*>(QStringLiteral("edtGprsIp"))->setText(QStringLiteral("127.0.0.1"));
    // Queued, so the page switch runs only after the dialog has been returned and control is back
    // in the event loop.
    QMetaObject::invokeMethod(dialog, [dialog, page] { dialog->ShowPage(page); },
                              Qt::QueuedConnection);
    return dialog;
}

} // namespace

DORVESSA_SCREENSHOT("dialogs/TDlgProtocolSetDateTime")
{
    TMonitorInfo* screen = CardScreen(context);
    // A fixed date keeps the dialog's picture independent of the clock on the day it is taken.
    screen->DisplayInfo().SetTiming(QDateTime(QDate(2026, 12, 16), QTime(8, 30, 0)));
    return new TDlgProtocolSetDateTime(screen);
}

DORVESSA_SCREENSHOT("dialogs/TDlgProtocolQueryModel")
{
    // This dialog exchanges data with the card; a 1000 ms settle time is set for that, with the 60
    // ms delay unit in force.
    context.SetSettleMs(1000);
    return new TDlgProtocolQueryModel(CardScreen(context));
}

DORVESSA_SCREENSHOT("dialogs/TDlgProtocolSetLight")
{
    TMonitorInfo* screen = CardScreen(context);
    screen->DisplayInfo().SetBrightValue(9);
    return new TDlgProtocolSetLight(screen);
}

DORVESSA_SCREENSHOT("dialogs/TDlgProtocolOnOff")
{
    TMonitorInfo* screen = CardScreen(context);
    TDisplayInfo& display = screen->DisplayInfo();
    // Auto on/off is enabled with on at 7:00 and off at 23:30.
    display.SetEnableAutoOpenScreen(true);
    display.SetAutoOpenScreenTime(QDateTime(QDate(2026, 12, 16), QTime(7, 0)));
    display.SetAutoCloseScreenTime(QDateTime(QDate(2026, 12, 16), QTime(23, 30)));
    return new TDlgProtocolOnOff(screen);
}

DORVESSA_SCREENSHOT("dialogs/TDlgNetworkSetting-0-type")
{
    return NetworkPage(context, TDlgNetworkSettingLogic::kChooseTypePage, "optNet");
}

DORVESSA_SCREENSHOT("dialogs/TDlgNetworkSetting-1-serial")
{
    return NetworkPage(context, TDlgNetworkSettingLogic::kSerialPortPage, "optSerialPort");
}

DORVESSA_SCREENSHOT("dialogs/TDlgNetworkSetting-2-network")
{
    return NetworkPage(context, TDlgNetworkSettingLogic::kNetPage, "optNet");
}

DORVESSA_SCREENSHOT("dialogs/TDlgNetworkSetting-3-direct")
{
    return NetworkPage(context, TDlgNetworkSettingLogic::kDirectNetPage, "optDirectNet");
}

DORVESSA_SCREENSHOT("dialogs/TDlgNetworkSetting-4-gprs")
{
    return NetworkPage(context, TDlgNetworkSettingLogic::kGprsPage, "optGprs");
}

DORVESSA_SCREENSHOT("dialogs/TDlgNetworkSetting-5-test-succeeded")
{
    // The click is queued after NetworkPage's queued ShowPage; posted calls run in the order they
    // were posted, so the test runs on the network page.
    context.SetSettleMs(1500);
    TDlgNetworkSetting* dialog = NetworkPage(context, TDlgNetworkSettingLogic::kNetPage, "optNet");
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->findChild<QPushButton*>(QStringLiteral("btnTest"))->click(); },
        Qt::QueuedConnection);
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/TDlgNetworkSetting-5-test-failed")
{
    context.SetSettleMs(1500);
    // The dialog is made directly rather than through NetworkPage, so no serial source, ID or GPRS
    // address is set; the page switch and the click share one queued call.
    TMonitorInfo* screen = CardScreen(context, true);
    auto* dialog = new TDlgNetworkSetting(screen);
    dialog->findChild<QRadioButton*>(QStringLiteral("optNet"))->setChecked(true);
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
            dialog->ShowPage(TDlgNetworkSettingLogic::kNetPage);
            dialog->findChild<QPushButton*>(QStringLiteral("btnTest"))->click();
        },
        Qt::QueuedConnection);
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/TDlgSearchCard-searching")
{
    context.Keep(std::make_unique<Globals>());
    // No card listens on the pair's other end, so the search finds a port that never answers.
    auto* pair = context.Keep(std::make_unique<PtyPair>());
    const QString port = pair->PortA();
    SetSerialPortSource([port](QStringList& names) {
        names = {port};
        return true;
    });
    // A bare TMonitorInfo with no network link, unlike the CardScreen shots.
    return new TDlgSearchCard(context.Keep(std::make_unique<TMonitorInfo>()));
}

DORVESSA_SCREENSHOT("dialogs/TDlgSearchCard-found")
{
    context.SetSettleMs(1500);
    context.Keep(std::make_unique<Globals>());
    auto* pair = context.Keep(std::make_unique<PtyPair>());
    // The card sits on port B while the search is given port A, and the pair joins the two.
    auto* card = context.Keep(std::make_unique<simcard::SimulatedSerialCard>());
    card->Start(pair->PortB());
    card->Card().SetCardInfoText(kCardInfo);
    const QString port = pair->PortA();
    SetSerialPortSource([port](QStringList& names) {
        names = {port};
        return true;
    });
    return new TDlgSearchCard(context.Keep(std::make_unique<TMonitorInfo>()));
}

DORVESSA_SCREENSHOT("dialogs/TDlgSearchCard-failed")
{
    context.Keep(std::make_unique<Globals>());
    // An empty list with true leaves the search no port at all.
    SetSerialPortSource([](QStringList& names) {
        names.clear();
        return true;
    });
    return new TDlgSearchCard(context.Keep(std::make_unique<TMonitorInfo>()));
}

DORVESSA_SCREENSHOT("dialogs/TdlgMonitorSetting")
{
    // The handlers are kept before the screen so the dialog can use their config and models.
    auto* handlers = context.Keep(std::make_unique<Handlers>());
    TMonitorInfo* screen = CardScreen(context);
    screen->SetWidth(256);
    screen->SetHeight(64);
    // Scan set 0 of the loaded list; the list is passed in so the index is resolved against it.
    screen->SetScanSetIndex(0, handlers->config->ScanSets());
    return new TdlgMonitorSetting(screen, true, nullptr, handlers->config.get(),
                                  handlers->models.get());
}

DORVESSA_SCREENSHOT("dialogs/TdlgMonitorSetting-advanced")
{
    auto* handlers = context.Keep(std::make_unique<Handlers>());
    TMonitorInfo* screen = CardScreen(context);
    screen->SetWidth(1024);
    screen->SetHeight(128);
    screen->SetColorMode(1);
    screen->SetUseAdvancedConfig(true);
    // Index 1 is the set that Handlers makes sure exists.
    screen->SetScanSetIndex(1, handlers->config->ScanSets());
    return new TdlgMonitorSetting(screen, true, nullptr, handlers->config.get(),
                                  handlers->models.get());
}

DORVESSA_SCREENSHOT("dialogs/TDlgScanSet-built-in")
{
    auto* handlers = context.Keep(std::make_unique<Handlers>());
    // Index 0, the first loaded set; TDlgScanSet-own opens index 1.
    return new TDlgScanSet(*handlers->config, 0);
}

DORVESSA_SCREENSHOT("dialogs/TDlgScanSet-own")
{
    auto* handlers = context.Keep(std::make_unique<Handlers>());
    return new TDlgScanSet(*handlers->config, 1);
}
