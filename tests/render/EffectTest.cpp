// Entry effects: the names and the registry, the frame counts of every ending kind, the
// continuous moves in detail, page ownership, the colour swap, and a property over all kinds.
#include "render/effects/Effect.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "render/effects/ConsecutiveMoveAnimators.h"
#include "render/effects/DirectAnimators.h"
#include "render/effects/RegisterAnimators.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr quint32 kRed = 0xFFFF0000u;
constexpr quint32 kLedGreen = 0xFF00FF00u;

quint32 Background()
{
    return TColorFilter::DefaultBackgroundColor().Argb();
}

// A page of the background and red in an uneven pattern, so no two positions look alike.
TLedBitmap TwoColourPage(int width, int height)
{
    TLedBitmap page(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            page.setPixel(x, y, (x * 3 + y * 5 + x * y) % 7 < 3 ? kRed : Background());
    return page;
}

// A page whose every column has its own colour (column x: red x + 1).
TLedBitmap ColumnPage(int width, int height)
{
    TLedBitmap page(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            page.setPixel(x, y, 0xFF000000u | (quint32(x + 1) * 10u << 16));
    return page;
}

std::unique_ptr<Effect> MakeEffect(AnimateType type, const TLedBitmap& page)
{
    RegisterAnimators();
    std::unique_ptr<Effect> effect = CreateEffect(type);
    auto source = std::make_unique<TAutoFreeList<TLedBitmap>>();
    source->Add(std::make_unique<TLedBitmap>(page));
    effect->SetSource(std::move(source));
    return effect;
}

struct Frames
{
    std::vector<QImage> frames;
    std::vector<bool> finished; // Finished after each frame
    bool ended = false;         // null came before the limit
    bool finishedAtEnd = false;
};

Frames Play(Effect& effect, int limit = 500)
{
    Frames run;
    for (int i = 0; i < limit; ++i) {
        const TLedBitmap* frame = effect.GetOutputBitmap();
        if (!frame) {
            run.ended = true;
            run.finishedAtEnd = effect.Finished();
            return run;
        }
        run.frames.push_back(frame->copy());
        run.finished.push_back(effect.Finished());
    }
    return run;
}

bool IsBackground(const QImage& frame)
{
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != Background())
                return false;
    return true;
}

} // namespace

TEST(AnimateTypeTest, NamesKeepTheirNumbers)
{
    EXPECT_EQ(AnimateTypeName(AnimateType::Auto), QStringLiteral("Auto"));
    EXPECT_EQ(AnimateTypeName(AnimateType::Animator01), QStringLiteral("Animator01"));
    EXPECT_EQ(AnimateTypeName(AnimateTypeFromOrdinal(2)), QStringLiteral("Animator49"));
    EXPECT_EQ(AnimateTypeName(AnimateTypeFromOrdinal(5)), QStringLiteral("Animator52"));
    EXPECT_EQ(AnimateTypeName(AnimateTypeFromOrdinal(6)), QStringLiteral("Animator06"));
    EXPECT_EQ(AnimateTypeName(AnimateTypeFromOrdinal(48)), QStringLiteral("Animator48"));
    EXPECT_EQ(AnimateTypeName(AnimateTypeFromOrdinal(49)), QStringLiteral("Animator888"));
    EXPECT_EQ(AnimateTypeName(AnimateTypeFromOrdinal(53)), QStringLiteral("Animator892"));
    EXPECT_EQ(int(AnimateType::Animator48), 48);
    EXPECT_EQ(int(AnimateType::Animator889), 50);
}

TEST(AnimateTypeTest, OrdinalOutsideTheTableRaisesClassNotFound)
{
    EXPECT_THROW(AnimateTypeFromOrdinal(54), EClassNotFound);
    EXPECT_THROW(AnimateTypeFromOrdinal(-1), EClassNotFound);
    EXPECT_THROW(AnimateTypeFromOrdinal(255), EClassNotFound);
    EXPECT_THROW(AnimateTypeName(AnimateType(200)), EClassNotFound);
}

TEST(EffectRegistryTest, EveryMemberButAutoHasItsClass)
{
    RegisterAnimators();
    for (int ordinal = 1; ordinal < kAnimateTypeCount; ++ordinal) {
        SCOPED_TRACE(ordinal);
        EXPECT_NE(CreateEffect(AnimateTypeFromOrdinal(ordinal)), nullptr);
    }
    EXPECT_THROW(CreateEffect(AnimateType::Auto), EClassNotFound);
    EXPECT_FALSE(EffectRegistry::Instance().IsRegistered(QStringLiteral("ConsecutiveMove")));
    EXPECT_FALSE(EffectRegistry::Instance().IsRegistered(QStringLiteral("Overlap")));
}

