// The program as it starts: a process that has registered nothing calls the program's start-up
// registrations and builds a screen with every kind of region and an animated background. Run
// in a process of its own, so what other tests registered cannot stand in for a registration
// the program lacks.
#include "content/cardfiles/ContentBuilder.h"
#include "core/Exception.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "ui/RegisterProgramKinds.h"

#include <QFont>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Place(TRegionInfo& region, QRect rect, const QString& name)
{
    region.BaseInfo()->SetX(rect.x());
    region.BaseInfo()->SetY(rect.y());
    region.BaseInfo()->SetWidth(rect.width());
    region.BaseInfo()->SetHeight(rect.height());
    region.BaseInfo()->SetName(name);
}

// Builds one screen as a send would; the error text, empty when the build succeeded with a
// file for every region.
QString BuildEveryKind()
{
    TLedFactory screen;
    screen.Settings().SetName(QStringLiteral("Hall"));
    screen.Settings().SetWidth(128);
    screen.Settings().SetHeight(32);
    auto owned = std::make_unique<TProgramInfo>(nullptr, 32, 128);
    TProgramInfo* program = owned.get();
    program->SetSize(128, 32);
    program->SetEnabledDynamicBackground(true);
    screen.Programs().Add(std::move(owned));

    // A face name as projects store it: the aliases give it an installed font.
    QFont font(QString::fromUtf8("宋体"));
    font.setPointSize(9);
    const struct
    {
        int type;
        QRect rect;
    } kinds[] = {{rtText, {0, 0, 32, 16}},   {rtClock, {32, 0, 32, 16}},
                 {rtWatch, {64, 0, 32, 32}}, {rtFlashText, {96, 0, 32, 16}},
                 {rtTiming, {0, 16, 32, 16}}, {rtTempreture, {32, 16, 32, 16}}};
    for (const auto& kind : kinds) {
        std::unique_ptr<TRegionInfo> region = RegionFactory::Create(kind.type, nullptr, 32, 128);
        if (!region)
            return QStringLiteral("no region of type %1").arg(kind.type);
        TRegionInfo* raw = region.get();
        program->Regions().Add(std::move(region));
        Place(*raw, kind.rect, QStringLiteral("R%1").arg(kind.type));
        if (auto* text = dynamic_cast<TTextRegionInfo*>(raw))
            text->SetRtf(QStringLiteral("{\\rtf1\\ansi\\f0\\fs18 Hello}"));
        if (auto* clock = dynamic_cast<TClockRegionInfo*>(raw))
            clock->SetFont(font, 0x0000FF);
        if (auto* flash = dynamic_cast<TFlashTextRegionInfo*>(raw)) {
            flash->SetFont(font, 0x0000FF);
            flash->SetText(QStringLiteral("AB"));
        }
        if (auto* timing = dynamic_cast<TTimingRegionInfo*>(raw))
            timing->SetFont(font, 0x0000FF);
        if (auto* temperature = dynamic_cast<TTempretureRegionInfo*>(raw))
            temperature->SetFont(font, 0x0000FF);
    }
    screen.ColorModeChanged(screen.Settings().ColorMode());

    try {
        ContentBuilder builder;
        const std::unique_ptr<RCFBinaryFile> container = builder.Build(screen, {false, false});
        // The catalogue, the program, its background and six regions.
        if (container->Names().size() != 9)
            return QStringLiteral("%1 files: %2")
                .arg(container->Names().size())
                .arg(container->Names().join(QLatin1Char(' ')));
    } catch (const Exception& e) {
        return e.Message() + QStringLiteral(" (") + e.Detail() + QLatin1Char(')');
    }
    return QString();
}

} // namespace

TEST(ProgramStartTest, RegistrationsAtStartUpBuildEveryKindOfScreenContent)
{
    // A fresh run of this test program, in which nothing but the start-up registers anything.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RegisterProgramKinds();
            const QString error = BuildEveryKind();
            if (!error.isEmpty())
                std::fprintf(stderr, "build failed: %s\n", error.toUtf8().constData());
            std::fflush(stderr);
            std::_Exit(error.isEmpty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
