// The eight flash-text effects: frame counts, where each character's pictures and hidden steps
// fall, the moves that keep a changed picture centred, and the preview frames.
#include "render/effects/dynamic/TextEffects.h"

#include "core/color/TColorFilter.h"
#include "render/makers/ClockMaker.h"
#include "tests/render/DynamicEffectTestSupport.h"
#include "tests/support/PinnedFont.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dynamictest;

namespace {

// This is the font colour of every region, and the preview checks compare pixels with its Argb
// value.
const TLedColor kRed = TLedColor::FromRGB(255, 0, 0);

// Defaults give a 128 x 32 area at the origin with PinnedFont at size 12, so every test lays out
// text with one known font.
DynamicTextParams Region(const QString& text, int width = 128, int height = 32)
{
    DynamicTextParams params;
    params.RegionName = QStringLiteral("Flash text 1");
    params.Rect = TLedRect::Create(0, 0, width, height);
    params.Font = testsupport::PinnedFont(12);
    params.FontColor = kRed;
    params.Text = text;
    return params;
}

using Maker = std::function<std::unique_ptr<DynamicTextEffectBase>(const DynamicTextParams&)>;
// Wraps each effect's constructor in one factory type so the table below can hold all eight kinds.
template <typename Kind> Maker Make()
{
    return [](const DynamicTextParams& p) { return std::make_unique<Kind>(p); };
}

// What locus m of character k (1-based) of a two-character text is: an icon index (a picture
// with SetIcon 1), kZero (no change) or kHidden.
constexpr int kZero = -1;
// Both sentinels are negative, so neither can collide with a real icon index.
constexpr int kHidden = -2;

// One row per effect: its frame counts for five characters and for empty text, whether characters
// after the first begin hidden, and the expected content of each locus.
struct Kind
{
    const char* name;
    Maker make;
    int framesOfFive;
    int framesOfNone;
    bool laterStartHidden;
    // locus(k, m) gives the expected content of locus m of character k: an icon index or one of
    // the two sentinels.
    std::function<int(int k, int m)> locus;
};

// Turns the picture out and back: m 0 to 8 give pictures 1 to 9, m 9 to 17 count down from 8 to 0,
// and later loci are kZero. For example, m 12 gives 17 - 12 = 5.
int WaltzPicture(int m)
{
    return m <= 8 ? m + 1 : (m <= 17 ? 17 - m : kZero);
}

// Each character owns its own block of pictures, so character 2's indices are offset by the block
// size, 2 for HeartBeat and 10 for Waltz and Excursion. FlashBulb's counts of 30, 0 and, in the
// preview test, 12 for two characters fit 6 frames per character.
const Kind kKinds[] = {
    {"HeartBeat", Make<HeartBeatEffect>(), 2, 2, false, [](int k, int) { return 2 * (k - 1) + 1; }},
    {"Waltz", Make<WaltzEffect>(), 20, 20, false,
     [](int k, int m) {
         const int p = WaltzPicture(m);
         return p == kZero ? kZero : 10 * (k - 1) + p;
     }},
    {"Excursion", Make<ExcursionEffect>(), 10, 10, false,
     [](int k, int m) { return 10 * (k - 1) + m + 1; }},
    {"RadioWave", Make<RadioWaveEffect>(), 20, 0, true,
     [](int k, int m) {
         if (k == 1)
             return m <= 2 ? m + 1 : kZero;
         return m <= 2 ? kHidden : 4 + (m - 3);
     }},
    {"FlashBulb", Make<FlashBulbEffect>(), 30, 0, true,
     [](int k, int m) {
         if (k == 1)
             return m <= 4 ? m + 1 : kZero;
         return m <= 4 ? kHidden : 6 + (m - 5);
     }},
    {"Spring", Make<SpringEffect>(), 9, 4, true,
     [](int k, int m) {
         if (k == 1)
             return m <= 3 ? m + 1 : kZero;
         return 5 + m;
     }},
    {"RollOver", Make<RollOverEffect>(), 24, 19, true,
     [](int k, int m) {
         if (k == 1)
             return m <= 18 ? m + 1 : kZero;
         return 20 + m;
     }},
    {"Domino", Make<DominoEffect>(), 21, 11, false,
     [](int k, int m) {
         if (k == 1)
             return m <= 11 ? m + 1 : kZero;
         return m == 0 ? kZero : 13 + (m - 1);
     }},
};

// Makes MakeCharBinary callable, so one hand-made glyph can be fed through without laying out a
// text.
template <typename Kind> struct Exposed : Kind
{
    using Kind::Kind;
    using Kind::MakeCharBinary;
};

// A background-filled image with one red pixel per row, at column y mod width, so every row is lit
// whatever the chosen size.
QImage Glyph(int width, int height)
{
    QImage glyph(width, height, QImage::Format_ARGB32);
    glyph.fill(TColorFilter::DefaultBackgroundColor().Argb());
    for (int y = 0; y < height; ++y)
        glyph.setPixel(y % width, y, kRed.Argb());
    return glyph;
}

} // namespace

