// Flash text and dynamic backgrounds as the card gets them: the icons as words in the effect's
// order, the records, and the rectangle, border, speed, stay and size each result states.
#include "content/matrices/DynamicBackgroundMatrix.h"
#include "content/matrices/DynamicTextMatrix.h"

#include "content/matrices/TypeMatrixPickerManager.h"
#include "core/ClassRegistry.h"
#include "core/color/TColorFilter.h"
#include "model/project/TProgramInfo.h"
#include "render/effects/dynamic/DynamicEffectType.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "tests/content/MatrixTestSupport.h"

#include <gtest/gtest.h>

using namespace MatrixTest;

namespace {

// An effect of `elements` elements and icons, each element with `loci` locus records; icon i is
// (i + 1) x 2 pixels, transparent but for a red first pixel.
std::unique_ptr<DynamicEffect> SceneEffect(int elements, int loci)
{
    auto effect = std::make_unique<DynamicEffect>();
    for (int i = 0; i < elements; ++i) {
        auto icon = std::make_unique<TLedBitmap>(i + 1, 2);
        icon->fill(Qt::transparent);
        icon->setPixel(0, 0, kRed.Argb());
        // Pushed past AddIcon's own opaque step, as an effect that draws late would.
        effect->Icons().Add(std::move(icon));
        // The icon record states the same size as the bitmap above it: i + 1 wide and 2 high.
        effect->IconRecords().push_back(ICOPARADCB::Create(quint16(i + 1), 2));
        effect->Elements().push_back(ELEMENTPARADCB{});
        // Element i points at icon i, so icon order and element order agree in every test that
        // uses this effect.
        effect->Elements().back().IconIndex = quint16(i);
        effect->Elements().back().LocusCount = quint16(loci);
        // Every record in element i's list is created from i, so tests can tell the lists apart by
        // that value.
        effect->Loci().push_back(LocusList(std::size_t(loci), LOCUSPARADCB::Create(quint16(i))));
    }
    // The frame count equals the loci per element. For example, SceneEffect(3, 40) gives 40 frames
    // and 3 x 40 = 120 locus records.
    effect->SetFrameCount(loci);
    return effect;
}

class DynamicMatricesTest : public ::testing::Test
{
protected:
    // This runs once before the first test of the suite. The picker can only make matrix kinds,
    // and the effect styles it looks up, after they are registered.
    static void SetUpTestSuite()
    {
        RegisterMatrixKinds();
        RegisterDynamicEffects();
    }
    void SetUp() override
    {
        // Each test gets a fresh screen with its colour filter applied, so no filter state carries
        // over between tests.
        screen = MakeScreen(0, 1.0f);
        screen->ApplyColorFilter();
    }
    std::unique_ptr<TMonitorInfo> screen;
};

} // namespace

TEST_F(DynamicMatricesTest, TextSizeCountsIconWordsRecordsBorderAndFixedBytes)
{
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    DynamicBinaryMatrixInfo result(false);
    const FlashBorderSettings border{true, 2, 0, false, 5, 1};
    // The border words are made before FillFromEffect, so the size checked below includes them
    // next to the icon words.
    matrix.MakeBorder(border, BorderImages(16, 2), result, 1, QStringLiteral("Flash 1"));
    auto effect = SceneEffect(3, 40);
    DynamicTextMatrix::FillFromEffect(matrix, *effect, result, kBlack, 1);

    ASSERT_EQ(result.IconWords()->Count(), 3);
    EXPECT_EQ(result.Elements().size(), 3);
    EXPECT_EQ(result.Icons().size(), 3);
    ASSERT_EQ(result.Loci().size(), 3);
    // 3 elements with 40 loci each give 120.
    EXPECT_EQ(result.LocusCount(), 120);
    EXPECT_EQ(result.FrameCount(), 40);
    const qint64 iconWords = MatrixWords::Size(result.IconWords());
    const qint64 borderWords = MatrixWords::Size(result.BorderWords());
    ASSERT_GT(borderWords, 0);
    // The size is the icon words, plus 12 per element (3 x 12 = 36), plus 8 per icon (3 x 8 = 24),
    // plus 8 per locus (120 x 8 = 960), plus the border words, plus 34.
    EXPECT_EQ(result.ComputeSize(), iconWords + 36 + 24 + 960 + borderWords + 34);
    // One colour, icons under 16 pixels wide: one word per row, two rows each.
    EXPECT_EQ(iconWords, 3 * 2 * 2);
}

TEST_F(DynamicMatricesTest, IconWordsFollowTheEffectOrderAndTransparencyIsBackground)
{
    MatrixBase matrix;
    matrix.SetDisplayParams(screen.get());
    DynamicBinaryMatrixInfo result(false);
    auto effect = SceneEffect(3, 1);
    DynamicTextMatrix::FillFromEffect(matrix, *effect, result, kBlack, 1);
    ASSERT_EQ(result.IconWords()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // The icon laid on the (black) background: only its red first pixel is lit.
        QImage expected = Frame(i + 1, 2, kBlack);
        Put(expected, 0, 0, kRed);
        // The expected words come from the same matrix's ConvertFrame, so this checks order and
        // background handling, not the converter's bit layout.
        EXPECT_EQ(*result.IconWords()->Items(i), matrix.ConvertFrame(expected, kBlack, 1))
            << "icon " << i;
        // Icon i is i + 1 wide, so a width match proves the icons kept the effect's order.
        EXPECT_EQ(result.Icons()[i].Width, i + 1);
        EXPECT_EQ(result.Loci()[i][0], LOCUSPARADCB::Create(quint16(i)));
    }
}