TEST(EffectTest, SetSourceTakesTheFirstPageSize)
{
    auto effect = MakeEffect(AnimateType::Animator06, TwoColourPage(7, 3));
    EXPECT_EQ(effect->Width(), 7);
    EXPECT_EQ(effect->Height(), 3);
    EXPECT_EQ(effect->OutputBitmap().size(), QSize(7, 3));
    EXPECT_EQ(effect->OutputBitmap().format(), QImage::Format_ARGB32);
    EXPECT_EQ(effect->Counter(), 0);
    EXPECT_EQ(effect->Step(), 1);
    EXPECT_FALSE(effect->Finished());

    RegisterAnimators();
    std::unique_ptr<Effect> empty = CreateEffect(AnimateType::Animator06);
    EXPECT_THROW(empty->SetSource(std::make_unique<TAutoFreeList<TLedBitmap>>()), Exception);
}

// Frame counts and Finished of every kind that ends by itself.
TEST(EffectTest, FrameCountsOfTheEndingKinds)
{
    struct Case
    {
        AnimateType type;
        int width, height;
        int frames;
        bool finishedAtEnd;
    };
    const Case cases[] = {
        {AnimateType::Animator06, 10, 4, 11, true},  // wipe: E + 1 frames
        {AnimateType::Animator09, 4, 10, 11, true},
        {AnimateType::Animator19, 1, 4, 0, false},   // laser of extent 1: nil at once
        {AnimateType::Animator20, 10, 4, 9, false},  // E - 1 frames
        {AnimateType::Animator21, 4, 10, 9, false},
        {AnimateType::Animator10, 10, 4, 6, false},  // curtains: a / 2 + 1
        {AnimateType::Animator11, 10, 4, 3, false},
        {AnimateType::Animator12, 11, 4, 6, false},
        {AnimateType::Animator13, 10, 5, 3, false},
        {AnimateType::Animator14, 19, 4, 1, false},  // blind slats of 1 pixel
        {AnimateType::Animator17, 4, 19, 1, false},
        {AnimateType::Animator15, 64, 4, 4, false},  // slats of 64 / 20 + 1
        {AnimateType::Animator18, 5, 3, 9, false},
        {AnimateType::Animator23, 1, 1, 0, false},   // page turning 1 x 1: nil at once
        {AnimateType::Animator23, 10, 4, 12, false}, // H - 1 + W - 1
        {AnimateType::Animator24, 10, 4, 12, false},
        {AnimateType::Animator25, 10, 4, 7, false},  // (W / 2 - 1) + (H - 1)
        {AnimateType::Animator26, 9, 4, 6, false},   // odd width: the integer half
        {AnimateType::Animator27, 10, 4, 14, false}, // W + H
        {AnimateType::Animator28, 9, 4, 13, false},
        {AnimateType::Animator29, 10, 4, 10, false}, // W frames
        {AnimateType::Animator30, 10, 4, 4, false},  // H frames
        {AnimateType::Animator31, 8, 32, 12, false}, // n = 10, s = 4: nil at c = 13
        {AnimateType::Animator32, 32, 8, 12, false},
        {AnimateType::Animator33, 64, 16, 4, false}, // covers 5, 3, 1, -1
        {AnimateType::Animator34, 6, 3, 10, false},
        {AnimateType::Animator35, 10, 4, 5, false},  // max(W, H) >= 2c
        {AnimateType::Animator36, 64, 16, 33, false}, // until c = 33
        {AnimateType::Animator37, 10, 4, 10, false}, // c <= max
        {AnimateType::Animator38, 10, 4, 4, false},  // c <= min
        {AnimateType::Animator39, 10, 4, 5, false},
        {AnimateType::Animator40, 10, 4, 3, false},  // 3c <= max
        {AnimateType::Animator40, 2, 2, 0, false},   // larger side below 3
        {AnimateType::Animator41, 10, 4, 4, false},  // c <= min
        {AnimateType::Animator44, 10, 4, 4, false},
        {AnimateType::Animator45, 4, 10, 4, false},
        {AnimateType::Animator48, 10, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AnimateTypeName(c.type).toStdString() + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        auto effect = MakeEffect(c.type, TwoColourPage(c.width, c.height));
        const Frames run = Play(*effect);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(int(run.frames.size()), c.frames);
        EXPECT_EQ(run.finishedAtEnd, c.finishedAtEnd);
        for (bool finished : run.finished)
            EXPECT_FALSE(finished); // only Overlap sets it, and only when it ends
    }
}

TEST(EffectTest, BlinkNineFramesAlternatesPageAndBackground)
{
    const TLedBitmap page = TwoColourPage(5, 3);
    auto effect = MakeEffect(AnimateType::Animator18, page);
    const Frames run = Play(*effect);
    ASSERT_EQ(run.frames.size(), 9u);
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0)
            EXPECT_EQ(run.frames[i], page);
        else
            EXPECT_TRUE(IsBackground(run.frames[i]));
    }

    auto endless = MakeEffect(AnimateType::Animator888, page);
    const Frames endlessRun = Play(*endless, 101);
    EXPECT_FALSE(endlessRun.ended);
    EXPECT_EQ(endlessRun.frames[100], page);
    EXPECT_TRUE(IsBackground(endlessRun.frames[99]));
}

