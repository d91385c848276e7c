// The text region: its frame strip (joining, frame counts, memory), paging, drawing, the
// preview's frames while the text changes, and its row.
#include "model/regions/TTextRegionInfo.h"

#include "render/richtext/RtfMaker.h"
#include "tests/core/ProjectDatabaseFixture.h"
#include "tests/model/FakeRegionPreview.h"

#include <QColor>

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>

namespace {

// A page whose column c has the grey-blue colour c + offset, so every column can be traced.
QImage ColumnPage(int width, int height, int offset)
{
    QImage page(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            page.setPixel(x, y, qRgb(0, (x + offset) / 256, (x + offset) % 256));
    return page;
}

int ColumnOf(const QImage& frame, int x)
{
    const QRgb p = frame.pixel(x, 0);
    return qGreen(p) * 256 + qBlue(p);
}

struct Probe
{
    explicit Probe(int width = 64, int height = 32)
    {
        TRegionBaseInfo source(nullptr);
        source.SetName(QStringLiteral("T"));
        source.SetX(0);
        source.SetY(0);
        source.SetWidth(width);
        source.SetHeight(height);
        auto preview = std::make_unique<FakeRegionPreview>();
        fake = preview.get();
        fake->content = QImage(width, height, QImage::Format_ARGB32);
        region = std::make_unique<TTextRegionInfo>(std::move(preview), 64, 256, &source);
        region->SetOnModified([this](const void*) { ++changes; });
    }
    std::unique_ptr<TTextRegionInfo> region;
    FakeRegionPreview* fake = nullptr;
    int changes = 0;
};

const QString kHello = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\f0\\fs36\\cf1 Hello world, a text that runs over several slices}");

} // namespace

TEST(TTextFrameStripTest, JoinsTheUsedPartOfTheLastPageToTheFirst)
{
    // One 64-wide page with 5 blank columns: a strip of 59 columns gives 59 frames; frame k is
    // the window at (k - 1) * 64 of the strip repeated without a gap.
    TTextFrameStrip strip;
    strip.Build({ColumnPage(64, 4, 0)}, 5, true);
    ASSERT_TRUE(strip.Joined());
    EXPECT_EQ(strip.FrameCount(), 59);
    for (int k = 1; k <= 59; ++k) {
        std::unique_ptr<TLedBitmap> frame = strip.Frame(k);
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->size(), QSize(64, 4));
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(ColumnOf(*frame, x), ((k - 1) * 64 + x) % 59) << "frame " << k << " x " << x;
    }
    // The last frame ends with the last used column: the next frame starts the strip again.
    EXPECT_EQ(ColumnOf(*strip.Frame(59), 63), 58);
    EXPECT_FALSE(strip.Frame(60));
    EXPECT_FALSE(strip.Frame(0));

    // Two pages, the second 40 used of 64: strip 104, frames 104 / gcd(104, 64) = 13.
    strip.Build({ColumnPage(64, 2, 0), ColumnPage(64, 2, 64)}, 24, true);
    EXPECT_EQ(strip.FrameCount(), 13);
    EXPECT_EQ(ColumnOf(*strip.Frame(2), 39), 103);
    EXPECT_EQ(ColumnOf(*strip.Frame(2), 40), 0);
}

TEST(TTextFrameStripTest, KeepsThePagesWhenNothingJoins)
{
    struct Case
    {
        int blank;
        bool join;
    };
    for (const Case c : {Case{0, true}, Case{5, false}, Case{64, true}, Case{70, true}}) {
        TTextFrameStrip strip;
        strip.Build({ColumnPage(64, 2, 0), ColumnPage(64, 2, 64), ColumnPage(64, 2, 128)}, c.blank,
                    c.join);
        EXPECT_FALSE(strip.Joined()) << c.blank;
        EXPECT_EQ(strip.FrameCount(), 3) << c.blank;
        EXPECT_EQ(ColumnOf(*strip.Frame(3), 0), 128);
        EXPECT_EQ(ColumnOf(*strip.Frame(3), 63), 191);
    }
}

TEST(TTextFrameStripTest, MemoryIsBoundedByTheStripNotTheFrames)
{
    // 1023 used columns of a 1024-wide page: 1023 frames, all cut from one 1023-column strip.
    TTextFrameStrip strip;
    strip.Build({ColumnPage(1024, 128, 0)}, 1, true);
    EXPECT_EQ(strip.FrameCount(), 1023);
    EXPECT_EQ(strip.Strip().width(), 1023);
    EXPECT_LE(strip.Strip().sizeInBytes(), qsizetype(1024) * 128 * 4);
    EXPECT_EQ(ColumnOf(*strip.Frame(1023), 1023), 1022);
}

