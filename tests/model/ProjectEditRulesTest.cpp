// The rules of editing a project that hold whatever window shows it: the default names of new
// screens, programs, regions and copies, the card model's limits with the warnings they give,
// and the settings a new screen starts with.
#include "model/project/ProjectEditRules.h"

#include "core/cardmodels/CardModelFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TGprsParameterInfo.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionInfo.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QSize>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Each case gives MakeUniqueName a format, a first number and the names already in use, and
// expects the first free name. Traced: format 字幕%d, number 4, siblings {字幕4, 字幕1}: 字幕4 is taken,
// so the search restarts at 1, finds 字幕1 taken and settles on 字幕2.
TEST(ProjectEditRules, MakeUniqueNameEndsAndGivesFreeNames)
{
    // One call's inputs and its expected result; the strings stay as char16_t pointers and become
    // QString only at the call and the comparison.
    struct Case
    {
        // Where a %d appears the number takes its place; the last three cases have none.
        const char16_t* format;
        // The number tried first: 1 for an empty list, 4 where three names already exist.
        int number;
        // Names already in use; their order does not matter, as {字幕4, 字幕1} shows.
        QStringList siblings;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"显示屏%d", 1, {}, u"显示屏1"},
        // The number after the count is taken: the search starts again from 1.
        {u"显示屏%d", 2, {QStringLiteral(u"显示屏2")}, u"显示屏1"},
        {u"字幕%d",
         4,
         {QStringLiteral(u"字幕1"), QStringLiteral(u"字幕2"), QStringLiteral(u"字幕3")},
         u"字幕4"},
        {u"字幕%d", 4, {QStringLiteral(u"字幕4"), QStringLiteral(u"字幕1")}, u"字幕2"},
        // A format without a number ends too: the name, then the name with 2, 3 ...
        {u"节目", 1, {}, u"节目"},
        {u"节目", 2, {QStringLiteral(u"节目")}, u"节目 2"},
        {u"节目", 3, {QStringLiteral(u"节目"), QStringLiteral(u"节目 2")}, u"节目 3"},
    };
    for (const Case& c : cases) {
        // Several cases share a format, so the trace also carries the number to tell a failing
        // case apart.
        SCOPED_TRACE(QString::fromUtf16(c.format).toStdString() + " " + std::to_string(c.number));
        EXPECT_EQ(
            ProjectEditRules::MakeUniqueName(QString::fromUtf16(c.format), c.number, c.siblings),
            QString::fromUtf16(c.expected));
    }
}

// MakeRegionName picks a prefix by region type and tries the count plus one first, falling back to
// the first free number as MakeUniqueName does. Traced: rtWatch, count 1, 表盘1 taken, gives 表盘2;
// type 9, passed as a bare number, gets 区域1.
TEST(ProjectEditRules, NamesOfRegionsAndCopies)
{
    struct Case
    {
        int type;
        // Regions already present: 0 gives the number 1, 3 gives 4.
        int count;
        QStringList siblings;
        const char16_t* expected;
    };
    const Case cases[] = {
        {rtText, 3, {u"字幕1"_s, u"字幕2"_s, u"字幕3"_s}, u"字幕4"},
        // The fourth name is taken: the first free number.
        {rtText, 3, {u"字幕4"_s, u"字幕1"_s, u"字幕3"_s}, u"字幕2"},
        {rtPicture, 0, {}, u"图文1"},
        {rtClock, 0, {}, u"时钟1"},
        {rtWatch, 1, {u"表盘1"_s}, u"表盘2"},
        {rtFlashText, 0, {}, u"炫动字1"},
        {rtTiming, 0, {}, u"计时1"},
        {rtTempreture, 0, {}, u"温度1"},
        {9, 0, {}, u"区域1"},
    };
    for (const Case& c : cases) {
        // Each case expects a different name, so the expected name alone identifies a failing
        // case.
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        EXPECT_EQ(ProjectEditRules::MakeRegionName(c.type, c.count, c.siblings),
                  QString::fromUtf16(c.expected));
    }
    // MakeCloneName puts 复件 and a space before the name when that is free, and otherwise inserts
    // (2), (3) and so on between them, taking the first free number. The third call leaves the
    // source name out of the siblings and still gets (4).
    EXPECT_EQ(ProjectEditRules::MakeCloneName(u"节目"_s, {u"节目"_s}), u"复件 节目"_s);
    EXPECT_EQ(ProjectEditRules::MakeCloneName(u"节目"_s, {u"节目"_s, u"复件 节目"_s}),
              u"复件 (2) 节目"_s);
    EXPECT_EQ(ProjectEditRules::MakeCloneName(
                  u"节目"_s, {u"复件 节目"_s, u"复件 (2) 节目"_s, u"复件 (3) 节目"_s}),
              u"复件 (4) 节目"_s);
}

