// The fast colour filter against the plain matching rule, written out here step by step: on a
// million random colours, in every colour mode and at thresholds from nothing-matches to
// everything-hue-like-matches, not a single pixel may differ.
#include "core/color/TColorFilter.h"

#include "core/helpers/DorvessaHelper.h"

#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Holds the lowest score and its entry for one pixel; the starting score is close to the largest
// double, so any real score replaces it.
struct Best
{
    double score = 1.7e308;
    int index = -1; // -1: every entry skipped
};

// The rule as it is stated: every entry scored, the lowest strictly first. The threshold is
// applied afterwards, so one scoring serves every threshold.
Best PlainBest(const QList<TLedColor>& match, quint32 argb)
{
    // Pure black is nudged to red 1, which gives it a colour direction instead of a zero vector.
    int pr = int((argb >> 16) & 0xFF);
    const int pg = int((argb >> 8) & 0xFF);
    const int pb = int(argb & 0xFF);
    if (pr == 0 && pg == 0 && pb == 0)
        pr = 1;
    Best best;
    for (int i = 0; i < match.size(); ++i) {
        const quint32 entry = match[i].Argb();
        const int r = int((entry >> 16) & 0xFF);
        const int g = int((entry >> 8) & 0xFF);
        const int b = int(entry & 0xFF);
        // t and v are the entry's and the pixel's average channel; 0 is raised to 1 so the
        // brightness ratio below never divides by zero.
        int t = (r + g + b) / 3;
        if (t == 0)
            t = 1;
        int v = (pr + pg + pb) / 3;
        if (v == 0)
            v = 1;
        // w is 1 at equal brightness and doubles for each whole step the ratio of the brighter to
        // the darker average rises above 1; for example, averages 85 and 42 give a ratio of about
        // 2.02 and w of about 2.03.
        const double w = std::pow(2.0, double(std::max(t, v)) / double(std::min(t, v)) - 1.0);
        // Both colours are taken as offsets from their own average, so only the direction of the
        // hue, not the brightness, sets the angle.
        const int dot = (r - t) * (pr - v) + (g - t) * (pg - v) + (b - t) * (pb - v);
        const double len =
            std::sqrt(double((r - t) * (r - t) + (g - t) * (g - t) + (b - t) * (b - t))) *
            std::sqrt(double((pr - v) * (pr - v) + (pg - v) * (pg - v) + (pb - v) * (pb - v)));
        double cosine;
        // A grey entry or pixel has no direction; it counts only for an identical colour, scored
        // as angle 0.
        if (len == 0.0) {
            if (entry != argb)
                continue;
            cosine = 1.0;
        } else {
            cosine = std::clamp(double(dot) / len, -1.0, 1.0);
        }
        // The angle in radians is scaled, and 0.01 is added, so an exact hit with w of 1 scores
        // 0.01: threshold 1 accepts it, and threshold 0 accepts nothing.
        const double score = (std::acos(cosine) * 324.68 + 0.01) * w;
        // Only a strictly lower score replaces the best, so on a tie the earlier entry keeps the
        // pixel.
        if (score < best.score) {
            best.score = score;
            best.index = i;
        }
    }
    return best;
}

quint32 Apply(const Best& best, const QList<TLedColor>& output, quint32 background,
              int threshold)
{
    // The matched index picks from the output palette, which can differ from the match palette;
    // alpha is masked off because the filtered bitmap carries 24-bit colour.
    if (best.index >= 0 && best.score < double(threshold))
        return output[best.index].Argb() & 0xFFFFFFu;
    return background & 0xFFFFFFu;
}

struct Setting
{
    const char* name;
    int colorMode; // 0 single, 1 dual, 2 full colour
    bool blueAsYellow;
    bool highThreshold;
};

class TColorFilterEquivalenceTest : public ::testing::TestWithParam<Setting>
{
protected:
    static QImage MillionColours()
    {
        QImage image(1000, 1000, QImage::Format_RGB32);
        // A fixed seed gives the same million colours on every run, so a failure can be repeated.
        QRandomGenerator random(20261215);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
        }
        // The colours that sit on the rule's corners: the palettes themselves, black, greys.
        const quint32 corners[] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x0000FF, 0xFF00FF, 0x00FFFF,
                                   0xFFFFFF, 0x000000, 0x808080, 0x010000, 0x9F0000, 0xFF3C00};
        // The corner colours take the first 12 pixels of row 0, which the MatchColor probes below
        // read back.
        int x = 0;
        for (quint32 c : corners)
            image.setPixel(x++, 0, 0xFF000000u | c);
        return image;
    }
};

