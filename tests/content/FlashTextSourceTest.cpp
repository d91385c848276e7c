// A flash-text region handed to its matrix: the plain source carries the region's fields.
#include "content/matrices/DynamicTextMatrix.h"

#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TRegionBaseInfo.h"

#include <gtest/gtest.h>

namespace {

// Every field that is set here is then checked on the source built by SourceOf.
TEST(FlashTextSourceTest, SourceOfCarriesTheRegionsFields)
{
    TRegionBaseInfo base(nullptr);
    base.SetName(QStringLiteral("Flash 3"));
    base.SetX(8);
    base.SetY(4);
    base.SetWidth(64);
    base.SetHeight(32);
    TFlashTextRegionInfo region(nullptr, 64, 128, &base);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    font.setItalic(true);
    region.SetFont(font, 0x00FF00);
    region.SetText(QStringLiteral("AB"));
    region.DisplayInfo()->SetStyle(3);
    region.DisplayInfo()->SetSpeed(6);
    region.DisplayInfo()->SetDelay(9);
    region.GetFlashBorder()->SetEnabled(true);

    const DynamicTextSource source = DynamicTextMatrix::SourceOf(region);
    EXPECT_EQ(source.RegionName, QStringLiteral("Flash 3"));
    EXPECT_EQ(source.Rect, QRect(8, 4, 64, 32));
    EXPECT_TRUE(source.Border.Enabled);
    // The expected width is read from the region's own border, not written as a number, because
    // only Enabled was set.
    EXPECT_EQ(source.Border.Width, region.GetFlashBorder()->GetWidth());
    EXPECT_EQ(source.Font.pointSize(), 11);
    EXPECT_TRUE(source.Font.italic());
    EXPECT_EQ(source.FontColor, TLedColor::FromRGB(0, 255, 0));
    EXPECT_EQ(source.Text, QStringLiteral("AB"));
    EXPECT_EQ(source.Style, 3);
    EXPECT_EQ(source.Speed, 6);
    EXPECT_EQ(source.Delay, 9);
}

} // namespace