TEST_F(DynamicMatricesTest, FlashTextRegionThroughThePicker)
{
    DynamicTextSource region;
    region.RegionName = QStringLiteral("Flash 1");
    region.Rect = QRect(8, 4, 64, 32);
    region.Border = FlashBorderSettings{true, 2, 0, false, 5, 1};
    region.Font = QFont(QStringLiteral("DejaVu Sans"));
    region.Font.setPixelSize(12);
    region.Text = QStringLiteral("AB");
    region.Style = HeartBeat;
    region.Speed = 7;
    region.Delay = 60; // 300 does not fit the stay byte: 255 (51 s)

    TypeMatrixPickerManager picker;
    auto& matrix = dynamic_cast<MatrixBase&>(picker.GetMatrix(mtDynamicText));
    // Border art is replaced by the test helper's images at the region's border width. The other
    // two arguments are ignored.
    matrix.SetBorderImageSource([](int width, int, bool) { return BorderImages(16, width); });
    const DynamicTextSource* source = &region;
    auto made = picker.Make(mtDynamicText, MatrixSource(source), screen.get(), QRect(), 1);
    auto* result = dynamic_cast<DynamicBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->IsBackground());
    EXPECT_EQ(result->Rect(), RECTANGULARPARADCB::Create(8, 4, 64, 32));
    EXPECT_EQ(result->Border(), BORDERPARADCB::Create(16, 2, 5, 1, true));
    EXPECT_EQ(result->Speed(), 7);
    // The delay is clamped to the largest value the stay byte holds.
    EXPECT_EQ(result->Stay(), 255);
    EXPECT_GT(result->Elements().size(), 0);
    EXPECT_EQ(result->IconWords()->Count(), result->Icons().size());
    EXPECT_EQ(result->Loci().size(), result->Elements().size());
    // This is the same size formula as the fixed-effect test. The counts are read back because the
    // real HeartBeat effect decides them.
    EXPECT_EQ(result->Size(), MatrixWords::Size(result->IconWords()) +
                                  12 * result->Elements().size() + 8 * result->Icons().size() +
                                  8 * result->LocusCount() +
                                  MatrixWords::Size(result->BorderWords()) + 34);
    // An empty source yields nullptr rather than an exception.
    EXPECT_EQ(picker.Make(mtDynamicText, MatrixSource(), screen.get(), QRect(), 1), nullptr);
}

TEST_F(DynamicMatricesTest, TextStyleWithoutEffectEndsTheBuild)
{
    DynamicTextSource region;
    region.RegionName = QStringLiteral("Flash 2");
    region.Rect = QRect(0, 0, 32, 16);
    region.Text = QStringLiteral("A");
    // Make throws EClassNotFound for a style with no registered effect, rather than returning
    // nullptr.
    region.Style = Shiver; // no effect of this kind
    TypeMatrixPickerManager picker;
    const DynamicTextSource* source = &region;
    EXPECT_THROW(picker.Make(mtDynamicText, MatrixSource(source), screen.get(), QRect(), 1),
                 EClassNotFound);
}

// A background made from a program has an empty rectangle and border, no border words and a stay
// of 0, but keeps the speed. Its fixed part in the size is 18 instead of 34.
TEST_F(DynamicMatricesTest, BackgroundHasNoRectBorderOrStay)
{
    TProgramInfo program(nullptr, 32, 64);
    program.SetName(QStringLiteral("Program 1"));
    program.SetDynamicBackgroundStyle(Snow);
    program.SetDynamicBackgroundSpeed(9);
    TypeMatrixPickerManager picker;
    const TProgramInfo* source = &program;
    auto made = picker.Make(mtDynamicBackground, MatrixSource(source), screen.get(),
                            QRect(0, 0, 64, 32), 1);
    auto* result = dynamic_cast<DynamicBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsBackground());
    EXPECT_EQ(result->Rect(), RECTANGULARPARADCB{});
    EXPECT_EQ(result->Border(), BORDERPARADCB{});
    EXPECT_EQ(result->BorderWords(), nullptr);
    EXPECT_EQ(result->Stay(), 0);
    EXPECT_EQ(result->Speed(), 9);
    EXPECT_GT(result->Elements().size(), 0);
    EXPECT_EQ(result->IconWords()->Count(), result->Icons().size());
    EXPECT_EQ(result->Size(), MatrixWords::Size(result->IconWords()) +
                                  12 * result->Elements().size() + 8 * result->Icons().size() +
                                  8 * result->LocusCount() + 18);
}

TEST_F(DynamicMatricesTest, BackgroundFromPlainSourceUsesItsScreenWithoutBounds)
{
    DynamicBackgroundSource program;
    program.ProgramName = QStringLiteral("Program 2");
    program.ScreenRect = QRect(0, 0, 48, 24);
    program.Style = Cirque;
    program.Speed = 300; // not a byte
    program.Seed = 7;
    TypeMatrixPickerManager picker;
    const DynamicBackgroundSource* source = &program;
    // A speed of 300 does not fit a byte, so Make must throw (any type). The same source is then
    // reused with a valid speed, because source points at program.
    EXPECT_ANY_THROW(
        picker.Make(mtDynamicBackground, MatrixSource(source), screen.get(), QRect(), 1));
    program.Speed = 3;
    auto made = picker.Make(mtDynamicBackground, MatrixSource(source), screen.get(), QRect(), 1);
    auto* result = dynamic_cast<DynamicBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Speed(), 3);
    EXPECT_EQ(result->Stay(), 0);
}