TEST_P(TColorFilterEquivalenceTest, EveryPixelAsThePlainRuleGivesIt)
{
    const Setting setting = GetParam();
    // Static, so the image is built once and shared by every parameter set.
    static const QImage image = MillionColours();
    const int width = image.width();
    const int height = image.height();

    // The plain scores of every pixel, once for this palette.
    TColorFilter palette;
    // Any threshold would do here: only MatchPalette is read, and Apply weighs the threshold
    // later.
    palette.Setup(setting.colorMode, 0, 32);
    if (setting.blueAsYellow)
        palette.SetBlueAsYellow(true);
    std::vector<Best> plain(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 argb = in[x] | 0xFF000000u;
            // Under blue-as-yellow, a pure yellow pixel is scored as pure blue, the colour that
            // stands in yellow's place in the match palette.
            if (setting.blueAsYellow && argb == 0xFFFFFF00u)
                argb = 0xFF0000FFu;
            plain[size_t(y) * size_t(width) + size_t(x)] =
                argb == 0xFF000000u ? Best{} : PlainBest(palette.MatchPalette(), argb);
        }
    }

    const int thresholds[] = {0, 1, 28, 32, 150, 600, 1100};
    for (int threshold : thresholds) {
        SCOPED_TRACE(threshold);
        TColorFilter filter;
        filter.Setup(setting.colorMode, 0, threshold);
        if (setting.blueAsYellow)
            filter.SetBlueAsYellow(true);
        if (setting.highThreshold)
            filter.SetHighThreshold(true);
        // With the high threshold on, Threshold() reports the raised value, so the expectations
        // use it rather than the loop's value.
        const int effective = filter.Threshold();
        const TLedBitmap out = filter.FilterBitmap(image, setting.blueAsYellow, false);
        ASSERT_EQ(out.size(), image.size());
        const quint32 background = filter.BackgroundColor().Argb();
        int differences = 0;
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const uchar* px = out.constScanLine(y);
            for (int x = 0; x < width; ++x, px += 3) {
                // The output holds 3 bytes per pixel, red first.
                const quint32 got = (quint32(px[0]) << 16) | (quint32(px[1]) << 8) | px[2];
                const quint32 expected =
                    Apply(plain[size_t(y) * size_t(width) + size_t(x)], filter.OutputPalette(),
                          background, effective);
                // Every difference is counted, but only the first five are reported.
                if (got != expected && ++differences <= 5)
                    ADD_FAILURE() << "pixel " << std::hex << in[x] << " gave " << got
                                  << " instead of " << expected;
            }
        }
        EXPECT_EQ(differences, 0);
        // Single pixels through MatchColor follow the same rule.
        for (int x = 0; x < 12; ++x) {
            const quint32 probe = image.pixel(x, 0) | 0xFF000000u;
            // Skipped because their plain scores were not taken from the colour itself: black got
            // an empty Best, and yellow was scored as blue.
            if (probe == 0xFF000000u || (setting.blueAsYellow && probe == 0xFFFFFF00u))
                continue;
            EXPECT_EQ(filter.MatchColor(TLedColor::FromArgb(probe)).Argb() & 0xFFFFFFu,
                      Apply(plain[size_t(x)], filter.OutputPalette(), background, effective));
        }
        if (setting.highThreshold)
            break; // the high threshold is 150 whatever the screen's threshold
    }
}

INSTANTIATE_TEST_SUITE_P(
    ColourModes, TColorFilterEquivalenceTest,
    ::testing::Values(Setting{"Single", 0, false, false}, Setting{"Dual", 1, false, false},
                      Setting{"Full", 2, false, false}, Setting{"DualBlueAsYellow", 1, true, false},
                      Setting{"DualHighThreshold", 1, false, true},
                      Setting{"FullHighThreshold", 2, false, true}),
    [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

} // namespace
