// Effects made by style, the two enumerations and the card's limits on what an effect builds.
#include "render/effects/dynamic/EffectsManager.h"

#include "core/Exception.h"
#include "core/cardmodels/TCardModelInfo.h"
#include "core/color/TColorFilter.h"
#include "render/effects/dynamic/DynamicEffectType.h"
#include "tests/support/PinnedFont.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the effect tests: it registers the dynamic effects once for the suite and builds the
// text and background parameters that each test passes in.
class EffectsManagerTest : public testing::Test
{
protected:
    // Runs once before the suite's first test, so every effect below is created after
    // RegisterDynamicEffects has run.
    static void SetUpTestSuite() { RegisterDynamicEffects(); }

    // Text parameters for a 128 x 32 region named "Flash text 1" with a pinned 12-point font. The
    // name is what limit errors must quote, and the size is what preview frames must have.
    static DynamicTextParams Region(const QString& text)
    {
        DynamicTextParams params;
        params.RegionName = QStringLiteral("Flash text 1");
        params.Rect = TLedRect::Create(0, 0, 128, 32);
        params.Font = testsupport::PinnedFont(12);
        params.Text = text;
        return params;
    }

    // Background parameters for a region named "Program 3" of the given size; limit errors must
    // quote that name.
    static DynamicBackgroundParams Program(int width, int height)
    {
        return DynamicBackgroundParams{QStringLiteral("Program 3"),
                                       TLedRect::Create(0, 0, width, height), 42};
    }
};

} // namespace

TEST_F(EffectsManagerTest, EveryOfferedStyleMakesItsClass)
{
    EffectsManager& manager = EffectsManager::GetEffectsManager();
    // Text styles 0 to 7 each build an effect and have a label; styles 8 to 11 are refused in the
    // next test.
    for (int style = 0; style < 8; ++style) {
        SCOPED_TRACE(style);
        auto effect = manager.CreateTextEffect(Region(QStringLiteral("AB")), style);
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(DynamicEffectTypes::TextLabel(style).isEmpty());
    }
    for (int style = 0; style < 12; ++style) {
        SCOPED_TRACE(style);
        // With default limits, a 64 x 32 region is accepted by each of the twelve background
        // styles.
        auto effect = manager.MakeBackgroundEffect(Program(64, 32), style, DynamicEffectLimits{});
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(DynamicEffectTypes::BackgroundLabel(style).isEmpty());
    }
    EXPECT_EQ(DynamicEffectTypes::TextLabel(HeartBeat), QString::fromUtf8("心跳"));
    EXPECT_EQ(DynamicEffectTypes::TextLabel(Domino), QString::fromUtf8("骨牌"));
    EXPECT_EQ(DynamicEffectTypes::BackgroundLabel(Babysbreath), QString::fromUtf8("满天星"));
    EXPECT_EQ(DynamicEffectTypes::BackgroundLabel(SingleScan), QString::fromUtf8("单线扫描"));
    EXPECT_EQ(DynamicEffectTypes::BackgroundName(FaceToFaceSlipLine),
              QStringLiteral("FaceToFaceSlipLine"));
}

TEST_F(EffectsManagerTest, StylesWithoutAClassOrOutsideTheEnumerationAreRefused)
{
    EffectsManager& manager = EffectsManager::GetEffectsManager();
    // Class names in style order starting at 8: style 10, for example, must report missing[2],
    // "FlashEffect".
    const char* missing[] = {"ShiverEffect", "FeatureEffect", "FlashEffect", "MagnetEffect"};
    for (int style = 8; style < 12; ++style) {
        SCOPED_TRACE(style);
        EXPECT_TRUE(DynamicEffectTypes::TextLabel(style).isEmpty());
        try {
            manager.CreateTextEffect(Region(QStringLiteral("A")), style);
            ADD_FAILURE() << "no error";
        } catch (const EClassNotFound& error) {
            EXPECT_EQ(error.ClassName(), QString::fromLatin1(missing[style - 8]));
        }
    }
    // Values outside the enumeration, on either side, throw the base Exception from both text and
    // background creation.
    for (int style : {-1, 12, 255}) {
        EXPECT_THROW(manager.CreateTextEffect(Region(QStringLiteral("A")), style), Exception);
        EXPECT_THROW(manager.CreateBackgroundEffect(Program(64, 32), style), Exception);
    }
}

