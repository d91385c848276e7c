// The screen the content and send benchmarks share: 1024 x 128, full colour, 256 levels, four
// programs of four 256 x 128 regions each (text, picture, clock, flash text).
#pragma once

#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <random>

namespace bench {

// Builds the shared screen in memory. FillHallScreen sets the screen's size and colour settings,
// then gives each of four programs four regions through AddHallRegion, which creates a region by
// type, hands it to the program and places it in its slot. HallPicture supplies the picture
// region's file. The screen is told its colour mode only after all programs and regions are in.
constexpr int kHallRegionWidth = 256;
constexpr int kHallRegionHeight = 128;

// A picture of random colours in `folder` (made once), so its content does not compress away.
inline QString HallPicture(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("picture.png"));
    // The file is written only when it is absent, so later calls with the same folder reuse it.
    if (!QFile::exists(path)) {
        QImage image(kHallRegionWidth, kHallRegionHeight, QImage::Format_ARGB32);
        // The fixed seed gives the same pixels on every run; each pixel is fully opaque, with
        // random red, green and blue bits.
        std::mt19937 random(1);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
        image.save(path);
    }
    return path;
}

inline TRegionInfo* AddHallRegion(TProgramInfo& program, int type, int slot)
{
    std::unique_ptr<TRegionInfo> made =
        RegionFactory::Create(type, nullptr, kHallRegionHeight, 4 * kHallRegionWidth);
    // The raw pointer is taken before the move, because `made` is empty once the program owns the
    // region.
    TRegionInfo* region = made.get();
    program.Regions().Add(std::move(made));
    region->BaseInfo()->SetName(QStringLiteral("R%1").arg(slot));
    // Slots 0 to 3 give x = 0, 256, 512 and 768, so the four regions tile the 1024-wide program
    // side by side.
    region->BaseInfo()->SetX(slot * kHallRegionWidth);
    region->BaseInfo()->SetY(0);
    region->BaseInfo()->SetWidth(kHallRegionWidth);
    region->BaseInfo()->SetHeight(kHallRegionHeight);
    return region;
}

// Names and sizes `screen` and fills it with the four programs; the picture goes to `folder`.
inline void FillHallScreen(TLedFactory& screen, const QString& folder)
{
    TMonitorInfo& settings = screen.Settings();
    settings.SetName(QStringLiteral("Hall"));
    settings.SetWidth(4 * kHallRegionWidth);
    settings.SetHeight(kHallRegionHeight);
    settings.SetColorMode(2);
    settings.SetColorGrayed(2);
    for (int p = 0; p < 4; ++p) {
        auto program =
            std::make_unique<TProgramInfo>(nullptr, kHallRegionHeight, 4 * kHallRegionWidth);
        program->SetName(QStringLiteral("P%1").arg(p));
        program->SetSize(4 * kHallRegionWidth, kHallRegionHeight);
        // A reference is kept before the move, because `program` is null after it.
        TProgramInfo& added = *program;
        screen.Programs().Add(std::move(program));
        static_cast<TTextRegionInfo*>(AddHallRegion(added, rtText, 0))
            ->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 "
                                    "Dorvessa LED Studio: programs, regions and cards}"));
        static_cast<TPictureRegionInfo*>(AddHallRegion(added, rtPicture, 1))
            ->AddRtfRegion(rtfPicture, HallPicture(folder), false, false);
        AddHallRegion(added, rtClock, 2);
        static_cast<TFlashTextRegionInfo*>(AddHallRegion(added, rtFlashText, 3))
            ->SetText(QStringLiteral("Dorvessa"));
    }
    // This is called last, so it sees every program and region added above.
    screen.ColorModeChanged(settings.ColorMode());
}

} // namespace bench
