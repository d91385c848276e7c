// A screen's settings: defaults, automatic scan timing, events, the colour filter, the card
// model, and the rows of the project file.
#include "core/settings/TMonitorInfo.h"

#include "core/cardmodels/CardModelFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/color/TColorFilter.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/database/DbQuery.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/types/TLedBitmap.h"
#include "tests/core/ProjectDatabaseFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Records the screen's three callbacks in the order they fire, so tests can compare the sequence
// as a list of strings.
struct Events
{
    QStringList log;

    void Wire(TMonitorInfo& monitor)
    {
        monitor.SetOnChange([this](const void*) { log << QStringLiteral("change"); });
        monitor.SetOnSizeChange([this] { log << QStringLiteral("size"); });
        monitor.SetOnColorModeChange(
            [this](int mode) { log << QStringLiteral("colour %1").arg(mode); });
    }
};

// The base folder with configs.xml holding three scan sets, and a card-model table.
class MonitorInfoTest : public ProjectDatabaseTest
{
protected:
    // The base setup runs first. Then the installation path is pointed at the fixture's folder,
    // and its config folder is made for configs.xml.
    void SetUp() override
    {
        ProjectDatabaseTest::SetUp();
        InstallFolders::SetAppPath(mFolder.Path());
        ASSERT_TRUE(QDir().mkpath(InstallFolders::ConfigPath()));
    }
    // The handlers are released before the installation path is cleared and the base fixture is
    // torn down.
    void TearDown() override
    {
        mModels.reset();
        mConfig.reset();
        InstallFolders::SetAppPath(QString());
        ProjectDatabaseTest::TearDown();
    }

    // Writes count scan sets named S0, S1, and so on, each with a row count of 8 times (index +
    // 1), so S2 has 24 rows. It then loads them through a new configuration handler.
    void LoadScanSets(int count)
    {
        QByteArray xml = "<ConfigsInfo><ScanSetInfos>";
        for (int i = 0; i < count; ++i)
            xml += "<ScanSetInfo><Name>S" + QByteArray::number(i) + "</Name><RowCount>" +
                   QByteArray::number(8 * (i + 1)) + "</RowCount></ScanSetInfo>";
        xml += "</ScanSetInfos></ConfigsInfo>";
        QFile file(InstallFolders::ConfigPath() + QStringLiteral("configs.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        mConfig = std::make_unique<TSystemConfigHandler>();
        mConfig->LoadScanSets();
    }

    // Writes the encoded model table to a file in the fixture folder and opens a handler on it.
    // The handler is kept in mModels so that later lookups can reach it.
    void LoadModels(const std::vector<TCardModelInfo>& models)
    {
        const QString fileName = mFolder.File(QStringLiteral("CardModels.dll"));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CardModelFile::Encode(models, 0x21));
        file.close();
        mModels = std::make_unique<TCardModelInfoHandler>(fileName);
    }

    std::unique_ptr<TSystemConfigHandler> mConfig;
    std::unique_ptr<TCardModelInfoHandler> mModels;
};

// Every model gets the same maximum size; only the name, colour mode, grey code and capacity
// differ between tests.
TCardModelInfo Model(const char* name, int colorMode, int greyCode, qint64 capacityKB)
{
    TCardModelInfo info;
    info.Name = QString::fromLatin1(name);
    info.ColorMode = colorMode;
    info.GreyLevels = greyCode;
    info.MaxWidth = 2048;
    info.MaxHeight = 256;
    info.MaxPixels = 2048 * 256;
    info.CapacityKB = capacityKB;
    return info;
}

} // namespace

