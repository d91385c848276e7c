// The rules of editing a project that hold whatever window shows it: the default names of new
// screens, programs, regions and copies, and the card model's limits with the warnings they give.
#include "model/project/ProjectEditRules.h"

#include "core/cardmodels/CardModelFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionInfo.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ProjectEditRules, MakeUniqueNameEndsAndGivesFreeNames)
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
        SCOPED_TRACE(QString::fromUtf16(c.format).toStdString() + " " + std::to_string(c.number));
        EXPECT_EQ(
            ProjectEditRules::MakeUniqueName(QString::fromUtf16(c.format), c.number, c.siblings),
            QString::fromUtf16(c.expected));
    }
}

TEST(ProjectEditRules, NamesOfRegionsAndCopies)
{
    struct Case
    {
        int type;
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
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        EXPECT_EQ(ProjectEditRules::MakeRegionName(c.type, c.count, c.siblings),
                  QString::fromUtf16(c.expected));
    }
    EXPECT_EQ(ProjectEditRules::MakeCloneName(u"节目"_s, {u"节目"_s}), u"复件 节目"_s);
    EXPECT_EQ(ProjectEditRules::MakeCloneName(u"节目"_s, {u"节目"_s, u"复件 节目"_s}),
              u"复件 (2) 节目"_s);
    EXPECT_EQ(ProjectEditRules::MakeCloneName(
                  u"节目"_s, {u"复件 节目"_s, u"复件 (2) 节目"_s, u"复件 (3) 节目"_s}),
              u"复件 (4) 节目"_s);
}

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
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(CardModelFile::Encode({model}, 0x21));
    }
    TCardModelInfoHandler models(file);

    TLedFactory screen;
    screen.Settings().ControlCardInfo().SetModel(QStringLiteral("M8"));
    for (int i = 0; i < 8; ++i)
        screen.Programs().Add(std::make_unique<TProgramInfo>(nullptr, 128, 1024));
    QString warning;
    EXPECT_FALSE(ProjectEditRules::CanAddPrograms(screen, 1, warning));
    EXPECT_EQ(warning, QStringLiteral(u"最大支持8个节目！"));
    screen.Programs().Delete(7);
    EXPECT_TRUE(ProjectEditRules::CanAddPrograms(screen, 1, warning));

    TProgramInfo& program = *screen.Programs()[0];
    program.Regions().Add(RegionFactory::Create(rtClock, nullptr, 128, 1024));
    EXPECT_FALSE(ProjectEditRules::CanAddRegionsOfType(screen, program, rtClock, 1, warning));
    EXPECT_EQ(warning, QStringLiteral(u"该区域最大支持1个！"));
    EXPECT_TRUE(ProjectEditRules::CanAddRegionsOfType(screen, program, rtText, 1, warning));
    // A type outside the table is never refused.
    EXPECT_TRUE(ProjectEditRules::CanAddRegionsOfType(screen, program, 42, 100, warning));
    EXPECT_TRUE(ProjectEditRules::CanAddRegions(screen, program, 2, warning));
    EXPECT_FALSE(ProjectEditRules::CanAddRegions(screen, program, 3, warning));
    EXPECT_EQ(warning, QStringLiteral(u"最大支持3个区域！"));
}
