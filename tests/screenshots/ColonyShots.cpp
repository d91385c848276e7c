// Pictures of the colony dialogs: the colony server's login and card list, the GPRS colony
// settings, the terminal dialog, and the GPRS colony with its groups and terminals, idle and
// in the middle of a run.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "core/colony/ColonyClientInfo.h"
#include "core/colony/GprsColonySettingsInfo.h"
#include "core/colony/TGprsColonyCardGroupsInfo.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "model/project/TLedFactory.h"
#include "ui/dialogs/colony/GprsColonyTexts.h"
#include "ui/dialogs/colony/IScreenLookup.h"
#include "ui/dialogs/colony/TColonyManager.h"
#include "ui/dialogs/colony/TDlgColonyAddDevice.h"
#include "ui/dialogs/colony/TDlgColonySend.h"
#include "ui/dialogs/colony/TDlgColonyVerify.h"
#include "ui/dialogs/colony/TDlgGprsColony.h"
#include "ui/dialogs/colony/TDlgGprsColonySetting.h"

#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <QStandardItemModel>

#include <memory>
#include <vector>

namespace {

// Owns one TLedFactory per Add and looks screens up by name; duplicate names are not rejected, and
// lookups return the first match.
class Screens : public IScreenLookup
{
public:
    // cardId defaults to empty; only the first project screen gets one.
    void Add(const QString& name, int width, int height, const QString& cardId = QString())
    {
        auto screen = std::make_unique<TLedFactory>();
        screen->Settings().SetName(name);
        screen->Settings().SetWidth(width);
        screen->Settings().SetHeight(height);
        screen->Settings().SetCardId(cardId);
        mScreens.push_back(std::move(screen));
    }
    QStringList GetScreenNames() const override
    {
        QStringList names;
        for (const auto& screen : mScreens)
            names.append(screen->Settings().Name());
        return names;
    }
    // Linear search in insertion order; returns nullptr when no name matches.
    TLedFactory* FindScreenByName(const QString& name) const override
    {
        for (const auto& screen : mScreens)
            if (screen->Settings().Name() == name)
                return screen.get();
        return nullptr;
    }
    // Names with no screen are skipped, so the result follows the order of names and may be
    // shorter.
    QList<TLedFactory*> GetScreensByNames(const QStringList& names) const override
    {
        QList<TLedFactory*> found;
        for (const QString& name : names)
            if (TLedFactory* screen = FindScreenByName(name))
                found.append(screen);
        return found;
    }

private:
    std::vector<std::unique_ptr<TLedFactory>> mScreens;
};

// Each call keeps a new handler with its scan sets loaded; calls don't share state.
TSystemConfigHandler& Config(ShotContext& context)
{
    auto* config = context.Keep(std::make_unique<TSystemConfigHandler>());
    config->LoadScanSets();
    return *config;
}

// The colony server's address, port and password for the login and card-list dialogs.
ColonyClientInfo& Client(ShotContext& context)
{
    auto* client = context.Keep(std::make_unique<ColonyClientInfo>());
    client->Ip = QStringLiteral("127.0.0.1");
    client->Port = 8090;
    client->Password = QStringLiteral("colony");
    return *client;
}

// The GPRS relay's address and port, shared by the settings dialog and the GPRS colony.
GprsColonySettingsInfo& RelaySettings(ShotContext& context)
{
    auto* settings = context.Keep(std::make_unique<GprsColonySettingsInfo>());
    settings->Ip = QStringLiteral("127.0.0.1");
    settings->Port = 5050;
    return *settings;
}

const Screens& ProjectScreens(ShotContext& context)
{
    auto* screens = context.Keep(std::make_unique<Screens>());
    // The user's own names of screens and groups.
    context.AddUserTexts({QStringLiteral("东门主屏"), QStringLiteral("西门副屏"),
                          QStringLiteral("停车场"), QStringLiteral("大堂"), QStringLiteral("旧厅"),
                          QStringLiteral("东区"), QStringLiteral("西区")});
    // This card ID matches the first terminal in GprsColony.
    screens->Add(QStringLiteral("东门主屏"), 256, 64, QStringLiteral("13900001111"));
    screens->Add(QStringLiteral("西门副屏"), 128, 32);
    screens->Add(QStringLiteral("停车场"), 128, 32);
    screens->Add(QStringLiteral("大堂"), 192, 48);
    return *screens;
}

// Three groups and five terminals in gprsgroups.xml, read by the dialog as it is made.
TDlgGprsColony* GprsColony(ShotContext& context)
{
    TSystemConfigHandler& config = Config(context);
    TGprsColonyCardGroupsInfo groups;
    // Only groups 1 and 2 exist; the 旧厅 terminal below has group 0, which names neither of them.
    groups.Groups() = {{1, QStringLiteral("东区")}, {2, QStringLiteral("西区")}};
    const struct
    {
        const char* id;
        const char* name;
        int group;
        int width, height, bright, timer;
    } cards[] = {{"13900001111", "东门主屏", 1, 256, 64, -1, 0},
                 {"13900002222", "西门副屏", 2, 128, 32, 12, -1},
                 {"13900003333", "停车场", 2, 128, 32, 8, 0},
                 {"13900004444", "大堂", 1, 192, 48, -1, -1},
                 {"13900005555", "旧厅", 0, 64, 32, 15, 0}};
    // Each table row becomes one terminal: ID, name, group, model MA2, size, scan set 0, and the
    // bright and timer values as given.
    for (const auto& c : cards) {
        auto* card = new TColonyCardInfo;
        card->Id = QString::fromLatin1(c.id);
        card->Name = QString::fromUtf8(c.name);
        card->GroupId = c.group;
        card->Model = QStringLiteral("MA2");
        card->Width = c.width;
        card->Height = c.height;
        card->ScanSetIndex = 0;
        card->BrightValue = c.bright;
        card->IsTimingSwitchScreen = c.timer;
        groups.AddCard(card);
    }
    // The groups are written to the config before the dialog exists, since the dialog reads them
    // as it is built.
    config.SaveGprsGroups(groups);
    auto* dialog = new TDlgGprsColony(config, RelaySettings(context), &ProjectScreens(context));
    // The file is removed once the dialog has read it, so the installation's config doesn't keep
    // the shot's groups; the card names are then loaded again.
    QFile::remove(InstallFolders::ConfigPath() + QStringLiteral("gprsgroups.xml"));
    config.LoadColonyCardNames();
    context.SetSize(QSize(1180, 520));
    return dialog;
}

} // namespace

