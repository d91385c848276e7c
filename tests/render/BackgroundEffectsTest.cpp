// The backgrounds whose scene follows from the screen's size alone: scans, slides, arrows and
// tiles, checked record by record.
#include "render/effects/dynamic/BackgroundEffects.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "render/effects/dynamic/ParticleEffects.h"
#include "tests/render/DynamicEffectTestSupport.h"

#include <gtest/gtest.h>

using namespace dynamictest;

namespace {

// Every screen starts at the origin, so each scene here depends only on the width and height
// passed in.
DynamicBackgroundParams Screen(int width, int height)
{
    return DynamicBackgroundParams{QStringLiteral("Program 1"),
                                   TLedRect::Create(0, 0, width, height), 1};
}

// Builds the effect, runs MakeBinary, then runs ExpectConsistent on the result, so every effect
// made this way has had its parallel lists checked before a test looks at any field.
template <typename Kind> std::unique_ptr<Kind> Made(int width, int height)
{
    auto effect = std::make_unique<Kind>(Screen(width, height));
    effect->MakeBinary();
    ExpectConsistent(*effect);
    return effect;
}

// Only DeltaX and Repeat differ from Create(0), so comparing a locus list with these also requires
// every other field to keep Create(0)'s values; dx is narrowed to qint8 and repeat to quint16.
LOCUSPARADCB Slide(int dx, int repeat)
{
    LOCUSPARADCB locus = LOCUSPARADCB::Create(0);
    locus.DeltaX = qint8(dx);
    locus.Repeat = quint16(repeat);
    return locus;
}

const QRgb kRed = qRgb(255, 0, 0);

// Pixels outside a drawn shape are expected to equal this colour, so pixel checks compare against
// it rather than a fixed value.
QRgb Background()
{
    return TColorFilter::DefaultBackgroundColor().Argb();
}

} // namespace

// One slot per started block of 4096 pixels: 64 x 32 = 2048 gives 1, 65 x 64 = 4160 just passes
// 4096 and gives 2, 1024 x 128 = 131072 gives 32, and an empty screen gives 0; the budget is four
// times the slot count in every case.
TEST(BackgroundEffectsTest, SlotCountIsOnePerStartedBlockOf4096PixelsAndBudgetFourPerSlot)
{
    struct Case
    {
        int width, height, slotCount, budget;
    } cases[] = {
        {64, 32, 1, 4}, {128, 64, 2, 8}, {65, 64, 2, 8}, {1024, 128, 32, 128}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Built without MakeBinary, so the counts and the zero spawn count come from the
        // constructor alone.
        SnowEffect snow(Screen(c.width, c.height));
        EXPECT_EQ(snow.SlotCount(), c.slotCount);
        EXPECT_EQ(snow.Budget(), c.budget);
        EXPECT_EQ(snow.Multiplier(), 1);
        EXPECT_EQ(snow.SpawnCount(), 0);
    }
}

// A bar 4 pixels wide on a 64-wide screen: element 0 starts at x 0 and slides right, element 1
// starts at 64 - 4 = 60 and slides left, each for 59 steps, which with the first frame gives 60
// frames.
TEST(BackgroundEffectsTest, SingleScanSweepsTwoBarsAcrossInOppositeDirections)
{
    auto scan = Made<SingleScanEffect>(64, 16);
    EXPECT_EQ(scan->FrameCount(), 60);
    ASSERT_EQ(scan->Elements().size(), 2u);
    EXPECT_EQ(scan->Elements()[0].X, 0);
    EXPECT_EQ(scan->Elements()[1].X, 60);
    EXPECT_EQ(scan->Loci()[0], LocusList{Slide(1, 59)});
    EXPECT_EQ(scan->Loci()[1], LocusList{Slide(-1, 59)});
    ASSERT_EQ(scan->Icons().Count(), 1);
    EXPECT_EQ(scan->Icons()[0]->size(), QSize(4, 16));
    EXPECT_EQ(scan->Icons()[0]->pixel(3, 15), kRed);

    // Element 1 and its locus as the card gets them.
    EXPECT_EQ(Bytes([&](IBuffer& b) {
                  DataStructBinaryWriter::WriteElementPara(b, scan->Elements()[1]);
              }),
              Hex("00000000 0100 3c00 0000 0000"));
    EXPECT_EQ(
        Bytes([&](IBuffer& b) { DataStructBinaryWriter::WriteLocusPara(b, scan->Loci()[1][0]); }),
        Hex("0000 ff 00 00 00 3b00"));
    EXPECT_EQ(
        Bytes([&](IBuffer& b) { DataStructBinaryWriter::WriteIcoPara(b, scan->IconRecords()[0]); }),
        Hex("00000000 0400 1000"));
}