TEST_F(EffectsManagerTest, PreviewFramesAboveTheCountAreNullButReportTheCount)
{
    EffectsManager& manager = EffectsManager::GetEffectsManager();
    int count = 0;
    // The count is written even when the requested frame is past the end: "AB" in Spring has 6
    // frames, so frame 7 is null while frame 6 exists, meaning indices run up to the count.
    auto frame = manager.GetTextEffectFrame(Region(QStringLiteral("AB")), Spring, 7, count);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(frame, nullptr);
    frame = manager.GetTextEffectFrame(Region(QStringLiteral("AB")), Spring, 6, count);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), QSize(128, 32));
}

TEST_F(EffectsManagerTest, AnEffectTheCardCannotHoldIsRefusedNamingItsOwner)
{
    EffectsManager& manager = EffectsManager::GetEffectsManager();
    TCardModelInfo tiny;
    tiny.CapacityKB = 1;
    // A 1 KB card gives 1 × 1024 = 1024 bytes, which both the 1024 x 128 background and the
    // five-letter text below exceed.
    const DynamicEffectLimits limits = DynamicEffectLimits::FromCardModel(tiny);
    EXPECT_EQ(limits.MaxBytes, 1024);
    try {
        manager.MakeBackgroundEffect(Program(1024, 128), Babysbreath, limits);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        // The owner's name must appear in double quotes in the message.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("\"Program 3\""))) << error.what();
        EXPECT_TRUE(error.Message().contains(QStringLiteral("bytes"))) << error.what();
    }
    try {
        manager.MakeTextEffect(Region(QStringLiteral("HELLO")), RollOver, limits);
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("\"Flash text 1\""))) << error.what();
    }
    // A card without a stated capacity limits only the 16-bit counts.
    EXPECT_NO_THROW(
        manager.MakeTextEffect(Region(QStringLiteral("HELLO")), RollOver, DynamicEffectLimits{}));
    // A text long enough to pass 65,535 steps per element.
    DynamicTextParams longText = Region(QString(70000, QLatin1Char('i')));
    // Creating the effect succeeds here without a limit check; CheckLimits is what refuses the
    // 280000 frames (four per character of the 70000), past the 65,535 a 16-bit count holds.
    auto effect = manager.CreateTextEffect(longText, RadioWave);
    EXPECT_EQ(effect->FrameCount(), 280000);
    try {
        effect->CheckLimits(longText.RegionName, DynamicEffectLimits{});
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("frames"))) << error.what();
    }
}

// StepTowards moves actual towards wanted by at most 127 either way, returns the step taken, and
// sets clamped when the move was cut short.
TEST(DynamicEffectTest, AMoveIsCutToAByteAndTheRestCarried)
{
    struct Case
    {
        // actual and after are the position before and after the call, wanted is the target and
        // stored is the returned step; for example, 300 towards 0 stores -127 and leaves 173 to
        // carry.
        int actual, wanted, stored, after;
        bool clamped;
    } cases[] = {
        {0, 5, 5, 5, false},         {0, -127, -127, -127, false},   {0, 128, 127, 127, true},
        {0, -200, -127, -127, true}, {-127, -200, -73, -200, false}, {300, 0, -127, 173, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actual << " -> " << c.wanted);
        int actual = c.actual;
        bool clamped = false;
        EXPECT_EQ(StepTowards(actual, c.wanted, clamped), c.stored);
        EXPECT_EQ(actual, c.after);
        EXPECT_EQ(clamped, c.clamped);
    }
}

TEST(DynamicEffectTest, IconsLeaveOpaqueOnTheBackground)
{
    DynamicEffect effect;
    auto picture = std::make_unique<TLedBitmap>(3, 1);
    picture->setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture->setPixel(1, 0, qRgba(0, 0, 0, 0));
    picture->setPixel(2, 0, qRgba(0, 255, 0, 0));
    // The first icon added gets index 0.
    EXPECT_EQ(effect.AddIcon(std::move(picture)), 0);
    const TLedBitmap& icon = *effect.Icons()[0];
    EXPECT_EQ(icon.pixel(0, 0), qRgb(255, 0, 0));
    // Transparent pixels become the background colour, whatever colour they carried.
    EXPECT_EQ(icon.pixel(1, 0), TColorFilter::DefaultBackgroundColor().Argb());
    EXPECT_EQ(icon.pixel(2, 0), TColorFilter::DefaultBackgroundColor().Argb());
    // Each icon also gets a record built from its width and height.
    EXPECT_EQ(effect.IconRecords()[0], ICOPARADCB::Create(3, 1));
}