TEST(TextEffectsTest, FrameCountsFollowTheNumberOfCharacters)
{
    // Empty text still reports a frame count but gives no elements after MakeBinary.
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto five = kind.make(Region(QStringLiteral("HELLO")));
        EXPECT_EQ(five->FrameCount(), kind.framesOfFive);
        auto none = kind.make(Region(QString()));
        EXPECT_EQ(none->FrameCount(), kind.framesOfNone);
        none->MakeBinary();
        EXPECT_TRUE(none->Elements().empty());
    }
}

TEST(TextEffectsTest, EachCharacterIsOneElementWhosePicturesFallOnItsFrames)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto effect = kind.make(Region(QStringLiteral("AB")));
        effect->MakeBinary();
        ExpectConsistent(*effect);
        ASSERT_EQ(effect->Elements().size(), 2u);
        // Pictures are split evenly between the two characters, so character k's block starts at
        // (k - 1) times half the count.
        const int perChar = effect->Icons().Count() / 2;
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(k);
            const ELEMENTPARADCB& element = effect->Elements()[std::size_t(k - 1)];
            // Each element carries one locus per frame after its first.
            EXPECT_EQ(element.LocusCount, effect->FrameCount() - 1);
            const bool hidden = kind.laterStartHidden && k > 1;
            // A character that starts hidden carries icon 0xFFFF instead of the first picture of
            // its block.
            EXPECT_EQ(element.IconIndex, hidden ? 0xFFFF : (k - 1) * perChar);
            const LocusList& loci = effect->Loci()[std::size_t(k - 1)];
            for (int m = 0; m < int(loci.size()); ++m) {
                SCOPED_TRACE(testing::Message() << "locus " << m);
                const int expected = kind.locus(k, m);
                if (expected == kZero) {
                    // kZero must be a default-constructed locus, and kHidden a locus holding only
                    // icon 0xFFFF.
                    EXPECT_EQ(loci[std::size_t(m)], LOCUSPARADCB{});
                } else if (expected == kHidden) {
                    EXPECT_EQ(loci[std::size_t(m)], LOCUSPARADCB::Create(0xFFFF));
                } else {
                    EXPECT_EQ(loci[std::size_t(m)].IconIndex, expected);
                    EXPECT_EQ(loci[std::size_t(m)].SetIcon, 1);
                }
            }
        }
        // The second character starts where the first glyph ends.
        auto first = ClockMaker::RenderText(ClockMaker::LedFont(Region({}).Font), kRed,
                                            QStringLiteral("A"), TColorFilter());
        // The glyph is rendered alone with the same font and colour, so its width is the step
        // between the two elements, which share one row Y.
        EXPECT_EQ(effect->Elements()[1].X - effect->Elements()[0].X, first->width());
        EXPECT_EQ(effect->Elements()[1].Y, effect->Elements()[0].Y);
    }
}