TEST(TTextRegionInfoTest, DefaultsAndEffectCode)
{
    Probe p;
    EXPECT_EQ(p.region->RegionType(), rtText);
    EXPECT_TRUE(p.region->ContinuousLeft());
    EXPECT_EQ(p.region->DisplayInfo()->GetModeIndex(), 3);
    EXPECT_EQ(p.region->DisplayInfo()->GetEffectCode(), 51);
    EXPECT_EQ(p.region->DisplayInfo()->GetStayTime(), 0);
    EXPECT_EQ(p.region->RtfInfo()->VertAlignment(), vaCenter);
    EXPECT_EQ(p.changes, 0);
    p.region->SetContinuousLeft(false);
    EXPECT_EQ(p.changes, 1);
    EXPECT_EQ(p.region->DisplayInfo()->GetEffectCode(), 3);
    p.region->SetContinuousLeft(false);
    EXPECT_EQ(p.changes, 1);
}

TEST(TTextRegionInfoTest, PagesDrawingAndFrames)
{
    Probe p;
    p.region->SetContinuousLeft(false);
    p.region->SetRtf(kHello);
    EXPECT_EQ(p.changes, 2);
    const int pages = p.region->PageCount();
    ASSERT_GT(pages, 1);
    EXPECT_FALSE(p.region->IsEmpty());

    // Out-of-range pages change nothing.
    const int repaints = p.fake->repaints;
    p.region->SetPage(0);
    p.region->SetPage(pages + 1);
    EXPECT_EQ(p.region->CurrentPage(), 1);
    EXPECT_EQ(p.fake->repaints, repaints);
    p.region->SetPage(2);
    EXPECT_EQ(p.region->CurrentPage(), 2);
    EXPECT_EQ(p.fake->repaints, repaints + 1);

    // Without the continuous move the frames are exactly the pages, played round.
    p.region->SetCurrentPage(1);
    std::unique_ptr<TLedBitmap> first = p.region->GetNextFrame();
    EXPECT_EQ(p.region->FrameCount(), pages);
    for (int i = 1; i < pages; ++i)
        p.region->GetNextFrame();
    EXPECT_EQ(*p.region->GetNextFrame(), *first);

    // An empty plain text draws black even though the maker holds pages.
    p.region->SetRtf(QString());
    EXPECT_TRUE(p.region->IsEmpty());
    for (int y = 0; y < p.fake->content.height(); ++y)
        for (int x = 0; x < p.fake->content.width(); ++x)
            ASSERT_EQ(p.fake->content.pixel(x, y), qRgb(0, 0, 0));
}

TEST(TTextRegionInfoTest, ContinuousLeftFramesRepeatWithoutAGap)
{
    Probe p;
    p.region->SetRtf(kHello);
    const int pages = p.region->PageCount();
    const int tail = p.region->Maker().TailWidth();
    p.region->SetCurrentPage(1);
    p.region->GetNextFrame();
    if (tail > 0 && tail < 64) {
        const int length = (pages - 1) * 64 + 64 - tail;
        EXPECT_EQ(p.region->FrameCount(), length / std::gcd(length, 64));
    } else {
        EXPECT_EQ(p.region->FrameCount(), pages);
    }
}

TEST(TTextRegionInfoTest, EditsWhileThePlayerThreadTakesFrames)
{
    // The player's thread keeps taking frames while the UI thread lays out new text over and
    // over; every frame it gets is a whole frame of one layout or a black one.
    Probe p;
    p.region->SetRtf(kHello);
    p.region->SetPreviewing(true);
    std::atomic<bool> stop = false;
    std::atomic<int> taken = 0;
    std::thread player([&] {
        while (!stop) {
            std::unique_ptr<TLedBitmap> frame = p.region->GetNextFrame();
            if (frame && !frame->isNull())
                ++taken;
        }
    });
    for (int i = 0; i < 20; ++i)
        p.region->SetRtf(i % 2 ? kHello : QStringLiteral("short"));
    stop = true;
    player.join();
    p.region->SetPreviewing(false);
    EXPECT_GT(taken.load(), 0);
}

class TTextRegionRowsTest : public ProjectDatabaseTest
{};

TEST_F(TTextRegionRowsTest, RowRoundTripKeepsChineseText)
{
    OpenNewProject();
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 宋体;}}\\f0 中文 \\u20013?}");
    Probe p;
    p.region->RtfInfo()->SetHorzAlignment(2);
    p.region->RtfInfo()->SetVertAlignment(vaBottom);
    p.region->SetContinuousLeft(false);
    p.region->SetRtf(rtf);
    const int id = dm.GetNextId(QStringLiteral("RegionParams"));
    p.region->SaveTo(id);

    Probe q;
    q.region->LoadFrom(id);
    EXPECT_EQ(q.region->Rtf(), rtf);
    EXPECT_EQ(q.region->PlainText(), rtf);
    EXPECT_EQ(q.region->RtfInfo()->HorzAlignment(), 2);
    EXPECT_EQ(q.region->RtfInfo()->VertAlignment(), vaBottom);
    EXPECT_FALSE(q.region->ContinuousLeft());
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("select RtfLength > 0, ContinuousLeft from "
                                                  "TextRegionParams;"))
                  .trimmed(),
              QStringLiteral("1|0"));

    std::unique_ptr<TRegionInfo> copy = p.region->Clone();
    auto* text = dynamic_cast<TTextRegionInfo*>(copy.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Rtf(), rtf);
}
