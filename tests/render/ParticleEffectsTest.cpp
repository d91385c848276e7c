// The random backgrounds: with a fixed seed the same scene byte for byte, and the invariants of
// every simulation whatever the draws.
#include "render/effects/dynamic/ParticleEffects.h"

#include "tests/render/DynamicEffectTestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using namespace dynamictest;

namespace {

using Maker =
    std::function<std::unique_ptr<DynamicBackgroundEffectBase>(const DynamicBackgroundParams&)>;

struct Kind
{
    const char* name;
    Maker make;
};

const Kind kKinds[] = {
    {"Snow", [](const DynamicBackgroundParams& p) { return std::make_unique<SnowEffect>(p); }},
    {"Cirque", [](const DynamicBackgroundParams& p) { return std::make_unique<CirqueEffect>(p); }},
    {"FivePointedStar",
     [](const DynamicBackgroundParams& p) { return std::make_unique<FivePointedStarEffect>(p); }},
    {"Babysbreath",
     [](const DynamicBackgroundParams& p) { return std::make_unique<BabysbreathEffect>(p); }},
};

DynamicBackgroundParams Screen(int width, int height, std::optional<quint64> seed)
{
    return DynamicBackgroundParams{QStringLiteral("Program 1"),
                                   TLedRect::Create(0, 0, width, height), seed};
}

// A simulation that moves one element far in one step, to see how the move reaches the card.
class JumpEffect : public DynamicBackgroundEffectBase
{
public:
    JumpEffect() : DynamicBackgroundEffectBase(Screen(64, 32, 1)) { SetUseInfoIcon(true); }

protected:
    void Simulate() override
    {
        const int icon = AddDefaultIcon();
        StartSlot(0, 10, 5, icon);
        AppendStep(0, 8, icon, 310, 5 - 200); // far
        AppendStep(0, 8, icon, 312, 5 - 200); // and a little more
        AppendStep(0, 8, icon, 312, -195);
        AppendStep(0, 0, icon, 0, 0); // no size: hidden, no move
    }
};

} // namespace

TEST(ParticleEffectsTest, EverySimulationKeepsTheSceneInvariants)
{
    for (const Kind& kind : kKinds) {
        for (QSize size : {QSize(128, 64), QSize(320, 32)}) {
            SCOPED_TRACE(testing::Message()
                         << kind.name << " " << size.width() << " x " << size.height());
            auto effect = kind.make(Screen(size.width(), size.height(), 20261215));
            effect->MakeBinary();
            ExpectConsistent(*effect);
            const std::size_t slotTotal = std::size_t(effect->SlotCount() * effect->Multiplier());
            ASSERT_EQ(effect->Elements().size(), slotTotal);
            // One locus per element and step, the same number for every element.
            const std::size_t loci = effect->Loci()[0].size();
            for (const LocusList& list : effect->Loci())
                ASSERT_EQ(list.size(), loci);
            EXPECT_EQ(effect->FrameCount(), int(loci) + 1);
            EXPECT_GE(effect->SpawnCount(), effect->Budget());
            // Each size is drawn once: no two icons are the same picture.
            QSet<QByteArray> pictures;
            for (const TLedBitmap* icon : effect->Icons()) {
                const QByteArray bits(reinterpret_cast<const char*>(icon->constBits()),
                                      icon->sizeInBytes());
                EXPECT_FALSE(pictures.contains(bits + QByteArray::number(icon->width())));
                pictures.insert(bits + QByteArray::number(icon->width()));
            }
        }
    }
}

TEST(ParticleEffectsTest, TheSameSeedGivesTheSameSceneByteForByte)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto first = kind.make(Screen(128, 64, 7));
        auto second = kind.make(Screen(128, 64, 7));
        auto other = kind.make(Screen(128, 64, 8));
        first->MakeBinary();
        second->MakeBinary();
        other->MakeBinary();
        EXPECT_EQ(SceneBytes(*first), SceneBytes(*second));
        EXPECT_NE(SceneBytes(*first), SceneBytes(*other));
    }
    // Without a seed of its own the effect takes the injected one.
    EffectRandom::FixedSeedScope seed(7);
    auto injected = kKinds[0].make(Screen(128, 64, std::nullopt));
    auto given = kKinds[0].make(Screen(128, 64, 7));
    injected->MakeBinary();
    given->MakeBinary();
    EXPECT_EQ(SceneBytes(*injected), SceneBytes(*given));
}

TEST(ParticleEffectsTest, AMoveLongerThanAByteIsCarriedOverTheNextSteps)
{
    JumpEffect jump;
    jump.MakeBinary();
    ASSERT_EQ(jump.Loci().size(), 1u);
    const LocusList& loci = jump.Loci()[0];
    ASSERT_EQ(loci.size(), 4u);
    // 300 right and 200 up, then 2 more to the right: 127 + 127 + 48 and 127 + 73.
    EXPECT_EQ(loci[0].DeltaX, 127);
    EXPECT_EQ(loci[0].DeltaY, -127);
    EXPECT_EQ(loci[1].DeltaX, 127);
    EXPECT_EQ(loci[1].DeltaY, -73);
    EXPECT_EQ(loci[2].DeltaX, 48);
    EXPECT_EQ(loci[2].DeltaY, 0);
    EXPECT_EQ(loci[3], LOCUSPARADCB::Create(0xFFFF));
    EXPECT_EQ(jump.ClampedMoves(), 2);
    int x = jump.Elements()[0].X, y = jump.Elements()[0].Y;
    for (const LOCUSPARADCB& locus : loci) {
        x += locus.DeltaX;
        y += locus.DeltaY;
    }
    EXPECT_EQ(x, 312);
    EXPECT_EQ(y, -195);
}

TEST(ParticleEffectsTest, BabysbreathFormsGroupsOfFlakesCappedAtTheCardsElementCount)
{
    BabysbreathEffect small(Screen(1024, 128, 1));
    EXPECT_EQ(small.SlotCount(), 32);
    EXPECT_EQ(small.Multiplier(), 32);
    EXPECT_EQ(small.Budget(), 4 * 32 + 32 * 32);

    // 256 groups of 256 would be 65,536 elements, one more than the card counts.
    BabysbreathEffect large(Screen(2048, 512, 1));
    EXPECT_EQ(large.SlotCount(), 256);
    EXPECT_EQ(large.Multiplier(), 255);
    EXPECT_EQ(large.Budget(), 4 * 256 + 256 * 255);
}

TEST(ParticleEffectsTest, ShapeSizesFollowTheBoundsOfTheScaledAndTurnedShape)
{
    const ParticleShape flake = ParticleShape::Flake();
    EXPECT_EQ(flake.Size(1.0, 0), 20);
    EXPECT_EQ(flake.Size(0.5, 0), 10);
    EXPECT_EQ(flake.Size(0.0, 0), 0);
    EXPECT_EQ(flake.Size(-0.05, 0), 0);
    for (int angle : {0, 17, 45, 90, 200, 359})
        EXPECT_EQ(flake.Size(0.7, angle),
                  int(std::ceil(flake.Path(0.7, angle).boundingRect().width() - 1e-9)))
            << angle;
    const ParticleShape star = ParticleShape::Star();
    EXPECT_EQ(star.Size(1.0, 0), 18); // from x -9 to 9
}
