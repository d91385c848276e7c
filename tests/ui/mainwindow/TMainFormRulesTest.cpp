// The main window's rules without the window: names, the save prompt, the speed lists, the
// card model's limits, the screen lookups and the renumbering of screens on scan-set changes.
#include "ui/mainwindow/TMainFormRules.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "model/project/RegionFactory.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"

#include <gtest/gtest.h>

using namespace mainformtest;

TEST(TMainFormRules, MakeUniqueNameEndsAndGivesFreeNames)
{
    struct Case
    {
        const char16_t* format;
        int number;
        QStringList siblings;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"显示屏%d", 1, {}, u"显示屏1"},
        // The number after the count is taken: the search starts again from 1.
        {u"显示屏%d", 2, {QStringLiteral(u"显示屏2")}, u"显示屏1"},
        {u"字幕%d", 4, {QStringLiteral(u"字幕1"), QStringLiteral(u"字幕2"), QStringLiteral(u"字幕3")},
         u"字幕4"},
        {u"字幕%d", 4, {QStringLiteral(u"字幕4"), QStringLiteral(u"字幕1")}, u"字幕2"},
        // A format without a number ends too: the name, then the name with 2, 3 ...
        {u"节目", 1, {}, u"节目"},
        {u"节目", 2, {QStringLiteral(u"节目")}, u"节目 2"},
        {u"节目", 3, {QStringLiteral(u"节目"), QStringLiteral(u"节目 2")}, u"节目 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.format).toStdString() + " " + std::to_string(c.number));
        EXPECT_EQ(TMainFormRules::MakeUniqueName(QString::fromUtf16(c.format), c.number, c.siblings),
                  QString::fromUtf16(c.expected));
    }
}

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
        bool modifiedAfter;
    };
    const Case cases[] = {
        {"not modified closes silently", false, QMessageBox::Cancel, true, QMessageBox::Yes, false, false, false},
        // No replaces or closes without saving: until the caller replaces the project it stays
        // modified, so a command cancelled after the prompt asks again at the next one.
        {"No keeps the changes until the project goes", true, QMessageBox::No, true, QMessageBox::No, true, false, true},
        {"Cancel keeps the window", true, QMessageBox::Cancel, true, QMessageBox::Cancel, true, false, true},
        {"Yes saves and closes", true, QMessageBox::Yes, true, QMessageBox::Yes, true, true, false},
        // A failed save keeps the project modified and the window open.
        {"a failing save keeps the window", true, QMessageBox::Yes, false, QMessageBox::Cancel, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool modified = c.modified;
        bool asked = false;
        bool saved = false;
        const QMessageBox::StandardButton result = TMainFormRules::AskSaveChanges(
            modified,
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
        EXPECT_EQ(modified, c.modifiedAfter);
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
    WriteBytes(TSystemConfigHandler::GetConfigPath() + QStringLiteral("configs.xml"), sets);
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

TEST(TMainFormRules, CardModelLimitsWarnWithTheLimit)
{
    TempFolder folder;
    TCardModelInfo model = RoomyModel(QStringLiteral("M8"));
    model.MaxPrograms = 8;
    model.MaxRegions = 3;
    model.MaxClock = 1;
    const QString file = folder.File(QStringLiteral("CardModels.dll"));
    WriteBytes(file, CardModelFile::Encode({model}, 0x21));
    TCardModelInfoHandler models(file);

    TLedFactory screen;
    screen.Settings().ControlCardInfo().SetModel(QStringLiteral("M8"));
    for (int i = 0; i < 8; ++i)
        screen.Programs().Add(std::make_unique<TProgramInfo>(nullptr, 128, 1024));
    QString warning;
    EXPECT_FALSE(TMainFormRules::CanAddPrograms(screen, 1, warning));
    EXPECT_EQ(warning, QStringLiteral(u"最大支持8个节目！"));
    screen.Programs().Delete(7);
    EXPECT_TRUE(TMainFormRules::CanAddPrograms(screen, 1, warning));

    TProgramInfo& program = *screen.Programs()[0];
    program.Regions().Add(RegionFactory::Create(rtClock, nullptr, 128, 1024));
    EXPECT_FALSE(TMainFormRules::CanAddRegionsOfType(screen, program, rtClock, 1, warning));
    EXPECT_EQ(warning, QStringLiteral(u"该区域最大支持1个！"));
    EXPECT_TRUE(TMainFormRules::CanAddRegionsOfType(screen, program, rtText, 1, warning));
    // A type outside the table is never refused.
    EXPECT_TRUE(TMainFormRules::CanAddRegionsOfType(screen, program, 42, 100, warning));
    EXPECT_TRUE(TMainFormRules::CanAddRegions(screen, program, 2, warning));
    EXPECT_FALSE(TMainFormRules::CanAddRegions(screen, program, 3, warning));
    EXPECT_EQ(warning, QStringLiteral(u"最大支持3个区域！"));
}