// A card-model file with one record, M8, is written to a temporary folder and read by
// TCardModelInfoHandler. The screen is then set to model M8, so the rules meet its limits: 8
// programs, 3 regions and 1 clock.
TEST(ProjectEditRules, CardModelLimitsWarnWithTheLimit)
{
    TempFolder folder;
    // Room for everything but the limits the cases meet.
    TCardModelInfo model;
    model.Name = QStringLiteral("M8");
    model.MaxWidth = 4096;
    model.MaxHeight = 1024;
    model.MaxPixels = 4096 * 1024;
    model.ColorMode = 1;
    model.CapacityKB = 1024;
    model.MaxPrograms = 8;
    model.MaxRegions = 3;
    model.MaxText = 8;
    model.MaxClock = 1;
    const QString file = folder.File(QStringLiteral("CardModels.dll"));
    {
        // The inner scope closes the QFile, so the encoded bytes are on disk before the handler
        // reads them.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(CardModelFile::Encode({model}, 0x21));
    }
    TCardModelInfoHandler models(file);

    TLedFactory screen;
    screen.Settings().ControlCardInfo().SetModel(QStringLiteral("M8"));
    // Eight programs reach MaxPrograms, so asking for one more fails and the warning names 8.
    for (int i = 0; i < 8; ++i)
        screen.Programs().Add(std::make_unique<TProgramInfo>(nullptr, 128, 1024));
    QString warning;
    EXPECT_FALSE(ProjectEditRules::CanAddPrograms(screen, 1, warning));
    EXPECT_EQ(warning, QStringLiteral(u"最大支持8个节目！"));
    // Removing the program at index 7 leaves seven, so one more fits.
    screen.Programs().Delete(7);
    EXPECT_TRUE(ProjectEditRules::CanAddPrograms(screen, 1, warning));

    TProgramInfo& program = *screen.Programs()[0];
    // One clock region already meets MaxClock = 1, so a second is refused, while a text region
    // stays under MaxText = 8.
    program.Regions().Add(RegionFactory::Create(rtClock, nullptr, 128, 1024));
    EXPECT_FALSE(ProjectEditRules::CanAddRegionsOfType(screen, program, rtClock, 1, warning));
    EXPECT_EQ(warning, QStringLiteral(u"该区域最大支持1个！"));
    EXPECT_TRUE(ProjectEditRules::CanAddRegionsOfType(screen, program, rtText, 1, warning));
    // A type outside the table is never refused.
    EXPECT_TRUE(ProjectEditRules::CanAddRegionsOfType(screen, program, 42, 100, warning));
    // The program holds one region and MaxRegions is 3: adding 2 makes 3 and passes, while adding
    // 3 would make 4 and fails.
    EXPECT_TRUE(ProjectEditRules::CanAddRegions(screen, program, 2, warning));
    EXPECT_FALSE(ProjectEditRules::CanAddRegions(screen, program, 3, warning));
    EXPECT_EQ(warning, QStringLiteral(u"最大支持3个区域！"));
}

