// The main window's rules without the window: the save prompt, the speed lists, the screen
// lookups and the renumbering of screens on scan-set changes.
#include "ui/mainwindow/TMainFormRules.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "model/project/RegionFactory.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"

#include <gtest/gtest.h>

using namespace mainformtest;

TEST(TMainFormRules, AskSaveChangesFollowsTheAnswerAndTheSave)
{
    struct Case
    {
        const char* name;
        bool modified;
        QMessageBox::StandardButton answer;
        bool saveWorks;
        QMessageBox::StandardButton result;
        bool asked;
        bool saved;
    };
    // What the project's flag does after the prompt is the commands' (their tests guard it).
    const Case cases[] = {
        {"not modified closes silently", false, QMessageBox::Cancel, true, QMessageBox::Yes, false,
         false},
        // No replaces or closes without saving.
        {"No closes without saving", true, QMessageBox::No, true, QMessageBox::No, true, false},
        {"Cancel keeps the window", true, QMessageBox::Cancel, true, QMessageBox::Cancel, true,
         false},
        {"Yes saves and closes", true, QMessageBox::Yes, true, QMessageBox::Yes, true, true},
        // A failed save keeps the window open.
        {"a failing save keeps the window", true, QMessageBox::Yes, false, QMessageBox::Cancel,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        bool saved = false;
        const QMessageBox::StandardButton result = TMainFormRules::AskSaveChanges(
            c.modified,
            [&] {
                asked = true;
                return c.answer;
            },
            [&] {
                saved = true;
                return c.saveWorks;
            });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(saved, c.saved);
    }
}

TEST(TMainFormRules, SpeedItemsNameTheFastestAndTheSlowest)
{
    const QStringList items = TMainFormRules::SpeedItems();
    ASSERT_EQ(items.size(), 20);
    EXPECT_EQ(items.first(), QStringLiteral(u"1(最快)"));
    EXPECT_EQ(items[1], QStringLiteral("2"));
    EXPECT_EQ(items.last(), QStringLiteral(u"20(最慢)"));
    EXPECT_EQ(TMainFormRules::Caption(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")),
              QStringLiteral("A - B - C"));
    // No screen part while no screen is selected.
    EXPECT_EQ(TMainFormRules::Caption(QStringLiteral("A"), QString(), QStringLiteral("C")),
              QStringLiteral("A - C"));
}

class TMainFormRulesScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"East", "West", "east"}) {
            auto screen = std::make_unique<TLedFactory>();
            screen->Settings().SetName(QLatin1String(name));
            mScreens.Add(std::move(screen));
        }
    }
    TLedFactoryList mScreens;
};

TEST_F(TMainFormRulesScreens, LookupsByExactNameInTheNamesOrder)
{
    EXPECT_EQ(TMainFormRules::FindScreenByName(mScreens, QStringLiteral("east")), mScreens[2]);
    EXPECT_EQ(TMainFormRules::FindScreenByName(mScreens, QStringLiteral("EAST")), nullptr);
    const QList<TLedFactory*> found = TMainFormRules::GetScreensByNames(
        mScreens, {QStringLiteral("West"), QStringLiteral("North"), QStringLiteral("East")});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0], mScreens[1]);
    EXPECT_EQ(found[1], mScreens[0]);
    EXPECT_TRUE(TMainFormRules::GetScreensByNames(mScreens, {QStringLiteral("North")}).isEmpty());
}

TEST(TMainFormRules, ScanSetDeletedAndAddedRenumberTheScreens)
{
    Installation installation;
    // Five sets of configs.xml, then one set of the scan tool.
    QByteArray sets = "<ConfigsInfo><ScanSetInfos>";
    for (int i = 0; i < 5; ++i)
        sets += "<ScanSetInfo><Name>Set" + QByteArray::number(i) +
                "</Name><ScanType>4</ScanType><RowCount>16</RowCount></ScanSetInfo>";
    sets += "</ScanSetInfos></ConfigsInfo>";
    WriteBytes(InstallFolders::ConfigPath() + QStringLiteral("configs.xml"), sets);
    TSystemConfigHandler config;
    config.LoadScanSets();
    ASSERT_GE(config.ScanSets().size(), 5);

    TLedFactoryList screens;
    for (int index : {1, 2, 4}) {
        auto screen = std::make_unique<TLedFactory>();
        screen->Settings().SetScanSetIndex(index, config.ScanSets());
        screens.Add(std::move(screen));
    }
    TMainFormRules::ScanSetDeleted(screens, 2, config.ScanSets());
    EXPECT_EQ(screens[0]->Settings().ScanSetIndex(), 1);
    EXPECT_EQ(screens[1]->Settings().ScanSetIndex(), 0);
    EXPECT_EQ(screens[2]->Settings().ScanSetIndex(), 3);
    // The list handed still holds the set that goes; each screen keeps its own set's entry.
    EXPECT_EQ(screens[0]->Settings().ScanSet().Name, QStringLiteral("Set1"));
    EXPECT_EQ(screens[1]->Settings().ScanSet().Name, QStringLiteral("Set0"));
    EXPECT_EQ(screens[2]->Settings().ScanSet().Name, QStringLiteral("Set4"));

    // Only screens on one of the scan tool's sets move when a set enters before them.
    TMainFormRules::ScanSetAdded(screens, config.ScanSets());
    EXPECT_EQ(screens[0]->Settings().ScanSetIndex(), 1);
    EXPECT_EQ(screens[2]->Settings().ScanSetIndex(), 3);
}