DORVESSA_SCREENSHOT("dialogs/colony/TDlgColonyVerify")
{
    return new TDlgColonyVerify(Client(context));
}

DORVESSA_SCREENSHOT("dialogs/colony/TDlgColonySend")
{
    // Called only to keep a config handler with its scan sets loaded; the returned reference is
    // not used.
    Config(context);
    auto* dialog = new TDlgColonySend(Client(context));
    // The list shown comes from the records passed to ShowCards.
    dialog->SetRequestOnShow(false);
    dialog->SelectAll()->setChecked(true);
    // Three card records, each ended by ';', with comma-separated fields.
    dialog->ShowCards(QStringLiteral("S13900001111,MMA2,W256,H64,T0,C3,B-1,A0,U65536;"
                                     "S13900002222,MMA2,W128,H32,T0,C1,B12,A-1,U65536;"
                                     "S13900003333,MMB4,W192,H48,T0,C3,B8,A0,U131072;"));
    context.SetSize(QSize(1100, 480));
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/colony/TDlgGprsColonySetting")
{
    return new TDlgGprsColonySetting(RelaySettings(context), Config(context));
}

DORVESSA_SCREENSHOT("dialogs/colony/TDlgColonyAddDevice")
{
    const Screens& screens = ProjectScreens(context);
    auto* dialog = new TDlgColonyAddDevice(&screens);
    // The first entry is the text under TDlgGprsColony's Messages.AllScreens, with the Chinese
    // string given alongside, followed by the two group names.
    dialog->SetGroups({TextSection(QStringLiteral("TDlgGprsColony"))
                           .Text(QStringLiteral("Messages.AllScreens"), QStringLiteral("全部屏幕")),
                       QStringLiteral("东区"), QStringLiteral("西区")},
                      1);
    // The names come from the same Screens object the dialog was given, so the list and lookups
    // agree.
    dialog->SetScreens(screens.GetScreenNames(), 0);
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/colony/TDlgGprsColony")
{
    return GprsColony(context);
}

DORVESSA_SCREENSHOT("dialogs/colony/TDlgGprsColony-running")
{
    TDlgGprsColony* dialog = GprsColony(context);
    GprsColonyController& controller = dialog->Controller();
    dialog->findChild<QCheckBox*>(QStringLiteral("chkSelectAll"))->setChecked(true);
    QStandardItemModel& rows = controller.Rows();
    const QString statuses[] = {GprsColonyTexts::SuccessText(), GprsColonyTexts::SuccessText(),
                                GprsColonyTexts::OfflineText(), GprsColonyTexts::SendingText()};
    // Both bounds are needed: statuses holds four entries, and the model may hold fewer rows; with
    // five terminals, the fifth row keeps its text.
    for (int row = 0; row < rows.rowCount() && row < 4; ++row)
        rows.item(row, TColonyManager::kOperation)->setText(statuses[row]);
    dialog->SetBusy(true);
    // A range of 5 matches the five terminals; a value of 3 shows the run partway through.
    dialog->Progress()->setRange(0, 5);
    dialog->Progress()->setValue(3);
    return dialog;
}