// ApplyDefaultScreen sets the given name and a 1024x128 size, lowered to the record's maximum
// where one is given. It resets the colour mode, grey and scan-set index to 0 and advanced config
// to off. It gives the card the record's model, colour count, grey levels and capacity in bytes.
TEST(ProjectEditRules, TheDefaultScreenTakesTheFirstRecordsLimitsAndCardSettings)
{
    struct Case
    {
        const char* name;
        int maxWidth;
        int maxHeight;
        int capacityKB;
        // The expected width and height: 512x64 when the record allows only that, 1024x128 when
        // its maxima are 0.
        QSize size;
        // The expected card capacity in bytes, CapacityKB times 1024; 4*1024*1024 KB would be
        // 2^32, past INT32_MAX.
        int capacity;
    };
    const Case cases[] = {
        {"a roomy record", 4096, 1024, 1024, QSize(1024, 128), 1024 * 1024},
        // The record allows less: the screen is lowered to it.
        {"a small record", 512, 64, 64, QSize(512, 64), 64 * 1024},
        {"a record without sizes", 0, 0, 8, QSize(1024, 128), 8 * 1024},
        // A capacity past the card field's range is held at its largest value.
        {"a huge capacity", 4096, 1024, 4 * 1024 * 1024, QSize(1024, 128), INT32_MAX},
    };
    // Two scan sets, so the index 1 set below can be seen to return to 0, the set named A.
    const QList<TScanSetInfo> scanSets = {TScanSetInfo::Create(u"A"_s),
                                          TScanSetInfo::Create(u"B"_s)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCardModelInfo record0;
        record0.Name = u"MA2"_s;
        record0.MaxWidth = c.maxWidth;
        record0.MaxHeight = c.maxHeight;
        record0.ColorMode = 2;
        record0.GreyLevels = 3;
        record0.CapacityKB = c.capacityKB;
        // Every setting here differs from what the call must leave, so each reset shows in the
        // checks.
        TMonitorInfo settings;
        settings.SetColorMode(2);
        settings.SetColorGrayed(1);
        settings.SetScanSetIndex(1, scanSets);
        settings.SetUseAdvancedConfig(true);
        ProjectEditRules::ApplyDefaultScreen(settings, u"显示屏1"_s, record0, scanSets);
        EXPECT_EQ(settings.Name(), u"显示屏1"_s);
        EXPECT_EQ(QSize(settings.Width(), settings.Height()), c.size);
        EXPECT_EQ(settings.ColorMode(), 0);
        EXPECT_EQ(settings.ColorGrayed(), 0);
        EXPECT_EQ(settings.ScanSetIndex(), 0);
        EXPECT_EQ(settings.ScanSet().Name, u"A"_s);
        EXPECT_FALSE(settings.UseAdvancedConfig());
        const TControlCardInfo& card = settings.ControlCardInfo();
        EXPECT_EQ(card.Model(), u"MA2"_s);
        EXPECT_EQ(card.ColorCount(), 2);
        EXPECT_EQ(card.GreyScale(), 3);
        EXPECT_EQ(card.Capacity(), c.capacity);
    }
}

