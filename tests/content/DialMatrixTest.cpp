// The watch screen as the card gets it: the face, 60 frames and rectangles per hand, the time
// offset and the size the result states.
#include "content/matrices/DialMatrix.h"

#include "content/matrices/TypeMatrixPickerManager.h"
#include "core/Exception.h"
#include "model/regions/TRegionBaseInfo.h"
#include "model/regions/TWatchRegionInfo.h"
#include "tests/content/MatrixTestSupport.h"
#include "tests/model/FakeRegionPreview.h"

#include <gtest/gtest.h>

using namespace MatrixTest;

// A 32 x 32 watch with a time offset of 1 h 15 min is made through the picker. The test checks the
// offset bytes, 60 rectangles and 60 word frames per hand, the face words and the stated size.
TEST(DialMatrixTest, WatchGivesExactly180HandFramesAndRectangles)
{
    auto screen = MakeScreen(0, 1.0f);
    screen->ApplyColorFilter();
    TRegionBaseInfo base(nullptr);
    base.SetName(QStringLiteral("Watch 1"));
    base.SetWidth(32);
    base.SetHeight(32);
    auto preview = std::make_unique<FakeRegionPreview>();
    preview->content = QImage(32, 32, QImage::Format_ARGB32);
    TWatchRegionInfo watch(std::move(preview), 256, 256, &base);
    watch.SetTimeDeltSign(false);
    watch.SetTimeDeltHour(1);
    watch.SetTimeDeltMinute(15);

    RegisterMatrixKinds();
    TypeMatrixPickerManager picker;
    const TWatchRegionInfo* source = &watch;
    auto made = picker.Make(mtDial, MatrixSource(source), screen.get(), QRect(0, 0, 32, 32), 1);
    // If the picker makes another kind of result, dynamic_cast gives nullptr. ASSERT_NE then stops
    // the test before anything is dereferenced.
    auto* result = dynamic_cast<DialBinaryMatrixInfo*>(made.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->TimeOffset(), (TimeOffsetBytes{0, 1, 15, 0}));
    EXPECT_EQ(result->HourRects().size(), 60);
    EXPECT_EQ(result->MinuteRects().size(), 60);
    EXPECT_EQ(result->SecondRects().size(), 60);
    EXPECT_EQ(result->HourWords()->Count(), 60);
    EXPECT_EQ(result->MinuteWords()->Count(), 60);
    EXPECT_EQ(result->SecondWords()->Count(), 60);
    ASSERT_NE(result->FaceWords(), nullptr);
    EXPECT_EQ(result->FaceWords()->size(), 2 * 32); // 32 x 32, one colour
    // Every hand frame's words fit its rectangle (one colour: 16-pixel words per row).
    for (int k = 0; k < 60; ++k) {
        const RECTANGULARPARADCB& r = result->SecondRects()[k];
        // The words per row are (width + 15) / 16. For example, a rectangle 20 wide and 10 high
        // needs 2 words per row, so 20 words.
        EXPECT_EQ(result->SecondWords()->Items(k)->size(), ((r.Width + 15) / 16) * r.Height) << k;
    }
    const qint64 words = MatrixWords::Size(result->HourWords()) +
                         MatrixWords::Size(result->MinuteWords()) +
                         MatrixWords::Size(result->SecondWords());
    // The expected size is 32, plus 2 for each of the 64 face words, plus 12 for each of the 180
    // hand rectangles, plus the sizes of the three hand word lists.
    EXPECT_EQ(result->Size(), 32 + 2 * 64 + 12 * 180 + words);
}

// Each case leaves the watch with an empty content rectangle. The picker must then throw an
// Exception whose message contains the region name.
TEST(DialMatrixTest, WatchWithoutContentAreaIsRefusedNamingTheRegion)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        bool border;
    };
    const Case cases[] = {
        {"no width", 0, 32, false},
        {"no height", 32, 0, false},
        {"border as wide as the region", 2, 32, true},
    };
    auto screen = MakeScreen(0, 1.0f);
    RegisterMatrixKinds();
    TypeMatrixPickerManager picker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRegionBaseInfo base(nullptr);
        base.SetName(QStringLiteral("Small watch"));
        base.SetWidth(c.width);
        base.SetHeight(c.height);
        TWatchRegionInfo watch(nullptr, 256, 256, &base);
        if (c.border) {
            // With the border enabled in this style, the 2-pixel-wide region in the third case has
            // no width left for content.
            watch.GetFlashBorder()->SetStyle(1);
            watch.GetFlashBorder()->SetStyleIndex(18);
            watch.GetFlashBorder()->SetEnabled(true);
            // These two asserts check the premise. If the setup left any content area, a missing
            // refusal would go unnoticed.
            ASSERT_GE(watch.GetFlashBorder()->GetWidth(), 1);
        }
        ASSERT_TRUE(watch.GetContentRect().isEmpty());
        const TWatchRegionInfo* source = &watch;
        try {
            picker.Make(mtDial, MatrixSource(source), screen.get(), QRect(0, 0, 32, 32), 1);
            // This line is reached only when Make returns without throwing. An exception of
            // another type escapes the catch and fails the test on its own.
            ADD_FAILURE() << "a dial without hand tables was made";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Small watch")))
                << e.Message().toStdString();
        }
    }
}