TEST(TextEffectsTest, HeartBeatShrinksASevenPixelGlyphToFourAndMovesItOneRight)
{
    // Empty text, so the only icons, loci and element come from the single MakeCharBinary call at
    // (3, 4).
    Exposed<HeartBeatEffect> heart(Region(QString()));
    heart.MakeCharBinary(TLedBitmap(Glyph(7, 9)), 3, 4);
    // Picture 0 is the glyph and picture 1 the shrunk one, 7 x 9 reduced to 4 x 5.
    ASSERT_EQ(heart.Icons().Count(), 2);
    EXPECT_EQ(heart.Icons()[1]->size(), QSize(4, 5));
    ASSERT_EQ(heart.Loci().size(), 1u);
    ASSERT_EQ(heart.Loci()[0].size(), 1u);
    // The move recentres the smaller picture: (7 - 4) / 2 = 1 with the half pixel dropped, and (9
    // - 5) / 2 = 2.
    EXPECT_EQ(heart.Loci()[0][0].DeltaX, 1);
    EXPECT_EQ(heart.Loci()[0][0].DeltaY, 2);
    EXPECT_EQ(heart.Elements()[0].X, 3);
    EXPECT_EQ(heart.Elements()[0].Y, 4);
    // Element, icon and locus as the card gets them.
    EXPECT_EQ(Bytes([&](IBuffer& b) {
                  DataStructBinaryWriter::WriteElementPara(b, heart.Elements()[0]);
              }),
              Hex("00000000 0100 0300 0400 0000"));
    EXPECT_EQ(
        Bytes([&](IBuffer& b) { DataStructBinaryWriter::WriteIcoPara(b, heart.IconRecords()[1]); }),
        Hex("00000000 0400 0500"));
    EXPECT_EQ(
        Bytes([&](IBuffer& b) { DataStructBinaryWriter::WriteLocusPara(b, heart.Loci()[0][0]); }),
        Hex("0100 01 02 01 00 0000"));
}

TEST(TextEffectsTest, StretchedAndTurnedPicturesStayCentred)
{
    auto glyph = ClockMaker::RenderText(ClockMaker::LedFont(Region({}).Font), kRed,
                                        QStringLiteral("A"), TColorFilter());
    // The Spring heights are given relative to h, the height of the rendered glyph.
    const int h = glyph->height();
    SpringEffect spring(Region(QStringLiteral("A")));
    spring.MakeBinary();
    const LocusList& loci = spring.Loci()[0];
    ASSERT_EQ(loci.size(), 4u);
    // Pictures 1..4 are 3h, 2h, h + h / 2 and h high.
    EXPECT_EQ(loci[0].DeltaY, (h - 3 * h) / 2);
    EXPECT_EQ(loci[1].DeltaY, (3 * h - 2 * h) / 2);
    EXPECT_EQ(loci[2].DeltaY, (2 * h - (h + h / 2)) / 2);
    EXPECT_EQ(loci[3].DeltaY, ((h + h / 2) - h) / 2);

    // A turning character comes back to its width: its moves add up to nothing.
    WaltzEffect waltz(Region(QStringLiteral("W")));
    waltz.MakeBinary();
    int sumX = 0, sumY = 0;
    // Summed over every locus of the one character.
    for (const LOCUSPARADCB& locus : waltz.Loci()[0]) {
        sumX += locus.DeltaX;
        sumY += locus.DeltaY;
    }
    EXPECT_EQ(sumY, 0);
    EXPECT_LE(std::abs(sumX), 9); // each of the 18 halvings may lose half a pixel
}

TEST(TextEffectsTest, FlashBulbFarFromTheCornerJumpsAtMostAByteAndComesBack)
{
    // One character in the middle of a 600-pixel area, about 296 pixels from its corner.
    FlashBulbEffect flash(Region(QStringLiteral("A"), 600, 32));
    flash.MakeBinary();
    ASSERT_EQ(flash.Elements().size(), 1u);
    // The element lies farther right than one signed byte can move, so the jump to the corner must
    // be capped.
    ASSERT_GT(flash.Elements()[0].X, 127);
    const LocusList& loci = flash.Loci()[0];
    ASSERT_EQ(loci.size(), 5u);
    const int y = flash.Elements()[0].Y;
    EXPECT_EQ(loci[2].IconIndex, 3);
    // Picture 3 is the flash. The move towards the corner is capped at -127 in x, while y moves
    // the full -Y.
    EXPECT_EQ(loci[2].DeltaX, -127);
    EXPECT_EQ(loci[2].DeltaY, -y);
    EXPECT_EQ(loci[3].DeltaX, 0);
    EXPECT_EQ(loci[4].IconIndex, 5);
    // The return move mirrors the capped one so the element ends at its own place; ClampedMoves
    // counts the one capped jump.
    EXPECT_EQ(loci[4].DeltaX, 127);
    EXPECT_EQ(loci[4].DeltaY, y);
    EXPECT_EQ(flash.ClampedMoves(), 1);
    // The flash pictures cover the text area.
    EXPECT_EQ(flash.Icons()[3]->size(), QSize(600, 32));
    EXPECT_EQ(flash.Icons()[4]->pixel(0, 0), qRgb(255, 255, 0));
    EXPECT_EQ(flash.Icons()[3]->pixel(599, 31), kRed.Argb());

    // Near the corner the move is the character's place.
    FlashBulbEffect near(Region(QStringLiteral("A"), 40, 32));
    near.MakeBinary();
    // At 40 pixels wide the element's X is within range, so the jump is exactly -X and nothing is
    // clamped.
    EXPECT_EQ(near.Loci()[0][2].DeltaX, -near.Elements()[0].X);
    EXPECT_EQ(near.ClampedMoves(), 0);
}

