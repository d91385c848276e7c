// Serial ports are listed only where the user chooses one: making, copying, saving and opening
// screens and taking a send's snapshot ask the system for none (a listing opens every serial
// device); the link settings and the card search list them once per opening of the dialog.
// Every listing is counted through the one lister the program lists ports with.
#include "ui/dialogs/link/SerialPortNames.h"

#include "comm/transports/RegisterTransports.h"
#include "core/database/Tdm.h"
#include "core/settings/TMonitorInfo.h"
#include "core/settings/TSerialPortParameterInfo.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TClockRegionInfo.h"
#include "send/ScreenSendJob.h"
#include "tests/support/TempFolder.h"
#include "ui/dialogs/link/TDlgNetworkSetting.h"
#include "ui/dialogs/link/TDlgSearchCard.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class SerialPortListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTransports();
        SetSerialPortLister([this](QStringList& names) {
            ++mListings;
            names = mPorts;
            return true;
        });
    }
    void TearDown() override { SetSerialPortLister({}); }

    QStringList mPorts{QStringLiteral("ttyUSB1"), QStringLiteral("ttyS0")};
    std::atomic<int> mListings{0};
};

TEST_F(SerialPortListingTest, ScreensAndTheirProjectFileListNoPorts)
{
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("ports.pvz"));
    {
        TLedFactoryList screens;
        for (int s = 0; s < 3; ++s) {
            auto screen = std::make_unique<TLedFactory>();
            screen->Settings().SetName(QStringLiteral("Screen %1").arg(s));
            auto program = std::make_unique<TProgramInfo>(nullptr, 32, 64);
            program->Regions().Add(std::make_unique<TClockRegionInfo>(nullptr, 32, 64, nullptr));
            screen->Programs().Add(std::move(program));
            screens.Add(std::move(screen));
        }
        EXPECT_EQ(screens[0]->Settings().CommunicationParameter().SerialPort().PortName(),
                  TSerialPortParameterInfo::DefaultPortName());
        // The snapshot a send takes on the UI thread copies the screen's settings.
        const ScreenSendJob::Input input = ScreenSendJob::Prepare(*screens[0]);
        EXPECT_EQ(input.Snapshot->Settings().CommunicationParameter().SerialPort().PortName(),
                  TSerialPortParameterInfo::DefaultPortName());
        GetProjectHandler().SaveProject(screens, file);
        dm.SetDatabaseFile(QString());
    }
    TLedFactoryList opened;
    GetProjectHandler().OpenProject(opened, file, {});
    dm.SetDatabaseFile(QString());
    ASSERT_EQ(opened.Count(), 3);
    TMonitorInfo copy;
    copy.Assign(opened[2]->Settings());
    EXPECT_EQ(copy.CommunicationParameter().SerialPort().PortName(),
              TSerialPortParameterInfo::DefaultPortName());
    EXPECT_EQ(mListings.load(), 0);

    // The seam does count: a window that lists the ports is seen.
    QStringList names;
    GetSerialPortNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1")}));
    EXPECT_EQ(mListings.load(), 1);
}

TEST_F(SerialPortListingTest, TheLinkSettingsListThePortsOnceAsTheyOpen)
{
    TMonitorInfo screen;
    TDlgNetworkSetting dialog(&screen);
    EXPECT_EQ(mListings.load(), 1);
    auto* ports = dialog.findChild<QComboBox*>(QStringLiteral("cmbSerialPortComs"));
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(ports->count(), 2);
    // Choosing the serial link and going to its page lists nothing more.
    dialog.Logic().ChooseType(TCommunicationParameter::kSerialPort);
    dialog.show();
    EXPECT_EQ(mListings.load(), 1);
}

TEST_F(SerialPortListingTest, TheCardSearchListsThePortsOnceHoweverOftenItSearches)
{
    mPorts.clear(); // no port: every search fails at once, no thread runs
    TMonitorInfo screen;
    TDlgSearchCard dialog(&screen);
    EXPECT_EQ(mListings.load(), 0) << "nothing before the first search";
    dialog.Logic().Search();
    EXPECT_EQ(dialog.Logic().CurrentPage(), TDlgSearchCardLogic::kFailPage);
    dialog.Logic().SearchAgain();
    dialog.Logic().SearchAgain();
    EXPECT_EQ(dialog.Logic().CurrentPage(), TDlgSearchCardLogic::kFailPage);
    EXPECT_EQ(mListings.load(), 1);
}

} // namespace