// The 12-wide bar runs right for 51 steps and back for 52, so 1 + 51 + 52 = 104 frames; across its
// middle row the outer 4 columns on each side are red and the middle 4 stay background.
TEST(BackgroundEffectsTest, CrewelScanGoesRightAndBackWithADoubleBar)
{
    auto scan = Made<CrewelScanEffect>(64, 8);
    EXPECT_EQ(scan->FrameCount(), 104);
    ASSERT_EQ(scan->Elements().size(), 1u);
    EXPECT_EQ(scan->Loci()[0], (LocusList{Slide(1, 51), Slide(-1, 52)}));
    const TLedBitmap& bar = *scan->Icons()[0];
    ASSERT_EQ(bar.size(), QSize(12, 8));
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(bar.pixel(x, 4), (x < 4 || x >= 8) ? kRed : Background()) << x;
}

TEST(BackgroundEffectsTest, SlipLinesStartOffScreenAndSlideForTheWholeRun)
{
    auto sidesway = Made<SideswaySlipLineEffect>(64, 8);
    EXPECT_EQ(sidesway->SlotCount(), 8); // Ceil(64 / 9)
    EXPECT_EQ(sidesway->FrameCount(), 128);
    ASSERT_EQ(sidesway->Elements().size(), 8u);
    // Elements sit 9 apart from -64 to -1, so every line starts left of the screen, and each
    // slides right once per frame for 127 steps, one fewer than the 128 frames.
    for (int a = 0; a < 8; ++a) {
        EXPECT_EQ(sidesway->Elements()[std::size_t(a)].X, a * 9 - 64);
        EXPECT_EQ(sidesway->Loci()[std::size_t(a)], LocusList{Slide(1, 127)});
    }

    // Slots 0 to 3 start at -27, -19, -11 and -3 and move right; slots 4 to 7 start at 64, 72, 80
    // and 88 and move left; all run 2 x 64 - 5 x 7 = 93 frames, so 92 steps each.
    auto face = Made<FaceToFaceSlipLineEffect>(64, 8);
    EXPECT_EQ(face->SlotCount(), 8);
    EXPECT_EQ(face->FrameCount(), 2 * 64 - 5 * 7);
    ASSERT_EQ(face->Elements().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const bool right = i < 4;
        EXPECT_EQ(face->Elements()[std::size_t(i)].X, right ? 8 * i + 5 - 32 : 8 * (i - 4) + 64);
        EXPECT_EQ(face->Loci()[std::size_t(i)], LocusList{Slide(right ? 1 : -1, 92)});
    }
}

TEST(BackgroundEffectsTest, ArrowHeadsMoveApartOnWideScreensOnly)
{
    // A square screen and a tall one both give no elements; only the wide 128 x 32 screen below
    // yields the two heads.
    for (QSize size : {QSize(64, 64), QSize(32, 64)}) {
        auto arrow = Made<ArrowEffect>(size.width(), size.height());
        EXPECT_TRUE(arrow->Elements().empty()) << size.width() << " x " << size.height();
    }
    auto arrow = Made<ArrowEffect>(128, 32);
    ASSERT_EQ(arrow->Elements().size(), 2u);
    // The head is h2 = 16 wide and 32 high, drawn on a picture 3 pixels wider.
    EXPECT_EQ(arrow->Elements()[0].X, 64 - 16 - 3);
    EXPECT_EQ(arrow->Elements()[1].X, 64);
    EXPECT_EQ(arrow->Elements()[0].IconIndex, 0);
    EXPECT_EQ(arrow->Elements()[1].IconIndex, 1);
    // With heads 19 wide, element 0 starts at 45 and after 45 steps left reaches x 0, while
    // element 1 starts at 64 and ends at 109, its right edge at 128, both on the last of 46
    // frames.
    const int run = 128 - (64 + 16 + 3);
    EXPECT_EQ(arrow->Loci()[0], LocusList{Slide(-1, run)});
    EXPECT_EQ(arrow->Loci()[1], LocusList{Slide(1, run)});
    EXPECT_EQ(arrow->FrameCount(), run + 1);
    ASSERT_EQ(arrow->Icons().Count(), 2);
    EXPECT_EQ(arrow->Icons()[1]->size(), QSize(19, 32));
    // The left head is the right head flipped horizontally, pixel for pixel.
    EXPECT_EQ(*arrow->Icons()[0], arrow->Icons()[1]->mirrored(true, false));
}