TEST(EffectTest, RegionMoveEntersFromTheRightAndSetsFinishedOnePixelPast)
{
    const TLedBitmap page = ColumnPage(10, 2);
    auto effect = MakeEffect(AnimateType::Animator50, page); // horizontal, direction -1
    const Frames run = Play(*effect, 12);
    ASSERT_EQ(run.frames.size(), 12u);

    // Frame 1: the page's left edge at x = 8.
    const QImage& first = run.frames[0];
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(first.pixel(x, 0), Background()) << x;
    EXPECT_EQ(first.pixel(8, 0), page.pixel(0, 0));
    EXPECT_EQ(first.pixel(9, 1), page.pixel(1, 1));

    // Frame 9: aligned; frame 10: position 0 (drawn at x = -1) and Finished; the next page
    // waits behind it and is not drawn while this one sits at position 0.
    EXPECT_EQ(run.frames[8], page);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(run.finished[std::size_t(i)]) << i;
    EXPECT_TRUE(run.finished[9]);
    EXPECT_FALSE(run.finished[10]);
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(run.frames[9].pixel(x, 0), page.pixel(x + 1, 0)) << x;
    EXPECT_EQ(run.frames[9].pixel(9, 0), Background());
    EXPECT_EQ(run.frames[10].pixel(8, 0), page.pixel(0, 0)); // the next page enters
}

TEST(EffectTest, MovesInEveryDirectionAlignOnTheirFrame)
{
    struct Case
    {
        AnimateType type;
        int width, height;
        int alignedFrame; // 1-based
        int finishedFrame;
    };
    const Case cases[] = {
        {AnimateType::Animator49, 10, 3, 9, 10},
        {AnimateType::Animator50, 10, 3, 9, 10},
        {AnimateType::Animator51, 3, 10, 9, 10},
        {AnimateType::Animator52, 3, 10, 9, 10},
        // Blink: a background frame between every two steps, so twice the frames.
        {AnimateType::Animator889, 10, 3, 17, 19},
        {AnimateType::Animator890, 10, 3, 17, 19},
        {AnimateType::Animator891, 3, 10, 17, 19},
        {AnimateType::Animator892, 3, 10, 17, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AnimateTypeName(c.type).toStdString());
        const TLedBitmap page = ColumnPage(c.width, c.height);
        auto effect = MakeEffect(c.type, page);
        const Frames run = Play(*effect, 60);
        EXPECT_FALSE(run.ended);
        EXPECT_EQ(run.frames[std::size_t(c.alignedFrame - 1)], page);
        int firstFinished = 0;
        for (std::size_t i = 0; i < run.finished.size() && !firstFinished; ++i)
            if (run.finished[i])
                firstFinished = int(i) + 1;
        EXPECT_EQ(firstFinished, c.finishedFrame);
        const bool blink = c.finishedFrame == 19;
        for (std::size_t i = 1; blink && i < run.frames.size(); i += 2)
            EXPECT_TRUE(IsBackground(run.frames[i])) << i;
    }
}

TEST(EffectTest, BorderMoveStartsOnePixelIntoItsRun)
{
    const TLedBitmap page = ColumnPage(10, 1);
    auto effect = MakeEffect(AnimateType::Animator50, page);
    effect->SetChannel(0);
    const Frames run = Play(*effect, 11);
    // Position 0 on the first frame: Finished, drawn at x = -1; aligned again after one span.
    EXPECT_TRUE(run.finished[0]);
    EXPECT_EQ(run.frames[0].pixel(0, 0), page.pixel(1, 0));
    EXPECT_TRUE(run.finished[10]);
}