TEST(TMonitorInfo, NewScreenDefaultsAndTheFilterOfOtherScreens)
{
    const TMonitorInfo monitor;
    // A new screen's filter: single colour (the dual palette) quantising at its threshold 32.
    const TColorFilter filter = monitor.ApplyColorFilter();
    EXPECT_EQ(filter.Threshold(), 32);
    EXPECT_TRUE(filter.Quantise());
    EXPECT_TRUE(filter.DualPalette());

    EXPECT_EQ(monitor.Width(), 1024);
    EXPECT_EQ(monitor.Height(), 128);
    EXPECT_EQ(monitor.ColorMode(), 0);
    EXPECT_EQ(monitor.ColorGrayed(), 0);
    EXPECT_EQ(monitor.Threshold(), 32);
    EXPECT_FLOAT_EQ(monitor.GammaReviseValue(), 3.0f);
    EXPECT_EQ(monitor.ScanSetIndex(), -1);
    EXPECT_TRUE(monitor.AutoDotFrequency());
    EXPECT_TRUE(monitor.AutoLineBlanking());
    // 1 and 20 are the automatic values for width 1024.
    EXPECT_EQ(monitor.GetDotFrequency(), 1);
    EXPECT_EQ(monitor.GetLineBlanking(), 20);
    EXPECT_EQ(monitor.InterlaceControl(), 0);
    EXPECT_FALSE(monitor.UseAdvancedConfig());
    EXPECT_TRUE(monitor.Name().isEmpty());
    EXPECT_TRUE(monitor.CardId().isEmpty());
    EXPECT_EQ(monitor.GetBounds(), QRect(0, 0, 1024, 128));

    // A second call leaves the filter taken earlier at 32.
    monitor.ApplyColorFilter();
    EXPECT_EQ(filter.Threshold(), 32);
}

