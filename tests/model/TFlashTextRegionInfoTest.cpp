// The flash-text region: its defaults, change events, rows, copy and effect frames.
#include "model/regions/TFlashTextRegionInfo.h"

#include "model/project/RegionFactory.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "tests/core/ProjectDatabaseFixture.h"
#include "tests/model/FakeRegionPreview.h"
#include "tests/support/PinnedFont.h"

#include <gtest/gtest.h>

namespace {

// A flash-text region at (2, 3) 64 x 32 on a 128 x 64 screen, counting its change events.
struct Probe
{
    // The region takes ownership of the preview, so the raw pointer is saved before the move. It
    // lets the tests look at what the region drew.
    Probe()
    {
        TRegionBaseInfo source(nullptr);
        source.SetName(QStringLiteral("F"));
        source.SetX(2);
        source.SetY(3);
        source.SetWidth(64);
        source.SetHeight(32);
        auto preview = std::make_unique<FakeRegionPreview>();
        fake = preview.get();
        // The preview starts with an image the size of the region. The redraw test reads this
        // image before and after the text is set.
        fake->content = QImage(64, 32, QImage::Format_ARGB32);
        region = std::make_unique<TFlashTextRegionInfo>(std::move(preview), 64, 128, &source);
        // The handler is attached after construction, so any setup done by the constructor is not
        // counted; the defaults test expects zero changes.
        region->SetOnModified([this](const void*) { ++changes; });
    }
    std::unique_ptr<TFlashTextRegionInfo> region;
    FakeRegionPreview* fake = nullptr;
    int changes = 0;
};

// Compares whole QRgb values, alpha included, and returns at the first match.
bool HasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

class FlashTextRegionTest : public ProjectDatabaseTest
{
protected:
    // Registers the dynamic effects once, before any test in the suite, so the effects manager can
    // build text effect frames.
    static void SetUpTestSuite() { RegisterDynamicEffects(); }

    // Saves the region under a new id, then loads that row into a fresh region with its own fake
    // preview. The database row is the only thing the two regions share.
    std::unique_ptr<TFlashTextRegionInfo> RoundTrip(const TFlashTextRegionInfo& source)
    {
        const int id = dm.GetNextId(QStringLiteral("RegionParams"));
        source.SaveTo(id);
        auto loaded = std::make_unique<TFlashTextRegionInfo>(std::make_unique<FakeRegionPreview>(),
                                                             64, 128, nullptr);
        loaded->LoadFrom(id);
        return loaded;
    }
};

TEST_F(FlashTextRegionTest, DefaultsAndTheFactory)
{
    Probe probe;
    const TFlashTextRegionInfo& r = *probe.region;
    EXPECT_EQ(r.RegionType(), rtFlashText);
    EXPECT_EQ(r.DisplayInfo()->Style(), 0);
    EXPECT_EQ(r.DisplayInfo()->GetSpeed(), 1);
    EXPECT_EQ(r.DisplayInfo()->GetDelay(), 2);
    EXPECT_EQ(r.DisplayInfo()->GetModeIndex(), 3);
    EXPECT_EQ(r.FontColor(), 255u);
    EXPECT_EQ(probe.changes, 0);
    const auto made = RegionFactory::Create(rtFlashText, nullptr, 64, 128);
    ASSERT_NE(dynamic_cast<TFlashTextRegionInfo*>(made.get()), nullptr);
}

TEST_F(FlashTextRegionTest, TheSameTextFiresNoModifiedEvent)
{
    Probe probe;
    probe.region->SetText(QStringLiteral("Hi"));
    // Setting the same text again fires nothing, while changing it, even to empty, fires once.
    // Setting the font always fires, so the count goes 1, 1, 2, then 3.
    EXPECT_EQ(probe.changes, 1);
    probe.region->SetText(QStringLiteral("Hi"));
    EXPECT_EQ(probe.changes, 1);
    probe.region->SetText(QString());
    EXPECT_EQ(probe.changes, 2);
    // A font is taken every time.
    probe.region->SetFont(probe.region->Font(), probe.region->FontColor());
    EXPECT_EQ(probe.changes, 3);
}

TEST_F(FlashTextRegionTest, RedrawShowsTheTextInItsColourOnBlack)
{
    Probe probe;
    probe.region->SetFont(testsupport::PinnedFont(16), 0x00FF00);
    EXPECT_FALSE(HasColour(probe.fake->content, QColor(Qt::green).rgba()));
    probe.region->SetText(QStringLiteral("HH"));
    EXPECT_TRUE(HasColour(probe.fake->content, QColor(Qt::green).rgba()));
    // The background stays black: pixel (0, 0) is outside the glyphs.
    EXPECT_EQ(probe.fake->content.pixel(0, 0), QColor(Qt::black).rgba());
}

TEST_F(FlashTextRegionTest, RowRoundTripKeepsFontTextStyleAndColours)
{
    OpenNewProject();
    Probe probe;
    TFlashTextRegionInfo& r = *probe.region;
    // The second argument pins the CJK family, which the loaded font's family is compared against.
    QFont font = testsupport::PinnedFont(14, true);
    font.setBold(true);
    font.setUnderline(true);
    r.SetFont(font, 0x112233);
    r.SetText(QStringLiteral(u"闪烁 text"));
    r.DisplayInfo()->SetStyle(5);
    r.DisplayInfo()->SetSpeed(3);
    const auto l = RoundTrip(r);
    EXPECT_EQ(l->Text(), QStringLiteral(u"闪烁 text"));
    EXPECT_EQ(l->Font().family(), testsupport::PinnedCjkFamily());
    EXPECT_EQ(l->Font().pointSize(), 14);
    EXPECT_TRUE(l->Font().bold());
    EXPECT_FALSE(l->Font().italic());
    EXPECT_TRUE(l->Font().underline());
    EXPECT_EQ(l->FontColor(), 0x112233u);
    EXPECT_EQ(l->DisplayInfo()->Style(), 5);
    EXPECT_EQ(l->DisplayInfo()->GetSpeed(), 3);
    EXPECT_EQ(l->GetRect(), QRect(2, 3, 64, 32));
    // Reads the stored columns directly from the database. The colour 0x112233 is 17*65536 +
    // 34*256 + 51 = 1122867, and bold, italic and underline are stored as 1, 0 and 1.
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("select FontSize, FontColor, FontBold, "
                                                  "FontItalic, FontUnderline from "
                                                  "FlashTextRegionParams;")),
              QStringLiteral("14|1122867|1|0|1\n"));
}