TEST(EffectTest, MoveFreesTheFetchedPagesAndEndsWhenNoPageComes)
{
    const TLedBitmap page = ColumnPage(10, 1);
    auto effect = MakeEffect(AnimateType::Animator50, page);
    int calls = 0;
    effect->SetOnGetBitmap([&](QObject* sender, int index) -> std::unique_ptr<TLedBitmap> {
        EXPECT_EQ(sender, nullptr);
        EXPECT_EQ(index, -1);
        if (++calls > 2)
            return nullptr;
        return std::make_unique<TLedBitmap>(ColumnPage(10, 1));
    });
    const Frames run = Play(*effect);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(run.frames.size(), 29u); // B at frame 10, A again at 20, B again at 30: none
    // The first page is still the effect's (never freed as a fetched one).
    EXPECT_EQ(*effect->Source()->First(), page);
}

TEST(EffectTest, PageAtOnceShowsEveryFetchedPage)
{
    const TLedBitmap page = TwoColourPage(4, 2);
    auto withoutEvent = MakeEffect(AnimateType::Animator01, page);
    EXPECT_EQ(withoutEvent->GetOutputBitmap(), nullptr);

    auto effect = MakeEffect(AnimateType::Animator01, page);
    int calls = 0;
    effect->SetOnGetBitmap([&](QObject*, int) -> std::unique_ptr<TLedBitmap> {
        return ++calls == 1 ? nullptr : std::make_unique<TLedBitmap>(ColumnPage(4, 2));
    });
    const TLedBitmap* first = effect->GetOutputBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsBackground(*first));
    EXPECT_TRUE(effect->Finished());
    const TLedBitmap* second = effect->GetOutputBitmap();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, ColumnPage(4, 2));
    EXPECT_EQ(calls, 2);
}

TEST(EffectTest, ColourSwapBlinkReturnsThePageAndSwapsLedGreen)
{
    TLedBitmap page(4, 1);
    page.setPixel(0, 0, Background());
    page.setPixel(1, 0, kRed);
    page.setPixel(2, 0, kLedGreen);
    page.setPixel(3, 0, 0xFF0000FFu);
    auto effect = MakeEffect(AnimateType::Animator34, page);
    const TLedBitmap* odd = effect->GetOutputBitmap();
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->pixel(0, 0), 0xFFFFFF00u); // background -> yellow
    EXPECT_EQ(odd->pixel(1, 0), kLedGreen);   // red -> green
    EXPECT_EQ(odd->pixel(2, 0), kRed);        // LED green -> red
    EXPECT_EQ(odd->pixel(3, 0), 0xFF000000u); // anything else -> black
    const TLedBitmap* even = effect->GetOutputBitmap();
    EXPECT_EQ(even, effect->Source()->First()); // the page itself, still the effect's
    EXPECT_EQ(Animator34::SwapColour(0xFF008000u, Background()), kRed);
}

// Every kind on a two-colour page: frames of the page's size holding only page colours and
// the background, ending on the page where the kind ends with the whole page shown.
TEST(EffectTest, EveryKindDrawsOnlyPagePixelsAndBackground)
{
    const std::set<QString> endsOnPage = {
        QStringLiteral("Animator06"), QStringLiteral("Animator07"), QStringLiteral("Animator08"),
        QStringLiteral("Animator09"), QStringLiteral("Animator10"), QStringLiteral("Animator11"),
        QStringLiteral("Animator12"), QStringLiteral("Animator13"), QStringLiteral("Animator14"),
        QStringLiteral("Animator15"), QStringLiteral("Animator16"), QStringLiteral("Animator17"),
        QStringLiteral("Animator18"), QStringLiteral("Animator19"), QStringLiteral("Animator21"),
        QStringLiteral("Animator27"), QStringLiteral("Animator28"),
        QStringLiteral("Animator29"), QStringLiteral("Animator30"), QStringLiteral("Animator31"),
        QStringLiteral("Animator32"), QStringLiteral("Animator33"), QStringLiteral("Animator34"),
        QStringLiteral("Animator36"), QStringLiteral("Animator37"),
        QStringLiteral("Animator38"), QStringLiteral("Animator39"), QStringLiteral("Animator40"),
        QStringLiteral("Animator41"), QStringLiteral("Animator42"), QStringLiteral("Animator43"),
        QStringLiteral("Animator44"), QStringLiteral("Animator45"), QStringLiteral("Animator46"),
        QStringLiteral("Animator47"), QStringLiteral("Animator48"),
    };
    for (const QSize size : {QSize(24, 10), QSize(9, 15)}) {
        const TLedBitmap page = TwoColourPage(size.width(), size.height());
        for (int ordinal = 1; ordinal < kAnimateTypeCount; ++ordinal) {
            const AnimateType type = AnimateTypeFromOrdinal(ordinal);
            const QString name = AnimateTypeName(type);
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(size.width()));
            auto effect = MakeEffect(type, page);
            if (type == AnimateType::Animator01)
                effect->SetOnGetBitmap([&](QObject*, int) {
                    return std::make_unique<TLedBitmap>(page);
                });
            const Frames run = Play(*effect, 120);
            ASSERT_FALSE(run.frames.empty());
            const std::set<quint32> swapped = {0xFFFFFF00u, kLedGreen};
            for (std::size_t i = 0; i < run.frames.size(); ++i) {
                const QImage& frame = run.frames[i];
                ASSERT_EQ(frame.size(), page.size()) << i;
                const bool swap = type == AnimateType::Animator34 && i % 2 == 0;
                for (int y = 0; y < frame.height(); ++y)
                    for (int x = 0; x < frame.width(); ++x) {
                        const quint32 p = frame.pixel(x, y);
                        if (swap)
                            ASSERT_TRUE(swapped.count(p)) << i << " " << x << "," << y;
                        else
                            ASSERT_TRUE(p == kRed || p == Background())
                                << i << " " << x << "," << y << " " << std::hex << p;
                    }
            }
            if (endsOnPage.count(name)) {
                EXPECT_TRUE(run.ended);
                EXPECT_EQ(run.frames.back(), page);
            }
        }
    }
}