TEST(TMonitorInfo, AScreenShownAfterAnotherIsFilteredWithItsOwnState)
{
    // (255, 60, 0) scores about 87 against red: red below a threshold of 100, black at 32.
    // White matches only the white entry of the full palette.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 60, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));

    // The dual screen gets its own threshold of 100 before the other screens exist.
    TMonitorInfo dual;
    dual.SetColorMode(1);
    dual.SetThreshold(100);
    TMonitorInfo fullColour; // made later, with the threshold of a new screen
    fullColour.SetColorMode(2);
    TMonitorInfo fresh;
    ASSERT_EQ(fresh.Threshold(), 32);

    struct Case
    {
        const TMonitorInfo* screen;
        QRgb orange, white;
    };
    // The screens alternate, so each filter must come from the screen asking for it, not from the
    // screen set up or shown last.
    const Case shown[] = {
        {&dual, qRgb(255, 0, 0), qRgb(0, 0, 0)},
        {&fresh, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {&dual, qRgb(255, 0, 0), qRgb(0, 0, 0)},
        {&fullColour, qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {&dual, qRgb(255, 0, 0), qRgb(0, 0, 0)},
    };
    int step = 0;
    for (const Case& c : shown) {
        SCOPED_TRACE(step++);
        TColorFilter filter = c.screen->ApplyColorFilter();
        EXPECT_EQ(filter.Threshold(), c.screen->Threshold());
        // Every screen's filter gets the same flags, so only the filter's own state makes the
        // outputs differ.
        const TLedBitmap out = filter.FilterBitmap(image, true, false);
        EXPECT_EQ(out.pixel(0, 0), c.orange);
        EXPECT_EQ(out.pixel(1, 0), c.white);
        // A build that leaves a temporary switch on does not reach the next screen.
        filter.SetHighThreshold(true);
        filter.SetBlueAsYellow(true);
    }
}

TEST(TMonitorInfo, AutomaticTimingFollowsTheWidth)
{
    struct Case
    {
        int width;
        int dotFrequency;
        int lineBlanking;
    };
    // Automatic values step with the width. Up to 1024 gives 1 and 20; up to 2048 gives 2 and 80;
    // up to 3072 gives 4 and 80; up to 4096 gives 6 and 100; anything wider gives 7 and 100.
    const Case cases[] = {{8, 1, 20},     {1024, 1, 20},  {1025, 2, 80},  {2048, 2, 80},
                          {2049, 4, 80},  {3072, 4, 80},  {3073, 6, 100}, {4096, 6, 100},
                          {4097, 7, 100}, {65536, 7, 100}};
    TMonitorInfo monitor;
    // Manual values set while automatic is on are held but not reported until automatic is
    // switched off below.
    monitor.SetDotFrequency(9);
    monitor.SetLineBlanking(33);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        monitor.SetWidth(c.width);
        EXPECT_EQ(monitor.GetDotFrequency(), c.dotFrequency);
        EXPECT_EQ(monitor.GetLineBlanking(), c.lineBlanking);
        EXPECT_EQ(TMonitorInfo::DefaultDotFrequency(c.width), c.dotFrequency);
        EXPECT_EQ(TMonitorInfo::DefaultLineBlanking(c.width), c.lineBlanking);
    }
    monitor.SetAutoDotFrequency(false);
    monitor.SetAutoLineBlanking(false);
    EXPECT_EQ(monitor.GetDotFrequency(), 9);
    EXPECT_EQ(monitor.GetLineBlanking(), 33);
}

TEST(TMonitorInfo, EventsOfTheSetters)
{
    TMonitorInfo monitor;
    Events events;
    events.Wire(monitor);

    // These are the values a new screen already has, so no event fires.
    monitor.SetWidth(1024);
    monitor.SetHeight(128);
    monitor.SetThreshold(32);
    EXPECT_TRUE(events.log.isEmpty());

    // The name is already empty, yet a change event fires.
    monitor.SetName(QString());
    EXPECT_EQ(events.log, QStringList{QStringLiteral("change")});
    events.log.clear();

    // Each size setter fires the size event before the general change event.
    monitor.SetWidth(2049);
    monitor.SetHeight(64);
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("size"), QStringLiteral("change"),
                                       QStringLiteral("size"), QStringLiteral("change")}));
    events.log.clear();

    monitor.SetColorMode(2);
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("colour 2"), QStringLiteral("change")}));
    EXPECT_EQ(monitor.ApplyColorFilter().OutputPalette(), DorvessaHelper::GetFullColors());
    events.log.clear();
    // Setting the same colour mode again fires only a change, without the colour event;
    // SetColorGrayed does the same.
    monitor.SetColorMode(2);
    monitor.SetColorGrayed(0);
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("change"), QStringLiteral("change")}));
    events.log.clear();

    // The filter follows the new threshold at once.
    monitor.SetThreshold(90);
    EXPECT_EQ(monitor.ApplyColorFilter().Threshold(), 90);
    EXPECT_EQ(events.log, QStringList{QStringLiteral("change")});

    // The stored form separates the card id with a TAB, so a name cannot hold one.
    monitor.SetName(QStringLiteral("East\tgate"));
    EXPECT_EQ(monitor.Name(), QStringLiteral("East gate"));

    // One handler for the screen and everything it owns.
    int modified = 0;
    monitor.SetOnModified([&](const void*) { ++modified; });
    // Five edits reach the one handler: on the display, the card, the link, the GPRS settings
    // inside the link and the screen itself.
    monitor.DisplayInfo().SetBrightValue(3);
    monitor.ControlCardInfo().SetModel(QStringLiteral("MB4"));
    monitor.CommunicationParameter().SetDelay(9);
    monitor.CommunicationParameter().Gprs().SetPort(7000);
    monitor.SetGammaReviseValue(2.0f);
    EXPECT_EQ(modified, 5);
}

TEST(TMonitorInfo, GammaRange)
{
    struct Case
    {
        float value;
        bool valid;
    };
    // The range 1.0 to 4.0 includes both ends.
    const Case cases[] = {{1.0f, true}, {4.0f, true}, {2.2f, true}, {0.99f, false}, {4.01f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TMonitorInfo::IsValidGammaReviseValue(c.value), c.valid);
    }
}