TEST_F(FlashTextRegionTest, CloneCopiesFontTextAndStyle)
{
    OpenNewProject();
    Probe probe;
    probe.region->SetFont(testsupport::PinnedFont(12), 0x0000FF);
    probe.region->SetText(QStringLiteral("Copy"));
    probe.region->DisplayInfo()->SetStyle(2);
    const auto copy = probe.region->Clone();
    // Clone returns a base-class pointer, so the cast checks that the copy is still a flash-text
    // region.
    auto* flash = dynamic_cast<TFlashTextRegionInfo*>(copy.get());
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->Text(), QStringLiteral("Copy"));
    EXPECT_EQ(flash->Font().pointSize(), 12);
    EXPECT_EQ(flash->FontColor(), 0x0000FFu);
    EXPECT_EQ(flash->DisplayInfo()->Style(), 2);
    EXPECT_EQ(flash->GetRect(), QRect(2, 3, 64, 32));
}

TEST_F(FlashTextRegionTest, PreviewFramesComeFromTheEffectAndWrap)
{
    Probe probe;
    TFlashTextRegionInfo& r = *probe.region;
    r.SetFont(testsupport::PinnedFont(16), 0x0000FF);
    r.SetText(QStringLiteral("AB"));
    int count = 0;
    // Frame 1 of the region's current style; the effect also reports the total frame count through
    // count.
    const auto expected = EffectsManager::GetEffectsManager().GetTextEffectFrame(
        r.TextParams(), r.DisplayInfo()->Style(), 1, count);
    ASSERT_NE(expected, nullptr);
    ASSERT_GE(count, 1);
    const auto first = r.GetNextFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<const QImage&>(*first), static_cast<const QImage&>(*expected));
    EXPECT_EQ(r.PageCount(), count);
    // Pages count from 1, and each GetNextFrame moves to the next page, so after the first frame
    // the current page is 2.
    EXPECT_EQ(r.CurrentPage(), 2);
    // After the last frame the next one is frame 1 again; the text shows in its red.
    bool lit = HasColour(*first, QColor(Qt::red).rgba());
    // Draws frames 2 through count, so the following call wraps around and must equal frame 1
    // again.
    for (int i = 2; i <= count; ++i) {
        const auto frame = r.GetNextFrame();
        ASSERT_NE(frame, nullptr);
        lit = lit || HasColour(*frame, QColor(Qt::red).rgba());
    }
    EXPECT_TRUE(lit);
    const auto again = r.GetNextFrame();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<const QImage&>(*again), static_cast<const QImage&>(*expected));
}

} // namespace