// The first frame of the shaped kinds shows the page where the shape starts and the background
// where it has not reached yet.
TEST(EffectTest, ShapedKindsStartWhereTheirShapeStarts)
{
    struct Case
    {
        AnimateType type;
        QPoint page;       // shows the page on frame 1
        QPoint background; // still background on frame 1
    };
    const int w = 24;
    const int h = 10;
    const Case cases[] = {
        {AnimateType::Animator23, {w - 1, h - 1}, {0, 0}},     // pivots about bottom-left
        {AnimateType::Animator24, {0, h - 1}, {w - 1, 0}},     // pivots about bottom-right
        {AnimateType::Animator35, {w / 2, h / 2}, {0, 0}},     // square from the centre
        {AnimateType::Animator36, {0, 0}, {w / 2, h / 2}},     // frame cover shrinking inward
        {AnimateType::Animator37, {w / 2 - 1, h / 2 - 1}, {w - 1, 0}}, // diamond, centre
        {AnimateType::Animator39, {w / 2, h / 2}, {0, h - 1}}, // cross from the centre
        {AnimateType::Animator41, {0, h - 1}, {w - 1, 0}},     // rectangle from bottom-left
        {AnimateType::Animator42, {0, 0}, {w - 1, h - 1}},     // top-left
        {AnimateType::Animator43, {w - 1, h - 1}, {0, 0}},     // bottom-right
        {AnimateType::Animator44, {w - 1, 0}, {0, h - 1}},     // top-right
        {AnimateType::Animator45, {0, h - 1}, {w - 1, 0}},     // triangles, same corners
        {AnimateType::Animator46, {0, 0}, {w - 1, h - 1}},
        {AnimateType::Animator47, {w - 1, h - 1}, {0, 0}},
        {AnimateType::Animator48, {w - 1, 0}, {0, h - 1}},
        {AnimateType::Animator29, {w - 1, 0}, {0, 0}},         // even bars from the right
        {AnimateType::Animator30, {0, h - 1}, {0, 0}},         // even bars from the bottom
    };
    TLedBitmap page(w, h);
    page.fill(kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(AnimateTypeName(c.type).toStdString());
        auto effect = MakeEffect(c.type, page);
        const TLedBitmap* frame = effect->GetOutputBitmap();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->pixel(c.page), kRed);
        EXPECT_EQ(frame->pixel(c.background), Background());
    }

    // The shrinking frame cover of a 64 x 16 page covers nothing from c = 8 on (height 0, then
    // negative) but runs on to c = 33.
    auto box = MakeEffect(AnimateType::Animator36, TwoColourPage(64, 16));
    const Frames run = Play(*box);
    ASSERT_EQ(run.frames.size(), 33u);
    EXPECT_NE(run.frames[6], TwoColourPage(64, 16));
    EXPECT_EQ(run.frames[7], TwoColourPage(64, 16));
    EXPECT_EQ(run.frames[32], TwoColourPage(64, 16));
}