TEST(BackgroundEffectsTest, TilesGrowTheirShapeUntilItNearlyFillsTheTile)
{
    struct Case
    {
        const char* kind;
        std::unique_ptr<TileEffectBase> effect;
        int frames;
    };
    // The effects are built without MakeBinary; the loop runs it and the consistency check through
    // the TileEffectBase reference.
    Case cases[3] = {{"Block", std::make_unique<BlockEffect>(Screen(128, 64)), 13},
                     {"Diamond", std::make_unique<DiamondEffect>(Screen(128, 64)), 13},
                     {"Circle", std::make_unique<CircleEffect>(Screen(128, 64)), 25}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TileEffectBase& tiles = *c.effect;
        tiles.MakeBinary();
        ExpectConsistent(tiles);
        // A 128 x 64 screen gives square tiles of 32, so 4 columns by 2 rows and 8 elements.
        EXPECT_EQ(tiles.TileSize(), 32);
        EXPECT_EQ(tiles.Columns(), 4);
        EXPECT_EQ(tiles.Rows(), 2);
        ASSERT_EQ(tiles.Elements().size(), 8u);
        EXPECT_EQ(tiles.FrameCount(), c.frames);
        for (std::size_t slot = 0; slot < 8; ++slot) {
            // Slot c x Rows + l lies in column c, row l.
            EXPECT_EQ(tiles.Elements()[slot].X, int(slot / 2) * 32);
            EXPECT_EQ(tiles.Elements()[slot].Y, int(slot % 2) * 32);
            // Each slot has one locus per frame after the first, and every slot's list equals slot
            // 0's, so all tiles change in step.
            EXPECT_EQ(tiles.Loci()[slot].size(), std::size_t(c.frames - 1));
            EXPECT_EQ(tiles.Loci()[slot], tiles.Loci()[0]);
        }
        // Step 0 has no size (the default icon, 8 x 8); every later step shows a new size.
        EXPECT_EQ(tiles.Icons()[tiles.Elements()[0].IconIndex]->size(), QSize(8, 8));
        EXPECT_EQ(tiles.Icons().Count(), c.frames);
        // Every locus only switches the icon; no tile moves.
        for (const LOCUSPARADCB& locus : tiles.Loci()[0]) {
            EXPECT_EQ(locus.SetIcon, 1);
            EXPECT_EQ(locus.DeltaX, 0);
            EXPECT_EQ(locus.DeltaY, 0);
        }
    }
    // The block of step 3 is the outline of the square from 13 to 19.
    BlockEffect block(Screen(128, 64));
    block.MakeBinary();
    // Locus 2 is the third change after the step-0 icon, so it shows step 3: (13, 13) is a corner
    // and (19, 16) lies on the right edge, while the centre (16, 16) and (12, 12) just outside
    // stay background.
    const TLedBitmap& square = *block.Icons()[block.Loci()[0][2].IconIndex];
    EXPECT_EQ(square.size(), QSize(32, 32));
    EXPECT_EQ(square.pixel(13, 13), kRed);
    EXPECT_EQ(square.pixel(19, 16), kRed);
    EXPECT_EQ(square.pixel(16, 16), Background());
    EXPECT_EQ(square.pixel(12, 12), Background());
}

TEST(BackgroundEffectsTest, NarrowScreensGetTilesAsHighAsTheScreen)
{
    // On 100 x 20 the tile takes the screen's height of 20, giving one row of 100 / 20 = 5 tiles,
    // the last at x 80.
    auto block = Made<BlockEffect>(100, 20);
    EXPECT_EQ(block->TileSize(), 20);
    EXPECT_EQ(block->Rows(), 1);
    ASSERT_EQ(block->Elements().size(), 5u);
    EXPECT_EQ(block->Elements()[4].X, 80);
    // A screen too small for any tile has no elements.
    EXPECT_TRUE(Made<CircleEffect>(0, 20)->Elements().empty());
}

TEST(BackgroundEffectsTest, BackgroundsHaveNoStillPictureAndAMarkerPreview)
{
    // Built without MakeBinary: GetBitmap throws, while GetFrameBitmap(5, count) returns a full 64
    // x 16 picture in which (5, 0) and (12, 7) are red, (13, 0) and (5, 8) just past them are
    // background, and count is set to 63.
    SingleScanEffect scan(Screen(64, 16));
    EXPECT_THROW(scan.GetBitmap(), ENotImplemented);
    int count = 0;
    auto frame = scan.GetFrameBitmap(5, count);
    EXPECT_EQ(count, 63);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), QSize(64, 16));
    EXPECT_EQ(frame->pixel(5, 0), kRed);
    EXPECT_EQ(frame->pixel(12, 7), kRed);
    EXPECT_EQ(frame->pixel(13, 0), Background());
    EXPECT_EQ(frame->pixel(5, 8), Background());
}