// ApplyChosenScreen copies size, colour, scan set, timing, gamma and advanced config from the
// chosen settings. It takes the name from its argument and the card's model, colour count, grey
// levels and capacity from the record; 2048 KB becomes 2048 * 1024 bytes.
TEST(ProjectEditRules, AChosenScreenTakesTheDialogsValuesAndTheRecordsCardSettings)
{
    const QList<TScanSetInfo> scanSets = {TScanSetInfo::Create(u"A"_s),
                                          TScanSetInfo::Create(u"B"_s)};
    TMonitorInfo chosen;
    // The name and model on chosen differ from the expected ones, so copying them would fail the
    // checks.
    chosen.SetName(u"not taken"_s);
    chosen.SetWidth(256);
    chosen.SetHeight(64);
    chosen.SetColorMode(1);
    chosen.SetColorGrayed(2);
    chosen.ControlCardInfo().SetModel(u"not taken either"_s);
    chosen.SetScanSetIndex(1, scanSets);
    chosen.SetThreshold(77);
    chosen.SetDotFrequency(3);
    chosen.SetAutoDotFrequency(true);
    chosen.SetLineBlanking(5);
    chosen.SetAutoLineBlanking(true);
    chosen.SetInterlaceControl(2);
    chosen.SetGammaReviseValue(2.5f);
    chosen.SetUseAdvancedConfig(true);
    TCardModelInfo record;
    record.Name = u"MB1"_s;
    record.ColorMode = 3;
    record.GreyLevels = 4;
    record.CapacityKB = 2048;

    // Fresh settings, so every checked value must have come from the call.
    TMonitorInfo settings;
    ProjectEditRules::ApplyChosenScreen(settings, u"显示屏2"_s, chosen, record);
    EXPECT_EQ(settings.Name(), u"显示屏2"_s);
    EXPECT_EQ(settings.Width(), 256);
    EXPECT_EQ(settings.Height(), 64);
    EXPECT_EQ(settings.ColorMode(), 1);
    EXPECT_EQ(settings.ColorGrayed(), 2);
    EXPECT_EQ(settings.ScanSetIndex(), 1);
    EXPECT_EQ(settings.ScanSet().Name, u"B"_s);
    EXPECT_EQ(settings.Threshold(), 77);
    EXPECT_EQ(settings.DotFrequency(), 3);
    EXPECT_TRUE(settings.AutoDotFrequency());
    EXPECT_EQ(settings.LineBlanking(), 5);
    EXPECT_TRUE(settings.AutoLineBlanking());
    EXPECT_EQ(settings.InterlaceControl(), 2);
    EXPECT_FLOAT_EQ(settings.GammaReviseValue(), 2.5f);
    EXPECT_TRUE(settings.UseAdvancedConfig());
    const TControlCardInfo& card = settings.ControlCardInfo();
    EXPECT_EQ(card.Model(), u"MB1"_s);
    EXPECT_EQ(card.ColorCount(), 3);
    EXPECT_EQ(card.GreyScale(), 4);
    EXPECT_EQ(card.Capacity(), 2048 * 1024);
}

// FirstGprsScreen walks the list in order and returns the first screen whose protocol is GPRS, or
// null when there is none. CopyGprsParameters then carries only the GPRS part to another screen.
TEST(ProjectEditRules, ANewScreenCopiesTheFirstGprsScreensParameters)
{
    TLedFactoryList screens;
    // Builds a screen with the given protocol and modem id, hands it to the list and returns a raw
    // pointer to compare with FirstGprsScreen's result.
    const auto add = [&screens](std::uint8_t link, const QString& modem) {
        auto screen = std::make_unique<TLedFactory>();
        TCommunicationParameter& parameter = screen->Settings().CommunicationParameter();
        parameter.SetProtocolType(link);
        parameter.Gprs().SetModemId(modem);
        // Taken before the move, which leaves screen empty.
        TLedFactory* added = screen.get();
        screens.Add(std::move(screen));
        return added;
    };
    add(TCommunicationParameter::kSerialPort, u"1001"_s);
    // Only a serial-port screen so far, so there is no GPRS screen.
    EXPECT_EQ(ProjectEditRules::FirstGprsScreen(screens), nullptr);
    TLedFactory* first = add(TCommunicationParameter::kGprs, u"1002"_s);
    // A later GPRS screen, 1003; the result must still be the earlier one, 1002.
    add(TCommunicationParameter::kGprs, u"1003"_s);
    ASSERT_EQ(ProjectEditRules::FirstGprsScreen(screens), first);
    TLedFactory fresh;
    ProjectEditRules::CopyGprsParameters(*first, fresh);
    EXPECT_EQ(fresh.Settings().CommunicationParameter().Gprs().ModemId(), u"1002"_s);
    // Only the GPRS parameters: the new screen keeps its own link.
    EXPECT_NE(fresh.Settings().CommunicationParameter().ProtocolType(),
              TCommunicationParameter::kGprs);
}