TEST(TextEffectsTest, PreviewFramesShowTheCharactersOrTheFlash)
{
    FlashBulbEffect flash(Region(QStringLiteral("AB")));
    int count = 0;
    // A frame past the end gives nullptr but still reports the total, 12 for two characters.
    EXPECT_EQ(flash.GetFrameBitmap(13, count), nullptr);
    EXPECT_EQ(count, 12);
    const struct
    {
        int frame;
        QRgb everywhere;
    } flashes[] = {{4, kRed.Argb()}, {5, 0x0000FFFFu}, {10, kRed.Argb()}};
    for (const auto& c : flashes) {
        SCOPED_TRACE(c.frame);
        // A fresh effect for each frame, so no state from an earlier request carries over.
        FlashBulbEffect effect(Region(QStringLiteral("AB")));
        auto frame = effect.GetFrameBitmap(c.frame, count);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->pixel(0, 0), c.everywhere);
        EXPECT_EQ(frame->pixel(127, 31), c.everywhere);
        EXPECT_EQ(frame->pixel(64, 16), c.everywhere);
    }

    // Frame 1 of RadioWave: the first character's bulb, the second still invisible.
    RadioWaveEffect radio(Region(QStringLiteral("AB")));
    auto frame = radio.GetFrameBitmap(1, count);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(radio.GlyphRects().size(), 2);
    const TLedRect second = radio.GlyphRects()[1];
    const QRgb background = TColorFilter::DefaultBackgroundColor().Argb();
    // Every pixel of the second glyph's rectangle must still be background.
    for (int y = second.Y; y <= second.Bottom(); ++y)
        for (int x = second.X; x <= second.Right(); ++x)
            ASSERT_EQ(frame->pixel(x, y), background) << x << "," << y;
}

TEST(TextEffectsTest, TheTextIsLaidOutCentredInsideTheFlashBorder)
{
    DynamicTextParams params = Region(QStringLiteral("AB"));
    params.Rect = TLedRect::Create(10, 20, 100, 30);
    params.BorderWidth = 3;
    DominoEffect domino(params);
    // The text area is the rect shrunk by the border on each side: 100 - 2 * 3 = 94 and 30 - 2 * 3
    // = 24, moved in by 3 to (13, 23).
    EXPECT_EQ(domino.TextArea(), TLedRect::Create(13, 23, 94, 24));
    domino.MakeBinary();
    const QSize text =
        ClockMaker::MeasureTextWithFont(QStringLiteral("AB"), ClockMaker::LedFont(params.Font));
    // Element positions are relative to the text area and centre the measured text within 94 x 24.
    EXPECT_EQ(domino.Elements()[0].X, (94 - text.width()) / 2);
    EXPECT_EQ(domino.Elements()[0].Y, (24 - text.height()) / 2);
    int count = 0;
    auto frame = domino.GetFrameBitmap(1, count);
    ASSERT_NE(frame, nullptr);
    // Both the preview frame and the still picture take the text area's size, not the region's.
    EXPECT_EQ(frame->size(), QSize(94, 24));
    EXPECT_EQ(domino.GlyphRects()[0].X, domino.Elements()[0].X);
    auto still = domino.GetBitmap();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->size(), QSize(94, 24));
}