TEST(TMonitorInfo, LinkSettingsOfTheLinkKind)
{
    TMonitorInfo monitor;
    TCommunicationParameter& link = monitor.CommunicationParameter();
    struct Case
    {
        uint8_t type;
        ProtocolParameterInfo* expected;
    };
    // Types 1 and 2 share the network settings; type 4 has no settings and gives null.
    const Case cases[] = {{0, &link.SerialPort()},
                          {1, &link.NetWork()},
                          {2, &link.NetWork()},
                          {3, &link.Gprs()},
                          {4, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        link.SetProtocolType(c.type);
        EXPECT_EQ(monitor.GetProtocolParameterInfo(), c.expected);
    }
}

TEST_F(MonitorInfoTest, ScanSetIndexSelectsFromTheInstallationsList)
{
    TMonitorInfo monitor;
    Events events;
    events.Wire(monitor);
    // No list yet: nothing changes, the event still comes.
    monitor.SetScanSetIndex(7, {});
    EXPECT_EQ(monitor.ScanSetIndex(), -1);
    EXPECT_EQ(events.log, QStringList{QStringLiteral("change")});

    LoadScanSets(3);
    monitor.SetScanSetIndex(2, mConfig->ScanSets());
    EXPECT_EQ(monitor.ScanSetIndex(), 2);
    EXPECT_EQ(monitor.ScanSet().Name, QStringLiteral("S2"));
    EXPECT_EQ(monitor.ScanSet().RowCount, 24);
    // Index 7 is past the three entries, so the screen falls back to the first.
    monitor.SetScanSetIndex(7, mConfig->ScanSets());
    EXPECT_EQ(monitor.ScanSetIndex(), 0);
    EXPECT_EQ(monitor.ScanSet().Name, QStringLiteral("S0"));
}

TEST_F(MonitorInfoTest, CardModelOfTheScreen)
{
    // The two entries share one model name and differ by colour mode and grey code. A new screen
    // picks the first, and mode 2 with grey 2 picks the second.
    LoadModels({Model("MA2", 1, 0, 8192), Model("MA2", 3, 2, 4096)});
    TMonitorInfo monitor;
    EXPECT_EQ(monitor.GetCardModelInfo().CapacityKB, 8192);
    monitor.SetColorMode(2);
    monitor.SetColorGrayed(2);
    EXPECT_EQ(monitor.GetCardModelInfo().CapacityKB, 4096);
    monitor.ControlCardInfo().SetModel(QStringLiteral("Unknown"));
    // A model name that no entry holds gives a default-constructed info.
    EXPECT_EQ(monitor.GetCardModelInfo(), TCardModelInfo());
    // The colour mode name comes from the model handler, for the screen's mode 2.
    EXPECT_EQ(monitor.GetColorModeName(), mModels->GetColorModeName(2));
}

// A screen read from the project, or copied from another, takes its scan set from what it is
// handed; the program's configuration handler (here with S0 .. S2) is never asked.
TEST_F(MonitorInfoTest, ReadAndAssignedScanSetsComeFromWhatIsHanded)
{
    OpenNewProject();
    LoadScanSets(3);
    // The loaded handler is the program's instance, so a load that consulted it would find S0 to
    // S2.
    ASSERT_EQ(TSystemConfigHandler::Instance(), mConfig.get());
    const QList<TScanSetInfo> handed{
        TScanSetInfo::CreateFull(QStringLiteral("H0"), 1, true, 1, 0, 0, 8, 16),
        TScanSetInfo::CreateFull(QStringLiteral("H1"), 2, false, 1, 0, 0, 8, 4)};
    struct Case
    {
        const char* what;
        int stored;
        QList<TScanSetInfo> sets;
        int expectedIndex;
        const char* expectedName;
    };
    const Case cases[] = {
        {"in the list", 1, handed, 1, "H1"},
        {"past the list's end", 2, handed, 0, "H0"},
        {"no list", 1, {}, -1, ""},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        TMonitorInfo saved;
        // The stored index is first kept within S0 to S2 of the program's list, then saved.
        saved.SetScanSetIndex(c.stored, mConfig->ScanSets());
        dm.StartTransaction();
        // Each case saves to its own screen id, i + 1, inside a transaction.
        saved.SaveTo(i + 1);
        dm.Commit();

        TMonitorInfo loaded;
        Events events;
        events.Wire(loaded);
        // Loading maps the stored index onto the handed list. Index 2 is past the two handed
        // entries and falls back to 0, and an empty list gives -1 with an empty entry.
        loaded.LoadFrom(i + 1, c.sets);
        EXPECT_EQ(loaded.ScanSetIndex(), c.expectedIndex);
        EXPECT_EQ(loaded.ScanSet().Name, QString::fromLatin1(c.expectedName));
        // Loading sets the values without firing any callback.
        EXPECT_TRUE(events.log.isEmpty());
    }

    // A copy takes the other's index and entry as they are, also an entry no list holds.
    TMonitorInfo other;
    // The other screen takes its entry from the handed list, not from the program's list.
    other.SetScanSetIndex(1, handed);
    TMonitorInfo copy;
    copy.Assign(other);
    EXPECT_EQ(copy.ScanSetIndex(), 1);
    EXPECT_EQ(copy.ScanSet(), handed[1]);
    // One without a scan set makes the copy have none, as the other.
    copy.Assign(TMonitorInfo());
    EXPECT_EQ(copy.ScanSetIndex(), -1);
    EXPECT_EQ(copy.ScanSet(), TScanSetInfo());
}

TEST_F(MonitorInfoTest, SaveAndLoadRoundTrip)
{
    OpenNewProject();
    LoadScanSets(3);
    // 3,000,000 KB is more bytes than 32 bits hold.
    LoadModels({Model("MA2", 1, 0, 8192), Model("MB4", 3, 2, 3000000)});

    TMonitorInfo saved;
    saved.SetName(QStringLiteral("北门"));
    saved.SetCardId(QStringLiteral("13900000009"));
    saved.SetWidth(2049);
    saved.SetHeight(96);
    saved.SetColorMode(2);
    saved.SetColorGrayed(2);
    saved.SetThreshold(45);
    saved.SetInterlaceControl(3);
    saved.SetGammaReviseValue(2.5f);
    saved.SetUseAdvancedConfig(true);
    saved.SetTimingStatus(2);
    saved.SetBrightnessStatus(1);
    saved.SetOcStatus(2);
    saved.SetScanSetIndex(1, mConfig->ScanSets());
    saved.DisplayInfo().SetBrightValue(7);
    saved.CommunicationParameter().SetProtocolType(TCommunicationParameter::kGprs);
    saved.CommunicationParameter().Gprs().SetModemId(QStringLiteral("M9"));
    saved.ControlCardInfo().SetModel(QStringLiteral("MB4"));
    saved.ControlCardInfo().SetColorCount(3);
    saved.ControlCardInfo().SetGreyScale(2);
    // The user chose the line blanking; the dot frequency stays automatic.
    saved.SetLineBlanking(55);
    saved.SetAutoLineBlanking(false);

    TMonitorInfo plain;
    plain.SetName(QStringLiteral("Plain"));
    plain.SetWidth(4097);
    dm.StartTransaction();
    saved.SaveTo(1);
    plain.SaveTo(2);
    dm.Commit();

    TMonitorInfo loaded;
    Events events;
    events.Wire(loaded);
    // The wired callbacks must stay silent through the whole load.
    loaded.LoadFrom(1, mConfig->ScanSets());
    EXPECT_TRUE(events.log.isEmpty())
        << "loading fired " << events.log.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(loaded.Name(), QStringLiteral("北门"));
    EXPECT_EQ(loaded.CardId(), QStringLiteral("13900000009"));
    EXPECT_EQ(loaded.Width(), 2049);
    EXPECT_EQ(loaded.Height(), 96);
    EXPECT_EQ(loaded.ColorMode(), 2);
    EXPECT_EQ(loaded.ColorGrayed(), 2);
    EXPECT_EQ(loaded.Threshold(), 45);
    EXPECT_EQ(loaded.InterlaceControl(), 3);
    EXPECT_FLOAT_EQ(loaded.GammaReviseValue(), 2.5f);
    EXPECT_TRUE(loaded.UseAdvancedConfig());
    EXPECT_EQ(loaded.TimingStatus(), 2);
    EXPECT_EQ(loaded.BrightnessStatus(), 1);
    EXPECT_EQ(loaded.OcStatus(), 2);
    EXPECT_EQ(loaded.ScanSetIndex(), 1);
    EXPECT_EQ(loaded.ScanSet().Name, QStringLiteral("S1"));
    EXPECT_EQ(loaded.DisplayInfo().BrightValue(), 7);
    EXPECT_EQ(loaded.CommunicationParameter().ProtocolType(), TCommunicationParameter::kGprs);
    EXPECT_EQ(loaded.CommunicationParameter().Gprs().ModemId(), QStringLiteral("M9"));
    EXPECT_EQ(loaded.ControlCardInfo().Model(), QStringLiteral("MB4"));
    EXPECT_TRUE(loaded.AutoDotFrequency());
    // Width 2049 with automatic dot frequency gives 4.
    EXPECT_EQ(loaded.GetDotFrequency(), 4);
    EXPECT_FALSE(loaded.AutoLineBlanking());
    EXPECT_EQ(loaded.GetLineBlanking(), 55);
    EXPECT_EQ(loaded.ControlCardInfo().Capacity(), INT_MAX);
    // The loaded screen's threshold is its filter's.
    EXPECT_EQ(loaded.ApplyColorFilter().Threshold(), 45);
    // Changing the width after loading moves the dot frequency, so automatic came back as it was
    // saved.
    loaded.SetWidth(1024);
    EXPECT_EQ(loaded.GetDotFrequency(), 1);

    // A name without a TAB leaves the card id as it was.
    TMonitorInfo second;
    second.SetCardId(QStringLiteral("kept"));
    // Plain was saved with a name holding no TAB, so no card id is read from it.
    second.LoadFrom(2, mConfig->ScanSets());
    EXPECT_EQ(second.Name(), QStringLiteral("Plain"));
    EXPECT_EQ(second.CardId(), QStringLiteral("kept"));
    EXPECT_TRUE(second.AutoDotFrequency());
    EXPECT_TRUE(second.AutoLineBlanking());
    // Width 4097 is above 4096, so the automatic dot frequency is 7.
    EXPECT_EQ(second.GetDotFrequency(), 7);
    // MA2 at 8,192 KB.
    EXPECT_EQ(second.ControlCardInfo().Capacity(), 8192 * 1024);

    // The stored rows: name, tab, id; the fixed last columns.
    DbQuery info(dm.Connection(), QStringLiteral("select Name from ScreenInfo where ID = 1"));
    ASSERT_TRUE(info.Next());
    // The name and card id share one column, joined by a TAB.
    EXPECT_EQ(info.Text(QStringLiteral("Name")), QStringLiteral("北门\t13900000009"));
    DbQuery params(dm.Connection(),
                   QStringLiteral("select * from ScreenParams where ScreenId = 1"));
    ASSERT_TRUE(params.Next());
    // EnableMove and BackgroundMode were never set on the screen, yet they are stored as 1 and 0.
    EXPECT_EQ(params.Int(QStringLiteral("EnableMove")), 1);
    EXPECT_EQ(params.Int(QStringLiteral("BackgroundMode")), 0);
    EXPECT_EQ(params.Int(QStringLiteral("LineBlanking")), 55);

    // A screen id with no rows changes nothing.
    TMonitorInfo missing;
    missing.LoadFrom(42, mConfig->ScanSets());
    EXPECT_EQ(missing.Width(), 1024);
}
